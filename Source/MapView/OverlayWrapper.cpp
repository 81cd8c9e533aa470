/*
 * Shows an object in the scene as its own graphic when the view is near and as a flat screen icon
 * with markers when it is far. Wrap puts the wrapper in the graphic's place in the scene tree. In
 * a frame, PreRender fades or hides the graphic by the overlay alpha, and Render projects the
 * object to the screen and only gathers quads and labels into one state shared by all wrappers.
 * DrawGathered then draws that batch and empties it, so it has to run after the wrappers have
 * rendered. SetZoom starts a fade when the zoom crosses the near limit, and AdvanceFade must be
 * called with the frame time to move it on.
 */
#include "MapView/OverlayWrapper.h"

#include "Battles/BattleProcesses.h"
#include "Foundation/Process.h"

#include "Window/FontManager.h"

#include "Rendra/Camera.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Font.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Gfx/Texture.h"

#include <algorithm>
#include <cmath>

namespace {

// One icon quad in screen pixels, and one label, gathered for the frame's batch.
struct OverlayIconQuad {
    gfx::Ref<gfx::Texture> texture;
    float left, top, right, bottom;
    uint32_t colour;
};
struct OverlayLabelText {
    std::string text;
    WindowRect rect;
    uint32_t colour;
};

// The overlay alpha is not kept here but behind GetOverlayFadeLevel and SetOverlayFadeLevel, so
// code that resets or jumps the look has to set both.
struct OverlaySharedState {
    float zoom = 0.0f;
    float previousZoom = 1.0f;
    // The running zoom fade, stepped by the view's frame step; the milliseconds of frame time not
    // yet handed to it.
    ProcessPtr fade;
    float fadeCarryMs = 0.0f;
    std::vector<OverlayIconQuad> icons;
    std::vector<OverlayLabelText> labels;
    // The font manager last checked for the overlay font. It is only compared, so that
    // DrawGathered repeats the check just when it is given another one.
    const FontManager* fontsWithOverlayFont = nullptr;
};

OverlaySharedState& OverlayShared() {
    static OverlaySharedState state;
    return state;
}

constexpr const char* kOverlayFontKey = "OverlayFont";
constexpr int32_t kOverlayFontPoints = 10;
// Half the side, in pixels, of a near marker at zoom 1; Render multiplies it by the cube of the
// zoom.
constexpr float kNearIconUnit = 16.0f;

// The points of a sphere of radius 1 in 12 slices and 12 stacks: the two poles and the rings
// between them. An object's screen rectangle is the box of these points scaled to its size.
const std::vector<gfx::Vec3>& OverlayUnitSpherePoints() {
    static const std::vector<gfx::Vec3> points = [] {
        constexpr int kSlices = 12, kStacks = 12;
        constexpr float kPi = 3.14159265358979f;
        std::vector<gfx::Vec3> out;
        out.push_back({0.0f, 0.0f, 1.0f});
        // Runs from 1 to 11, since stacks 0 and 12 would put twelve equal points on each pole.
        // Stack 6 gives phi = pi / 2, the equator. With the poles this makes 2 + 11 x 12 = 134
        // points, built once on the first call.
        for (int stack = 1; stack < kStacks; ++stack) {
            const float phi = kPi * static_cast<float>(stack) / kStacks;
            for (int slice = 0; slice < kSlices; ++slice) {
                const float theta = 2.0f * kPi * static_cast<float>(slice) / kSlices;
                out.push_back({std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi)});
            }
        }
        out.push_back({0.0f, 0.0f, -1.0f});
        return out;
    }();
    return points;
}

