/*
 * Draws a scene node, or a ship made for the purpose, into a texture through a scene of its own on
 * the game's device. After Init, RenderNode borrows the node from its parent, aims the camera,
 * draws through DrawInto and hangs the node back. The functions around it choose the framing from
 * the node's bounds, and the ship functions first build a ship on the offscreen scene and release
 * it after drawing. Because device and node are shared with the game, render target, depth
 * surface, viewport, parent and matrix are saved before drawing and put back after it.
 */
#include "Graphics/OffscreenScene.h"

#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LogoPath.h"
#include "Graphics/LitNode.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"

#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/DebugOutput.h"
#include "Rules/ShipTypes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

// The thumbnail camera's planes: the default near plane, and a far plane that holds the object seen
// from any of the thumbnail distances.
constexpr float kOffscreenNear = 1.0f;
constexpr float kOffscreenLeastFar = 1000.0f;

// The bounds' centre and the length of their diagonal; false for empty bounds.
bool ThumbnailFrame(ISceneNode* node, gfx::Vec3& centre, float& diagonal) {
    CBoundBox bounds;
    if (node->GetBounds(&bounds) == nullptr || bounds.IsEmpty()) {
        return false;
    }
    centre = bounds.Mid();
    // Bounds from (-1, -2, -2) to (1, 2, 2) have the extent (2, 4, 4) and so a diagonal of 6.
    gfx::Vec3 extent = bounds.Hi() - bounds.Lo();
    diagonal = gfx::Vec3Length(&extent);
    // Bounds shrunk to a single point are refused too: the diagonal becomes the camera's distance,
    // and 0 would leave no room between eye and object.
    return diagonal > 0;
}

// A lit node is lit for its picture from the side and above, with a strong ambient, so that no
// face turned from the light comes out black; the node's own light is given back afterwards.
class ThumbnailLight {
public:
    // The reference gained from QueryInterface is kept until the destructor. For a node that is
    // not lit m_lit stays null, and the object does nothing at either end.
    explicit ThumbnailLight(ISceneNode* node) {
        if (!node->QueryInterface(IID_ILitNode, reinterpret_cast<void**>(&m_lit)) || m_lit == nullptr) {
            m_lit = nullptr;
            return;
        }
        // All three values are read before the first is changed, so the destructor can restore the
        // node exactly as it was found.
        m_lit->GetAmbientColor(&m_savedAmbient);
        m_lit->GetLightDirection(&m_savedDirection);
        m_lit->GetLightColor(&m_savedColour);
        const gfx::Vec3 direction(1, -1, 0);
        const gfx::Color colour(1, 1, 1, 0.8f), ambient(1, 1, 1, 0.6f);
        m_lit->SetLightDirection(&direction);
        m_lit->SetLightColor(&colour);
        m_lit->SetAmbientColor(&ambient);
    }
    ~ThumbnailLight() {
        if (m_lit != nullptr) {
            m_lit->SetLightDirection(&m_savedDirection);
            m_lit->SetLightColor(&m_savedColour);
            m_lit->SetAmbientColor(&m_savedAmbient);
            m_lit->Release();
        }
    }
    // A copy would restore the light twice and release the one reference a second time.
    ThumbnailLight(const ThumbnailLight&) = delete;
    ThumbnailLight& operator=(const ThumbnailLight&) = delete;

private:
    ILitNode* m_lit = nullptr;
    gfx::Vec3 m_savedDirection;
    gfx::Color m_savedColour, m_savedAmbient;
};

} // namespace

// Can be called again on a scene in use, since it first lets go of what it holds. The device is
// held by a reference of its own. If the scene cannot be made, that reference stays until the next
// Release, and RenderNode refuses to work because m_scene is null.
gfx::Result COffscreenScene::Init(gfx::Device* device, uint32_t clearColor) {
    Release();
    if (device == nullptr) {
        return gfx::kInvalidArg;
    }
    m_device = device;
    m_device->AddRef();
    m_clearColor = clearColor;
    m_scene = CreateScene(device);
    if (m_scene == nullptr) {
        return gfx::kFail;
    }
    m_scene->SetClearColor(clearColor);
    m_scene->SetRenderFlags(sceneflags::Clear);
    return gfx::kOk;
}

