// The ship model's size, look and sharing: size classes and fitting, centring, fade, colours'
// companions (logo, bump and light maps), the effects, and what the ship model caches take from a
// ship and give to one.
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/MeshUtilities.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"

#include "Rendra/Camera.h"
#include "Rendra/ResManager.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// Sizes a loaded ship model, dresses it with logo, maps and effects, and lets it share frames and
// merged buffers with other ships. Size words in the model's name select the factors for fitting,
// and scale and centre act only through a matrix in front of the frames. Changes to what is drawn
// mark the mesh groups stale, and the next merged draw rebuilds them. SetSharedRootFrame has to
// come before placements, logo frames and buffers are handed over, because a different hierarchy
// invalidates them. InvalidateDeviceObjects keeps the placements' descriptions, from which
// RestoreDeviceObjects can attach the components again.
struct HullSize {
    const char* text;
    // This is not the row number: Cargo is row 5 with class 6, and Gigantic is row 6 with class 5.
    int sizeClass;
    // FitToSize multiplies the requested size by this; ShrinkToSize uses sizeFactor instead.
    float fitFactor;
    float sizeFactor;
};

// In the order the size class and size factor test them.
constexpr HullSize kHullSizes[] = {
    {"Tiny", 0, 0.25f, 0.3f}, {"Small", 1, 0.35f, 0.35f}, {"Medium", 2, 0.5f, 0.9f},    {"Large", 3, 0.85f, 2.0f},
    {"Huge", 4, 0.95f, 2.5f}, {"Cargo", 6, 0.7f, 2.0f},   {"Gigantic", 5, 0.95f, 3.0f},
};
// FitToSize tests Huge before Large.
constexpr int kFitOrder[] = {0, 1, 2, 4, 3, 5, 6};

// The first size word found anywhere in the name wins, with case respected. The order matters only
// for a name holding two of them: "Large_Huge" gives Large in table order but Huge in fit order.
const HullSize* FindHullSize(const std::string& model, bool fitOrder) {
    // The bound is the length of both tables. A new row in kHullSizes also needs its index in
    // kFitOrder and a higher bound here.
    for (int i = 0; i < 7; ++i) {
        const HullSize& size = kHullSizes[fitOrder ? kFitOrder[i] : i];
        if (model.find(size.text) != std::string::npos) {
            return &size;
        }
    }
    return nullptr;
}

// The largest of the x range, 0.65 of the y range and the z range.
float ModelExtent(const gfx::Vec3& low, const gfx::Vec3& high) {
    // Height counts for less than length and width: ranges of 10, 20 and 8 give max(10, 13, 8) =
    // 13.
    return std::max({high.x - low.x, 0.65f * (high.y - low.y), high.z - low.z});
}

// "dir/name.ext" -> "name<suffix>.ext".
std::string MapName(const char* texture, const char* suffix) {
    // The folder is cut off before the point is looked for, so a point in a folder name does no
    // harm. "ships/hull.png" with "_n" gives "hull_n.png"; without an extension the suffix goes at
    // the end.
    std::string name = texture;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    const size_t point = name.rfind('.');
    if (point == std::string::npos) {
        return name + suffix;
    }
    return name.substr(0, point) + suffix + name.substr(point);
}

// The held object with one reference added for the caller (null when none is held).
template <class T> T* HandOutReference(const gfx::Ref<T>& held) {
    // The getters built on this pass a reference to their caller, who has to release it.
    if (held) {
        held->AddRef();
    }
    return held.Get();
}

// The slot takes over the caller's reference to the texture and releases the one it held; null
// empties the slot. Slot 0 holds the bump map and slot 1 the light map.
void SetUserTexture(D3DXMESHCONTAINER_EX* container, int slot, gfx::Texture* texture) {
    gfx::RefCounted*& held = container->pUserObjects[slot];
    if (held != nullptr) {
        held->Release();
    }
    held = texture;
}

} // namespace

gfx::Matrix CShipGraphic::GetShapeMatrix() const {
    gfx::Matrix scale, move, shape;
    gfx::MatrixScaling(&scale, m_modelScale, m_modelScale, m_modelScale);
    gfx::MatrixTranslation(&move, -m_centre.x, -m_centre.y, -m_centre.z);
    // The scale is applied before the move, so m_centre has to be in scaled units: a middle at x =
    // 5 under scale 2 needs m_centre.x = 10. That is why SetModelScale updates the centre too.
    gfx::MatrixMultiply(&shape, &scale, &move);
    return shape;
}