// Rounds to the nearest byte, so 0.5 gives 128. The clamp comes before the cast because converting
// a float outside the byte's range is undefined.
uint8_t OverlayColourByte(float v) {
    return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

// Scales the colour channels along with the alpha, so a fading icon darkens as it turns
// transparent. For example {1, 0.5, 0, 1} at scale 0.5 gives 0x80804000.
uint32_t OverlayArgb(const gfx::Color& c, float scale) {
    return (static_cast<uint32_t>(OverlayColourByte(c.a * scale)) << 24) |
           (static_cast<uint32_t>(OverlayColourByte(c.r * scale)) << 16) |
           (static_cast<uint32_t>(OverlayColourByte(c.g * scale)) << 8) | OverlayColourByte(c.b * scale);
}

// Adds one quad to the shared batch at the texture's size times the scale; a missing texture adds
// nothing. The quad holds the texture through a Ref because drawing comes later, in DrawGathered.
void GatherOverlayIcon(gfx::Texture* texture, float left, float top, float scale, uint32_t colour) {
    if (texture == nullptr) {
        return;
    }
    const float w = static_cast<float>(texture->Width()) * scale;
    const float h = static_cast<float>(texture->Height()) * scale;
    OverlayShared().icons.push_back({gfx::Ref<gfx::Texture>::Share(texture), left, top, left + w, top + h, colour});
}

// The 32 for a missing texture keeps the divisions by this size valid.
float LargerSide(gfx::Texture* texture) {
    return texture != nullptr ? static_cast<float>(std::max(texture->Width(), texture->Height())) : 32.0f;
}

} // namespace

float GetOverlayAlpha() {
    return GetOverlayFadeLevel();
}

void SetOverlayAlpha(float alpha) {
    SetOverlayFadeLevel(alpha);
}

float GetOverlayZoom() {
    return OverlayShared().zoom;
}

COverlayWrapper::COverlayWrapper() {
    SetTransparent(true);
}

// Gives back the icon and marker textures and the extra reference AddAttachment took on each node.
// The wrapped graphic is not released here, since Wrap has already returned its own reference.
COverlayWrapper::~COverlayWrapper() {
    if (m_iconTexture != nullptr) {
        m_iconTexture->Release();
        m_iconTexture = nullptr;
    }
    for (int32_t i = 0; i < kMarkerCount; ++i) {
        ReleaseRecord(m_near[static_cast<size_t>(i)]);
        ReleaseRecord(m_far[static_cast<size_t>(i)]);
    }
    for (ISceneNode* node : m_attachments) {
        node->Release();
    }
    m_attachments.clear();
}

