// GLSL generation for the emulated fixed-function pipeline, and the program cache.
#include "Platform/Gfx/GlPipeline.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Os/DebugOutput.h"

#include <epoxy/gl.h>

#include <cstring>

namespace gfx {

// Compares raw bytes, so padding and fields that were never assigned count too. A field added to
// the key needs a fixed initial value, or equal states will stop matching.
bool ProgramKey::operator==(const ProgramKey& o) const {
    return std::memcmp(this, &o, sizeof *this) == 0;
}

// Mixes in one byte at a time, xor first and then multiply, in the FNV-1a manner. It reads the
// same bytes operator== compares, so equal keys get equal hashes, as the program map requires.
size_t ProgramKeyHash::operator()(const ProgramKey& k) const {
    const auto* p = reinterpret_cast<const uint8_t*>(&k);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

namespace {

// Returns the raw 32-bit state word. States that hold a float must go through BitsFloat, as
// FillUniforms does for the point sizes.
uint32_t Rs(const DeviceState& s, RenderState r) {
    return s.render[static_cast<uint32_t>(r)];
}
uint32_t Ts(const DeviceState& s, uint32_t stage, TextureStageState t) {
    return s.stages[stage][static_cast<uint32_t>(t)];
}

// A material source that the vertex cannot supply falls back to the material.
uint8_t Source(uint32_t wanted, bool colorVertex, bool hasDiffuse, bool hasSpecular) {
    // For example, Color1 wanted on a vertex with no diffuse gives Material. Values above Color2
    // also end here, so what reaches the narrowing cast below fits a byte.
    if (!colorVertex || (wanted == mcs::Color1 && !hasDiffuse) || (wanted == mcs::Color2 && !hasSpecular) ||
        wanted > mcs::Color2) {
        return mcs::Material;
    }
    return static_cast<uint8_t>(wanted);
}

void Put(float* dst, const Color& c) {
    dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a;
}

// Copies without transposing. The shaders read the rows as columns, which is why they write matrix
// times vector where the CPU side uses row vectors.
void PutMatrix(float* dst, const Matrix& m) {
    std::memcpy(dst, m.m, sizeof m.m);
}

} // namespace

// Reduces the device state to what changes the shader text. Plain values such as colours, light
// directions and the alpha reference stay out and travel through FillUniforms, so changing them
// needs no new program.
ProgramKey MakeProgramKey(const DeviceState& s, const VertexLayout& layout, PointMode points) {
    ProgramKey k;
    k.pretransformed = layout.pretransformed ? 1 : 0;
    k.hasNormal = layout.normal >= 0 ? 1 : 0;
    k.hasDiffuse = layout.diffuse >= 0 ? 1 : 0;
    k.hasSpecular = layout.specular >= 0 ? 1 : 0;
    k.hasPointSize = layout.pointSize >= 0 ? 1 : 0;
    k.texSets = static_cast<uint8_t>(layout.texCount);
    k.specular = Rs(s, RenderState::SpecularEnable) ? 1 : 0;
    // With lighting off or pretransformed vertices, the lighting fields keep their initial values,
    // so differences in light state don't split the cache into programs with identical text.
    if (!layout.pretransformed && Rs(s, RenderState::Lighting)) {
        k.lighting = 1;
        // The filter and the cap must match the light loop in FillUniforms, because the shader
        // reads slots 0 to lightCount - 1. With lights 0 and 2 directional and light 1 of another
        // type, the count is 2 and light 2 sits in slot 1.
        for (uint32_t i = 0; i < kMaxLights && k.lightCount < kGlLights; ++i) {
            if (s.lightEnabled[i] && s.lights[i].type == LightType::Directional) {
                ++k.lightCount;
            }
        }
        k.normalize = Rs(s, RenderState::NormalizeNormals) ? 1 : 0;
        k.localViewer = Rs(s, RenderState::LocalViewer) ? 1 : 0;
        bool cv = Rs(s, RenderState::ColorVertex) != 0;
        bool d = k.hasDiffuse, sp = k.hasSpecular;
        k.diffuseSource = Source(Rs(s, RenderState::DiffuseMaterialSource), cv, d, sp);
        k.specularSource = Source(Rs(s, RenderState::SpecularMaterialSource), cv, d, sp);
        k.ambientSource = Source(Rs(s, RenderState::AmbientMaterialSource), cv, d, sp);
        k.emissiveSource = Source(Rs(s, RenderState::EmissiveMaterialSource), cv, d, sp);
    }
    k.points = static_cast<uint8_t>(points);
    k.pointScale = points != PointMode::None && !layout.pretransformed && Rs(s, RenderState::PointScaleEnable) ? 1 : 0;
    uint32_t func = Rs(s, RenderState::AlphaFunc);
    // Always needs no test, so it leaves alphaFunc at its initial value, as does a function out of
    // range. FragmentShaderSource emits a test only when the field is nonzero.
    if (Rs(s, RenderState::AlphaTestEnable) && func >= cmp::Never && func < cmp::Always) {
        k.alphaFunc = static_cast<uint8_t>(func);
    }
    for (uint32_t i = 0; i < kGlStages; ++i) {
        uint32_t op = Ts(s, i, TextureStageState::ColorOp);
        // The first disabled or invalid colour op ends the chain. With a valid op on stage 0,
        // Disable on stage 1 and a valid op on stage 2, stageCount is 1 and stage 2 is ignored.
        if (op == texop::Disable || op > texop::Last || op == 0) {
            break;
        }
        ProgramKey::Stage& st = k.stages[i];
        st.colorOp = static_cast<uint8_t>(op);
        st.colorArg1 = static_cast<uint8_t>(Ts(s, i, TextureStageState::ColorArg1));
        st.colorArg2 = static_cast<uint8_t>(Ts(s, i, TextureStageState::ColorArg2));
        uint32_t aop = Ts(s, i, TextureStageState::AlphaOp);
        // An invalid alpha op doesn't end the chain as a colour op does. It becomes Disable, which
        // passes the incoming alpha through.
        st.alphaOp = static_cast<uint8_t>(aop > texop::Last || aop == 0 ? texop::Disable : aop);
        st.alphaArg1 = static_cast<uint8_t>(Ts(s, i, TextureStageState::AlphaArg1));
        st.alphaArg2 = static_cast<uint8_t>(Ts(s, i, TextureStageState::AlphaArg2));
        st.hasTexture = s.textures[i] ? 1 : 0;
        // Only the low 16 bits carry the set number, so 0x00010002 selects set 2.
        uint32_t set = Ts(s, i, TextureStageState::TexCoordIndex) & 0xFFFF;
        // 0xFF marks a set the vertex doesn't have, for example set 2 when texCount is 1.
        // UsesTexSet then finds no match for it and the fragment shader samples at a constant
        // coordinate.
        st.texSet = static_cast<uint8_t>(set < layout.texCount ? set : 0xFF);
        k.stageCount = static_cast<uint8_t>(i + 1);
    }
    return k;
}

// Fills the values behind the uniform block in kUniformBlock. Fields and their order must agree
// with that text, since the shader sees only bytes.
void FillUniforms(const DeviceState& s, FixedUniforms* u) {
    // Clearing first leaves unused light slots and unassigned vector components, such as the w of
    // each light direction, at zero.
    std::memset(u, 0, sizeof *u);
    PutMatrix(u->view, s.view);
    PutMatrix(u->projection, s.projection);
    u->viewport[0] = static_cast<float>(s.viewport.x);
    u->viewport[1] = static_cast<float>(s.viewport.y);
    u->viewport[2] = static_cast<float>(s.viewport.width);
    u->viewport[3] = static_cast<float>(s.viewport.height);
    Put(u->matDiffuse, s.material.diffuse);
    Put(u->matAmbient, s.material.ambient);
    Put(u->matSpecular, s.material.specular);
    Put(u->matEmissive, s.material.emissive);
    Put(u->globalAmbient, Color::FromArgb(Rs(s, RenderState::Ambient)));
    uint32_t n = 0;
    // Packs the enabled directional lights into consecutive slots: n counts slots while i walks
    // the device's lights.
    for (uint32_t i = 0; i < kMaxLights && n < kGlLights; ++i) {
        const Light& l = s.lights[i];
        if (!s.lightEnabled[i] || l.type != LightType::Directional) {
            continue;
        }
        Vec3 eyeDir, toLight;
        Vec3TransformNormal(&eyeDir, &l.direction, &s.view);
        // Lighting runs in eye space and needs the vector towards the light, so the direction is
        // transformed by the view and negated. With an identity view, a light shining along (0, 0,
        // 1) is stored as (0, 0, -1).
        toLight = -eyeDir;
        // Normalised after the transform, so neither the given length nor a scale in the view
        // changes the brightness.
        Vec3Normalize(&toLight, &toLight);
        u->lightDir[n][0] = toLight.x, u->lightDir[n][1] = toLight.y, u->lightDir[n][2] = toLight.z;
        Put(u->lightDiffuse[n], l.diffuse);
        Put(u->lightSpecular[n], l.specular);
        Put(u->lightAmbient[n], l.ambient);
        ++n;
    }
    // These states hold float bit patterns, so they are reinterpreted rather than converted from
    // integers.
    u->point[0] = BitsFloat(Rs(s, RenderState::PointSize));
    u->point[1] = BitsFloat(Rs(s, RenderState::PointSizeMin));
    u->point[2] = BitsFloat(Rs(s, RenderState::PointSizeMax));
    u->pointScale[0] = BitsFloat(Rs(s, RenderState::PointScaleA));
    u->pointScale[1] = BitsFloat(Rs(s, RenderState::PointScaleB));
    u->pointScale[2] = BitsFloat(Rs(s, RenderState::PointScaleC));
    Put(u->textureFactor, Color::FromArgb(Rs(s, RenderState::TextureFactor)));
    u->misc[0] = s.material.power;
    // Kept on the 0 to 255 scale, because the fragment shader scales its alpha to the same steps
    // before comparing.
    u->misc[1] = static_cast<float>(Rs(s, RenderState::AlphaRef) & 0xFF);
}

namespace {

// With only mat4 and vec4 members, and arrays of vec4, std140 inserts no padding, so the block can
// mirror a packed array of floats. A float or vec3 member would bring its own alignment rules.
const char* const kUniformBlock = R"(layout(std140, binding = 0) uniform Fixed {
    mat4 uView;
    mat4 uProjection;
    vec4 uViewport;
    vec4 uMatDiffuse;
    vec4 uMatAmbient;
    vec4 uMatSpecular;
    vec4 uMatEmissive;
    vec4 uGlobalAmbient;
    vec4 uLightDir[4];
    vec4 uLightDiffuse[4];
    vec4 uLightSpecular[4];
    vec4 uLightAmbient[4];
    vec4 uPoint;
    vec4 uPointScale;
    vec4 uTextureFactor;
    vec4 uMisc;
};
)";

// The draw table and the draw-index attribute that picks a draw's record from it.
const char* const kDrawTable = R"(struct DrawData {
    mat4 world;
    mat4 worldView;
    mat4 normalMatrix;
};
layout(std430, binding = 1) readonly buffer Draws {
    DrawData uDraws[];
};
layout(location = 15) in uint aDraw;
)";

