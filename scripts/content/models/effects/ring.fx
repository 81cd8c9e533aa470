// A planet's ring: a flat textured band lit from the star's side, darker where the planet's
// shadow falls (the part of the ring behind the planet seen from the light).

float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4x4 WorldInverseTranspose : WORLDINVERSETRANSPOSE;
float Time : TIME = 0.0;
float4 Ambient : AMBIENT = {0.2, 0.2, 0.2, 1.0};
float4 lightDir = {1.0, 0.0, 0.0, 0.0};
float4 lightColor = {1.0, 1.0, 1.0, 1.0};
float4 vOrbitCenter = {0.0, 0.0, 0.0, 1.0};
float fOrbit = 0.0;
float fPlanetSize = 1.0;
float fTransparency = 0.0;

texture2D diffuseTexture < string function = "Gradient"; int width = 64; int height = 8;
                           string MinFilter = "Linear"; string MagFilter = "Linear"; >;

glsl RingVertex {
    out vec2 vUv;
    out vec3 vWorld;
    void main() {
        gl_Position = WorldViewProjection * aPosition;
        vUv = aTexCoord0.xy;
        vWorld = (World * aPosition).xyz;
    }
}

glsl RingFragment {
    in vec2 vUv;
    in vec3 vWorld;
    out vec4 oColor;
    void main() {
        vec3 l = normalize(lightDir.xyz);
        vec3 fromCentre = vWorld - vOrbitCenter.xyz;
        float along = dot(fromCentre, l);
        float across = length(fromCentre - along * l);
        float shadow = (along > 0.0 && across < fPlanetSize) ? 0.25 : 1.0;
        vec4 band = texture(diffuseTexture, vUv);
        oColor = vec4(band.rgb * (Ambient.rgb + lightColor.rgb * shadow), band.a * (1.0 - fTransparency));
    }
}

technique Ring {
    pass Band {
        vertex = RingVertex;
        fragment = RingFragment;
        ZEnable = true;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        CullMode = None;
    }
}
