// Resources, anomalies and ascension crystals: "LitAndTextured" lights the model by the map's
// light in its material colour; "textured" shows the texture glowing in the emissive colour,
// pulsing with time.

float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float time = 1.0;
float4 materialDiffuse = {1.0, 1.0, 1.0, 1.0};
float4 materialEmissive = {0.0, 0.0, 0.0, 1.0};
float4 lightDir = {1.0, -1.0, -1.0, 0.0};
float4 lightColor = {1.0, 1.0, 1.0, 1.0};

texture2D diffuseTexture < string function = "Checker"; int width = 32; int height = 32;
                           string MinFilter = "Linear"; string MagFilter = "Linear"; >;

glsl ResourceVertex {
    out vec2 vUv;
    out vec3 vNormal;
    void main() {
        gl_Position = WorldViewProjection * aPosition;
        vUv = aTexCoord0.xy;
        vNormal = normalize(mat3(World) * aNormal);
    }
}

glsl LitFragment {
    in vec2 vUv;
    in vec3 vNormal;
    out vec4 oColor;
    void main() {
        float lit = max(dot(normalize(vNormal), -normalize(lightDir.xyz)), 0.0);
        vec4 surface = texture(diffuseTexture, vUv) * materialDiffuse;
        oColor = vec4(surface.rgb * (0.35 + lightColor.rgb * lit), surface.a);
    }
}

glsl GlowFragment {
    in vec2 vUv;
    in vec3 vNormal;
    out vec4 oColor;
    void main() {
        vec4 surface = texture(diffuseTexture, vUv);
        float pulse = 0.75 + 0.25 * clamp(time, 0.0, 1.0);
        oColor = vec4(surface.rgb * 0.5 + materialEmissive.rgb * pulse, surface.a);
    }
}

technique LitAndTextured {
    pass Lit {
        vertex = ResourceVertex;
        fragment = LitFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}

technique textured {
    pass Glow {
        vertex = ResourceVertex;
        fragment = GlowFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
