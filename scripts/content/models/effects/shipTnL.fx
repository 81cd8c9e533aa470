// Ships on the simple path: the base texture and light map in the material colour under the
// ambient colour and one light ("techTextured"), the same with the civilization's logo laid over
// ("techTexturedLogo"), and the material colour alone ("noTex").

float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4 lightDir = {1.0, -1.0, -1.0, 0.0};
float4 colAmbient = {0.3, 0.3, 0.3, 1.0};
float4 colMat = {1.0, 1.0, 1.0, 1.0};

texture2D tex0 < string function = "Checker"; int width = 32; int height = 32;
                 string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D tex1 < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D tex2 < string MinFilter = "Linear"; string MagFilter = "Linear";
                 string AddressU = "Clamp"; string AddressV = "Clamp"; >;

glsl TnLVertex {
    out vec2 vUv;
    out float vLit;
    void main() {
        gl_Position = WorldViewProjection * aPosition;
        vUv = aTexCoord0.xy;
        vLit = max(dot(normalize(mat3(World) * aNormal), -normalize(lightDir.xyz)), 0.0);
    }
}

glsl TexturedFragment {
    in vec2 vUv;
    in float vLit;
    out vec4 oColor;
    void main() {
        vec4 base = texture(tex0, vUv) * colMat;
        oColor = vec4(base.rgb * (colAmbient.rgb + vLit) + texture(tex1, vUv).rgb, colAmbient.a * base.a);
    }
}

glsl LogoFragment {
    in vec2 vUv;
    in float vLit;
    out vec4 oColor;
    void main() {
        vec4 base = texture(tex0, vUv) * colMat;
        vec4 logo = texture(tex2, vUv);
        vec3 colour = mix(base.rgb, logo.rgb, logo.a) * (colAmbient.rgb + vLit);
        oColor = vec4(colour, colAmbient.a * base.a);
    }
}

glsl PlainFragment {
    in vec2 vUv;
    in float vLit;
    out vec4 oColor;
    void main() {
        oColor = vec4(colMat.rgb * (colAmbient.rgb + vLit), colAmbient.a * colMat.a);
    }
}

technique techTextured {
    pass Surface {
        vertex = TnLVertex;
        fragment = TexturedFragment;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique techTexturedLogo {
    pass Surface {
        vertex = TnLVertex;
        fragment = LogoFragment;
        ZEnable = true;
        ZWriteEnable = true;
    }
}

technique noTex {
    pass Surface {
        vertex = TnLVertex;
        fragment = PlainFragment;
        ZEnable = true;
        ZWriteEnable = true;
    }
}