int CShipGraphic::GetHullSizeClass() const {
    const HullSize* size = FindHullSize(m_hullModel, false);
    return size != nullptr ? size->sizeClass : 7;
}

float CShipGraphic::GetHullSizeFactor() const {
    const HullSize* size = FindHullSize(m_hullModel, false);
    return size != nullptr ? size->sizeFactor : 1.0f;
}

// Scales the model so that its extent matches its hull's share of size. For size 100 a "Medium"
// hull has a target of 50, so an extent of 200 gives scale 0.25. A name without a size word uses
// 0.65.
void CShipGraphic::FitToSize(float size, bool onlyShrink) {
    const HullSize* hull = FindHullSize(m_hullModel, true);
    const float target = size * (hull != nullptr ? hull->fitFactor : 0.65f);
    gfx::Vec3 low, high;
    // The extent of the model at scale 1, so fitting twice gives the same scale.
    const float extent = GetFrameBounds(&low, &high) ? ModelExtent(low, high) : 0.0f;
    if (!(extent > 0.0f)) {
        return; // a model without size keeps its scale
    }
    // The ship keeps the scale it has, which need not be 1 if it was scaled earlier.
    if (onlyShrink && extent < target) {
        return;
    }
    SetModelScale(target / extent);
}

void CShipGraphic::ShrinkToSize(float size) {
    const float target = size * GetHullSizeFactor();
    gfx::Vec3 low, high;
    const float extent = GetFrameBounds(&low, &high) ? ModelExtent(low, high) : 0.0f;
    // The margin leaves a model alone that exceeds the target by less than 0.001. For size 100 a
    // "Medium" hull has a target of 90: an extent of 120 gives scale 0.75, while a smaller model
    // is not enlarged.
    if (extent > 0.0f && extent - target >= 0.001f) {
        SetModelScale(target / extent);
    }
}

void CShipGraphic::SetCentered(bool centred) {
    if (centred != m_centred) {
        m_centred = centred;
        // Only the shape matrix in front of the frames changes: the frames and the merged
        // buffers (which may be shared with other ships of the model) stay as they are.
        UpdateCentre();
    }
}

void CShipGraphic::SetModelScale(float scale) {
    if (scale != m_modelScale) {
        m_modelScale = scale;
        // Only the shape matrix in front of the frames changes: the frames and the merged
        // buffers (which may be shared with other ships of the model) stay as they are.
        UpdateCentre();
    }
}

void CShipGraphic::SetFade(float fade) {
    // Written as a negated test so that NaN also ends the fade, together with zero and negative
    // values. Above zero the fade is capped at 1.
    if (!(fade > 0.0f)) {
        m_fade = 0.0f;
        SetTransparent(false);
        return;
    }
    SetTransparent(true);
    m_fade = std::min(fade, 1.0f);
}

// Buffers merged under the old setting are dropped as a whole; marking the groups stale alone
// would leave them in place.
void CShipGraphic::SetSingleMesh(bool on) {
    m_singleMesh = on;
    m_merged.Clear();
    RebuildGroups();
}

// Both pointers refer to frames of the current hierarchy, so whatever replaces or drops that
// hierarchy has to reset them as well.
void CShipGraphic::SetHighlight(D3DXFRAME_EX* hardpoint, D3DXFRAME_EX* frame) {
    m_highlightHardpoint = hardpoint;
    m_highlightFrame = frame;
    RebuildGroups();
}

void CShipGraphic::SetHighlight(D3DXFRAME_EX* frame) {
    // A frame that belongs to no hardpoint is highlighted on its own, with a null hardpoint.
    const char* path = GetHardpointPathOfFrame(frame);
    SetHighlight(path != nullptr ? FindHardpointFrame(path) : nullptr, frame);
}

