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
    out vec3 vNormal;
    out vec3 vEye;
    void main() {
        gl_Position = WorldViewProjection * vec4(aPosition.xyz * sunSize, 1.0);
        vNormal = normalize(mat3(World) * aNormal);
        vEye = normalize(mat3(View) * vNormal);
    }
}

glsl StarFragment {
    in vec3 vNormal;
    in vec3 vEye;
    out vec4 oColor;
    void main() {
        // The star's picture is its disc seen face-on, so it faces the camera: the middle of the
        // disc on screen shows the middle of the picture, turning with the star's spin. Laid on
        // the sphere's own coordinates, the picture's dark border would gather in a swirl at the
        // pole, which faces the map's camera.
        vec3 e = normalize(vEye);
        float c = cos(t), s = sin(t);
        vec2 vUv = vec2(0.5) + 0.5 * vec2(c * e.x - s * e.y, -(s * e.x + c * e.y));
        float n0 = texture(Noise_Tex, vUv + vec2(t * 0.01 + noiseSeed0, 0.0)).r;
        float n1 = texture(Noise_Tex, vUv * 2.0 + vec2(0.0, t * 0.013 + noiseSeed1)).r;
        float stir = mix(n0, n0 * n1 * 2.0, clamp(quality, 0.0, 1.0));
        vec4 flame = texture(Flame_Tex, vUv + turbulence * vec2(stir - 0.5));
        float centre = 0.55 + 0.45 * abs(e.z);
        // The flame texture gives the colour of the star's type; the stirring and the disc's centre
        // only brighten it.
        vec3 colour = tint.rgb * flame.rgb * (0.75 + 0.5 * stir) * centre * 1.25;
        colour = mix(colour, colour.gbr, clamp(ColorShift, 0.0, 1.0));
        // Brightened past white, the colour is scaled back as a whole rather than clipped channel
        // by channel: clipping would bleach a bright star of its type's hue (a purple star whose
        // blue is already full would only gain red).
        colour /= max(1.0, max(colour.r, max(colour.g, colour.b)));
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
