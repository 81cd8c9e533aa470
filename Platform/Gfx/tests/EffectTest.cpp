// Effect files: parameters by name and semantic with their annotations and values, techniques and
// passes, what a pass sets on the device, and the files refused.
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/ShaderProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace gfx;

// Runs effect text through Effect::CreateFromMemory and checks what comes out, with a NullDevice
// standing in for the graphics device. The first two tests share this effect: one queries its
// parameters, annotations and techniques, the other runs a pass and reads the states and recorded
// calls back from the device. The third feeds in small broken texts of its own. Each test creates
// its own device, so no state carries over between them. The counts, values and byte offsets
// expected below follow from this text and must change with it.
const char kEffect[] = R"(// comments are allowed /* in both forms */
float4x4 Transform : WorldViewProjection;
float4 Tint : DIFFUSE < string UIName = "Tint"; float Scale = 0.5; > = {1, 0.5, 0.25, 1};
float Shine = 20;
int Count = 3;
bool Glow = true;
string Note = "hello";
texture2D Skin < string name = "hull.png"; string MinFilter = "Linear"; string AddressU = "Clamp"; >;
glsl Common { vec4 Scaled(vec4 c) { return c * Shine; } }
glsl V { void main() { gl_Position = Transform * aPosition; } }
glsl F { out vec4 o; void main() { o = Scaled(Tint) * texture(Skin, vec2(0.5)); } }
technique Plain < int Order = 2; > {
    pass First { vertex = V; fragment = Common, F; ZWriteEnable = false; SrcBlend = SrcAlpha; CullMode = None; }
    pass Second < string Kind = "additive"; > { vertex = V; fragment = Common, F; DestBlend = One; }
}
technique Other { pass Only { vertex = V; fragment = Common, F; } }
)";

// A failed Create is reported here but does not stop the calling test.
Ref<NullDevice> EffectDevice() {
    Ref<NullDevice> device;
    EXPECT_EQ(NullDevice::Create(PresentParams(), device.Out()), kOk);
    return device;
}

TEST(Effect, ParametersAnnotationsTechniquesAndPassesByNameAndSemantic) {
    Ref<NullDevice> device = EffectDevice();
    Ref<Effect> effect;
    std::string errors;
    ASSERT_EQ(Effect::CreateFromMemory(device.Get(), kEffect, "test.fx", effect.Out(), &errors), kOk) << errors;
    EffectDesc desc;
    effect->GetDesc(&desc);
    // Transform, Tint, Shine, Count, Glow, Note and Skin; the glsl blocks do not count as
    // parameters.
    EXPECT_EQ(desc.parameters, 7u);
    EXPECT_EQ(desc.techniques, 2u);
    // The file spells the semantic DIFFUSE, so this also shows that case is ignored. Both lookups
    // must give the same handle.
    EffectHandle tint = effect->GetParameterBySemantic(nullptr, "diffuse");
    ASSERT_EQ(tint, effect->GetParameterByName(nullptr, "Tint"));
    ParameterDesc pd;
    ASSERT_EQ(effect->GetParameterDesc(tint, &pd), kOk);
    EXPECT_STREQ(pd.semantic, "DIFFUSE");
    EXPECT_EQ(pd.columns, 4u);
    EXPECT_EQ(pd.annotations, 2u);
    Vec4 v;
    ASSERT_EQ(effect->GetVector(tint, &v), kOk);
    EXPECT_EQ(v, (Vec4{1, 0.5f, 0.25f, 1}));
    float scale = 0;
    ASSERT_EQ(effect->GetFloat(effect->GetAnnotationByName(tint, "Scale"), &scale), kOk);
    EXPECT_EQ(scale, 0.5f);
    const char* text = nullptr;
    // Index 0 is UIName, the first annotation in the text; its value merely happens to equal the
    // parameter's name.
    ASSERT_EQ(effect->GetString(effect->GetAnnotation(tint, 0), &text), kOk);
    EXPECT_STREQ(text, "Tint");
    ASSERT_EQ(effect->GetString(effect->GetParameterByName(nullptr, "Note"), &text), kOk);
    EXPECT_STREQ(text, "hello");
    int32_t count = 0;
    bool glow = false;
    effect->GetInt(effect->GetParameterByName(nullptr, "Count"), &count);
    effect->GetBool(effect->GetParameterByName(nullptr, "Glow"), &glow);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(glow);
    Matrix m;
    ASSERT_EQ(effect->GetMatrix(effect->GetParameterByName(nullptr, "Transform"), &m), kOk);
    // Transform has no initial value in the text, and a matrix then starts as the identity.
    EXPECT_EQ(m, Matrix::Identity());
    EXPECT_EQ(effect->GetString(tint, &text), kInvalidCall); // a vector is no string
    EXPECT_EQ(effect->GetParameterByName(nullptr, "Missing"), nullptr);

    EffectHandle plain = effect->GetTechniqueByName("Plain");
    TechniqueDesc td;
    ASSERT_EQ(effect->GetTechniqueDesc(plain, &td), kOk);
    EXPECT_EQ(td.passes, 2u);
    int32_t order = 0;
    effect->GetInt(effect->GetAnnotationByName(plain, "Order"), &order);
    EXPECT_EQ(order, 2);
    EffectHandle second = effect->GetPass(plain, 1);
    ASSERT_EQ(effect->GetString(effect->GetAnnotationByName(second, "Kind"), &text), kOk);
    EXPECT_STREQ(text, "additive");

    Ref<Effect> copy;
    // The copy has to be made before Shine changes; otherwise 4 would be its rightful value too.
    ASSERT_EQ(effect->CloneEffect(nullptr, copy.Out()), kOk);
    effect->SetFloat(effect->GetParameterByName(nullptr, "Shine"), 4);
    float shine = 0;
    copy->GetFloat(copy->GetParameterByName(nullptr, "Shine"), &shine);
    EXPECT_EQ(shine, 20.0f); // the copy's values are its own
}