// Carries the ray into each frame's own space, tests the mesh there and keeps the frame with the
// nearest hit. Origin and direction are expected in world space. The answer is null when nothing
// is hit, and on equal distances the earlier frame stays.
D3DXFRAME_EX* CShipGraphic::PickMeshFrame(const gfx::Vec3& origin, const gfx::Vec3& direction) const {
    FrameList frames;
    CollectMeshFrames(m_hull, frames);
    D3DXFRAME_EX* picked = nullptr;
    float nearest = 0.0f;
    for (D3DXFRAME_EX* frame : frames) {
        D3DXMESHCONTAINER_EX* container = frame->Container();
        gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
        gfx::Matrix toModel;
        float determinant = 0.0f;
        // A frame scaled flat in some direction has no usable inverse and cannot be picked.
        if (mesh == nullptr || gfx::MatrixInverse(&toModel, &determinant, &frame->matCombined) == nullptr ||
            std::fabs(determinant) < 1e-20f) {
            continue;
        }
        gfx::Vec3 from, way;
        gfx::Vec3TransformCoord(&from, &origin, &toModel);
        gfx::Vec3TransformNormal(&way, &direction, &toModel);
        if (gfx::Vec3Dot(&way, &way) <= 0.0f) {
            continue;
        }
        // Normalizing drops the frame's scale from the direction, so the distance in along is in
        // the frame's units: 5 units in a frame scaled by 2 are 10 in the world.
        gfx::Vec3Normalize(&way, &way);
        gfx::Vec3 at;
        float along = 0.0f;
        if (!RayMeetsMesh(mesh, from, way, &along, &at)) {
            continue;
        }
        // Frames may be scaled differently: the hits are compared by their distance in the world.
        gfx::Vec3 world;
        gfx::Vec3TransformCoord(&world, &at, &frame->matCombined);
        const gfx::Vec3 offset = world - origin;
        // The squared distance is enough, since the values are only compared with each other.
        const float distance = gfx::Vec3Dot(&offset, &offset);
        if (picked == nullptr || distance < nearest) {
            picked = frame;
            nearest = distance;
        }
    }
    return picked;
}

void CShipGraphic::SetCacheKeyAndModel(const std::string& key, const std::string& model) {
    m_cacheKey = key;
    m_hullModel = model;
}

// Puts the ship on a hierarchy it shares through the caches. Given its own current root, it gives
// up ownership and keeps its placements, logo frames and highlight; given another root, it drops
// all of these first. A null root leaves the ship without frames.
void CShipGraphic::SetSharedRootFrame(D3DXFRAME_EX* root) {
    if (root == m_hull) {
        // The ownership test makes a second call with the same root harmless: the shared frame is
        // acquired only when the ship turns from owner to sharer.
        if (root != nullptr && m_ownsFrames) {
            m_ownsFrames = false;
            AcquireSharedShipFrame(root);
        }
    } else {
        // The placements pointed into the old hierarchy; the caches hand over the new ones.
        m_placements.clear();
        m_logoFrames.clear();
        m_highlightHardpoint = m_highlightFrame = nullptr;
        // m_ownsFrames is changed only after this call, so during the drop it still describes the
        // old hierarchy.
        DropHullFrames();
        m_hull = root;
        if (root != nullptr) {
            m_ownsFrames = false;
            AcquireSharedShipFrame(root);
        }
    }
    RecomputeFrames();
    // Every ship on the shared frames poses them with its own controller just before it draws.
    ReplaceAnimationController();
}

