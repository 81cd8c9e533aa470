// An explosion's shock wave: the ring model textured with the current frame of its strip, drawn
// additively and faded by fTransparency.

float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float fTransparency = 0.0;

texture2D texDiffuse < string function = "Glow"; int width = 32; int height = 32;
                       string MinFilter = "Linear"; string MagFilter = "Linear";
                       string AddressU = "Clamp"; string AddressV = "Clamp"; >;

glsl ShockVertex {
    out vec2 vUv;
    void main() {
        gl_Position = WorldViewProj * aPosition;
        vUv = aTexCoord0.xy;
    }
}

glsl ShockFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() {
        vec4 texel = texture(texDiffuse, vUv);
        oColor = vec4(texel.rgb, texel.a * (1.0 - fTransparency));
    }
}

technique Shockwave {
    pass Ring {
        vertex = ShockVertex;
        fragment = ShockFragment;
        ZEnable = true;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        CullMode = None;
    }
}