TEST(Effect, PassesSetTheirStatesProgramAndParameterBlockAndEndPutsThemBack) {
    Ref<NullDevice> device = EffectDevice();
    Ref<Effect> effect;
    ASSERT_EQ(Effect::CreateFromMemory(device.Get(), kEffect, "test.fx", effect.Out(), nullptr), kOk);
    Ref<Texture> skin;
    device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, skin.Out());
    EffectHandle skinParameter = effect->GetParameterByName(nullptr, "Skin");
    ASSERT_EQ(effect->SetTexture(skinParameter, skin.Get()), kOk);
    Matrix moved = Matrix::Identity();
    // Row 3, column 0 is the x translation. A single odd value in an identity matrix shows below
    // where the element lands in the block.
    moved(3, 0) = 7;
    ASSERT_EQ(effect->SetMatrix(effect->GetParameterByName(nullptr, "Transform"), &moved), kOk);
    uint32_t passes = 0;
    // Drops the calls recorded during setup, so the block found below was sent by Begin or
    // BeginPass.
    device->ClearCalls();
    ASSERT_EQ(effect->Begin(&passes, 0), kOk);
    EXPECT_EQ(passes, 2u);
    ASSERT_EQ(effect->BeginPass(0), kOk);
    // zwrite starts at 1, so a getter that wrote nothing would fail the check for 0.
    uint32_t zwrite = 1, src = 0, addressU = 0;
    device->GetRenderState(RenderState::ZWriteEnable, &zwrite);
    device->GetRenderState(RenderState::SrcBlend, &src);
    // The address mode comes from the AddressU annotation of Skin, not from a setting in the pass.
    device->GetSamplerState(0, SamplerState::AddressU, &addressU);
    EXPECT_EQ(zwrite, 0u);
    EXPECT_EQ(src, blend::SrcAlpha);
    EXPECT_EQ(addressU, texaddress::Clamp);
    Ref<ShaderProgram> program;
    device->GetShaderProgram(program.Out());
    ASSERT_TRUE(program);
    // The block: Transform (64 bytes), Tint (16), Shine, Count, Glow, laid out as std140.
    const DeviceCall* block = nullptr;
    // Runs to the end without a break, so the last block sent is the one examined.
    for (const DeviceCall& c : device->Calls()) {
        if (c.kind == CallKind::SetShaderParameters) {
            block = &c;
        }
    }
    ASSERT_NE(block, nullptr);
    // The members end at 64 + 16 + 3 * 4 = 92 bytes, and std140 rounds the block up to a multiple
    // of 16, which gives 96. Note and Skin take no room in it.
    ASSERT_EQ(block->bytes.size(), 96u);
    float x = 0, shine = 0;
    int32_t count = 0;
    // Element (3, 0) of a matrix stored row by row is number 12, at byte 12 * 4 = 48. Shine
    // follows Transform and Tint at 64 + 16 = 80, and Count comes 4 bytes later.
    std::memcpy(&x, block->bytes.data() + 48, 4);
    std::memcpy(&shine, block->bytes.data() + 80, 4);
    std::memcpy(&count, block->bytes.data() + 84, 4);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(shine, 20.0f);
    EXPECT_EQ(count, 3);
    // The effect text holds no such declaration; it is generated from the texture2D parameter.
    EXPECT_NE(program->FragmentSource().find("uniform sampler2D Skin"), std::string::npos);
    EXPECT_EQ(effect->BeginPass(1), kInvalidCall); // the first pass has not ended
    ASSERT_EQ(effect->EndPass(), kOk);
    ASSERT_EQ(effect->End(), kOk);
    // The pass had set this to 0, so reading 1 shows that the earlier value was put back.
    device->GetRenderState(RenderState::ZWriteEnable, &zwrite);
    EXPECT_EQ(zwrite, 1u);
    // No program was bound before Begin, so none may remain after End.
    device->GetShaderProgram(program.Out());
    EXPECT_FALSE(program);
}