bool COverlayWrapper::QueryInterface(const CoreGuid& iid, void** out) {
    if (out == nullptr) {
        return false;
    }
    // Tested before the graphic is asked, so that a graphic which is itself a wrapper cannot
    // answer in place of this one.
    if (iid == IID_IOverlayWrapper) {
        *out = static_cast<IOverlayWrapper*>(this);
        AddRef();
        return true;
    }
    // The wrapper stands for its graphic: the graphic's own interfaces answer first.
    if (m_wrapped != nullptr && m_wrapped->QueryInterface(iid, out)) {
        return true;
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Null without a scene, a file name or a resource manager. The caller owns the texture returned
// and has to release it.
gfx::Texture* COverlayWrapper::LoadIconTexture(const std::string& folder, const std::string& file) {
    if (m_scene == nullptr || file.empty()) {
        return nullptr;
    }
    IResManager* resources = m_scene->GetResourceManager();
    if (resources == nullptr) {
        return nullptr;
    }
    // Picture names from the game's tables may be written with backslashes ("Overlays\\X.png").
    std::string path = file, base = folder;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::replace(base.begin(), base.end(), '\\', '/');
    return resources->GetTexture(m_scene->GetDevice(), base.c_str(), path.c_str(), ".dds", 1);
}

// Drops the texture but keeps the file and folder names, from which RestoreDeviceObjects loads it
// again. Clearing the pointer makes a second call harmless.
void COverlayWrapper::ReleaseRecord(IconRecord& record) {
    if (record.texture != nullptr) {
        record.texture->Release();
        record.texture = nullptr;
    }
}

gfx::Result COverlayWrapper::Init(IScene* scene) {
    m_scene = scene;
    CBoundBox bounds;
    // A flat box from the origin along x and z: an icon size of 16 gives the corner (16, 0, 16).
    bounds.Set({0.0f, 0.0f, 0.0f}, {m_iconSize, 0.0f, m_iconSize});
    SetLocalBounds(&bounds);
    if (m_iconTexture == nullptr) {
        // An icon set before Init is drawn at its texture's own size (the scale stays).
        m_iconTexture = LoadIconTexture(m_iconFolder, m_iconFile);
    }
    return gfx::kOk;
}

// Applies to icons set afterwards. SetIcon and LoadRecord copy the folder, so changing it does not
// affect the reload of icons already set.
void COverlayWrapper::SetFolder(const char* folder) {
    m_folder = folder != nullptr ? folder : "";
}

// Without a scene only the names, size and colour are stored, and Init loads the texture later.
// With one, the old texture is released before the new one is loaded.
gfx::Result COverlayWrapper::SetIcon(const char* file, float size, float r, float g, float b, float a) {
    m_iconFile = file != nullptr ? file : "";
    m_iconSize = size;
    m_iconColour = {r, g, b, a};
    m_iconFolder = m_folder;
    if (m_scene != nullptr) {
        if (m_iconTexture != nullptr) {
            m_iconTexture->Release();
            m_iconTexture = nullptr;
        }
        m_iconTexture = LoadIconTexture(m_iconFolder, m_iconFile);
        if (m_iconTexture != nullptr) {
            // Fits the larger side to the size asked for: a 64 x 32 texture at size 16 gets scale
            // 0.25 and is drawn 16 x 8. A failed load leaves the former scale.
            m_iconScale = size / LargerSide(m_iconTexture);
        }
    }
    return gfx::kOk;
}

// Replaces whatever was wrapped before and takes over the graphic's parent, name and local
// transform. Null changes nothing.
gfx::Result COverlayWrapper::Wrap(ISceneNode* graphic) {
    if (graphic == nullptr) {
        return gfx::kOk;
    }
    // Holds the graphic during the move, since taking it out of its old parent may drop the last
    // other reference. The Release at the end gives this one back.
    graphic->AddRef();
    RemoveAllChildren();
    m_wrapped = graphic;
    m_wrappedColour = nullptr;
    void* coloured = nullptr;
    if (graphic->QueryInterface(IID_IColoredNode, &coloured) && coloured != nullptr) {
        // The graphic keeps the interface alive as long as it is wrapped.
        m_wrappedColour = static_cast<IColoredNode*>(coloured);
        graphic->Release();
        if (m_wrappedColour->GetColorCount() > 0) {
            // Keeps the unfaded colour as the source for PreRender. The icon takes it too,
            // replacing a colour given to SetIcon earlier; a SetIcon after Wrap replaces it again.
            m_wrappedColour->GetColor(0, &m_graphicColour);
            m_iconColour = m_graphicColour;
        }
    }
    // A graphic with no parent leaves the wrapper unattached too, and the caller then has to add
    // it to the scene.
    if (ISceneNode* parent = graphic->GetParent()) {
        parent->RemoveChild(graphic);
        parent->AddChild(this);
    }
    AddChild(graphic);
    // A graphic named "Ship" becomes "_Ship" and the wrapper "Ship", so a search by the old name
    // finds the wrapper. The name is copied first because the graphic is renamed below.
    const std::string name = graphic->GetName();
    SetName(name.c_str());
    graphic->SetName(("_" + name).c_str());
    gfx::Matrix local;
    graphic->GetLocalTransform(&local);
    SetLocalTransform(&local);
    // The placement now belongs to the wrapper. Left on the graphic as well, it would be applied
    // twice.
    const gfx::Matrix identity = gfx::Matrix::Identity();
    graphic->SetLocalTransform(&identity);
    InvalidateBounds();
    graphic->Release();
    return gfx::kOk;
}

// Takes a reference besides adding the child, because m_attachments keeps a pointer of its own
// that PreRender uses to hide the node in step with the graphic.
void COverlayWrapper::AddAttachment(ISceneNode* node) {
    if (node == nullptr) {
        return;
    }
    node->AddRef();
    m_attachments.push_back(node);
    AddChild(node);
}

// Null is reported as kInvalidArg but still clears the label. Render gathers the text in the near
// look only.
gfx::Result COverlayWrapper::SetLabel(const char* text) {
    if (text == nullptr) {
        m_label.clear();
        return gfx::kInvalidArg;
    }
    m_label = text;
    return gfx::kOk;
}

void COverlayWrapper::LoadRecord(IconRecord& record, int32_t index, const char* file) {
    ReleaseRecord(record);
    record.file = file;
    record.folder = m_folder;
    record.position = index;
    record.texture = LoadIconTexture(record.folder, record.file);
    // Render divides by this size in the near look and centres by half of it in the far look.
    record.textureSize = LargerSide(record.texture);
}

// Sets the pictures of one marker for both looks. With a scene, a null or empty name removes the
// picture of that look. An index outside 0 to kMarkerCount - 1 changes nothing.
gfx::Result COverlayWrapper::SetCornerIcon(int32_t index, const char* nearFile, const char* farFile) {
    if (index < 0 || index >= kMarkerCount) {
        return gfx::kInvalidArg;
    }
    IconRecord& nearRecord = m_near[static_cast<size_t>(index)];
    IconRecord& farRecord = m_far[static_cast<size_t>(index)];
    ReleaseRecord(nearRecord);
    nearRecord.file.clear();
    nearRecord.position = index;
    if (m_scene == nullptr) {
        // Without a scene the names are dropped: a reset has nothing to load again.
        return gfx::kOk;
    }
    if (nearFile != nullptr && nearFile[0] != '\0') {
        LoadRecord(nearRecord, index, nearFile);
    }
    if (farFile != nullptr && farFile[0] != '\0') {
        LoadRecord(farRecord, index, farFile);
    } else {
        ReleaseRecord(farRecord);
        farRecord.file.clear();
        farRecord.position = index;
    }
    return gfx::kOk;
}

// Takes the graphic's present colour as the new unfaded one. PreRender writes faded values into
// that same colour, so this belongs right after the graphic has been given a new colour, not in
// the middle of a fade.
gfx::Result COverlayWrapper::RefreshColor() {
    if (m_wrappedColour != nullptr && m_wrappedColour->GetColorCount() > 0) {
        m_wrappedColour->GetColor(0, &m_graphicColour);
    }
    return gfx::kOk;
}

gfx::Result COverlayWrapper::SetHideWithoutIcon(bool hide) {
    m_hideWithoutIcon = hide;
    return gfx::kOk;
}

const std::string& COverlayWrapper::GetNearIconFile(int32_t index) const {
    // Static, so that the reference returned for an index out of range stays valid after the call.
    static const std::string none;
    return index >= 0 && index < kMarkerCount ? m_near[static_cast<size_t>(index)].file : none;
}

const std::string& COverlayWrapper::GetFarIconFile(int32_t index) const {
    static const std::string none;
    return index >= 0 && index < kMarkerCount ? m_far[static_cast<size_t>(index)].file : none;
}

gfx::Result COverlayWrapper::PreRender(IScene* scene) {
    const float a = GetOverlayAlpha();
    if (m_wrappedColour != nullptr && m_wrappedColour->GetColorCount() > 0) {
        const float k = 1.0f - a;
        // Computed from the stored colour on every frame, never from the node's own, or the fade
        // would multiply up from frame to frame. At alpha 0.25 a red of 0.8 becomes 0.6.
        const gfx::Color faded{m_graphicColour.r * k, m_graphicColour.g * k, m_graphicColour.b * k,
                               m_graphicColour.a * k};
        m_wrappedColour->SetColor(0, &faded);
    }
    const bool hide = a > kHideGraphicAlpha;
    // Without an icon to stand in for it, the graphic is hidden only if SetHideWithoutIcon asked
    // for that.
    if (m_wrapped != nullptr && (m_iconTexture != nullptr || m_hideWithoutIcon)) {
        m_wrapped->SetHidden(hide);
    }
    for (ISceneNode* node : m_attachments) {
        node->SetHidden(hide);
    }
    return CSceneNode::PreRender(scene);
}

// Fills rect with left, top, right and bottom in screen pixels, and returns false when there is no
// graphic or no camera. The sphere is centred on the wrapper's origin, so the rectangle does not
// change its shape with the graphic's own turning.
bool COverlayWrapper::WrappedScreenRect(IScene* scene, const gfx::Matrix& world, float rect[4]) {
    ICamera* camera = scene->GetCamera();
    if (m_wrapped == nullptr || camera == nullptr) {
        return false;
    }
    CBoundBox bounds;
    m_wrapped->GetBounds(&bounds);
    float r = 0.0f;
    if (!bounds.IsEmpty()) {
        // Half the longest side: bounds of 4 x 2 x 6 give a radius of 3. Empty bounds leave 0, and
        // the rectangle shrinks to the projected origin.
        r = 0.5f * std::max({bounds.Range(0), bounds.Range(1), bounds.Range(2)});
    }
    bool first = true;
    for (const gfx::Vec3& unit : OverlayUnitSpherePoints()) {
        const gfx::Vec3 local{unit.x * r, unit.y * r, unit.z * r};
        gfx::Vec3 at;
        gfx::Vec3TransformCoord(&at, &local, &world);
        gfx::Vec2 screen;
        camera->Project(&screen, &at);
        if (first) {
            rect[0] = rect[2] = screen.x;
            rect[1] = rect[3] = screen.y;
            first = false;
        } else {
            rect[0] = std::min(rect[0], screen.x);
            rect[1] = std::min(rect[1], screen.y);
            rect[2] = std::max(rect[2], screen.x);
            rect[3] = std::max(rect[3], screen.y);
        }
    }
    return true;
}

// Chooses one look per frame by the alpha: above kNearLookAlpha the icon with the far markers,
// otherwise the near markers and the label placed around the graphic. Nothing is drawn here.
gfx::Result COverlayWrapper::Render(IScene* scene) {
    ICamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr) {
        return gfx::kOk;
    }
    gfx::Matrix world;
    GetWorldTransform(&world);
    const float a = GetOverlayAlpha();
    OverlaySharedState& shared = OverlayShared();
    if (a > kNearLookAlpha) {
        // The fourth row of the world matrix holds the translation, which is the object's
        // position.
        const gfx::Vec3 origin{world.m[3][0], world.m[3][1], world.m[3][2]};
        gfx::Vec2 at;
        camera->Project(&at, &origin);
        const float h = m_iconSize / 2.0f;
        GatherOverlayIcon(m_iconTexture, at.x - h, at.y - h, m_iconScale, OverlayArgb(m_iconColour, a));
        // Marker centres in units of half the icon size, from the icon's centre. With an icon of
        // 32 and a marker of 16, marker 0 is centred on the icon's top left corner, its quad
        // starting 24 pixels left of and above the centre.
        static constexpr float kFarOffsets[kMarkerCount][2] = {{-1, -1}, {-1, 0}, {1, -1}, {1, 0}, {0, 0},
                                                               {0, -1},  {1, 0},  {0, 1},  {-1, 0}};
        for (int32_t i = 0; i < kMarkerCount; ++i) {
            const IconRecord& record = m_far[static_cast<size_t>(i)];
            // Marker 4 appears in the near look only.
            if (record.texture == nullptr || i == 4) {
                continue;
            }
            const float s = record.textureSize / 2.0f;
            float dx = kFarOffsets[i][0] * h, dy = kFarOffsets[i][1] * h;
            // Markers 1 and 3 are lifted by half their own size, so that a square one ends at the
            // icon's middle line. Marker 5 is lifted further, to stand on the icon's top edge.
            if (i == 1 || i == 3) {
                dy = -s;
            } else if (i == 5) {
                dy = -h - s;
            }
            GatherOverlayIcon(record.texture, at.x - s + dx, at.y - s + dy, 1.0f, 0xFFFFFFFFu);
        }
        return gfx::kOk;
    }
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!WrappedScreenRect(scene, world, rect)) {
        return gfx::kOk;
    }
    const float left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    const float w = (right - left) / 2.0f, t = (bottom - top) / 2.0f;
    // Pushes the side markers out to the distance of the corners. For a square with half side 10
    // the corners lie 14.14 from the centre, and 10 + 0.414 x 10 gives the same.
    const float k = std::sqrt(2.0f) - 1.0f;
    const float zoomCubed = shared.zoom * shared.zoom * shared.zoom;
    // The cube makes the markers shrink much faster than the zoom: at zoom 0.5 it is 0.125, so d
    // is 2 and a marker is 4 pixels wide instead of 32.
    const float d = kNearIconUnit * zoomCubed;
    const float anchors[kMarkerCount][2] = {{left, top},
                                            {left, bottom},
                                            {right, top},
                                            {right, bottom},
                                            {left, bottom},
                                            {left + w, top - k * t},
                                            {right + k * w, top + t},
                                            {left + w, bottom + k * t},
                                            {left - k * w, top + t}};
    for (int32_t i = 0; i < kMarkerCount; ++i) {
        const IconRecord& record = m_near[static_cast<size_t>(i)];
        if (record.texture == nullptr) {
            continue;
        }
        // Brings the larger side to 2 x d whatever the texture's size: at zoom 0.5 a 64 pixel
        // texture gets scale 0.0625, again 4 pixels.
        const float scale = zoomCubed * 2.0f * kNearIconUnit / record.textureSize;
        // Markers 1 and 4 share the bottom left anchor; raising marker 1 by d keeps it from
        // covering marker 4 completely.
        GatherOverlayIcon(record.texture, anchors[i][0] - d, anchors[i][1] - d - (i == 1 ? d : 0.0f), scale,
                          0xFFFFFFFFu);
    }
    if (!m_label.empty()) {
        // A strip 20 pixels high below the graphic. The text is centred in it without clipping, so
        // a long label runs out evenly on both sides.
        shared.labels.push_back({m_label,
                                 WindowRect{static_cast<int32_t>(left), static_cast<int32_t>(bottom),
                                            static_cast<int32_t>(right), static_cast<int32_t>(bottom + 20.0f)},
                                 OverlayArgb(m_iconColour, 1.0f)});
    }
    return gfx::kOk;
}

