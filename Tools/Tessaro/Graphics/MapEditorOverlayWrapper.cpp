// The map editor's overlay wrapper.
#include "MapEditorOverlayWrapper.h"

#include "Graphics/PlanetoidGraphic.h"
#include "Rendra/BillboardQuad.h"
#include "Rendra/Camera.h"
#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Gfx/Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace {

// The bounds the markers frame: the target's total bounds, except that a planet's moon or ring is
// left out. A satellite orbits far beyond its planet (a ring a hundred units out from a planet of
// thirty): framed with it, a ringed homeworld's crown and logo stood on its star.
CBoundBox EditorMarkerBounds(ISceneNode& target) {
    CBoundBox bounds;
    if (auto* planet = dynamic_cast<CPlanetoidGraphic*>(&target)) {
        bounds = planet->GetBoundsWithoutSatellites();
    } else {
        target.GetBounds(&bounds);
    }
    return bounds;
}

// The icon tables name some icons in an expansion's picture folder ("../VornOriel/Gfx/...",
// "../Velmora/Gfx/..."); the expansions' pictures are in the one content folder's Gfx here, so the
// icon is looked up by the part after that folder, in the wrapper's own folder.
std::string EditorIconInContent(const std::string& file) {
    // The copy is lower case with forward slashes and matches the original character for
    // character, so a prefix length found in it also fits the original.
    // "..\VornOriel\Gfx\Race\A.png" becomes "Race\A.png", its own case and slashes kept.
    std::string plain;
    for (char c : file) {
        plain += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (std::string_view prefix : {std::string_view("../vornoriel/gfx/"), std::string_view("../velmora/gfx/")}) {
        if (plain.starts_with(prefix)) {
            return file.substr(prefix.size());
        }
    }
    return file;
}

// State common to all wrappers. Each holder owns one reference to the sprite, and spriteHolders
// counts the holders so that the pointer can be cleared with the last. There is no locking, so
// wrappers belong on one thread.
struct EditorOverlayShared {
    float fade = 0.0f;
    float zoom = 1.0f;
    gfx::Sprite* sprite = nullptr;
    int32_t spriteHolders = 0;
    // Wrappers pre-rendered this frame whose Render has not come yet; their icons are queued on
    // the sprite and drawn together when the last of them renders.
    int32_t awaitingRenders = 0;
};

// Draws the icons queued on the shared sprite in one batch (one draw per texture run). The batch
// leaves no icon bound to the device, which would otherwise hold the last one past its release.
void DrawQueuedEditorIcons(gfx::Sprite* sprite) {
    // The quads were queued earlier by DrawEditorIcon; Begin and End only send them to the device.
    if (sprite != nullptr && gfx::Succeeded(sprite->Begin(gfx::spriteflag::AlphaBlend))) {
        sprite->End();
        if (sprite->GetDevice() != nullptr) {
            sprite->GetDevice()->SetTexture(0, nullptr);
        }
    }
}

EditorOverlayShared& EditorOverlayState() {
    static EditorOverlayShared shared;
    return shared;
}

// The vertex positions of a unit sphere of 12 slices and 12 stacks (poles included once each).
const std::vector<gfx::Vec3>& EditorOverlaySpherePoints() {
    // Built once, on the first call: 11 rings of 12 points and the two poles, 134 in all. The loop
    // leaves out stacks 0 and 12, where a whole ring would fall on one pole.
    static const std::vector<gfx::Vec3> points = [] {
        constexpr int kSlices = 12, kStacks = 12;
        constexpr float kPi = 3.14159265f;
        std::vector<gfx::Vec3> out;
        out.emplace_back(0.0f, 1.0f, 0.0f);
        for (int stack = 1; stack < kStacks; ++stack) {
            const float theta = kPi * static_cast<float>(stack) / kStacks;
            for (int slice = 0; slice < kSlices; ++slice) {
                const float phi = 2.0f * kPi * static_cast<float>(slice) / kSlices;
                out.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            }
        }
        out.emplace_back(0.0f, -1.0f, 0.0f);
        return out;
    }();
    return points;
}

uint32_t EditorOverlayChannel(float value) {
    // Without the clamp a value above 1 would spill into the neighbouring channel once shifted.
    // Adding 0.5 rounds to nearest: 0.5 gives 128.
    const float v = std::clamp(value, 0.0f, 1.0f);
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

uint32_t EditorOverlayArgb(const gfx::Color& c) {
    // Alpha goes in the top byte, then red, green and blue: red at half alpha, (1, 0, 0, 0.5),
    // packs to 0x80FF0000.
    return EditorOverlayChannel(c.a) << 24 | EditorOverlayChannel(c.r) << 16 | EditorOverlayChannel(c.g) << 8 |
           EditorOverlayChannel(c.b);
}

// The fallback is the caller's way to keep its old value: SetIcon passes 0 and then leaves its
// scale alone, SetPositionIcons passes the record's present size.
float LargerTextureEdge(gfx::Texture* texture, float fallback) {
    gfx::SurfaceDesc desc;
    if (texture == nullptr || gfx::Failed(texture->GetLevelDesc(0, &desc))) {
        return fallback;
    }
    return static_cast<float>(std::max(desc.width, desc.height));
}

// Clearing the pointer makes a second call on the same record harmless. Name, folder and size
// stay, which is what a later reload works from.
void ReleaseIconRecord(CMapEditorOverlayWrapper::IconRecord& record) {
    if (record.texture != nullptr) {
        record.texture->Release();
        record.texture = nullptr;
    }
}

// Draws a texture with its top-left corner at (x, y), its edges scaled.
void DrawEditorIcon(gfx::Sprite* sprite, gfx::Texture* texture, float x, float y, float scale, uint32_t colour) {
    gfx::SurfaceDesc desc;
    if (texture == nullptr || gfx::Failed(texture->GetLevelDesc(0, &desc))) {
        return;
    }
    // Nothing is drawn yet, the quad is only queued. The size comes from the texture in pixels: 64
    // by 32 at scale 0.5 covers 32 by 16.
    sprite->AddQuad(texture, x, y, x + static_cast<float>(desc.width) * scale,
                    y + static_cast<float>(desc.height) * scale, 0, 0, 1, 1, colour);
}

} // namespace

CMapEditorOverlayWrapper::CMapEditorOverlayWrapper() {
    SetTransparent(true);
}

// The order matters: icons still queued are drawn while the sprite and the textures exist, then
// the sprite reference goes, then the textures and the linked nodes.
CMapEditorOverlayWrapper::~CMapEditorOverlayWrapper() {
    if (m_billboard != nullptr) {
        m_billboard->Release();
        m_billboard = nullptr;
    }
    EditorOverlayShared& shared = EditorOverlayState();
    // The count goes down only if this wrapper was in it. If it was the last one awaited, no
    // Render would follow to draw what the others have queued, so that happens here.
    if (m_awaitingRender && --shared.awaitingRenders == 0) {
        DrawQueuedEditorIcons(shared.sprite);
    }
    if (m_holdsSprite && shared.sprite != nullptr) {
        shared.sprite->Release();
        // The pointer is cleared with the last holder, so the next Create makes a new sprite
        // instead of using a released one.
        if (--shared.spriteHolders == 0) {
            shared.sprite = nullptr;
        }
    }
    ReleaseIconTextures();
    for (ISceneNode* node : m_linked) {
        node->Release();
    }
    m_linked.clear();
}

// One value for all wrappers: 0 shows the models at full colour, 1 the icons. Above 0.2 Render
// draws icons instead of markers, and above 0.7 PreRender hides the target and the linked nodes.
void CMapEditorOverlayWrapper::SetFade(float fade) {
    EditorOverlayState().fade = fade;
}

float CMapEditorOverlayWrapper::GetFade() {
    return EditorOverlayState().fade;
}

void CMapEditorOverlayWrapper::SetZoom(float zoom) {
    EditorOverlayState().zoom = zoom;
}

float CMapEditorOverlayWrapper::GetZoom() {
    return EditorOverlayState().zoom;
}

gfx::Sprite* CMapEditorOverlayWrapper::SharedSprite() {
    return EditorOverlayState().sprite;
}

// The wrapper stands in the target's place in the tree, so it is asked for the target's
// interfaces. Its own interface is tested first, then the target's, and the base class answers
// last.
bool CMapEditorOverlayWrapper::QueryInterface(const CoreGuid& iid, void** out) {
    if (out == nullptr) {
        return false;
    }
    if (iid == IID_IMapEditorOverlayWrapper) {
        AddRef();
        *out = static_cast<IMapEditorOverlayWrapper*>(this);
        return true;
    }
    // A wrapper answers for its graphic.
    if (m_target != nullptr && m_target->QueryInterface(iid, out)) {
        return true;
    }
    return CSceneNode::QueryInterface(iid, out);
}

// The caller owns the returned reference and must release it. Null comes back without a scene, a
// resource manager, a device or a file name, so an icon that was not set costs no lookup.
gfx::Texture* CMapEditorOverlayWrapper::FetchTexture(const std::string& folder, const std::string& file) {
    IResManager* resources = m_scene != nullptr ? m_scene->GetResourceManager() : nullptr;
    gfx::Device* device = m_scene != nullptr ? m_scene->GetDevice() : nullptr;
    if (resources == nullptr || device == nullptr || file.empty()) {
        return nullptr;
    }
    const std::string found = EditorIconInContent(file);
    return resources->GetTexture(device, folder.c_str(), found.c_str(), ".dds", 1);
}

gfx::Result CMapEditorOverlayWrapper::Create(IScene* scene) {
    // Set first, because FetchTexture below reads the device and the resource manager from it.
    m_scene = scene;
    CBoundBox box;
    box.Set(gfx::Vec3(0, 0, 0), gfx::Vec3(m_iconSize, 0, m_iconSize));
    SetLocalBounds(&box);
    EditorOverlayShared& shared = EditorOverlayState();
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    // A second Create on the same wrapper takes no second reference. The first wrapper makes the
    // sprite and owns the reference that comes with it, later ones add their own; if none could be
    // made, this wrapper is not counted as a holder.
    if (!m_holdsSprite) {
        if (shared.sprite == nullptr && device != nullptr) {
            gfx::Sprite::Create(device, &shared.sprite);
        } else if (shared.sprite != nullptr) {
            shared.sprite->AddRef();
        }
        if (shared.sprite != nullptr) {
            m_holdsSprite = true;
            ++shared.spriteHolders;
        }
    }
    EditorOverlaySpherePoints();
    if (m_iconTexture != nullptr) {
        m_iconTexture->Release();
    }
    m_iconTexture = FetchTexture(m_textureFolder, m_iconName);
    return gfx::kOk;
}

// Takes effect with the next load; icons already loaded keep their textures.
void CMapEditorOverlayWrapper::SetTextureFolder(const char* folder) {
    m_textureFolder = folder != nullptr ? folder : "";
}

gfx::Result CMapEditorOverlayWrapper::SetIcon(const char* file, float size, float red, float green, float blue,
                                              float alpha) {
    m_iconName = file != nullptr ? file : "";
    // Remembered apart from m_textureFolder, which may point elsewhere by the time the icon is
    // loaded again after a device loss.
    m_iconFolder = m_textureFolder;
    m_iconSize = size;
    m_iconColour = gfx::Color(red, green, blue, alpha);
    // Before Create there is no device to load with; the values are kept and Create fetches the
    // texture.
    if (m_scene == nullptr) {
        return gfx::kOk;
    }
    if (m_iconTexture != nullptr) {
        m_iconTexture->Release();
    }
    m_iconTexture = FetchTexture(m_textureFolder, m_iconName);
    const float edge = LargerTextureEdge(m_iconTexture, 0.0f);
    if (edge > 0) {
        // Scales the larger edge to the wanted size: size 32 with a 128 by 64 texture gives 0.25.
        // With no texture the edge is 0 and the old scale stays, which also avoids dividing by
        // zero.
        m_iconScale = size / edge;
    }
    return gfx::kOk;
}

void CMapEditorOverlayWrapper::ReleaseBillboardAndTarget() {
    // The children of an earlier attach (billboard, target, linked nodes) leave the wrapper, each
    // keeping its own subtree (a planet its moon and halo).
    while (GetChildCount() > 0) {
        // Takes the first child again and again, since the list closes up after each removal.
        RemoveChild(GetChild(0));
    }
    if (m_billboard != nullptr) {
        m_billboard->Release();
    }
    m_billboard = nullptr;
    m_billboardColour = nullptr;
    // The target pointer and both colour pointers hold no reference of their own; the child link
    // kept the target alive, so they are cleared once that link is gone.
    m_target = nullptr;
    m_targetColour = nullptr;
}

// Puts the wrapper between the target and its parent: the wrapper takes over the target's place in
// the tree, its name and its transform, and the target becomes its child. A target without a
// parent leaves the wrapper unparented, to be added by the caller.
gfx::Result CMapEditorOverlayWrapper::Attach(ISceneNode* target) {
    if (target == nullptr) {
        return gfx::kOk;
    }
    // Held across the splice: the old parent's release must not free it.
    target->AddRef();
    ReleaseBillboardAndTarget();
    m_billboard = CreateBillboardQuad(m_scene, gfx::Vec3(0, 0, 0), m_iconColour, m_iconSize, m_iconSize,
                                      m_textureFolder.c_str(), m_iconName.c_str(), 0.0f);
    if (m_billboard != nullptr) {
        AddChild(m_billboard);
        m_billboardColour = dynamic_cast<IColoredNode*>(m_billboard);
    }
    m_target = target;
    m_targetColour = dynamic_cast<IColoredNode*>(target);
    if (m_targetColour != nullptr) {
        m_targetColour->GetColor(0, &m_targetColourCopy);
        // From here on the icon is tinted with the target's own colour, replacing the one given to
        // SetIcon. The billboard above was still made with the earlier colour; PreRender recolours
        // it.
        m_iconColour = m_targetColourCopy;
    }
    if (ISceneNode* parent = target->GetParent(); parent != nullptr && parent != this) {
        parent->RemoveChild(target);
        parent->AddChild(this);
    }
    AddChild(target);
    // Copied before either node is renamed. A target called "Sol" becomes "_Sol" and the wrapper
    // "Sol", so the plain name stays with the node that now stands in the tree.
    const std::string name = target->GetName() != nullptr ? target->GetName() : "";
    SetName(name.c_str());
    target->SetName(("_" + name).c_str());
    gfx::Matrix local;
    // The placement moves up to the wrapper and the target's own is reset; kept on both, it would
    // be applied twice.
    target->GetLocalTransform(&local);
    SetLocalTransform(&local);
    target->SetLocalTransform(nullptr);
    // Gives back the reference taken at the start; the child link now keeps the target.
    target->Release();
    return gfx::kOk;
}

gfx::Result CMapEditorOverlayWrapper::AddLinkedNode(ISceneNode* node) {
    if (node == nullptr) {
        return gfx::kInvalidArg;
    }
    // This reference belongs to m_linked and is released in the destructor, independently of the
    // child link.
    node->AddRef();
    m_linked.push_back(node);
    AddChild(node);
    return gfx::kOk;
}

gfx::Result CMapEditorOverlayWrapper::SetText(const char* text) {
    if (text == nullptr) {
        m_text.clear();
        return gfx::kInvalidArg;
    }
    m_text = text;
    return gfx::kOk;
}

// The marker is drawn beside the model at low fade, the ring icon around the icon at higher fade.
// A null or empty name takes that icon away.
gfx::Result CMapEditorOverlayWrapper::SetPositionIcons(int32_t position, const char* markerIcon, const char* ringIcon) {
    if (position < 0 || position >= kPositions) {
        return gfx::kInvalidArg;
    }
    IconRecord& marker = m_markers[static_cast<size_t>(position)];
    ReleaseIconRecord(marker);
    marker.name.clear();
    marker.position = position;
    // With no scene nothing is loaded or remembered, unlike in SetIcon, so position icons have to
    // be set after Create.
    if (m_scene == nullptr) {
        return gfx::kOk;
    }
    if (markerIcon != nullptr && *markerIcon != '\0') {
        marker.name = markerIcon;
        marker.folder = m_textureFolder;
        marker.texture = FetchTexture(m_textureFolder, marker.name);
        // The larger edge is stored because DrawModelMode divides by it to bring markers of
        // different pixel sizes to one size on screen.
        marker.size = LargerTextureEdge(marker.texture, marker.size);
    }
    IconRecord& ring = m_ringIcons[static_cast<size_t>(position)];
    ReleaseIconRecord(ring);
    ring = IconRecord{};
    ring.position = position;
    if (ringIcon != nullptr && *ringIcon != '\0') {
        ring.name = ringIcon;
        ring.folder = m_textureFolder;
        ring.texture = FetchTexture(m_textureFolder, ring.name);
        ring.size = LargerTextureEdge(ring.texture, ring.size);
    }
    return gfx::kOk;
}

// Call this right after giving the target a new colour. PreRender writes faded colours into the
// target, so a capture at fade 0.5 after that would take half the colour as the full one.
gfx::Result CMapEditorOverlayWrapper::CaptureTargetColor() {
    if (m_targetColour != nullptr) {
        m_targetColour->GetColor(0, &m_targetColourCopy);
    }
    return gfx::kOk;
}

gfx::Result CMapEditorOverlayWrapper::SetHideTarget(bool hide) {
    m_hideTarget = hide;
    return gfx::kOk;
}

void CMapEditorOverlayWrapper::SetPaused(bool paused) {
    CSceneNode::SetPaused(paused);
    if (m_target != nullptr) {
        m_target->SetPaused(paused);
    }
}

gfx::Result CMapEditorOverlayWrapper::PreRender(IScene* scene) {
    const float fade = GetFade();
    if (m_target != nullptr) {
        if (m_targetColour != nullptr) {
            // Faded from the stored copy, not from the target's present colour, which already
            // carries the last frame's fade and would grow darker frame by frame.
            const gfx::Color c = m_targetColourCopy;
            const gfx::Color faded(c.r * (1 - fade), c.g * (1 - fade), c.b * (1 - fade), c.a * (1 - fade));
            m_targetColour->SetColor(0, &faded);
        }
        // A target without an icon stays visible at high fade, since nothing would take its place,
        // unless SetHideTarget asked for it.
        if (m_iconTexture != nullptr || m_hideTarget) {
            m_target->SetHidden(fade > 0.7f);
        }
    }
    if (m_billboard != nullptr) {
        // The billboard stays hidden at every fade; Render draws the icon through the sprite
        // instead.
        m_billboard->SetHidden(true);
        if (m_billboardColour != nullptr) {
            const gfx::Color c = m_iconColour;
            const gfx::Color tinted(c.r * fade, c.g * fade, c.b * fade, c.a * fade);
            m_billboardColour->SetColor(0, &tinted);
        }
    }
    for (ISceneNode* node : m_linked) {
        node->SetHidden(fade > 0.7f);
    }
    // Counted only once the scene will render the wrapper: a failed PreRender gets no Render, and a
    // count left behind would hold every other wrapper's icons back for good.
    const gfx::Result result = CSceneNode::PreRender(scene);
    // The flag keeps a wrapper from being counted twice if PreRender runs again before its Render.
    if (gfx::Succeeded(result) && m_holdsSprite && !m_awaitingRender) {
        m_awaitingRender = true;
        ++EditorOverlayState().awaitingRenders;
    }
    return result;
}

// Finds the screen rectangle around a sphere that is centred on the wrapper's origin and as wide
// as the longest edge of the target's bounds. It reads the current world matrix, so it is only
// valid while this wrapper is being rendered.
bool CMapEditorOverlayWrapper::ScreenExtent(IScene* scene, float* left, float* top, float* right, float* bottom) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    ICamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (m_target == nullptr || states == nullptr || camera == nullptr) {
        return false;
    }
    const CBoundBox bounds = EditorMarkerBounds(*m_target);
    // Empty bounds give radius 0: every point lands on the origin and the rectangle shrinks to one
    // spot.
    const gfx::Vec3 size = bounds.IsEmpty() ? gfx::Vec3(0, 0, 0) : bounds.Hi() - bounds.Lo();
    // x only when strictly the largest; between y and z the later wins a tie.
    float largest = size.y > size.z ? size.y : size.z;
    if (size.x > largest) {
        largest = size.x;
    }
    // Bounds of 30 by 20 by 30 give a radius of 15.
    const float r = largest / 2;
    const gfx::Matrix world = *states->GetWorldMatrix();
    bool first = true;
    for (const gfx::Vec3& unit : EditorOverlaySpherePoints()) {
        const gfx::Vec3 local(unit.x * r, unit.y * r, unit.z * r);
        gfx::Vec3 placed;
        gfx::Vec3TransformCoord(&placed, &local, &world);
        gfx::Vec2 screen;
        camera->Project(&screen, &placed);
        // The first point seeds all four sides; starting them at 0 would stretch the rectangle to
        // the screen's corner.
        if (first) {
            *left = *right = screen.x;
            *top = *bottom = screen.y;
            first = false;
        }
        *left = std::min(*left, screen.x);
        *right = std::max(*right, screen.x);
        *top = std::min(*top, screen.y);
        *bottom = std::max(*bottom, screen.y);
    }
    return true;
}