TEST(Effect, RefusesFilesThatDoNotReadWithTheLine) {
    Ref<NullDevice> device = EffectDevice();
    // Each reason is a part of the expected message. Where it starts with a number in brackets,
    // that is the line of the fault, which is why some texts contain a line break. In the first
    // case float4 wants four values, so after the 2 a comma is due instead of the brace.
    const struct {
        const char* text;
        const char* reason;
    } kCases[] = {
        {"float4 A = {1, 2};", "(1): ',' expected"},
        {"float A;\nfloat A;", "(2): parameter 'A' declared twice"},
        {"vector A;", "unknown type 'vector'"},
        {"glsl V { void main() {}", "glsl block 'V' does not close"},
        {"glsl V { }\ntechnique T { pass P { vertex = V; fragment = Missing; } }", "(2): no glsl block 'Missing'"},
        {"glsl V { }\ntechnique T { pass P { vertex = V; fragment = V; Blending = One; } }",
         "unknown pass setting 'Blending'"},
        {"glsl V { }\ntechnique T { pass P { vertex = V; fragment = V; SrcBlend = Sideways; } }",
         "bad value for SrcBlend"},
        {"glsl V { }\ntechnique T { pass P { vertex = V; fragment = V; AlphaRef = 6e63; } }", "bad value for AlphaRef"},
        {"glsl V { }\ntechnique T { pass P { vertex = V; fragment = V; ColorWriteEnable = -1; } }",
         "bad value for ColorWriteEnable"},
        {"glsl V { }\ntechnique T { pass P { vertex = V; } }", "names no vertex or no fragment shader"},
        {"texture2D T < string MinFilter = \"Blurry\"; >;", "'Blurry' is not a value of MinFilter"},
        {"float A;", "no technique"},
    };
    // A fresh effect and message for each case keep an earlier error from satisfying a later
    // check.
    for (const auto& c : kCases) {
        Ref<Effect> effect;
        std::string errors;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text
        // printed with it tells which case it was.
        EXPECT_EQ(Effect::CreateFromMemory(device.Get(), c.text, "bad.fx", effect.Out(), &errors), kInvalidData)
            << c.text;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << c.text << " -> " << errors;
    }
}

} // namespace