// The scene gives up its device objects and is destroyed while the device is still held; the
// device reference goes last. Both pointers are cleared, so repeated calls do nothing.
void COffscreenScene::Release() {
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
        m_scene->ReleaseDeviceObjects();
        m_scene->Destroy();
        m_scene = nullptr;
    }
    if (m_device != nullptr) {
        m_device->Release();
        m_device = nullptr;
    }
}

// The surfaces that can fail to be made come first, so an early return leaves the device
// untouched. From there on the game's target, depth surface and viewport are saved, replaced and
// put back, also when the new target is refused or Render fails.
gfx::Result COffscreenScene::DrawInto(gfx::Texture* texture, uint32_t size) {
    gfx::Ref<gfx::Surface> target, depth, savedTarget, savedDepth;
    gfx::Result r = texture->GetSurfaceLevel(0, target.Out());
    if (gfx::Failed(r)) {
        return r;
    }
    gfx::SurfaceDesc desc;
    target->GetDesc(&desc);
    // The depth surface takes its size from the texture's top level and not from size, so that it
    // fits the target it is bound with.
    r = m_device->CreateDepthStencilSurface(desc.width, desc.height, gfx::Format::D16, depth.Out());
    if (gfx::Failed(r)) {
        return r;
    }
    m_device->GetRenderTarget(0, savedTarget.Out());
    m_device->GetDepthStencilSurface(savedDepth.Out());
    gfx::Viewport savedViewport;
    m_device->GetViewport(&savedViewport);
    r = m_device->SetRenderTarget(0, target.Get());
    if (gfx::Succeeded(r)) {
        m_device->SetDepthStencilSurface(depth.Get());
        // The picture fills the square of size by size pixels at the top left of the target, over
        // the full depth range.
        gfx::Viewport viewport{0, 0, size, size, 0.0f, 1.0f};
        m_device->SetViewport(&viewport);
        m_device->BeginScene();
        r = m_scene->Render();
        m_device->EndScene();
        // The picture's textures stay bound to the game's device no longer than the picture.
        for (uint32_t stage = 0; stage < gfx::kMaxTextureStages; ++stage) {
            m_device->SetTexture(stage, nullptr);
        }
    }
    // Without a saved target there is nothing to set again. The depth surface is set even when
    // null, which unbinds the picture's own depth surface if the game had none bound.
    if (savedTarget) {
        m_device->SetRenderTarget(0, savedTarget.Get());
    }
    m_device->SetDepthStencilSurface(savedDepth.Get());
    m_device->SetViewport(&savedViewport);
    return r;
}

// Moves the picture by way of a system memory surface, because a render target in the default pool
// cannot be read directly. The texture has to be size by size in A8R8G8B8 to match that surface.
// The caller's pointer is changed only after the whole copy is made: the old texture is released
// and the reference to the new one passes to the caller. On a failure the pointer and its texture
// stay as they were.
gfx::Result COffscreenScene::CopyToPool(gfx::Device* device, gfx::Texture** texture, uint32_t size, gfx::Pool pool) {
    gfx::Ref<gfx::Surface> level, system;
    gfx::Ref<gfx::Texture> copy;
    if (gfx::Failed((*texture)->GetSurfaceLevel(0, level.Out())) ||
        gfx::Failed(device->CreateOffscreenPlainSurface(size, size, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem,
                                                        system.Out())) ||
        gfx::Failed(device->GetRenderTargetData(level.Get(), system.Get())) ||
        gfx::Failed(device->CreateTexture(size, size, 1, 0, gfx::Format::A8R8G8B8, pool, copy.Out()))) {
        return gfx::kFail;
    }
    gfx::LockedRect from, to;
    if (gfx::Failed(system->LockRect(&from, nullptr, gfx::lock::ReadOnly))) {
        return gfx::kFail;
    }
    // The first surface is already locked here, so it is unlocked before leaving.
    if (gfx::Failed(copy->LockRect(0, &to, nullptr, 0))) {
        system->UnlockRect();
        return gfx::kFail;
    }
    // Row by row by pitch: the two surfaces need not pad their rows alike.
    for (uint32_t y = 0; y < size; ++y) {
        // Each pixel takes 4 bytes: with size 100 a row copies 400 bytes, and at a pitch of 512
        // the third row starts at byte 1024.
        std::memcpy(static_cast<uint8_t*>(to.bits) + static_cast<size_t>(y) * static_cast<size_t>(to.pitch),
                    static_cast<const uint8_t*>(from.bits) + static_cast<size_t>(y) * static_cast<size_t>(from.pitch),
                    static_cast<size_t>(size) * 4);
    }
    copy->UnlockRect(0);
    system->UnlockRect();
    (*texture)->Release();
    *texture = copy.Detach();
    return gfx::kOk;
}