// Releases the textures but keeps names, folders and sizes for RestoreDeviceObjects.
gfx::Result COverlayWrapper::InvalidateDeviceObjects(IScene* scene) {
    if (m_iconTexture != nullptr) {
        m_iconTexture->Release();
        m_iconTexture = nullptr;
    }
    for (int32_t i = 0; i < kMarkerCount; ++i) {
        ReleaseRecord(m_near[static_cast<size_t>(i)]);
        ReleaseRecord(m_far[static_cast<size_t>(i)]);
    }
    return CSceneNode::InvalidateDeviceObjects(scene);
}

// Meant to follow InvalidateDeviceObjects, since the texture pointers are overwritten without a
// release. The result is that of the base class; a picture that fails to load does not change it.
gfx::Result COverlayWrapper::RestoreDeviceObjects(IScene* scene) {
    const gfx::Result r = CSceneNode::RestoreDeviceObjects(scene);
    if (m_scene == nullptr) {
        return r;
    }
    m_iconTexture = LoadIconTexture(m_iconFolder, m_iconFile);
    if (m_iconTexture != nullptr) {
        m_iconScale = m_iconSize / LargerSide(m_iconTexture);
    }
    for (int32_t i = 0; i < kMarkerCount; ++i) {
        for (IconRecord* record : {&m_near[static_cast<size_t>(i)], &m_far[static_cast<size_t>(i)]}) {
            if (!record->file.empty()) {
                record->texture = LoadIconTexture(record->folder, record->file);
                record->textureSize = LargerSide(record->texture);
            }
        }
    }
    return r;
}