// Gives the ship a private copy of its hierarchy in place of the present one, then attaches its
// components again on the copy. The copy is made before anything is dropped, so a failure leaves
// the ship as it was.
void CShipGraphic::CloneFrames() {
    if (m_manager == nullptr) {
        os::DebugOutput("CShipGraphic::CloneFrames: Cannot clone frames - scene is null\n");
        return;
    }
    D3DXFRAME_EX* cached = LoadHierarchy(m_hullModel, nullptr);
    D3DXFRAME_EX* copy = cached != nullptr ? cached->DeepClone() : nullptr;
    if (copy == nullptr) {
        os::DebugOutput(("WARNING: CloneFrames failed: Path: '" + m_modelFolder + "' File: '" + m_hullModel +
                         "' Tex Path: '" + m_modelFolder + "'\n")
                            .c_str());
        return;
    }
    // A copy is needed because m_placements is cleared below, before the components are attached
    // again from this list.
    const HardpointStateMap placements = m_placements;
    // A logo over every frame is laid again over the copy's; a list that only held logo
    // components' frames is made again by attaching them.
    FrameList every;
    CollectAllFrames(m_hull, every);
    // Equal counts mean that the logo covers the whole ship, as with 12 logo frames among 12. This
    // has to be measured while the old frames still exist.
    const bool allLogo = !m_logoFrames.empty() && m_logoFrames.size() == every.size();
    m_placements.clear();
    m_logoFrames.clear();
    m_highlightHardpoint = m_highlightFrame = nullptr;
    DropHullFrames();
    m_hull = copy;
    m_ownsFrames = true;
    RecomputeFrames();
    LoadSurfaceMaps(m_hull);
    // Key order puts "W01" before "W01|G0": a placement's frames exist before those inside it.
    for (const auto& [key, p] : placements) {
        AttachComponent(key, p.model, p.scale, p.yaw, p.pitch, p.roll, p.component, p.animationType, p.animationSpeed);
    }
    // This follows the attaching so that the components' new frames get the logo too.
    if (allLogo) {
        ResetLogoFrames();
    }
    UpdateAnimatedFlag();
    ReplaceAnimationController();
}

void CShipGraphic::GetHardpointStates(HardpointStateMap& out) const {
    if (&out != &m_placements) {
        out = m_placements;
    }
}

// Takes over the descriptions without attaching anything. The attached pointers in states
// therefore have to point into this ship's current hierarchy.
void CShipGraphic::SetHardpointStates(const HardpointStateMap& states) {
    if (&states != &m_placements) {
        m_placements = states;
    }
    UpdateAnimatedFlag();
    RebuildGroups();
}

void CShipGraphic::SetLogoFrames(const FrameList& frames) {
    m_logoFrames = frames;
    // IsLogoFrame searches by bisection, so each way of filling this list has to leave it sorted
    // by address.
    std::sort(m_logoFrames.begin(), m_logoFrames.end());
    RebuildGroups();
}

void CShipGraphic::ResetLogoFrames() {
    m_logoFrames.clear();
    CollectAllFrames(m_hull, m_logoFrames);
    std::sort(m_logoFrames.begin(), m_logoFrames.end());
    RebuildGroups();
}

bool CShipGraphic::IsLogoFrame(const D3DXFRAME_EX* frame) const {
    return std::binary_search(m_logoFrames.begin(), m_logoFrames.end(), const_cast<D3DXFRAME_EX*>(frame));
}

void CShipGraphic::GetMaterials(ShipMaterials& out) const {
    out.vertices = m_merged.vertices;
    out.indices = m_merged.indices;
    out.declaration = m_merged.declaration;
    out.vertexCount = static_cast<int32_t>(m_merged.vertexCount);
    // The ship counts indices and the caches count triangles: 36 indices are 12 faces.
    // SetMaterials multiplies by 3 on the way back.
    out.faceCount = static_cast<int32_t>(m_merged.indexCount / 3);
    out.vertexSize = static_cast<int32_t>(m_merged.vertexSize);
}

void CShipGraphic::SetMaterials(const ShipMaterials& materials) {
    m_merged.vertices = materials.vertices;
    m_merged.indices = materials.indices;
    m_merged.declaration = materials.declaration;
    m_merged.vertexCount = static_cast<uint32_t>(std::max(materials.vertexCount, 0));
    m_merged.indexCount = static_cast<uint32_t>(std::max(materials.faceCount, 0)) * 3;
    m_merged.vertexSize = static_cast<uint32_t>(std::max(materials.vertexSize, 0));
    // The groups do not travel with the buffers, so the ship has to build its own before the next
    // merged draw.
    m_groupsStale = true;
}

gfx::VertexDeclaration* CShipGraphic::GetVertexDeclaration() const {
    return HandOutReference(m_merged.declaration);
}

void CShipGraphic::SetVertexDeclaration(gfx::VertexDeclaration* declaration) {
    m_merged.declaration = gfx::Ref<gfx::VertexDeclaration>::Share(declaration);
}

gfx::IndexBuffer* CShipGraphic::GetIndexBuffer() const {
    return HandOutReference(m_merged.indices);
}