void CMapEditorOverlayWrapper::DrawIconMode(IScene* scene, gfx::Sprite* sprite, float fade) {
    if (m_iconTexture == nullptr) {
        return;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    ICamera* camera = scene->GetCamera();
    if (states == nullptr || camera == nullptr) {
        return;
    }
    const gfx::Matrix world = *states->GetWorldMatrix();
    // The matrices put the translation in the fourth row, so this is the wrapper's position in the
    // world.
    const gfx::Vec3 origin(world(3, 0), world(3, 1), world(3, 2));
    gfx::Vec2 centre;
    camera->Project(&centre, &origin);
    const float H = m_iconSize / 2;
    const gfx::Color c = m_iconColour;
    // Alpha is scaled along with the colour, so the icon fades in as the target fades out.
    const gfx::Color tint(c.r * fade, c.g * fade, c.b * fade, c.a * fade);
    m_lastIconCorner = gfx::Vec2(centre.x - H, centre.y - H);
    DrawEditorIcon(sprite, m_iconTexture, centre.x - H, centre.y - H, m_iconScale, EditorOverlayArgb(tint));
    for (const IconRecord& ring : m_ringIcons) {
        // Position 4 has no place around the icon; its table entry only keeps the later indices in
        // step.
        if (ring.texture == nullptr || ring.position == 4 || ring.position >= kPositions) {
            continue;
        }
        const float h = ring.size / 2, cx = centre.x, cy = centre.y;
        // Top-left corners for a ring icon of half size h around the main icon of half size H.
        // With the centre at (100,100), H = 16 and h = 8, position 0 starts at (76,76), centred on
        // the icon's corner (84,84), and position 5 at (92,68), resting on its top edge.
        const gfx::Vec2 corners[kPositions] = {{cx - h - H, cy - h - H},
                                               {cx - h - H, cy - 2 * h},
                                               {cx - h + H, cy - h - H},
                                               {cx - h + H, cy - 2 * h},
                                               {0, 0},
                                               {cx - h, cy - 2 * h - H},
                                               {cx - h + H, cy - h},
                                               {cx - h, cy - h + H},
                                               {cx - h - H, cy - h}};
        const gfx::Vec2 at = corners[ring.position];
        // Ring icons keep their own pixel size and full colour whatever the fade.
        DrawEditorIcon(sprite, ring.texture, at.x, at.y, 1.0f, 0xFFFFFFFFu);
    }
}

void CMapEditorOverlayWrapper::DrawModelMode(IScene* scene, gfx::Sprite* sprite) {
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!ScreenExtent(scene, &left, &top, &right, &bottom)) {
        return;
    }
    m_lastMarkerExtent = gfx::Vec4(left, top, right, bottom);
    const float W = (right - left) / 2, V = (bottom - top) / 2;
    // Pushes the four side anchors out to the ellipse that passes through the rectangle's corners,
    // whose half axes are the square root of 2 times W and V. For W = 50 dx is about 20.7.
    const float dx = W * 1.4142135f - W, dy = V * 1.4142135f - V;
    const float zoom = GetZoom();
    // Cubed, so markers shrink much faster than the zoom value: at 0.5, g is 0.125 and a marker is
    // 4 pixels wide instead of 32. o is half that width and centres the marker on its anchor.
    const float g = zoom * zoom * zoom;
    const float o = 16 * g;
    const gfx::Vec2 anchors[kPositions] = {{left, top},           {left, bottom},          {right, top},
                                           {right, bottom},       {left, bottom},          {left + W, top - dy},
                                           {right + dx, top + V}, {left + W, bottom + dy}, {left - dx, top + V}};
    for (const IconRecord& marker : m_markers) {
        if (marker.texture == nullptr || marker.position >= kPositions) {
            continue;
        }
        const gfx::Vec2 anchor = anchors[marker.position];
        // Positions 1 and 4 share the bottom left anchor. The lift raises 1 by half a marker, so
        // the two do not cover each other completely.
        const float lift = marker.position == 1 ? o : 0.0f;
        // Dividing by the stored size brings the larger edge to 32 * g pixels: a 64 pixel texture
        // is drawn at half scale when the zoom is 1.
        DrawEditorIcon(sprite, marker.texture, anchor.x - o, anchor.y - o - lift, 32 * g / marker.size, 0xFFFFFFFFu);
    }
}