std::string N(uint32_t v) {
    return std::to_string(v);
}

// The colour a material source names, in the vertex shader.
std::string SourceExpr(uint8_t source, const char* material) {
    return source == mcs::Color1 ? "inDiffuse" : source == mcs::Color2 ? "inSpecular" : material;
}

// Both shader generators ask this before declaring a vTex varying, which keeps the vertex outputs
// and fragment inputs in step. A stage without a texture doesn't count, since it samples nothing.
bool UsesTexSet(const ProgramKey& k, uint32_t set) {
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        if (k.stages[i].hasTexture && k.stages[i].texSet == set) {
            return true;
        }
    }
    return false;
}

std::string ArgExpr(uint8_t arg, uint32_t stage) {
    std::string base;
    switch (arg & texarg::SelectMask) {
    case texarg::Diffuse:
        base = "diffuse";
        break;
    case texarg::Current:
        // Nothing comes before stage 0, so its current value is the diffuse colour.
        base = stage == 0 ? "diffuse" : "current";
        break;
    case texarg::Texture:
        base = "t" + N(stage);
        break;
    case texarg::TFactor:
        base = "uTextureFactor";
        break;
    case texarg::Specular:
        base = "specular";
        break;
    case texarg::Temp:
        base = "temp";
        break;
    default:
        base = "current";
        break;
    }
    // The two modifiers can combine: a texture alpha of 0.25 with both flags set yields
    // vec4(0.75).
    if (arg & texarg::Complement) {
        base = "(vec4(1.0) - " + base + ")";
    }
    if (arg & texarg::AlphaReplicate) {
        base = "vec4(" + base + ".a)";
    }
    return base;
}