void COverlayWrapper::SetPaused(bool paused) {
    CSceneNode::SetPaused(paused);
    if (m_wrapped != nullptr) {
        m_wrapped->SetPaused(paused);
    }
}

int COverlayWrapper::GetPolyCount() {
    int polys = 0;
    // The same limit as in Render, so that the count follows the look being drawn. Labels are not
    // counted.
    if (GetOverlayAlpha() <= kNearLookAlpha) {
        for (const IconRecord& record : m_near) {
            polys += record.texture != nullptr ? 2 : 0;
        }
        return polys;
    }
    polys += m_iconTexture != nullptr ? 4 : 0;
    for (const IconRecord& record : m_far) {
        polys += record.texture != nullptr ? 2 : 0;
    }
    return polys;
}

// Only crossing kNearZoom starts a fade. Moves that stay on one side just store the zoom, which
// sizes the near markers, and leave a running fade alone.
void COverlayWrapper::SetZoom(float zoom) {
    OverlaySharedState& shared = OverlayShared();
    shared.previousZoom = shared.zoom;
    shared.zoom = zoom;
    const bool wasNear = shared.previousZoom >= kNearZoom;
    const bool isNear = zoom >= kNearZoom;
    if (wasNear != isNear) {
        // Coming near fades the icons out (alpha 1 to 0); going far fades them in. A fade still
        // running gives way to the new one.
        if (shared.fade) {
            shared.fade->Kill();
        }
        shared.fade = ProcessPtr(new COverlayFadeProcess(kFadeSeconds * 1000.0f, !isNear));
        shared.fadeCarryMs = 0.0f;
    }
}