void CShipGraphic::SetIndexBuffer(gfx::IndexBuffer* indices) {
    m_merged.indices = gfx::Ref<gfx::IndexBuffer>::Share(indices);
    m_groupsStale = true;
}

gfx::VertexBuffer* CShipGraphic::GetVertexBuffer() const {
    return HandOutReference(m_merged.vertices);
}

void CShipGraphic::SetVertexBuffer(gfx::VertexBuffer* vertices) {
    m_merged.vertices = gfx::Ref<gfx::VertexBuffer>::Share(vertices);
    m_groupsStale = true;
}

void CShipGraphic::SetVertexCount(int32_t count) {
    // A negative count becomes 0; converted directly, -1 would turn into 4294967295 vertices.
    m_merged.vertexCount = static_cast<uint32_t>(std::max(count, 0));
}

void CShipGraphic::SetFaceCount(int32_t count) {
    m_merged.indexCount = static_cast<uint32_t>(std::max(count, 0)) * 3;
}

void CShipGraphic::SetVertexSize(int32_t size) {
    m_merged.vertexSize = static_cast<uint32_t>(std::max(size, 0));
}

// Only sets a mark, so several changes in a row cost a single rebuild.
void CShipGraphic::RebuildGroups() {
    // Built on the next merged draw, from the frames as they are then.
    m_groupsStale = true;
}

// An animation type of 0 means that the component stands still. The flag does not follow
// m_placements by itself, so this is called after the placements are replaced.
void CShipGraphic::UpdateAnimatedFlag() {
    m_animated = std::any_of(m_placements.begin(), m_placements.end(),
                             [](const auto& entry) { return entry.second.animationType != 0; });
}

std::string CShipGraphic::GetComponentModelAtFrame(const D3DXFRAME_EX* frame) const {
    // Placements have a null attached frame after InvalidateDeviceObjects, so without this test a
    // null frame would match one of them.
    if (frame == nullptr) {
        return {};
    }
    for (const auto& [key, placement] : m_placements) {
        if (placement.attached == frame) {
            return placement.model;
        }
    }
    return {};
}

// Compares model names without regard to case and appends to out, which is not cleared first.
void CShipGraphic::GetAttachedFramesOfModel(const std::string& model, FrameList& out) const {
    for (const auto& [key, placement] : m_placements) {
        if (strcasecmp(placement.model.c_str(), model.c_str()) == 0 && placement.attached != nullptr) {
            out.push_back(placement.attached);
        }
    }
}

// Finds the bump and light map for each mesh below the frame and stores them in its container.
// Only the first material's texture name is used to derive the map names.
void CShipGraphic::LoadSurfaceMaps(D3DXFRAME_EX* frame) {
    if (frame == nullptr || m_manager == nullptr) {
        return;
    }
    FrameList frames;
    CollectAllFrames(frame, frames);
    const bool noBump = Switches().forceNoBump;
    for (D3DXFRAME_EX* f : frames) {
        for (D3DXMESHCONTAINER_EX* c = f->Container(); c != nullptr; c = c->Next()) {
            if (c->MeshData.pMesh == nullptr || c->NumMaterials == 0 || c->pMaterials == nullptr) {
                continue;
            }
            if (noBump) {
                SetUserTexture(c, 0, nullptr);
            }
            // A material without a texture file has no maps to look for; a map found neither by
            // its own name nor as the folder's default leaves the container's as it was.
            const char* texture = c->pMaterials[0].pTextureFilename;
            if (texture == nullptr || *texture == '\0') {
                continue;
            }
            // For "hull.png" this asks for "hull_n.png" first and then for the folder's
            // "BumpMap.png"; light maps work the same way with "_l" and "LightMap.png".
            auto find = [&](const char* suffix, const char* fallback) -> gfx::Texture* {
                gfx::Texture* found =
                    m_manager->GetTexture(m_device, m_modelFolder.c_str(), MapName(texture, suffix).c_str(), ".dds", 1);
                return found != nullptr ? found
                                        : m_manager->GetTexture(m_device, m_modelFolder.c_str(), fallback, ".dds", 1);
            };
            if (gfx::Texture* bump = noBump ? nullptr : find("_n", "BumpMap.png")) {
                SetUserTexture(c, 0, bump);
            }
            if (gfx::Texture* light = find("_l", "LightMap.png")) {
                SetUserTexture(c, 1, light);
            }
        }
    }
}

