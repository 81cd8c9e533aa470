// Ships: pass 0 the hull and components (base texture in the material colour, bump and light
// maps, a specular highlight, the civilization's logo where applied), pass 1 the engine glow in
// the ship's second colour, pass 2 the fade of a ship leaving (the same surface, blended).

float4x4 World : WORLD;
float4x4 View : VIEW;
float4x4 ViewInverse : VIEWINVERSE;
float4x4 WorldInverse : WORLDINVERSE;
float4x4 Projection : PROJECTION;
float4 colMaterial = {1.0, 1.0, 1.0, 1.0};
float4 colEngine = {0.4, 0.7, 1.0, 1.0};
float4 lightDir = {1.0, -1.0, -1.0, 0.0};
float4 lightAmbient = {0.25, 0.25, 0.25, 1.0};
bool bApplyCivLogo = false;
float fTransparency = 0.0;
float specularIntensity = 0.4;

texture2D texBase < string function = "Checker"; int width = 32; int height = 32;
                    string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D texLight < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D texBump < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D texCivLogo < string MinFilter = "Linear"; string MagFilter = "Linear";
                       string AddressU = "Clamp"; string AddressV = "Clamp"; >;

glsl ShipVertex {
    out vec2 vUv;
    out vec3 vNormal;
    out vec3 vTangent;
    out vec3 vBinormal;
    out vec3 vToEye;
    void main() {
        vec4 world = World * aPosition;
        gl_Position = Projection * (View * world);
        vUv = aTexCoord0.xy;
        mat3 toWorld = mat3(World);
        vNormal = normalize(toWorld * aNormal);
        vTangent = toWorld * aTexCoord1.xyz;
        vBinormal = toWorld * aTexCoord2.xyz;
        vToEye = ViewInverse[3].xyz - world.xyz;
    }
}

glsl ShipFragment {
    in vec2 vUv;
    in vec3 vNormal;
    in vec3 vTangent;
    in vec3 vBinormal;
    in vec3 vToEye;
    out vec4 oColor;
    void main() {
        vec3 n = normalize(vNormal);
        vec4 bumpTexel = texture(texBump, vUv);
        if (bumpTexel.a > 0.0 && dot(vTangent, vTangent) > 0.0 && dot(vBinormal, vBinormal) > 0.0) {
            n = normalize(mat3(normalize(vTangent), normalize(vBinormal), n) * (bumpTexel.xyz * 2.0 - 1.0));
        }
        vec3 l = -normalize(lightDir.xyz);
        float lit = max(dot(n, l), 0.0);
        vec3 h = normalize(l + normalize(vToEye));
        float highlight = specularIntensity * pow(max(dot(n, h), 0.0), 24.0);
        vec4 base = texture(texBase, vUv) * colMaterial;
        vec3 colour = base.rgb * (lightAmbient.rgb + lit) + highlight + texture(texLight, vUv).rgb;
        if (bApplyCivLogo) {
            vec4 logo = texture(texCivLogo, vUv);
            colour = mix(colour, logo.rgb * (lightAmbient.rgb + lit), logo.a);
        }
        oColor = vec4(colour, base.a * (1.0 - fTransparency));
    }
}

glsl EngineFragment {
    in vec2 vUv;
    in vec3 vNormal;
    in vec3 vTangent;
    in vec3 vBinormal;
    in vec3 vToEye;
    out vec4 oColor;
    void main() {
        float rim = 1.0 - abs(dot(normalize(vNormal), normalize(vToEye)));
        oColor = vec4(colEngine.rgb, colEngine.a * rim * (1.0 - fTransparency));
    }
}

technique Ship {
    pass Surface {
        vertex = ShipVertex;
        fragment = ShipFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
    pass Engines {
        vertex = ShipVertex;
        fragment = EngineFragment;
        ZEnable = true;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
    }
    pass Fade {
        vertex = ShipVertex;
        fragment = ShipFragment;
        ZEnable = true;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
