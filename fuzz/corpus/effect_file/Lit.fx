// A textured surface lit by one directional light and an ambient term, with the detail of a
// tangent-space normal map. Meshes loaded as frame hierarchies carry their tangents in texture
// coordinate set 1 and their binormals in set 2. The object's place comes from the device's world
// transform, so objects drawn with this effect go out together whatever their matrices.

float4 LightDirection : DIRECTION < string Space = "World"; > = {0.3, -0.5, 1.0, 0.0};
float4 LightColor : LIGHTDIFFUSE = {1.0, 1.0, 1.0, 1.0};
float4 Ambient : AMBIENT = {0.15, 0.15, 0.15, 1.0};
float4 Tint : DIFFUSE = {1.0, 1.0, 1.0, 1.0};
float BumpStrength < string UIName = "Normal map strength"; > = 1.0;

texture2D DiffuseMap : DIFFUSEMAP < string MinFilter = "Linear"; string MagFilter = "Linear";
                                    string MipFilter = "Linear"; >;
texture2D NormalMap : NORMALMAP < string MinFilter = "Linear"; string MagFilter = "Linear";
                                  string MipFilter = "Linear"; >;

glsl LitVertex {
    out vec2 vUv;
    out vec3 vNormal;
    out vec3 vTangent;
    out vec3 vBinormal;
    void main() {
        gl_Position = gWorldViewProjection * aPosition;
        mat3 toWorld = mat3(gWorld);
        vUv = aTexCoord0.xy;
        vNormal = normalize(toWorld * aNormal);
        vTangent = toWorld * aTexCoord1.xyz;
        vBinormal = toWorld * aTexCoord2.xyz;
    }
}

glsl LitFragment {
    in vec2 vUv;
    in vec3 vNormal;
    in vec3 vTangent;
    in vec3 vBinormal;
    out vec4 oColor;
    void main() {
        vec3 bump = texture(NormalMap, vUv).xyz * 2.0 - 1.0;
        bump.xy *= BumpStrength;
        vec3 n = normalize(vNormal);
        if (dot(vTangent, vTangent) > 0.0 && dot(vBinormal, vBinormal) > 0.0) {
            n = normalize(mat3(normalize(vTangent), normalize(vBinormal), n) * bump);
        }
        float lit = max(dot(n, -normalize(LightDirection.xyz)), 0.0);
        vec4 surface = texture(DiffuseMap, vUv) * Tint;
        oColor = vec4(surface.rgb * (Ambient.rgb + LightColor.rgb * lit), surface.a);
    }
}

// The same without a normal map: the surface's own normals.
glsl PlainFragment {
    in vec2 vUv;
    in vec3 vNormal;
    in vec3 vTangent;
    in vec3 vBinormal;
    out vec4 oColor;
    void main() {
        float lit = max(dot(normalize(vNormal), -normalize(LightDirection.xyz)), 0.0);
        vec4 surface = texture(DiffuseMap, vUv) * Tint;
        oColor = vec4(surface.rgb * (Ambient.rgb + LightColor.rgb * lit), surface.a);
    }
}

technique Bumped < string Description = "Diffuse and normal map"; > {
    pass Opaque {
        vertex = LitVertex;
        fragment = LitFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}

technique Plain < string Description = "Diffuse map only"; > {
    pass Opaque {
        vertex = LitVertex;
        fragment = PlainFragment;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