// Loads both effects and looks up their parameter handles once, so that drawing need not search by
// name. One usable technique in either effect is enough for success.
gfx::Result CShipGraphic::LoadEffects(bool throughCache) {
    m_shipEffect = nullptr;
    m_tnlEffect = nullptr;
    // Handles belong to the effect they came from, so they are reset together with it.
    m_ship = {};
    m_tnl = {};
    if (m_manager == nullptr) {
        return gfx::kFail;
    }
    auto get = [&](const char* file) {
        return throughCache ? m_manager->GetEffect(m_device, m_effectFolder.c_str(), file, 1)
                            : m_manager->GetEffectInstance(m_device, m_effectFolder.c_str(), file);
    };
    // Each answer carries one reference for this ship.
    if (gfx::Effect* effect = get("ship.fx")) {
        m_shipEffect = gfx::Ref<gfx::Effect>::Adopt(effect);
        gfx::Effect* e = effect;
        ShipEffectHandles& h = m_ship;
        h.colMaterial = e->GetParameterByName(nullptr, "colMaterial");
        h.colEngine = e->GetParameterByName(nullptr, "colEngine");
        h.texBase = e->GetParameterByName(nullptr, "texBase");
        h.world = e->GetParameterBySemantic(nullptr, "World");
        h.view = e->GetParameterBySemantic(nullptr, "View");
        h.viewInverse = e->GetParameterBySemantic(nullptr, "ViewInverse");
        h.worldInverse = e->GetParameterBySemantic(nullptr, "WorldInverse");
        h.projection = e->GetParameterBySemantic(nullptr, "Projection");
        h.lightDir = e->GetParameterByName(nullptr, "lightDir");
        h.lightAmbient = e->GetParameterByName(nullptr, "lightAmbient");
        h.texLight = e->GetParameterByName(nullptr, "texLight");
        h.texBump = e->GetParameterByName(nullptr, "texBump");
        h.texCivLogo = e->GetParameterByName(nullptr, "texCivLogo");
        h.applyCivLogo = e->GetParameterByName(nullptr, "bApplyCivLogo");
        h.transparency = e->GetParameterByName(nullptr, "fTransparency");
        h.specular = e->GetParameterByName(nullptr, "specularIntensity");
        h.technique = e->GetTechnique(0);
        if (h.technique != nullptr) {
            e->SetTechnique(h.technique);
        }
    }
    if (gfx::Effect* effect = get("shipTnL.fx")) {
        m_tnlEffect = gfx::Ref<gfx::Effect>::Adopt(effect);
        gfx::Effect* e = effect;
        TnLEffectHandles& h = m_tnl;
        h.tex0 = e->GetParameterByName(nullptr, "tex0");
        h.tex1 = e->GetParameterByName(nullptr, "tex1");
        h.tex2 = e->GetParameterByName(nullptr, "tex2");
        h.lightDir = e->GetParameterByName(nullptr, "lightDir");
        h.colAmbient = e->GetParameterByName(nullptr, "colAmbient");
        h.colMat = e->GetParameterByName(nullptr, "colMat");
        h.world = e->GetParameterBySemantic(nullptr, "World");
        h.worldViewProjection = e->GetParameterBySemantic(nullptr, "WorldViewProjection");
        if (Switches().forceNoTex) {
            h.technique = e->GetTechniqueByName("noTex");
        }
        // Catches both the normal case and an effect without a "noTex" technique; the first
        // technique is used then.
        if (h.technique == nullptr) {
            h.technique = e->GetTechnique(0);
        }
        if (!Switches().forceNoTex) {
            h.logoTechnique = e->GetTechniqueByName("techTexturedLogo");
        }
        if (h.technique != nullptr) {
            e->SetTechnique(h.technique);
        }
    }
    return m_ship.technique != nullptr || m_tnl.technique != nullptr ? gfx::kOk : gfx::kFail;
}