// Jumps to the look for this zoom without a fade. The running fade is dropped as well, or its next
// step would overwrite the alpha set here.
void COverlayWrapper::SetLook(float zoom) {
    OverlaySharedState& shared = OverlayShared();
    shared.previousZoom = zoom;
    shared.zoom = zoom;
    shared.fade = ProcessPtr();
    shared.fadeCarryMs = 0.0f;
    SetOverlayFadeLevel(zoom >= kNearZoom ? 0.0f : 1.0f);
}

// Does nothing when no fade runs, and counts negative time as zero. Two frames of 16.7 ms pass on
// 16 and then 17 ms, with 0.4 ms carried over, so short frames do not slow the fade.
void COverlayWrapper::AdvanceFade(float seconds) {
    OverlaySharedState& shared = OverlayShared();
    if (!shared.fade) {
        return;
    }
    // The process counts whole milliseconds; the rest waits for the next step.
    shared.fadeCarryMs += std::max(seconds, 0.0f) * 1000.0f;
    const auto elapsedMs = static_cast<int32_t>(shared.fadeCarryMs);
    shared.fadeCarryMs -= static_cast<float>(elapsedMs);
    shared.fade->OnUpdate(elapsedMs);
    // Dropping the finished process is what makes IsFading false.
    if (shared.fade->IsDead()) {
        shared.fade = ProcessPtr();
    }
}