// With a null *texture a render target is created and handed to the caller; otherwise the given
// one is drawn into and has to be usable as a target. The direction points from the origin towards
// the eye and need not have unit length.
gfx::Result COffscreenScene::RenderNode(ISceneNode* node, uint32_t size, gfx::Texture** texture, gfx::Pool copyPool,
                                        float distance, const gfx::Vec3& direction, const gfx::Vec3& target) {
    if (texture == nullptr || node == nullptr || m_scene == nullptr || size == 0) {
        return gfx::kInvalidArg;
    }
    gfx::Vec3 unit, eye, look;
    gfx::Vec3Normalize(&unit, &direction);
    // The eye is measured from the scene's origin, not from the target. With direction (-1, 1, 1)
    // and distance 30 it stands at about (-17.3, 17.3, 17.3) and looks from there to the target.
    eye = unit * distance;
    gfx::Vec3 toTarget = target - eye;
    // The eye on the target gives no view direction (a view of NaNs): nothing to draw.
    if (gfx::Vec3LengthSq(&toTarget) <= 0.0f) {
        return gfx::kInvalidArg;
    }
    gfx::Vec3Normalize(&look, &toTarget);

    // Parent and matrix are read before the node is moved, since AddChild below gives it a new
    // parent.
    ISceneNode* parent = node->GetParent();
    gfx::Matrix savedLocal;
    node->GetLocalTransform(&savedLocal);
    // The node is held through the move: its parent may have held the only reference.
    node->AddRef();
    gfx::Matrix identity = gfx::Matrix::Identity();
    // With the identity the node is drawn about the origin, wherever its own matrix would have
    // placed it.
    node->SetLocalTransform(&identity);
    m_scene->GetRoot()->AddChild(node);

    ICamera* camera = m_scene->GetCamera();
    if (camera != nullptr) {
        camera->SetYUp(true);
        // The limits reach straight up and straight down, so a steep view is not cut off.
        camera->SetPitchLimits(-std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2);
        // The far plane grows once the distance passes 250: at 200 it stays at 1000, at 400 it
        // moves out to 1600.
        camera->SetViewport({0, 0, size, size, kOffscreenNear, std::max(kOffscreenLeastFar, 4.0f * distance)});
        camera->SetFreeView(true);
        camera->SetEyeAndDirection(eye, look);
        // Comes after the settings above, so that the camera works from the new eye, direction and
        // planes.
        camera->Update(0);
    }

    // From here to the node's return nothing leaves the method early; a failure is kept in r, so
    // the node goes back to its parent in either case.
    gfx::Result r = gfx::kOk;
    if (*texture == nullptr) {
        r = m_device->CreateTexture(size, size, 1, gfx::usage::RenderTarget, gfx::Format::A8R8G8B8, gfx::Pool::Default,
                                    texture);
    }
    if (gfx::Succeeded(r) && *texture != nullptr) {
        r = DrawInto(*texture, size);
    }

    // Back where it hung, with its own matrix.
    node->SetLocalTransform(&savedLocal);
    // The parent at this point is the offscreen scene's root. A node that had no parent before is
    // left without one again.
    if (ISceneNode* holder = node->GetParent()) {
        holder->RemoveChild(node);
    }
    if (parent != nullptr) {
        parent->AddChild(node);
    }
    // The hold is given up only after the old parent has the node back; earlier, this could have
    // been its last reference.
    node->Release();

    if (gfx::Failed(r) || *texture == nullptr) {
        return gfx::Failed(r) ? r : gfx::kFail;
    }
    if (copyPool != gfx::Pool::Default) {
        // A failed copy leaves the render target in place.
        CopyToPool(m_device, texture, size, copyPool);
    }
    // Works from level 0, the one level that was drawn. Its result is the method's result, so a
    // failure here is reported although the picture itself is done.
    return gfx::FilterTexture(*texture, 0, gfx::imagefilter::Linear);
}