// The operands arrive as bracketed text ending in .rgb or .a, so the same expressions work for
// vec3 and float. The result has no outer brackets and relies on the caller placing it inside
// clamp().
std::string OpExpr(uint8_t op, const std::string& a1, const std::string& a2, uint32_t stage) {
    std::string t = "t" + N(stage);
    switch (op) {
    case texop::SelectArg1:
        return a1;
    case texop::SelectArg2:
        return a2;
    case texop::Modulate2x:
        return a1 + " * " + a2 + " * 2.0";
    case texop::Modulate4x:
        return a1 + " * " + a2 + " * 4.0";
    case texop::Add:
        return a1 + " + " + a2;
    case texop::AddSigned:
        // The 0.5 bias lets an argument darken as well as brighten: 0.7 and 0.4 give 0.6.
        return a1 + " + " + a2 + " - 0.5";
    case texop::AddSigned2x:
        return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case texop::Subtract:
        return a1 + " - " + a2;
    case texop::AddSmooth:
        // Subtracting the product keeps the sum of two values in 0 to 1 from passing 1: 0.5 and
        // 0.5 give 0.75.
        return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case texop::BlendDiffuseAlpha:
        // mix returns its first operand at factor 0, so a2 comes first and a diffuse alpha of 1
        // selects a1.
        return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case texop::BlendTextureAlpha:
        return "mix(" + a2 + ", " + a1 + ", " + t + ".a)";
    case texop::BlendFactorAlpha:
        return "mix(" + a2 + ", " + a1 + ", uTextureFactor.a)";
    case texop::BlendTextureAlphaPM:
        // The first argument is added unscaled because its colour is taken as already multiplied
        // by the texture alpha.
        return a1 + " + " + a2 + " * (1.0 - " + t + ".a)";
    case texop::BlendCurrentAlpha:
        return "mix(" + a2 + ", " + a1 + ", current.a)";
    default:
        return a1 + " * " + a2;
    }
}