bool COverlayWrapper::IsFading() {
    return static_cast<bool>(OverlayShared().fade);
}

// Returns to the far look at full alpha and discards what was gathered but not yet drawn. The font
// manager remembered for the overlay font stays.
void COverlayWrapper::ResetSharedState() {
    OverlaySharedState& shared = OverlayShared();
    SetOverlayFadeLevel(1.0f);
    shared.zoom = 0.0f;
    shared.previousZoom = 1.0f;
    shared.fade = ProcessPtr();
    shared.fadeCarryMs = 0.0f;
    shared.icons.clear();
    shared.labels.clear();
}

size_t COverlayWrapper::GatheredIconCount() {
    return OverlayShared().icons.size();
}

size_t COverlayWrapper::GatheredLabelCount() {
    return OverlayShared().labels.size();
}

// Returns the number of icon quads drawn, labels not included. Every way out empties both lists,
// even with no sprite or a failed Begin, so that nothing gathered in one frame shows up in the
// next.
size_t COverlayWrapper::DrawGathered(gfx::Sprite* sprite, FontManager* fonts) {
    OverlaySharedState& shared = OverlayShared();
    const size_t quads = shared.icons.size();
    if (sprite == nullptr || (shared.icons.empty() && shared.labels.empty())) {
        shared.icons.clear();
        shared.labels.clear();
        return 0;
    }
    // One texture run per picture: the icons of one picture are drawn together.
    std::stable_sort(shared.icons.begin(), shared.icons.end(), [](const OverlayIconQuad& x, const OverlayIconQuad& y) {
        return x.texture.Get() < y.texture.Get();
    });
    if (gfx::Failed(sprite->Begin(gfx::spriteflag::AlphaBlend))) {
        shared.icons.clear();
        shared.labels.clear();
        return 0;
    }
    for (const OverlayIconQuad& icon : shared.icons) {
        sprite->AddQuad(icon.texture.Get(), icon.left, icon.top, icon.right, icon.bottom, 0.0f, 0.0f, 1.0f, 1.0f,
                        icon.colour);
    }
    if (fonts != nullptr && !shared.labels.empty()) {
        if (shared.fontsWithOverlayFont != fonts) {
            WindowRect probe{0, 0, 100, 20};
            // A negative result is taken to mean that this manager lacks the overlay font, which
            // is then created on the sprite's device.
            if (fonts->CalcTextRect(kOverlayFontKey, "A", &probe, 0) < 0) {
                fonts->CreateFont(kOverlayFontKey, "BankGothic Md BT", kOverlayFontPoints, false, false,
                                  sprite->GetDevice());
            }
            shared.fontsWithOverlayFont = fonts;
        }
        for (const OverlayLabelText& label : shared.labels) {
            fonts->DrawText(kOverlayFontKey, label.text.c_str(), label.rect, gfx::dt::Center | gfx::dt::NoClip,
                            label.colour, sprite, 0, false, 0, 0);
        }
    }
    // Comes before the lists are cleared, because AddQuad was given bare texture pointers and the
    // Refs in the list hold those textures until the batch is closed.
    sprite->End();
    shared.icons.clear();
    shared.labels.clear();
    return quads;
}
