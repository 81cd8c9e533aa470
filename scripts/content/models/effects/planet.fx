// A planet: the unit sphere scaled by size and placed at WorldPos, drawn in three passes: the lit
// surface, the city lights on the night side (by population), and two cloud layers blended over.

float4x4 ViewProjection : VIEWPROJECTION;
float4x4 World : WORLD;
float4x4 WorldInverseTranspose : WORLDINVERSETRANSPOSE;
float4x4 ViewInverse : VIEWINVERSE;
float Time : TIME = 0.0;
float4 Ambient : AMBIENT = {0.12, 0.12, 0.14, 1.0};
float4 WorldPos = {0.0, 0.0, 0.0, 1.0};
float size = 1.0;
float4 lightDir = {1.0, -1.0, -1.0, 0.0};
float4 lightColor = {1.0, 1.0, 1.0, 1.0};
float population = 0.0;
float fCloudTime = 0.0;
float fDentPercent = 0.0;
float fTransparency = 0.0;

texture2D diffuseTexture < string function = "Checker"; int width = 32; int height = 32;
                           string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D CloudTexture < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D CloudTexture2 < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D CityLightNoiseTexture < string function = "Noise"; int width = 64; int height = 64;
                                  string MinFilter = "Linear"; string MagFilter = "Linear"; >;

glsl PlanetVertex {
    out vec2 vUv;
    out vec3 vNormal;
    void main() {
        // World turns and mirrors; WorldPos, its translation row, places: the translation counts once.
        vec4 world = vec4(mat3(World) * (aPosition.xyz * size * (1.0 - 0.02 * fDentPercent)) + WorldPos.xyz, 1.0);
        gl_Position = ViewProjection * world;
        vUv = aTexCoord0.xy;
        vNormal = normalize(mat3(WorldInverseTranspose) * aNormal);
    }
}

glsl SurfaceFragment {
    in vec2 vUv;
    in vec3 vNormal;
    out vec4 oColor;
    void main() {
        float lit = max(dot(normalize(vNormal), -normalize(lightDir.xyz)), 0.0);
        vec4 surface = texture(diffuseTexture, vUv);
        oColor = vec4(surface.rgb * (Ambient.rgb + lightColor.rgb * lit), 1.0 - fTransparency);
    }
}

glsl CityLightsFragment {
    in vec2 vUv;
    in vec3 vNormal;
    out vec4 oColor;
    void main() {
        float dark = clamp(-dot(normalize(vNormal), -normalize(lightDir.xyz)) * 4.0, 0.0, 1.0);
        float city = step(1.0 - population * 0.5, texture(CityLightNoiseTexture, vUv * 4.0).r);
        oColor = vec4(1.0, 0.85, 0.5, dark * city * (1.0 - fTransparency));
    }
}

glsl CloudFragment {
    in vec2 vUv;
    in vec3 vNormal;
    out vec4 oColor;
    void main() {
        float lit = max(dot(normalize(vNormal), -normalize(lightDir.xyz)), 0.0);
        float a = texture(CloudTexture, vUv + vec2(fCloudTime * 0.01, 0.0)).a;
        float b = texture(CloudTexture2, vUv - vec2(fCloudTime * 0.007, 0.0)).a;
        float cover = max(a, b) * 0.8;
        oColor = vec4(lightColor.rgb * (Ambient.rgb + lit), cover * (1.0 - fTransparency));
    }
}

technique Planet {
    pass Surface {
        vertex = PlanetVertex;
        fragment = SurfaceFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
    pass CityLights {
        vertex = PlanetVertex;
        fragment = CityLightsFragment;
        ZEnable = true;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
    }
    pass Clouds {
        vertex = PlanetVertex;
        fragment = CloudFragment;
        ZEnable = true;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