// Returns null when there is no operator to write, as for Never. FragmentShaderSource then
// discards every fragment.
const char* CompareOp(uint8_t func) {
    switch (func) {
    case cmp::Never:
        return nullptr;
    case cmp::Less:
        return "<";
    case cmp::Equal:
        return "==";
    case cmp::LessEqual:
        return "<=";
    case cmp::Greater:
        return ">";
    case cmp::NotEqual:
        return "!=";
    case cmp::GreaterEqual:
        return ">=";
    default:
        return nullptr;
    }
}

} // namespace

// Builds the text from the key alone, so equal keys give equal source and GlProgramCache may reuse
// a program. Any new state that alters this text must also go into ProgramKey.
std::string VertexShaderSource(const ProgramKey& k) {
    std::string s = "#version 450 core\n";
    s += kUniformBlock;
    // Pretransformed vertices use no matrices, so aDraw and the draw table are left out. The
    // lighting code below does read uDraws, which works because MakeProgramKey never sets lighting
    // for such vertices.
    if (!k.pretransformed) {
        s += kDrawTable;
    }
    s += "layout(location = 0) in vec4 aPosition;\n";
    if (k.hasNormal)
        s += "layout(location = 1) in vec3 aNormal;\n";
    if (k.hasPointSize)
        s += "layout(location = 2) in float aPointSize;\n";
    if (k.hasDiffuse)
        s += "layout(location = 3) in vec4 aDiffuse;\n";
    if (k.hasSpecular)
        s += "layout(location = 4) in vec4 aSpecular;\n";
    for (uint32_t i = 0; i < k.texSets; ++i) {
        if (UsesTexSet(k, i)) {
            // Sets start at location 5 and keep their own number when an unused set is skipped, so
            // set 2 is at 7 whether or not set 1 is declared. kProgramAttributes uses the same
            // numbering.
            s += "layout(location = " + N(5 + i) + ") in vec4 aTex" + N(i) + ";\n";
            s += "out vec2 vTex" + N(i) + ";\n";
        }
    }
    s += "out vec4 vDiffuse;\nout vec4 vSpecular;\n";
    s += "void main() {\n";
    // The locals exist whatever the vertex holds, so later code can name them freely. Without
    // vertex colours, diffuse is opaque white and leaves textures unchanged when multiplied, and
    // specular is zero and adds nothing.
    s += k.hasDiffuse ? "    vec4 inDiffuse = aDiffuse;\n" : "    vec4 inDiffuse = vec4(1.0);\n";
    s += k.hasSpecular ? "    vec4 inSpecular = aSpecular;\n" : "    vec4 inSpecular = vec4(0.0);\n";
    // A pretransformed position carries 1/w in its w. Multiplying by the recovered w cancels in
    // the perspective divide, yet still gives perspective-correct interpolation. In a viewport 640
    // wide starting at 0, x = 0 becomes 0.5 / 640 * 2 - 1, the centre of the first column. Here y
    // isn't negated, since screen row 0 already lands at the -1 edge, where GL's first row is.
    if (k.pretransformed) {
        // Screen pixels with the pixel centres on whole coordinates, as the game's vertices assume.
        s += "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
             "    vec2 ndc = (aPosition.xy + 0.5 - uViewport.xy) / uViewport.zw * 2.0 - 1.0;\n"
             "    gl_Position = vec4(ndc * w, aPosition.z * w, w);\n"
             "    vec3 eye = vec3(0.0);\n";
    } else {
        // Rows stored as columns: M * v here is v * M in the row-vector convention. The image is kept
        // with its top row first, and shifted half a pixel so pixel centres fall on whole coordinates.
        s += "    vec4 eye4 = uDraws[aDraw].worldView * vec4(aPosition.xyz, 1.0);\n"
             "    vec3 eye = eye4.xyz;\n"
             "    vec4 clip = uProjection * eye4;\n"
             "    clip.x += clip.w / uViewport.z;\n"
             "    clip.y = -clip.y + clip.w / uViewport.w;\n"
             "    gl_Position = clip;\n";
    }
    if (k.lighting) {
        // A missing normal becomes zero, so every dot product is zero and only emissive and
        // ambient light remain.
        s += k.hasNormal ? "    vec3 n = mat3(uDraws[aDraw].normalMatrix) * aNormal;\n" : "    vec3 n = vec3(0.0);\n";
        if (k.normalize) {
            // The guard keeps a zero normal from being divided by its own zero length.
            s += "    if (dot(n, n) > 0.0) n = normalize(n);\n";
        }
        s += "    vec4 cd = " + SourceExpr(k.diffuseSource, "uMatDiffuse") + ";\n";
        s += "    vec4 ca = " + SourceExpr(k.ambientSource, "uMatAmbient") + ";\n";
        s += "    vec4 cs = " + SourceExpr(k.specularSource, "uMatSpecular") + ";\n";
        s += "    vec4 ce = " + SourceExpr(k.emissiveSource, "uMatEmissive") + ";\n";
        s += "    vec3 ambient = uGlobalAmbient.rgb;\n    vec3 lit = vec3(0.0);\n    vec3 shine = vec3(0.0);\n";
        // Eye space looks along +z, so (0, 0, -1) points back at the viewer. The local viewer
        // instead takes the direction from each vertex, falling back to the constant when the
        // vertex sits at the eye.
        s += k.localViewer ? "    vec3 toEye = dot(eye, eye) > 0.0 ? normalize(-eye) : vec3(0.0, 0.0, -1.0);\n"
                           : "    vec3 toEye = vec3(0.0, 0.0, -1.0);\n";
        s += "    for (int i = 0; i < " + N(k.lightCount) +
             "; ++i) {\n"
             "        vec3 l = uLightDir[i].xyz;\n"
             "        ambient += uLightAmbient[i].rgb;\n"
             "        float nl = dot(n, l);\n"
             "        if (nl > 0.0) lit += uLightDiffuse[i].rgb * nl;\n";
        // The highlight uses the half vector between eye and light. Requiring nl > 0 as well keeps
        // surfaces facing away from the light from shining.
        if (k.specular) {
            s += "        vec3 h = normalize(toEye + l);\n"
                 "        float nh = dot(n, h);\n"
                 "        if (nl > 0.0 && nh > 0.0) shine += uLightSpecular[i].rgb * pow(nh, uMisc.x);\n";
        }
        s += "    }\n";
        // Light changes only the colour; alpha comes straight from the diffuse source. The
        // highlight goes out separately so the fragment shader can add it after texturing.
        s += "    vDiffuse = clamp(vec4(ce.rgb + ca.rgb * ambient + cd.rgb * lit, cd.a), 0.0, 1.0);\n";
        s += "    vSpecular = clamp(vec4(cs.rgb * shine, cs.a), 0.0, 1.0);\n";
    } else {
        s += "    vDiffuse = inDiffuse;\n    vSpecular = inSpecular;\n";
    }
    for (uint32_t i = 0; i < k.texSets; ++i) {
        if (UsesTexSet(k, i)) {
            s += "    vTex" + N(i) + " = aTex" + N(i) + ".xy;\n";
        }
    }
    if (k.points) {
        s += k.hasPointSize ? "    float size = aPointSize;\n" : "    float size = uPoint.x;\n";
        // Scaled sizes are fractions of the viewport height: size 0.1, height 480 and factors 1,
        // 0, 0 give 48 pixels at any distance. The 1e-20 floor avoids dividing by zero when the
        // factors add up to nothing.
        if (k.pointScale) {
            s += "    float d = length(eye);\n"
                 "    size = uViewport.w * size * inversesqrt(max(uPointScale.x + uPointScale.y * d + "
                 "uPointScale.z * d * d, 1e-20));\n";
        }
        // GLSL leaves clamp undefined when the minimum exceeds the maximum, so the upper bound is
        // raised to at least the minimum.
        s += "    gl_PointSize = clamp(size, uPoint.y, max(uPoint.y, uPoint.z));\n";
    }
    s += "}\n";
    return s;
}

