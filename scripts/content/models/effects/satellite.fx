// An orbiting body (moon, station): the unit mesh scaled by size, lit by the star, darkened while
// it passes through its planet's shadow.

float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4x4 WorldInverseTranspose : WORLDINVERSETRANSPOSE;
float Time : TIME = 0.0;
float4 Ambient : AMBIENT = {0.12, 0.12, 0.12, 1.0};
float size = 1.0;
float4 lightDir = {1.0, -1.0, -1.0, 0.0};
float4 lightColor = {1.0, 1.0, 1.0, 1.0};
float4 vOrbitCenter = {0.0, 0.0, 0.0, 1.0};
float fOrbit = 0.0;
float fPlanetSize = 1.0;
float fTransparency = 0.0;

texture2D diffuseTexture < string function = "Checker"; int width = 32; int height = 32;
                           string MinFilter = "Linear"; string MagFilter = "Linear"; >;

glsl SatelliteVertex {
    out vec2 vUv;
    out vec3 vNormal;
    out vec3 vWorld;
    void main() {
        vec4 p = vec4(aPosition.xyz * size, 1.0);
        gl_Position = WorldViewProjection * p;
        vUv = aTexCoord0.xy;
        vNormal = normalize(mat3(WorldInverseTranspose) * aNormal);
        vWorld = (World * p).xyz;
    }
}

glsl SatelliteFragment {
    in vec2 vUv;
    in vec3 vNormal;
    in vec3 vWorld;
    out vec4 oColor;
    void main() {
        vec3 l = normalize(lightDir.xyz);
        vec3 fromCentre = vWorld - vOrbitCenter.xyz;
        float along = dot(fromCentre, l);
        float across = length(fromCentre - along * l);
        float shadow = (along > 0.0 && across < fPlanetSize) ? 0.2 : 1.0;
        float lit = max(dot(normalize(vNormal), -l), 0.0) * shadow;
        vec4 surface = texture(diffuseTexture, vUv);
        oColor = vec4(surface.rgb * (Ambient.rgb + lightColor.rgb * lit), 1.0 - fTransparency);
    }
}

technique Satellite {
    pass Surface {
        vertex = SatelliteVertex;
        fragment = SatelliteFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
