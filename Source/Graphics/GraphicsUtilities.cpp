// Shared helpers of the graphics classes.
#include "Graphics/GraphicsUtilities.h"

#include "Graphics/LitNode.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Effect.h"

#include <cmath>
#include <cstring>

// Takes one draw from the shared graphics stream, so an added or removed call shifts the values
// later callers get.
float RandomRange(float a, float b) {
    return RandomRange(GraphicsRandom(), a, b);
}

// Uses one draw per call. From -1 to 1, a remainder of 7500 gives -1 + 2 * 7500 * 0.0001 = 0.5;
// remainder 0 gives a and 10000 gives b, within float rounding.
float RandomRange(RuntimeRandom& random, float a, float b) {
    int32_t r = random.Next() % 10001;
    return a + (b - a) * static_cast<float>(r) * 0.0001f;
}

// The value lives in a function-local static, so it is ready on first use and callers share the
// one copy they read or assign through the reference.
float& LevelOfDetailDistance() {
    static float distance = 800.0f;
    return distance;
}

namespace {

// A zero draw falls back to the pole given.
gfx::Vec3 ScaledUnit(float x, float y, float z, float radius, float poleY) {
    // Dividing by the length puts the point on the sphere: (0.3, 0, 0.4) has length 0.5, so radius
    // 10 gives (6, 0, 8).
    float length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0.0f) {
        return gfx::Vec3(0.0f, poleY * radius, 0.0f);
    }
    return gfx::Vec3(x / length * radius, y / length * radius, z / length * radius);
}

} // namespace

// The draws are separate statements because C++ does not fix the order in which arguments are
// evaluated; inlined into the call, the same stream could give different points.
gfx::Vec3 RandomPointOnSphere(float radius) {
    float z = RandomRange(-1, 1);
    float y = RandomRange(-1, 1);
    float x = RandomRange(-1, 1);
    return ScaledUnit(x, y, z, radius, 1.0f);
}

// Since y is never above zero, the result stays at or below the equator, and the fallback pole is
// the bottom one to match.
gfx::Vec3 RandomPointOnLowerHalfSphere(float radius) {
    float z = RandomRange(-1, 1);
    float y = RandomRange(-1, 0);
    float x = RandomRange(-1, 1);
    return ScaledUnit(x, y, z, radius, -1.0f);
}

// A null pointer compares as an empty string, so strcmp never receives null. Both directions use a
// strict comparison, which ordered containers and sorts need.
bool CNameOrder::operator()(const char* first, const char* second) const {
    int order = std::strcmp(first != nullptr ? first : "", second != nullptr ? second : "");
    return ascending ? order < 0 : order > 0;
}

// The reference is counted on the node, although the caller receives the sub-object's pointer. On
// failure out keeps its old value and no reference is taken.
bool AnswerGraphicsInterface(ISceneNode* node, void* subObject, void** out) {
    if (out == nullptr || subObject == nullptr) {
        return false;
    }
    *out = subObject;
    node->AddRef();
    return true;
}