// Writes each texture stage as a few lines that read current and then replace it, followed by
// specular, the alpha test and the output. Like the vertex source, it depends on the key alone.
std::string FragmentShaderSource(const ProgramKey& k) {
    std::string s = "#version 450 core\n";
    s += kUniformBlock;
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        if (k.stages[i].hasTexture) {
            // Stage i samples texture unit i, so the device's textures must be bound to units by
            // stage number, not by coordinate set.
            s += "layout(binding = " + N(i) + ") uniform sampler2D uTex" + N(i) + ";\n";
        }
    }
    for (uint32_t i = 0; i < k.texSets; ++i) {
        if (UsesTexSet(k, i)) {
            s += "in vec2 vTex" + N(i) + ";\n";
        }
    }
    s += "in vec4 vDiffuse;\nin vec4 vSpecular;\nlayout(location = 0) out vec4 oColor;\n";
    s += "void main() {\n"
         "    vec4 diffuse = vDiffuse;\n    vec4 specular = vSpecular;\n"
         "    vec4 current = diffuse;\n    vec4 temp = vec4(0.0);\n";
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        const ProgramKey::Stage& st = k.stages[i];
        std::string t = "t" + N(i);
        if (st.hasTexture) {
            // Point sprites take the position within the point as the coordinate for each textured
            // stage, whatever set the stage names.
            std::string coord = k.points == static_cast<uint8_t>(PointMode::Sprites) ? "gl_PointCoord"
                                : st.texSet != 0xFF                                  ? "vTex" + N(st.texSet)
                                                                                     : "vec2(0.0)";
            s += "    vec4 " + t + " = texture(uTex" + N(i) + ", " + coord + ");\n";
        } else {
            // A stage without a texture reads it as opaque white.
            s += "    vec4 " + t + " = vec4(1.0);\n";
        }
        std::string c1 = "(" + ArgExpr(st.colorArg1, i) + ").rgb", c2 = "(" + ArgExpr(st.colorArg2, i) + ").rgb";
        s += "    vec3 c" + N(i) + " = clamp(" + OpExpr(st.colorOp, c1, c2, i) + ", 0.0, 1.0);\n";
        // With the alpha op disabled, the stage still changes colour but hands on the alpha it
        // received.
        if (st.alphaOp == texop::Disable) {
            s += "    float a" + N(i) + " = " + (i == 0 ? "diffuse.a" : "current.a") + ";\n";
        } else {
            std::string a1 = "(" + ArgExpr(st.alphaArg1, i) + ").a", a2 = "(" + ArgExpr(st.alphaArg2, i) + ").a";
            s += "    float a" + N(i) + " = clamp(" + OpExpr(st.alphaOp, a1, a2, i) + ", 0.0, 1.0);\n";
        }
        // Colour and alpha are computed into their own variables first, so the alpha op still sees
        // the previous stage's result and not this stage's new colour.
        s += "    current = vec4(c" + N(i) + ", a" + N(i) + ");\n";
    }
    if (k.specular) {
        s += "    current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    }
    if (k.alphaFunc) {
        const char* op = CompareOp(k.alphaFunc);
        if (op == nullptr) {
            s += "    discard;\n";
        } else {
            // Rounds alpha to whole steps of 255 so that Equal and NotEqual compare exact values:
            // 0.5 becomes floor(128.0) = 128. With Greater and a reference of 127 that fragment
            // passes; with 128 it is discarded.
            s += "    float alpha8 = floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5);\n";
            s += std::string("    if (!(alpha8 ") + op + " uMisc.y)) discard;\n";
        }
    }
    s += "    oColor = current;\n}\n";
    return s;
}