// Frames the node from the direction (-1, 1, 1) at a distance of one diagonal. The light object
// lives until the return value is worked out, so the node has its own light back when the caller
// goes on.
bool RenderNodeThumbnail(COffscreenScene& offscreen, ISceneNode* node, gfx::Texture** texture) {
    gfx::Vec3 centre;
    float diagonal = 0;
    if (node == nullptr || !ThumbnailFrame(node, centre, diagonal)) {
        return false;
    }
    // Ships and the other lit nodes carry no light of their own into the picture's scene.
    const ThumbnailLight light(node);
    return gfx::Succeeded(
        offscreen.RenderNode(node, kThumbnailSize, texture, gfx::Pool::Managed, diagonal, {-1, 1, 1}, centre));
}

// Sets up a scene for this one picture. The clear colour 0 leaves the background at zero in every
// channel, alpha included.
bool RenderThumbnail(gfx::Device* device, ISceneNode* node, gfx::Texture** texture) {
    COffscreenScene offscreen;
    if (gfx::Failed(offscreen.Init(device, 0))) {
        return false;
    }
    return RenderNodeThumbnail(offscreen, node, texture);
}

// Differs from RenderThumbnail in the view: from (1, 1, 1), as the direction is normalised, and
// from further off. A diagonal of 40 puts the eye 50 away. The bounds are checked before the scene
// is made, so a node that cannot be framed costs no scene.
bool RenderMapObjectThumbnail(gfx::Device* device, ISceneNode* node, gfx::Texture** texture) {
    gfx::Vec3 centre;
    float diagonal = 0;
    if (node == nullptr || !ThumbnailFrame(node, centre, diagonal)) {
        return false;
    }
    COffscreenScene offscreen;
    if (gfx::Failed(offscreen.Init(device, 0))) {
        return false;
    }
    const ThumbnailLight light(node);
    return gfx::Succeeded(offscreen.RenderNode(node, kThumbnailSize, texture, gfx::Pool::Managed, 1.25f * diagonal,
                                               {100, 100, 100}, centre));
}