gfx::Result CShipGraphic::ReloadEffects() {
    if (m_scene != nullptr) {
        // The scene's manager and device are taken first, because LoadEffects asks them for the
        // new effects.
        SetResources(m_scene->GetResourceManager(), m_scene->GetDevice());
    }
    return LoadEffects(false);
}

void CShipGraphic::SetLevelOfDetail(float fraction) {
    m_levelOfDetail = fraction;
}

void CShipGraphic::SetCivLogo(const char* folder, const char* name, const char* suffix) {
    m_logoFolder = folder != nullptr ? folder : "";
    // Null parts count as empty, and an empty folder or name makes LoadLogo remove the logo. The
    // strings are kept so that the logo can be loaded again after a device reset.
    m_logoName = std::string(name != nullptr ? name : "") + (suffix != nullptr ? suffix : "");
    LoadLogo();
}

// Which texture is loaded depends on m_ship.technique, so LoadEffects has to run before this.
void CShipGraphic::LoadLogo() {
    m_logoTexture = nullptr;
    if (m_logoName.empty() || m_logoFolder.empty() || m_manager == nullptr) {
        return;
    }
    if (m_ship.technique != nullptr && !Switches().forceTnL) {
        m_logoTexture = gfx::Ref<gfx::Texture>::Adopt(
            m_manager->GetTexture(m_device, m_logoFolder.c_str(), m_logoName.c_str(), ".dds", 1));
        return;
    }
    // The simple path lays the logo over the whole surface: a smaller copy in the middle of a
    // transparent square, made once and shared through the manager.
    const std::string centred = m_logoName + "_centered";
    gfx::Texture* found = m_manager->GetTexture(m_device, m_logoFolder.c_str(), centred.c_str(), ".dds", 1);
    if (found == nullptr) {
        found = BuildCenteredLogo(m_logoFolder + "/" + m_logoName);
        if (found != nullptr) {
            m_manager->AddTexture(m_device, m_logoFolder.c_str(), centred.c_str(), ".dds", found);
        }
    }
    m_logoTexture = gfx::Ref<gfx::Texture>::Adopt(found);
}

// Copies a 128 by 128 logo into the middle of a 256 by 256 texture, leaving a border of (256 -
// 128) / 2 = 64 pixels on each side. The border is zero in all channels and so fully transparent.
gfx::Texture* CShipGraphic::BuildCenteredLogo(const std::string& path) {
    if (m_device == nullptr || m_manager == nullptr) {
        return nullptr;
    }
    const char* file = ResourceManagerFindFile(path.c_str());
    gfx::Ref<gfx::Surface> logo;
    logo = gfx::Ref<gfx::Surface>::Adopt(
        m_manager->GetSurface(m_device, file != nullptr ? file : path.c_str(), 128, 128, gfx::Format::A8R8G8B8, 1));
    if (!logo) {
        return nullptr;
    }
    gfx::Texture* texture = nullptr;
    if (gfx::Failed(m_device->CreateTexture(256, 256, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &texture))) {
        return nullptr;
    }
    gfx::LockedRect to, from;
    if (gfx::Succeeded(texture->LockRect(0, &to, nullptr, 0))) {
        for (int y = 0; y < 256; ++y) {
            // Cleared row by row, because the pitch may be larger than the 1024 bytes of pixels in
            // a row.
            std::memset(static_cast<uint8_t*>(to.bits) + y * to.pitch, 0, 256 * 4);
        }
        if (gfx::Succeeded(logo->LockRect(&from, nullptr, gfx::lock::ReadOnly))) {
            for (int y = 0; y < 128; ++y) {
                // Logo row 0 goes to texture row 64 and row 127 to row 191; 64 * 4 bytes skip the
                // left border.
                std::memcpy(static_cast<uint8_t*>(to.bits) + (y + 64) * to.pitch + 64 * 4,
                            static_cast<const uint8_t*>(from.bits) + y * from.pitch, 128 * 4);
            }
            logo->UnlockRect();
        }
        texture->UnlockRect(0);
    }
    return texture;
}

