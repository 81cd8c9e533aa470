// A star: the unit sphere scaled by sunSize, its surface a flame texture stirred by two drifting
// noise lookups, brightest at the centre of the disc, tinted and shifted in colour. Additive-free:
// the star is opaque and lights itself.

float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4x4 View : VIEW;
float4x4 Projection : PROJECTION;
float t = 0.0;
float sunSize = 1.0;
float noiseSeed0 = 0.0;
float noiseSeed1 = 0.5;
float quality = 1.0;
float turbulence = 0.3;
float4 tint = {1.0, 0.85, 0.5, 1.0};
float ColorShift = 0.0;

texture2D Flame_Tex < string function = "Gradient"; int width = 64; int height = 64;
                      string MinFilter = "Linear"; string MagFilter = "Linear"; >;
texture2D Noise_Tex < string function = "Noise"; int width = 64; int height = 64;
                      string MinFilter = "Linear"; string MagFilter = "Linear"; >;

glsl StarVertex {
    out vec2 vUv;
    out vec3 vNormal;
    out vec3 vEye;
    void main() {
        gl_Position = WorldViewProjection * vec4(aPosition.xyz * sunSize, 1.0);
        vUv = aTexCoord0.xy;
        vNormal = normalize(mat3(World) * aNormal);
        vEye = normalize(mat3(View) * vNormal);
    }
}

glsl StarFragment {
    in vec2 vUv;
    in vec3 vNormal;
    in vec3 vEye;
    out vec4 oColor;
    void main() {
        float n0 = texture(Noise_Tex, vUv + vec2(t * 0.01 + noiseSeed0, 0.0)).r;
        float n1 = texture(Noise_Tex, vUv * 2.0 + vec2(0.0, t * 0.013 + noiseSeed1)).r;
        float stir = mix(n0, n0 * n1 * 2.0, clamp(quality, 0.0, 1.0));
        vec4 flame = texture(Flame_Tex, vUv + turbulence * vec2(stir - 0.5));
        float centre = 0.55 + 0.45 * abs(vEye.z);
        // The flame texture gives the colour of the star's type; the stirring and the disc's centre
        // only brighten it. A floor keeps the texture's dark swirls (gathered at the sphere's pole,
        // which faces the map's camera) glowing instead of black.
        vec3 colour = tint.rgb * max(flame.rgb, vec3(0.3)) * (0.75 + 0.5 * stir) * centre * 1.25;
        colour = mix(colour, colour.gbr, clamp(ColorShift, 0.0, 1.0));
        oColor = vec4(colour, 1.0);
    }
}

technique Star {
    pass Surface {
        vertex = StarVertex;
        fragment = StarFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