gfx::Result CMapEditorOverlayWrapper::Render(IScene* scene) {
    gfx::Sprite* sprite = SharedSprite();
    EditorOverlayShared& shared = EditorOverlayState();
    // In the scene's transparent pass every wrapper queues its icons; the last one draws them all
    // at once, instead of a sprite batch (and its state changes) per wrapper. A wrapper rendered
    // on its own draws at once.
    const bool queued = m_awaitingRender;
    // Taken off the count before any drawing and even when nothing can be drawn; otherwise the
    // count would not reach 0 and the others' icons would stay queued. With three wrappers waiting
    // it goes 2, 1, 0, and the third draws the batch.
    if (queued) {
        m_awaitingRender = false;
        --shared.awaitingRenders;
    }
    if (scene != nullptr && sprite != nullptr && m_holdsSprite) {
        const float fade = GetFade();
        // GetPolyCount uses the same 0.2; change both together, or the count will describe the
        // other mode.
        if (fade > 0.2f) {
            DrawIconMode(scene, sprite, fade);
        } else {
            DrawModelMode(scene, sprite);
        }
    }
    if (!queued || shared.awaitingRenders == 0) {
        DrawQueuedEditorIcons(sprite);
    }
    return gfx::kOk;
}

// Reports the mode the current fade selects, going by the textures loaded now, so it drops to 0
// after a device loss until the icons are restored.
int CMapEditorOverlayWrapper::GetPolyCount() {
    int count = 0;
    if (GetFade() > 0.2f) {
        count += m_iconTexture != nullptr ? 4 : 0;
        for (const IconRecord& ring : m_ringIcons) {
            count += ring.texture != nullptr ? 2 : 0;
        }
    } else {
        for (const IconRecord& marker : m_markers) {
            count += marker.texture != nullptr ? 2 : 0;
        }
    }
    return count;
}