namespace {

// Returns a shader the caller must delete, or 0 after a failed compile. The log is appended to
// errors if given, and goes to the debug output with the full source either way.
uint32_t Compile(GLenum kind, const std::string& source, std::string* errors) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (errors != nullptr) {
            *errors += log;
        }
        os::DebugOutput(std::string("Graphics device: shader failed to compile: ") + log + "\n" + source + "\n");
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Declarations for vertex programs written outside the generator. Locations 0 to 12 agree with
// VertexShaderSource, and 15 is taken by aDraw. The last define renames the program's main,
// leaving the real entry point to kProgramEpilogue.
const char* const kProgramAttributes = R"(layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aPointSize;
layout(location = 3) in vec4 aDiffuse;
layout(location = 4) in vec4 aSpecular;
layout(location = 5) in vec4 aTexCoord0;
layout(location = 6) in vec4 aTexCoord1;
layout(location = 7) in vec4 aTexCoord2;
layout(location = 8) in vec4 aTexCoord3;
layout(location = 9) in vec4 aTexCoord4;
layout(location = 10) in vec4 aTexCoord5;
layout(location = 11) in vec4 aTexCoord6;
layout(location = 12) in vec4 aTexCoord7;
layout(location = 13) in vec3 aTangent;
layout(location = 14) in vec3 aBinormal;
#define gWorld (uDraws[aDraw].world)
#define gWorldView (uDraws[aDraw].worldView)
#define gNormalMatrix mat3(uDraws[aDraw].normalMatrix)
#define gWorldViewProjection (uProjection * uDraws[aDraw].worldView)
#define gView uView
#define gProjection uProjection
#define main gProgramMain
)";