namespace {

// Takes the channels from alpha in the top byte down to blue in the lowest, and passes them on as
// red, green, blue, alpha. 0x80FF4000 becomes red 1, green 0.25, blue 0 and alpha 0.5, rounded.
gfx::Color ArgbToColour(uint32_t argb) {
    auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
    return gfx::Color(channel(16), channel(8), channel(0), channel(24));
}

// The common steps of the ship pictures: the scene first, then the ship made on it, coloured,
// set up by the caller's steps, drawn and released.
bool RenderShipThumbnail(gfx::Device* device, gfx::Texture** texture, uint32_t colour0, uint32_t colour1,
                         const std::function<CShipGraphic*(IScene*)>& make,
                         const std::function<void(CShipGraphic*)>& setUp, const char* successNote) {
    COffscreenScene offscreen;
    if (gfx::Failed(offscreen.Init(device, 0))) {
        return false;
    }
    CShipGraphic* ship = make(offscreen.GetScene());
    if (ship == nullptr) {
        return false;
    }
    const gfx::Color first = ArgbToColour(colour0), second = ArgbToColour(colour1);
    ship->SetColor(0, &first);
    ship->SetColor(1, &second);
    // Runs before the bounds are taken, because the caller's steps may centre the ship or change
    // its meshes.
    setUp(ship);
    // The ship keeps no scene bounds of its own: the picture is framed on its meshes as drawn.
    gfx::Vec3 low, high;
    // If the ship reports no model bounds its local bounds stay as they are, and the framing
    // decides whether there is a picture.
    if (ship->GetModelBounds(&low, &high)) {
        CBoundBox bounds;
        bounds.Set(low, high);
        ship->SetLocalBounds(&bounds);
    }
    const bool drawn = RenderNodeThumbnail(offscreen, ship, texture);
    if (drawn && successNote != nullptr) {
        os::DebugOutput(successNote);
    }
    // Reached after a failed drawing as well, so the reference from the factory is given back
    // either way, while the offscreen scene still exists.
    ship->Release();
    return drawn;
}

// Lets callers leave out parts of the logo: SetCivLogo is never handed a null pointer from them.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

bool RenderShipDesignThumbnail(gfx::Device* device, const classShipTypes* design, const char* stylePrefix,
                               int32_t number, uint32_t colour0, uint32_t colour1, bool singleMesh,
                               const char* logoFolder, const char* logoName, const char* logoSuffix,
                               gfx::Texture** texture) {
    // Both steps capture the arguments by reference. That holds because RenderShipThumbnail calls
    // them before it returns and does not keep them.
    return RenderShipThumbnail(
        device, texture, colour0, colour1,
        [&](IScene* scene) { return CreateShipGraphicFromDesign(scene, 0, 0, design, stylePrefix, number, false); },
        [&](CShipGraphic* ship) {
            ship->SetCivLogo(OrEmpty(logoFolder), OrEmpty(logoName), OrEmpty(logoSuffix));
            if (singleMesh) {
                ship->SetSingleMesh(true);
            }
        },
        "Thumbnail Created from ship components\n");
}

bool RenderShipModelThumbnail(gfx::Device* device, const char* modelName, const char* stylePrefix, uint32_t colour0,
                              uint32_t colour1, bool singleMesh, gfx::Texture** texture, const char* logoFolder,
                              const char* logoName, const char* logoSuffix, bool applySettings) {
    return RenderShipThumbnail(
        device, texture, colour0, colour1,
        [&](IScene* scene) {
            // The logo goes to the factory as given, null parts included, instead of through
            // SetCivLogo afterwards.
            return CreateShipGraphicFromModelFiles(scene, modelName, stylePrefix, logoFolder, logoName, logoSuffix);
        },
        [&](CShipGraphic* ship) {
            // Without applySettings singleMesh has no effect either; the two colours are set all
            // the same, before this step.
            if (!applySettings) {
                return;
            }
            // The logo frames are reset only when all three parts of the logo were given.
            if (logoFolder != nullptr && logoName != nullptr && logoSuffix != nullptr) {
                ship->ResetLogoFrames();
            }
            if (singleMesh) {
                ship->SetSingleMesh(true);
            }
        },
        nullptr);
}

bool RenderShipConfigThumbnail(gfx::Device* device, const char* designName, const char* stylePrefix, uint32_t colour0,
                               uint32_t colour1, bool singleMesh, gfx::Texture** texture, bool shipTemplate,
                               const char* logoFolder, const char* logoName, const char* logoSuffix) {
    return RenderShipThumbnail(
        device, texture, colour0, colour1,
        [&](IScene* scene) {
            ShipGraphicFlags flags;
            flags.shipTemplate = shipTemplate;
            return CreateShipGraphicFromConfig(scene, 0, 0, designName, stylePrefix, flags);
        },
        [&](CShipGraphic* ship) {
            // The ship is centred before its bounds are read, so the picture is framed on the
            // centred ship.
            ship->SetCentered(true);
            ship->SetCivLogo(OrEmpty(logoFolder), OrEmpty(logoName), OrEmpty(logoSuffix));
            if (singleMesh) {
                ship->SetSingleMesh(true);
            }
        },
        nullptr);
}

// Draws into a texture the caller already has. An unknown civilization does not stop the picture:
// it is noted in the log, and the ship appears in the plain style without civilization colours or
// logo.
bool RenderShipDesignPicture(gfx::Device* device, const classShipTypes* design, int32_t civilization,
                             gfx::Texture* texture) {
    if (device == nullptr || design == nullptr || texture == nullptr || texture->Width() == 0) {
        return false;
    }
    COffscreenScene offscreen;
    if (gfx::Failed(offscreen.Init(device, 0))) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    // The range is tested before the index is used, since a negative number cast to size_t would
    // point far past the array. A slot may also be null, which counts as no civilization.
    const classCivilization* civ = galaxy != nullptr && civilization >= 0 && civilization < kMaxCivs
                                       ? galaxy->civs[static_cast<size_t>(civilization)]
                                       : nullptr;
    if (civ == nullptr) {
        DebugMessage("XR2ImageGen::CreateShipDesignImage FAILED to find civilization with id=%lu",
                     static_cast<unsigned long>(civilization));
    }
    // A civilization without a style of its own has its ships in the plain style, as the map does.
    const char* prefix = civ != nullptr ? civ->GetShipStylePrefix() : nullptr;
    const char* stylePrefix = prefix != nullptr && prefix[0] != '\0' ? prefix : "S0";
    IScene* scene = offscreen.GetScene();
    ShipGraphicFlags flags;
    flags.shipTemplate = design->isTemplate != 0;
    // The design's named model is tried first. If the name is empty or the ship cannot be made
    // from it, the ship is put together from the design itself, and in that case it is not centred
    // here.
    CShipGraphic* ship = design->model.empty()
                             ? nullptr
                             : CreateShipGraphicFromConfig(scene, 0, 0, design->model.c_str(), stylePrefix, flags);
    if (ship != nullptr) {
        ship->SetCentered(true);
    } else {
        ship = CreateShipGraphicFromDesign(scene, 0, 0, design, stylePrefix, 0, false);
    }
    if (ship == nullptr) {
        DebugMessage("XR2ImageGen::CreateShipDesignImage FAILED to create ship node");
        return false;
    }
    // The civilization's hull, trim and engine colours and its logo, as its ships show them.
    if (civ != nullptr) {
        const std::array<gfx::Color, 3> colours = CivilizationShipColours(civilization);
        for (size_t i = 0; i < colours.size(); ++i) {
            ship->SetColor(static_cast<int>(i), &colours[i]);
        }
        if (!civ->logo.empty()) {
            // The split parts are kept in a local so that the text behind the c_str pointers lives
            // through the call.
            const LogoPathParts logo = SplitLogoPath(civ->logo);
            ship->SetCivLogo(logo.folder.c_str(), logo.name.c_str(), logo.extension.c_str());
            ship->ResetLogoFrames();
        }
    }
    // Taken after colours and logo are set, so that the frame fits the ship as it will be drawn.
    gfx::Vec3 low, high;
    if (ship->GetModelBounds(&low, &high)) {
        CBoundBox bounds;
        bounds.Set(low, high);
        ship->SetLocalBounds(&bounds);
    }
    const bool drawn = gfx::Succeeded(RenderNodePicture(offscreen, ship, texture));
    ship->Release();
    return drawn;
}

// Uses the same view as RenderNodeThumbnail, but leaves the node's own light unchanged. The
// texture's width serves for both sides of the picture, so a square texture is expected.
gfx::Result RenderNodePicture(COffscreenScene& offscreen, ISceneNode* node, gfx::Texture* texture) {
    if (node == nullptr || texture == nullptr || texture->Width() == 0) {
        return gfx::kInvalidArg;
    }
    gfx::Vec3 centre;
    float diagonal = 0;
    if (!ThumbnailFrame(node, centre, diagonal)) {
        return gfx::kFail;
    }
    // Drawn straight into the caller's texture: no copy into another pool.
    gfx::Texture* target = texture;
    // As target is not null and the pool is the default one, RenderNode neither creates nor
    // replaces a texture, and the caller's pointer stays valid.
    return offscreen.RenderNode(node, texture->Width(), &target, gfx::Pool::Default, diagonal, {-1, 1, 1}, centre);
}