// Lets go of the textures but keeps names, folders and sizes. The drawing code skips null
// textures, so rendering between loss and restore shows no icons.
void CMapEditorOverlayWrapper::ReleaseIconTextures() {
    if (m_iconTexture != nullptr) {
        m_iconTexture->Release();
        m_iconTexture = nullptr;
    }
    for (IconRecord& record : m_markers) {
        ReleaseIconRecord(record);
    }
    for (IconRecord& record : m_ringIcons) {
        ReleaseIconRecord(record);
    }
}

gfx::Result CMapEditorOverlayWrapper::InvalidateDeviceObjects(IScene*) {
    // A frame cut short by the device loss waits for this wrapper no more.
    if (m_awaitingRender) {
        m_awaitingRender = false;
        --EditorOverlayState().awaitingRenders;
    }
    if (m_holdsSprite && SharedSprite() != nullptr) {
        // The sprite is shared, so it gets this call once from each wrapper holding it.
        SharedSprite()->OnLostDevice();
    }
    ReleaseIconTextures();
    return gfx::kOk;
}

gfx::Result CMapEditorOverlayWrapper::RestoreDeviceObjects(IScene*) {
    if (m_holdsSprite && SharedSprite() != nullptr) {
        SharedSprite()->OnResetDevice();
    }
    // SetIcon loads from m_textureFolder and stores it as the icon's folder, so the icon's own
    // folder has to be put back first.
    m_textureFolder = m_iconFolder;
    SetIcon(m_iconName.c_str(), m_iconSize, m_iconColour.r, m_iconColour.g, m_iconColour.b, m_iconColour.a);
    for (int32_t position = 0; position < kPositions; ++position) {
        const IconRecord marker = m_markers[static_cast<size_t>(position)];
        m_textureFolder = marker.folder;
        SetPositionIcons(marker.position, marker.name.c_str(), m_ringIcons[static_cast<size_t>(position)].name.c_str());
    }
    // The loop has moved the current folder from record to record; this leaves it at the icon's.
    m_textureFolder = m_iconFolder;
    return gfx::kOk;
}