gfx::Result CShipGraphic::FrameMove(float elapsedSeconds) {
    if (!IsPaused()) {
        m_pendingSeconds = elapsedSeconds;
        m_bobPhase += elapsedSeconds;
    }
    ICamera* camera = m_scene != nullptr ? m_scene->GetCamera() : nullptr;
    // Close up the ship bobs and its constructor's beam shows; farther away neither.
    const bool near = camera != nullptr && camera->GetDistance() <= LevelOfDetailDistance();
    if (near && m_bobbing) {
        gfx::Matrix local;
        GetLocalTransform(&local);
        // The height is replaced rather than added to, so it cannot drift. It swings between -0.5
        // and 0.5, with one full cycle in about 7.9 seconds.
        local(3, 1) = std::sin(m_bobPhase * 0.8f) * 0.5f;
        SetLocalTransform(&local);
    }
    // Hidden and near being equal means that the beam is in the wrong state, so SetHidden is
    // called only on a change. Without a camera the beam is hidden.
    if (m_constructionBeam != nullptr && m_constructionBeam->IsHidden() == near) {
        m_constructionBeam->SetHidden(!near);
    }
    return gfx::kOk;
}

// Lets go of the frames, buffers, effects and logo texture, but keeps the placements, logo names
// and cache key that RestoreDeviceObjects works from.
gfx::Result CShipGraphic::InvalidateDeviceObjects(IScene* /*scene*/) {
    // A logo laid over every frame is laid again over the restored ones (a list of frames cannot
    // outlive them).
    FrameList every;
    CollectAllFrames(m_hull, every);
    m_logoEverywhere = !m_logoFrames.empty() && m_logoFrames.size() == every.size();
    m_merged.Clear();
    m_groupsStale = true;
    DropHullFrames();
    m_meshFrames.clear();
    m_shipEffect = nullptr;
    m_tnlEffect = nullptr;
    m_ship = {};
    m_tnl = {};
    m_logoTexture = nullptr;
    m_logoFrames.clear();
    m_highlightHardpoint = m_highlightFrame = nullptr;
    for (auto& [key, placement] : m_placements) {
        // Model, scale and angles stay for attaching the component again; only the pointer into
        // the dropped frames is cleared.
        placement.attached = nullptr;
    }
    return gfx::kOk;
}

// Takes the hierarchy from the cache if one is stored under the ship's key. Otherwise it loads the
// model again, attaches the remembered components and stores the result, so the next ship of the
// key can take the short way.
gfx::Result CShipGraphic::RestoreDeviceObjects(IScene* scene) {
    const HardpointStateMap placements = m_placements;
    m_placements.clear();
    if (!m_cacheKey.empty()) {
        if (D3DXFRAME_EX* root = GetCachedShipFrame(m_cacheKey)) {
            // Init is not called on this way, so scene, manager and device are set here before the
            // effects and the logo need them.
            m_scene = scene;
            if (scene != nullptr) {
                SetResources(scene->GetResourceManager(), scene->GetDevice());
            }
            // The frames first: taking them drops the merged buffers the cache then hands over.
            SetSharedRootFrame(root);
            ApplyCachedHardpointAssignments(m_cacheKey, this);
            ApplyCachedFrameList(m_cacheKey, this);
            if (Switches().useEnhancedRendering) {
                ApplyCachedShipMaterials(m_cacheKey, this);
            }
            LoadEffects(true);
            LoadLogo();
            return gfx::kOk;
        }
    }
    m_ownsFrames = true;
    Init(scene);
    for (const auto& [key, p] : placements) {
        AttachComponent(key, p.model, p.scale, p.yaw, p.pitch, p.roll, p.component, p.animationType, p.animationSpeed);
    }
    UpdateAnimatedFlag();
    // After the components, so that the list also covers their frames.
    if (m_logoEverywhere) {
        ResetLogoFrames();
    }
    // The cached logo frame list is not taken: it points into the hierarchy that went with the
    // device; the list made here is stored for the ships that share the rebuilt one.

    if (!m_cacheKey.empty() && m_hull != nullptr) {
        // The root is the ship's own, so this only gives up ownership; the placements and logo
        // frames just made survive and are stored next.
        SetSharedRootFrame(m_hull);
        StoreShipFrame(m_cacheKey, m_hullModel, m_hull);
        StoreHardpointAssignments(m_cacheKey, this);
        StoreFrameList(m_cacheKey, this);
    }
    return gfx::kOk;
}
