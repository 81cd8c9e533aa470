// A soft additive glow for engine flares, shield hits and star halos: a round spot whose light falls
// off from its centre, made by the "Glow" texture function when the effect is loaded, tinted.

float4 Tint : DIFFUSE = {1.0, 0.8, 0.4, 1.0};
float Intensity < string UIName = "Brightness"; > = 1.0;

texture2D GlowMap < string function = "Glow"; string target = "tx_1_0"; int width = 64; int height = 64;
                    string MinFilter = "Linear"; string MagFilter = "Linear"; string MipFilter = "Linear";
                    string AddressU = "Clamp"; string AddressV = "Clamp"; >;

glsl GlowVertex {
    out vec2 vUv;
    void main() {
        gl_Position = gWorldViewProjection * aPosition;
        vUv = aTexCoord0.xy;
    }
}

glsl GlowFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() {
        vec4 spot = texture(GlowMap, vUv);
        oColor = vec4(Tint.rgb * Intensity, spot.a * Tint.a);
    }
}

technique Additive {
    pass Glow {
        vertex = GlowVertex;
        fragment = GlowFragment;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        CullMode = None;
    }
}