namespace {

// Refusing the colon keeps out drive letters, and refusing dot names keeps a path from climbing
// out of its folder.
bool IsContentPathComponent(const std::string& part) {
    if (part.empty() || part == "." || part == "..") {
        return false;
    }
    // Bytes are read as unsigned so that those above 127 are not negative and caught by the
    // control-character test. That test also stops a zero byte before strchr, which would match it
    // to the list's terminator.
    for (unsigned char c : part) {
        if (c < 32 || std::strchr(":<>?\"|*%", c) != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

// Both outputs are cleared first and written only as the path proves good, so a refused path
// leaves them empty. For "a/b\c.png" the folder becomes "a/b/" and the file "c.png"; "a/" is
// refused because its last component is empty.
bool SplitContentPath(const char* path, const char* defaultFolder, std::string& folder, std::string& file) {
    folder.clear();
    file.clear();
    if (path == nullptr || *path == '\0' || path[0] == '/' || path[0] == '\\') {
        return false;
    }
    std::string text(path);
    size_t start = 0;
    std::string directory;
    // The index runs one past the last character so that the end of the text closes the final
    // component, which becomes the file.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/' || text[i] == '\\') {
            std::string part = text.substr(start, i - start);
            if (!IsContentPathComponent(part)) {
                return false;
            }
            if (i == text.size()) {
                file = part;
            } else {
                directory += part + "/";
            }
            start = i + 1;
        }
    }
    // A folder taken from the path ends in '/', whereas defaultFolder is passed on exactly as
    // given, with null read as empty.
    folder = directory.empty() ? std::string(defaultFolder != nullptr ? defaultFolder : "") : directory;
    return true;
}

// Callers must check both answers: kOk with a null technique means the list ended without a usable
// one, while a failure code means a description could not be read.
gfx::Result FindFirstValidTechnique(gfx::Effect* effect, gfx::EffectHandle* technique) {
    if (technique == nullptr) {
        return gfx::kInvalidCall;
    }
    *technique = nullptr;
    if (effect == nullptr) {
        return gfx::kInvalidCall;
    }
    for (uint32_t index = 0;; ++index) {
        gfx::EffectHandle candidate = effect->GetTechnique(index);
        if (candidate == nullptr) {
            return gfx::kOk;
        }
        gfx::TechniqueDesc desc;
        const gfx::Result r = effect->GetTechniqueDesc(candidate, &desc);
        if (gfx::Failed(r)) {
            return r;
        }
        if (desc.passes > 0) {
            *technique = candidate;
            return gfx::kOk;
        }
    }
}

gfx::Result DrawLitFixedFunction(IScene* scene, ILitNode* light, gfx::Texture* texture,
                                 const gfx::Material& plainMaterial, bool noTexture,
                                 const std::function<gfx::Result(gfx::Device*)>& draw) {
    // Nothing has been changed yet at this point, so a missing device or state manager needs no
    // undoing.
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr) {
        return gfx::kFail;
    }
    states->SetColorOperation(0, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse);
    states->SetAlphaOperation(0, gfx::texop::Disable, gfx::texarg::Texture, gfx::texarg::Diffuse);
    gfx::Light sun;
    sun.type = gfx::LightType::Directional;
    const float* colour = light->GetLightColorRef();
    const float* direction = light->GetLightDirectionRef();
    sun.diffuse = gfx::Color(colour[0], colour[1], colour[2], colour[3]);
    // The ambient part is a tenth of the light colour, so a channel at 0.8 gives 0.08 and the side
    // turned away is not fully black.
    sun.ambient = gfx::Color(colour[0] * 0.1f, colour[1] * 0.1f, colour[2] * 0.1f, colour[3] * 0.1f);
    sun.direction = gfx::Vec3(direction[0], direction[1], direction[2]);
    device->SetLight(0, &sun);
    device->LightEnable(0, true);
    states->PushRenderState(gfx::RenderState::Lighting, 1);
    // No shader program selects the fixed-function path, which is what makes the light, material
    // and stage settings count.
    device->SetShaderProgram(nullptr);
    if (noTexture) {
        device->SetTexture(0, nullptr);
        device->SetMaterial(&plainMaterial);
    } else {
        device->SetTexture(0, texture);
        // A white material lets the light's colour reach the texture unchanged.
        gfx::Material white;
        white.diffuse = white.ambient = gfx::Color(1, 1, 1, 1);
        device->SetMaterial(&white);
    }
    // The result is held rather than returned at once, so the lighting state is popped and the
    // stage reset even when the draw fails.
    gfx::Result r = draw(device);
    states->PopRenderState(gfx::RenderState::Lighting);
    states->SetColorOperation(0, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse);
    states->SetAlphaOperation(0, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse);
    return r;
}

// The slot is checked against the range before it indexes the array, so a negative or too large
// slot gives white, as does a missing galaxy or an empty slot.
gfx::Color CivilizationColour(int32_t slot) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ =
        galaxy != nullptr && slot >= 0 && slot < kMaxCivs ? galaxy->civs[static_cast<size_t>(slot)] : nullptr;
    return civ != nullptr ? gfx::Color::FromArgb(GetCivilizationColor(*civ)) : gfx::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// Looks the slot up as CivilizationColour does, but reads the three packed colours from the
// civilization itself.
std::array<gfx::Color, 3> CivilizationShipColours(int32_t slot) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ =
        galaxy != nullptr && slot >= 0 && slot < kMaxCivs ? galaxy->civs[static_cast<size_t>(slot)] : nullptr;
    if (civ == nullptr) {
        const gfx::Color white{1.0f, 1.0f, 1.0f, 1.0f};
        return {white, white, white};
    }
    return {gfx::Color::FromArgb(civ->baseColor), gfx::Color::FromArgb(civ->trimColor),
            gfx::Color::FromArgb(civ->engineColor)};
}

// Writes straight to the device, with no push or pop, so the states stay in force after the call.
// The blend gives source * alpha + target * (1 - alpha).
void SetMapSceneStates(gfx::Device* device) {
    using gfx::RenderState;
    device->SetRenderState(RenderState::ZEnable, gfx::zbuffer::True);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::Lighting, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::texop::Modulate);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::texarg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::texarg::Diffuse);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::Modulate);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::texarg::Diffuse);
}