// Runs the program's main and turns its clip position into the GL's: the image is kept with its
// top row first, and pixel centres fall on whole coordinates.
const char* const kProgramEpilogue = R"(
#undef main
void main() {
    gProgramMain();
    gl_Position.x += gl_Position.w / uViewport.z;
    gl_Position.y = -gl_Position.y + gl_Position.w / uViewport.w;
}
)";

} // namespace

// The version directive must come first in GLSL. The closing #line makes compile errors count from
// the program's own text instead of from this prelude.
std::string ProgramVertexPrelude() {
    return std::string("#version 450 core\n") + kUniformBlock + kDrawTable + kProgramAttributes + "#line 1\n";
}

// Fragment programs keep their own main, so there is no rename here and no matching epilogue.
std::string ProgramFragmentPrelude() {
    return std::string("#version 450 core\n") + kUniformBlock + "#line 1\n";
}

// Compiles both stages even if the first fails, so errors can report on both. Returns a program
// the caller owns, or 0 if compiling or linking failed.
uint32_t LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* errors) {
    GLuint program = 0;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, errors);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, errors);
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[4096] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            if (errors != nullptr) {
                *errors += log;
            }
            os::DebugOutput(std::string("Graphics device: program failed to link: ") + log + "\n");
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader alive until its program is deleted, so a linked program survives
    // these calls and no shader handle leaks on the failure paths.
    if (vs != 0) {
        glDeleteShader(vs);
    }
    if (fs != 0) {
        glDeleteShader(fs);
    }
    return program;
}

// Must follow the text of a program that began with ProgramVertexPrelude, since it calls the
// renamed main. At width 640 the added w / 640 becomes 1/640 after the divide, half of a pixel's
// 2/640.
std::string ProgramVertexEpilogue() {
    return kProgramEpilogue;
}

GlProgramCache::~GlProgramCache() {
    Clear();
}

// Deletes the programs the cache owns, so ids handed out by Get are invalid afterwards. The GL
// context must be current, also when the destructor calls this.
void GlProgramCache::Clear() {
    for (auto& [key, program] : m_programs) {
        if (program != 0) {
            glDeleteProgram(program);
        }
    }
    m_programs.clear();
}

// Builds a program on first use and keeps ownership of it. A failed build is stored as 0, so later
// calls return 0 at once instead of compiling the same source on every draw.
uint32_t GlProgramCache::Get(const ProgramKey& key) {
    auto it = m_programs.find(key);
    if (it != m_programs.end()) {
        return it->second;
    }
    GLuint program = LinkProgram(VertexShaderSource(key), FragmentShaderSource(key), nullptr);
    m_programs.emplace(key, program);
    return program;
}

} // namespace gfx
