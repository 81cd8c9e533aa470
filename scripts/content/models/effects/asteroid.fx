// Asteroids: a base texture with the detail of a tangent-space bump map, lit by the map's light
// with a specular highlight of strength Ks.

float4x4 World : WORLD;
float4x4 View : VIEW;
float4x4 ViewInverse : VIEWINVERSE;
float4x4 WorldInverse : WORLDINVERSE;
float4x4 Projection : PROJECTION;
float4 colMaterial = {0.8, 0.78, 0.75, 1.0};
float4 lightDir = {1.0, -1.0, -1.0, 0.0};
float4 lightAmbient = {0.2, 0.2, 0.2, 1.0};
float Ks = 0.3;

texture2D texBase < string function = "Noise"; int width = 64; int height = 64;
                    string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D texBump < string MinFilter = "Linear"; string MagFilter = "Linear"; >;

glsl AsteroidVertex {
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

glsl AsteroidFragment {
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
        float highlight = Ks * pow(max(dot(n, h), 0.0), 16.0);
        vec4 base = texture(texBase, vUv) * 0.5 + 0.5;
        oColor = vec4(base.rgb * colMaterial.rgb * (lightAmbient.rgb + lit) + highlight, colMaterial.a);
    }
}

technique BaseAndBump {
    pass Rock {
        vertex = AsteroidVertex;
        fragment = AsteroidFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
