// The ship model: hull, hardpoints, placements and their configuration files.
#include "Graphics/ShipGraphic.h"

#include "Battles/BattleGeometry.h"
#include "Graphics/ConstructionBeamGraphic.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/ShipModelCache.h"

#include "Rules/ComponentDef.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Foundation/RuntimeRandom.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <strings.h>

namespace {

constexpr const char* kShipModelFolder = "./gfx/models/";

// A null text matches nothing, not even an empty string, so a component definition without a name
// cannot be taken for a placement that has none.
bool SameTextNoCase(const std::string& a, const char* b) {
    return b != nullptr && strcasecmp(a.c_str(), b) == 0;
}

// The last "|" part of a frame name.
const char* LastPathPart(const char* name) {
    // Frames of an attached component carry the path of their hardpoint in front, so "P0|W1"
    // answers "W1". A name without a bar is its own last part. The result points into the given
    // name and lives no longer than it.
    const char* bar = std::strrchr(name, '|');
    return bar != nullptr ? bar + 1 : name;
}

// The character after the shared start must be the bar: "W1|P0" lies under "W1", while "W10" does
// not although it begins the same way. The hardpoint counts as under itself.
bool IsPlacementUnder(const std::string& key, const std::string& hardpoint) {
    return key == hardpoint || (key.size() > hardpoint.size() && key.compare(0, hardpoint.size(), hardpoint) == 0 &&
                                key[hardpoint.size()] == '|');
}

// A component's model file in a style: "<prefix>_<Model>.x", a configuration for ship classes.
std::string ComponentModelFile(const CComponentDef& def, const std::string& prefix) {
    // With the prefix "S0" and the Model "Laser" this gives "S0_Laser.x". SaveShipConfig takes
    // such names apart again, so the underscore and the point are part of the format.
    const int32_t c = def.GetClass();
    const char* extension = c == kComponentShip || c == kComponentShipTemplate ? ".shipcfg" : ".x";
    return prefix + "_" + def.GetModel() + extension;
}

// Scales first and rotates second, with no translation. Multiplied behind a frame's own matrix it
// turns and sizes the component about its hardpoint, including any offset the component's top
// frame has.
void PoseMatrix(gfx::Matrix* out, float scale, float yaw, float pitch, float roll) {
    gfx::Matrix s, r;
    gfx::MatrixScaling(&s, scale, scale, scale);
    gfx::MatrixRotationYawPitchRoll(&r, yaw, pitch, roll);
    gfx::MatrixMultiply(out, &s, &r);
}

} // namespace

CShipGraphic::CShipGraphic() {
    gfx::Vec3 light(1, -1, -1);
    SetLightDirection(&light);
    gfx::Color ambient(0.25f, 0.25f, 0.25f, 1.0f);
    SetAmbientColor(&ambient);
    // Spreads the bobbing and spinning of ships apart.
    m_bobPhase = RandomRange(0.0f, 2.0f * static_cast<float>(M_PI));
}

CShipGraphic::~CShipGraphic() {
    DestroyHull();
}

// One set of switches serves the whole program, built at the first call. The reference lets
// callers change it, and a change holds for every ship.
ShipGraphicSwitches& CShipGraphic::Switches() {
    static ShipGraphicSwitches switches;
    return switches;
}

// The lit and coloured interfaces are separate bases of this class, so the pointer handed out must
// be cast to the very base that was asked for. Other ids are left to the scene node.
bool CShipGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_IColoredNode) {
        return AnswerGraphicsInterface(this, static_cast<IColoredNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result CShipGraphic::SetColor(int index, const gfx::Color* colour) {
    if (colour == nullptr) {
        return gfx::kPointer;
    }
    if (index < 0 || index > 2) {
        return gfx::kInvalidArg;
    }
    m_colors[index] = *colour;
    return gfx::kOk;
}

// With an output and an index from 0 to 2 the colour is copied and the output returned. Otherwise
// the answer points into the ship's own colours, so writing through it recolours the ship. An
// index out of range answers colour 0 and leaves the output untouched.
gfx::Color* CShipGraphic::GetColor(int index, gfx::Color* out) {
    gfx::Color* stored = &m_colors[index >= 0 && index <= 2 ? index : 0];
    if (out != nullptr && index >= 0 && index <= 2) {
        *out = *stored;
        return out;
    }
    return stored;
}

const gfx::Color& CShipGraphic::ColorOf(int index) const {
    // A fourth material takes the engine colour: the ship has three colours only.
    return m_colors[std::clamp(index, 0, 2)];
}

// Brings the ship to a drawable state on a scene. The resources are set first because loading the
// hull, the effects and the maps depends on them. It can run again after the device was lost: the
// hull and its placements stay, while maps, controller and logo are loaded anew.
gfx::Result CShipGraphic::Init(IScene* scene) {
    m_scene = scene;
    if (scene == nullptr) {
        return gfx::kPointer;
    }
    SetResources(scene->GetResourceManager(), scene->GetDevice());
    // The named hull is loaded when the ship has none yet (a model named before the scene, or a
    // restore after device loss). A hull it already has stays: loading it again would destroy the
    // frames its placements hang on while the placements still point at them.
    if (m_ownsFrames && m_hull == nullptr && !m_hullModel.empty()) {
        D3DXFRAME_EX* cached = LoadHierarchy(m_hullModel, nullptr);
        if (cached != nullptr) {
            m_hull = cached->DeepClone();
            RecomputeFrames();
        }
    }
    // Without either effect the ship cannot be drawn: its maps and logo are not loaded.
    if (gfx::Failed(LoadEffects(true))) {
        return gfx::kInvalidArg;
    }
    LoadSurfaceMaps(m_hull);
    if (gfx::Succeeded(ReplaceAnimationController())) {
        m_controller->AdvanceTime(0.0);
    }
    LoadLogo();
    // A hull without animation is a whole ship all the same: it answers success, where the
    // controller's failure would tell callers that nothing could be shown.
    return gfx::kOk;
}

// The old controller goes before anything can fail, so after a failure the ship has none rather
// than one bound to earlier frames. Callers go on without animation: LoadModel ignores the answer
// and Init merely skips the first advance.
gfx::Result CShipGraphic::ReplaceAnimationController() {
    m_controller = nullptr;
    if (m_manager == nullptr || m_hull == nullptr || m_hullModel.empty()) {
        return gfx::kFail;
    }
    // Always from the game's model folder: a hull loaded from another folder plays no animation.
    gfx::Ref<gfx::AnimationController> controller;
    // A call that succeeds without giving a controller is turned into kFail below, so success from
    // this method means m_controller is set.
    const gfx::Result r = m_manager->CloneAnimationController(controller.Out(), kShipModelFolder, m_hullModel.c_str());
    if (gfx::Failed(r) || !controller) {
        return gfx::Failed(r) ? r : gfx::kFail;
    }
    // The clone still writes into the cached model's frames: it is bound to this ship's.
    RegisterFrameMatrices(m_hull, controller.Get());
    controller->ResetTime();
    // Gives ships of one model different places in the same animation, so they do not move in
    // step. A remainder of 1234 becomes 12.34 seconds.
    m_pendingSeconds = static_cast<float>(GraphicsRandom().Next() % 10000) * 0.01f;
    m_controller = controller;
    return gfx::kOk;
}

void CShipGraphic::SetResources(IResManager* manager, gfx::Device* device) {
    m_manager = manager;
    m_device = device;
}

// A null folder means the game's model folder. The hierarchy returned belongs to the resource
// manager's cache, so a caller that wants to change it must clone it first. Null comes back
// without a manager or a file name, which is how a ship without a scene gets by.
D3DXFRAME_EX* CShipGraphic::LoadHierarchy(const std::string& file, const char* folder) const {
    if (m_manager == nullptr || file.empty()) {
        return nullptr;
    }
    const char* from = folder != nullptr ? folder : kShipModelFolder;
    return m_manager->GetFrameHierarchy(m_device, from, file.c_str(), from, ".dds", 1);
}

// Ends the ship's hold on its hull in the way that fits its origin: its own copy is destroyed, a
// borrowed hierarchy is handed back because other ships may still draw it. The lists that point
// into the frames are not touched here, so DestroyHull empties them beforehand.
void CShipGraphic::DropHullFrames() {
    // The controller writes into the hull's frames: it goes with them.
    m_controller = nullptr;
    if (m_hull != nullptr) {
        if (m_ownsFrames) {
            m_hull->Destroy();
        } else {
            ReleaseSharedShipFrame(m_hull);
        }
        m_hull = nullptr;
    }
    // A ship without a hull counts as owning its frames. Init loads a named hull on that condition
    // alone, and the next hull LoadModel clones is the ship's own.
    m_ownsFrames = true;
}

// The placements and frame lists hold plain pointers into the hull's hierarchy, so they are
// emptied before the frames go. Attached components hang in that hierarchy and are destroyed with
// it. The hull's file name stays.
void CShipGraphic::DestroyHull() {
    m_placements.clear();
    m_meshFrames.clear();
    m_logoFrames.clear();
    m_highlightHardpoint = m_highlightFrame = nullptr;
    m_merged.Clear();
    m_groupsStale = true;
    m_animated = false;
    DropHullFrames();
}

// Replaces the hull and loses the placements of the old one. When the model cannot be loaded the
// ship is left without a hull but keeps the new name, so a later Init tries it again, then from
// the game's model folder.
gfx::Result CShipGraphic::LoadModel(const char* file, const char* folder) {
    DestroyHull();
    m_hullModel = file != nullptr ? file : "";
    // Without resources (no scene yet) the name is only kept: Init loads the hull.
    if (m_manager == nullptr) {
        return gfx::kOk;
    }
    D3DXFRAME_EX* cached = LoadHierarchy(m_hullModel, folder);
    if (cached == nullptr) {
        return gfx::kFail;
    }
    // The ship's own copy: attaching edits it, and the cache's frames are shared by every ship.
    m_hull = cached->DeepClone();
    RecomputeFrames();
    ReplaceAnimationController();
    LoadSurfaceMaps(m_hull);
    return m_hull != nullptr ? gfx::kOk : gfx::kFail;
}

gfx::Result CShipGraphic::LoadHull(const char* file) {
    // Unlike LoadModel, a hull named before the ship has its resources is no hull: kFail.
    LoadModel(file);
    return m_hull != nullptr ? gfx::kOk : gfx::kFail;
}

// Has to follow each change to the hierarchy or its matrices. It brings the combined matrices, the
// list of mesh frames and the centre back in line, in that order: the centre is measured from the
// mesh frames through their combined matrices. Without a hull the lists just end up empty.
void CShipGraphic::RecomputeFrames() {
    m_meshFrames.clear();
    // The merged buffers hold the vertices where the frames put them.
    m_merged.Clear();
    m_groupsStale = true;
    if (m_hull == nullptr) {
        return;
    }
    // The hierarchy is posed without the model scale and centring, which the drawing puts in
    // front of it: ships that share one hierarchy may differ in size.
    gfx::Matrix identity = gfx::Matrix::Identity();
    m_hull->UpdateHierarchy(&identity);
    CollectMeshFrames(m_hull, m_meshFrames);
    UpdateCentre();
}

// The centre is the middle of the box after scaling. With x from -2 to 6 and a model scale of 0.5,
// the sum 4 times 0.25 gives 1, which is the middle 2 at half size. A ship that is not centred, or
// has no vertices, keeps zero.
void CShipGraphic::UpdateCentre() {
    m_centre = gfx::Vec3(0, 0, 0);
    gfx::Vec3 low, high;
    if (m_centred && GetFrameBounds(&low, &high)) {
        m_centre = (low + high) * (0.5f * m_modelScale);
    }
}

// Walks a path one level at a time, each search starting in the frame found before. For "P0|W1" it
// finds "P0" in the hull, then "P0|W1" below that. The prefix grows instead of moving on, since
// frames of attached components are named with their whole path. A missing level gives null.
D3DXFRAME_EX* CShipGraphic::FindHardpointFrame(const std::string& hardpoint) const {
    if (m_hull == nullptr || hardpoint.empty()) {
        return nullptr;
    }
    D3DXFRAME_EX* frame = m_hull;
    size_t end = 0;
    while (frame != nullptr) {
        end = hardpoint.find('|', end);
        std::string prefix = hardpoint.substr(0, end);
        frame = frame->Find(prefix.c_str(), 0);
        if (end == std::string::npos) {
            break;
        }
        ++end;
    }
    return frame;
}

// Forgets the logo frames that belong to a component about to go. It walks the component's frames,
// so it must run before they are destroyed. They are sorted by address to make each lookup a
// binary search.
void CShipGraphic::RemoveLogoFrames(D3DXFRAME_EX* component) {
    FrameList going;
    CollectAllFrames(component, going);
    std::sort(going.begin(), going.end());
    m_logoFrames.erase(
        std::remove_if(m_logoFrames.begin(), m_logoFrames.end(),
                       [&going](D3DXFRAME_EX* f) { return std::binary_search(going.begin(), going.end(), f); }),
        m_logoFrames.end());
}

void CShipGraphic::DropPlacementsUnder(const std::string& hardpoint) {
    // The placement at the hardpoint owns the frames of those nested inside it: destroying its
    // copy destroys theirs, so the nested ones are only forgotten.
    for (auto it = m_placements.begin(); it != m_placements.end();) {
        // Erasing returns the following entry, so the walk goes on without touching the erased
        // one. Callers must have copied out whatever they still need from these placements.
        it = IsPlacementUnder(it->first, hardpoint) ? m_placements.erase(it) : std::next(it);
    }
}

// Hangs a private copy of a model at a hardpoint and records the placement under the hardpoint's
// path. Everything that can fail comes before the old component is removed, so a wrong hardpoint
// or missing model leaves the ship's components as they were. The placement keeps the pose
// numbers; the unposed matrices stay in the frames.
gfx::Result CShipGraphic::AttachComponent(const std::string& hardpoint, const std::string& model, float scale,
                                          float yaw, float pitch, float roll, const std::string& component,
                                          int32_t animationType, float animationSpeed) {
    if (m_hull == nullptr) {
        return gfx::kPointer;
    }
    // A borrowed hierarchy is every ship's of that model: this ship takes its own copy first.
    if (!m_ownsFrames) {
        CloneFrames();
        if (m_hull == nullptr) {
            return gfx::kPointer;
        }
    }
    // Looked up after the cloning above, because a frame found in the borrowed hierarchy would not
    // be part of the ship's own copy.
    D3DXFRAME_EX* point = FindHardpointFrame(hardpoint);
    if (point == nullptr) {
        return gfx::kInvalidArg;
    }
    D3DXFRAME_EX* cached = LoadHierarchy(model, nullptr);
    if (cached == nullptr) {
        return gfx::kInvalidArg;
    }
    D3DXFRAME_EX* copy = cached->DeepClone();
    if (copy == nullptr) {
        return gfx::kInvalidArg;
    }
    // Puts the hardpoint's path in front of the names in the copy, so a "G0" inside a component at
    // "W1" becomes "W1|G0". This keeps two components of one model apart and is what
    // FindHardpointFrame and GetWeaponOriginsOfClass search for.
    copy->AddNamePrefix(hardpoint.c_str());
    copy->SetParentFrame(point);
    // Keeps the model's own matrix before the pose goes in. PosePlacement starts from it, so later
    // changes of scale or angle replace the old pose instead of adding to it.
    copy->matSaved = copy->TransformationMatrix;
    copy->SetSpecial(true);
    gfx::Matrix pose, posed;
    PoseMatrix(&pose, scale, yaw, pitch, roll);
    gfx::MatrixMultiply(&posed, &copy->TransformationMatrix, &pose);
    copy->TransformationMatrix = posed;
    // Hardpoints and gun origins inside the component keep their size whatever its scale.
    gfx::Matrix unscale;
    // A scale of 2 gives a factor of 0.5, and the two cancel for whatever hangs at the leaf.
    // Multiplied in front of the leaf's matrix, the factor leaves the leaf's position alone, so
    // the hardpoint still moves outwards with the larger component. A scale of 0 has no inverse
    // and uses 1.
    const float inverse = scale != 0.0f ? 1.0f / scale : 1.0f;
    gfx::MatrixScaling(&unscale, inverse, inverse, inverse);
    FrameList leaves;
    CollectLeafFrames(copy, leaves, false);
    for (D3DXFRAME_EX* leaf : leaves) {
        // A leaf with a mesh container is part of the visible model and should grow with the
        // component; the empty leaves are the hardpoints and origins.
        if (leaf->Container() != nullptr) {
            continue;
        }
        leaf->matSaved = leaf->TransformationMatrix;
        gfx::Matrix m;
        gfx::MatrixMultiply(&m, &unscale, &leaf->TransformationMatrix);
        leaf->TransformationMatrix = m;
    }
    if (point->Child() != nullptr) {
        os::DebugOutput("WARNING: pHardpoint->pFrameFirstChild != NULL\n  The frame at this Hardpoint will be "
                        "destroyed, and the new component will be added there.\n");
        D3DXFRAME_EX* old = point->Child();
        // The old component is unhooked and forgotten before it is destroyed, so neither the
        // hierarchy, the placements nor the logo frames keep pointers into it. The new placement
        // is recorded further down, after this clearing, or it would be dropped too.
        point->pFrameFirstChild = nullptr;
        DropPlacementsUnder(hardpoint);
        RemoveLogoFrames(old);
        old->Destroy();
    }
    point->pFrameFirstChild = copy;
    // A component that shows the owner's logo lends every frame of its copy to the logo frames.
    const CComponentDef* def = GetComponentDef(component.c_str());
    if (def != nullptr && def->GetApplyCivLogo() != 0) {
        CollectAllFrames(copy, m_logoFrames);
        // Kept in address order, which RemoveLogoFrames preserves when it takes frames out.
        std::sort(m_logoFrames.begin(), m_logoFrames.end());
    }
    // The maps are loaded for the new copy alone; the rest of the ship has its own already. The
    // frames are recomputed once the copy hangs in the hull, so its meshes are posed and counted
    // in the centre.
    LoadSurfaceMaps(copy);
    RecomputeFrames();

    HardpointState state;
    state.model = model;
    state.hardpoint = hardpoint;
    state.component = component;
    state.attached = copy;
    state.scale = scale;
    state.yaw = yaw;
    state.pitch = pitch;
    state.roll = roll;
    state.animationType = animationType;
    state.animationSpeed = animationSpeed;
    m_placements[hardpoint] = state;
    UpdateAnimatedFlag();
    return gfx::kOk;
}

// Removes the component at a hardpoint together with everything nested inside it. False means
// there was no such frame or nothing was placed there, and then nothing has changed.
bool CShipGraphic::DetachComponent(const std::string& hardpoint) {
    if (FindHardpointFrame(hardpoint) == nullptr || m_placements.find(hardpoint) == m_placements.end()) {
        return false;
    }
    if (!m_ownsFrames) {
        CloneFrames();
    }
    // Frame and placement are both looked up again: cloning gives the ship new frames, and what
    // was found before may refer to the borrowed ones.
    D3DXFRAME_EX* point = FindHardpointFrame(hardpoint);
    auto it = m_placements.find(hardpoint);
    if (point == nullptr || it == m_placements.end()) {
        return false;
    }
    // Copied out here because dropping the placements below erases this entry and ends the use of
    // the iterator.
    D3DXFRAME_EX* attached = it->second.attached;
    // The copy is always the hardpoint's only child; a component with several top frames hangs
    // them all there, so the whole child list goes with it.
    if (point->Child() == attached) {
        point->pFrameFirstChild = nullptr;
    } else if (m_hull != nullptr) {
        // When the copy is not the first child it is unhooked wherever it hangs, so the hull holds
        // no link to frames destroyed a few steps later.
        m_hull->DetachFrame(attached);
    }
    DropPlacementsUnder(hardpoint);
    if (attached != nullptr) {
        RemoveLogoFrames(attached);
        attached->Destroy();
    }
    if (m_highlightHardpoint == point) {
        m_highlightHardpoint = nullptr;
    }
    // The highlighted frame may lie inside the destroyed component, so it is dropped without
    // checking. The highlighted hardpoint belongs to what remains of the ship and goes only when
    // it is the one emptied.
    m_highlightFrame = nullptr;
    RecomputeFrames();
    UpdateAnimatedFlag();
    return true;
}

// Builds a ship from its configuration: the hull first, then each entry at its hardpoint. A
// missing hull fails and leaves the ship without one. Entries that cannot be attached are passed
// over, so success says only that the hull is there.
gfx::Result CShipGraphic::LoadShipConfig(const std::string& path, const char* folder, bool onlyKnownComponents) {
    DestroyHull();
    // A copy: the cache may be imaged or replaced by a saved game on another thread while the
    // entries are applied.
    ShipConfig config;
    {
        // The lock covers the lookup, the reading of the file and the copy, and ends before models
        // are loaded, so the cache is not held during the slow part.
        auto lock = LockShipConfigCache();
        ShipConfig* cached = FindCachedShipConfig(path);
        if (cached == nullptr) {
            cached = CacheShipConfig(path);
            // A file that cannot be read is cached empty all the same, so it is not read again.
            LoadHardpointsFromPrefsFile(*cached, path, kBaseHullKey);
        }
        config = *cached;
    }
    if (gfx::Failed(LoadModel(config.GetHullModel().c_str(), folder)) || m_hull == nullptr) {
        return gfx::kFail;
    }
    std::vector<CComponentDef*> candidates;
    // The filter lets through entries that belong to hull or structure components; weapons, drives
    // and the rest are left off the ship.
    if (onlyKnownComponents) {
        GetComponentsOfClass(kComponentHull, candidates);
        std::vector<CComponentDef*> structures;
        GetComponentsOfClass(kComponentStructure, structures);
        candidates.insert(candidates.end(), structures.begin(), structures.end());
    }
    // The order of the entries matters: a component at "P0|W1" finds its hardpoint only once the
    // component at "P0" has been attached, since that one brings the frame.
    for (int32_t i = 0; i < config.GetEntryCount(); ++i) {
        const ShipConfigEntry& entry = *config.GetEntry(i);
        if (onlyKnownComponents) {
            // A named component must match exactly. An entry without a name is judged by its model
            // file: "S0_Bar.x" matches a definition whose Model is "Bar". An empty Model is
            // excluded because it would be found in every file name.
            auto matches = [&entry](const CComponentDef* def) {
                if (!entry.component.empty()) {
                    return entry.component == def->GetName();
                }
                std::string model = def->GetModel();
                return (!model.empty() && entry.model.find(model) != std::string::npos) ||
                       entry.model == def->GetName();
            };
            if (std::none_of(candidates.begin(), candidates.end(), matches)) {
                continue;
            }
        }
        // Keys that name no frame ("Version", "BASE_HULL", the suffixed keys) fail here harmlessly.
        AttachComponent(entry.hardpoint, entry.model, entry.scale, entry.yaw, entry.pitch, entry.roll, entry.component,
                        entry.animationType, entry.animationSpeed);
    }
    return gfx::kOk;
}

// Writes the placements to a file and then brings the cached configuration in line, so the next
// load of this path sees the new ship without reading the file. Placements whose component cannot
// be identified are left out of both.
gfx::Result CShipGraphic::SaveShipConfig(const std::string& path, int32_t version) {
    std::vector<ShipConfigEntry> entries;
    for (const auto& [key, placement] : m_placements) {
        const CComponentDef* def = FindComponentDef(placement.component.c_str());
        if (def == nullptr) {
            // The Model between the model file's first "_" and first ".".
            size_t underscore = placement.model.find('_');
            // For "S0_Laser.x" the underscore is at 2 and the point at 8, so five characters from
            // position 3 give "Laser". A name without both marks in that order identifies nothing.
            size_t point = placement.model.find('.');
            if (underscore != std::string::npos && point != std::string::npos && point > underscore) {
                def = FindComponentDefByModel(placement.model.substr(underscore + 1, point - underscore - 1).c_str());
            }
        }
        if (def == nullptr) {
            continue;
        }
        ShipConfigEntry entry;
        entry.model = placement.model;
        entry.component = def->GetName();
        entry.hardpoint = key;
        entry.scale = placement.scale;
        entry.yaw = placement.yaw;
        entry.pitch = placement.pitch;
        entry.roll = placement.roll;
        entry.animationType = placement.animationType;
        entry.animationSpeed = placement.animationSpeed;
        entries.push_back(entry);
    }
    // The file comes first: if it cannot be written, the cache keeps its former contents and does
    // not describe a ship that was never saved.
    if (!WriteShipConfigFile(path, version, GetName(), m_hullModel, entries)) {
        return gfx::kFail;
    }
    auto lock = LockShipConfigCache();
    ShipConfig* config = FindCachedShipConfig(path);
    if (config == nullptr) {
        config = CacheShipConfig(path);
    } else {
        // An existing configuration is emptied first, so entries of the former version do not
        // survive a save with fewer components. The count is set before the entries because they
        // are stored by index.
        config->Clear();
    }
    config->SetEntryCount(static_cast<int32_t>(entries.size()));
    config->SetPath(path);
    config->SetHullModel(m_hullModel);
    for (size_t i = 0; i < entries.size(); ++i) {
        config->SetEntry(entries[i], static_cast<int32_t>(i));
    }
    return gfx::kOk;
}

// A hardpoint is free when it is a named leaf without a mesh; once a component hangs there the
// frame has a child and is no leaf. The letter is compared with the last part of the path, so
// "P0|W1" counts as a "W" hardpoint. A letter of 0 accepts them all.
void CShipGraphic::CollectFreeHardpoints(char letter, FrameList& list) const {
    list.clear();
    FrameList leaves;
    CollectLeafFrames(m_hull, leaves, false);
    for (D3DXFRAME_EX* leaf : leaves) {
        if (leaf->Container() != nullptr || leaf->Name == nullptr || leaf->Name[0] == '\0') {
            continue;
        }
        if (letter == 0 || LastPathPart(leaf->Name)[0] == letter) {
            list.push_back(leaf);
        }
    }
}

// Sorts the free hardpoints by name and takes the first, or the last when descending. If none has
// the letter, any free hardpoint will do. Returns the hardpoint's path, or an empty string when
// nothing was attached.
std::string CShipGraphic::AttachAtFree(char letter, bool descending, const std::string& model,
                                       const CComponentDef* def) {
    FrameList free;
    CollectFreeHardpoints(letter, free);
    CNameOrder order;
    order.ascending = !descending;
    std::sort(free.begin(), free.end(),
              [&order](const D3DXFRAME_EX* a, const D3DXFRAME_EX* b) { return order(a->Name, b->Name); });
    if (free.empty()) {
        CollectFreeHardpoints(0, free);
    }
    if (free.empty()) {
        return {};
    }
    // Copied into a string of its own, because attaching may first replace a borrowed hierarchy
    // and with it the frame this name belongs to.
    std::string name = free.front()->Name;
    if (gfx::Failed(
            AttachComponent(name, model, 1.0f, 0.0f, 0.0f, 0.0f, def != nullptr ? def->GetName() : "", 0, 0.0f))) {
        return {};
    }
    return name;
}

std::string CShipGraphic::AttachAtWeaponHardpoint(const std::string& model, const CComponentDef* def) {
    return AttachAtFree('W', false, model, def);
}

std::string CShipGraphic::AttachAtPHardpoint(const std::string& model, const CComponentDef* def) {
    return AttachAtFree('P', false, model, def);
}

std::string CShipGraphic::AttachAtLastWeaponHardpoint(const std::string& model, const CComponentDef* def) {
    return AttachAtFree('W', true, model, def);
}

// Refits the ship to a list of components while disturbing it as little as possible. A component
// already mounted stays, a new one takes over a mount of the same class with its scale and angles,
// and one without such a mount goes to a free hardpoint. Mounts left unclaimed at the end are
// removed. A null random source means the graphics one.
void CShipGraphic::AssembleFromComponents(const std::vector<CComponentDef*>& components, const std::string& stylePrefix,
                                          bool hullFromConfiguration, RuntimeRandom* random) {
    RuntimeRandom& draws = random != nullptr ? *random : GraphicsRandom();
    // Placements that may stay or move: known components other than hulls and structures that
    // hold no other placement inside them.
    std::vector<HardpointState> reuse;
    for (const auto& [key, placement] : m_placements) {
        const CComponentDef* def = FindComponentDef(placement.component.c_str());
        if (def == nullptr || def->GetClass() == kComponentHull || def->GetClass() == kComponentStructure) {
            continue;
        }
        bool holdsOthers = false;
        for (const auto& [otherKey, other] : m_placements) {
            // A component holds another when that one's hardpoint frame lies inside it, as "W1|P0"
            // does in a component at "W1". Moving or removing it would take the nested one along,
            // so it is not offered for reuse.
            if (otherKey != key && otherKey.find('|') != std::string::npos && placement.attached != nullptr &&
                placement.attached->Find(otherKey.c_str(), 0) != nullptr) {
                holdsOthers = true;
                break;
            }
        }
        if (!holdsOthers) {
            reuse.push_back(placement);
        }
    }
    auto dropReuse = [&reuse](const std::string& hardpoint) {
        reuse.erase(std::remove_if(reuse.begin(), reuse.end(),
                                   [&hardpoint](const HardpointState& s) { return s.hardpoint == hardpoint; }),
                    reuse.end());
    };

    std::string prefix = stylePrefix;
    for (CComponentDef* def : components) {
        if (def == nullptr) {
            continue;
        }
        const int32_t c = def->GetClass();
        if (c == kComponentShip) {
            continue;
        }
        std::vector<HardpointState> candidates;
        if (c != kComponentHull && c != kComponentStructure) {
            auto kept = std::find_if(reuse.begin(), reuse.end(), [def](const HardpointState& s) {
                return SameTextNoCase(s.component, def->GetName());
            });
            if (kept != reuse.end()) {
                // Each mount answers for one listed component. If the same component is listed
                // twice and mounted once, the first keeps the mount and the second has to find a
                // place of its own.
                reuse.erase(kept);
                continue;
            }
            for (const HardpointState& s : reuse) {
                const CComponentDef* other = FindComponentDef(s.component.c_str());
                if (other != nullptr && other->GetClass() == c) {
                    candidates.push_back(s);
                }
            }
            // The classic random shuffle: each element from the second on swaps with one at or before it.
            for (size_t i = 1; i < candidates.size(); ++i) {
                std::swap(candidates[i], candidates[static_cast<size_t>(draws.Next()) % (i + 1)]);
            }
            prefix = "S0";
        }
        const std::string file = ComponentModelFile(*def, prefix);
        // Tried before anything is detached, so a component without a model file does not cost the
        // ship a mount on its behalf.
        if (LoadHierarchy(file, nullptr) == nullptr) {
            continue;
        }
        // With hullFromConfiguration set, a hull component matches none of the branches below and
        // is ignored, which keeps the hull the ship already has.
        if (c == kComponentHull && !hullFromConfiguration) {
            LoadModel(file.c_str());
        } else if (!candidates.empty()) {
            // A copy, as its fields are still needed after the detaching and while the list of
            // reusable mounts is being shortened. The shuffle above makes the front a random
            // choice among the mounts of this class.
            const HardpointState k = candidates.front();
            DetachComponent(k.hardpoint);
            AttachComponent(k.hardpoint, file, k.scale, k.yaw, k.pitch, k.roll, def->GetName(), k.animationType,
                            k.animationSpeed);
            dropReuse(k.hardpoint);
        } else if (c == kComponentWeapon) {
            AttachAtWeaponHardpoint(file, def);
        } else if (c == kComponentDrive) {
            AttachAtPHardpoint(file, def);
        } else if (c != kComponentHull) {
            // Other components fill the "W" hardpoints from the last name backwards while weapons
            // fill them from the first, so the two kinds meet as late as possible.
            AttachAtLastWeaponHardpoint(file, def);
        }
    }
    for (const HardpointState& left : reuse) {
        DetachComponent(left.hardpoint);
    }
}

void CShipGraphic::GetHardpointFrames(FrameList& list) const {
    list.clear();
    FrameList leaves;
    CollectLeafFrames(m_hull, leaves, false);
    for (D3DXFRAME_EX* leaf : leaves) {
        const char* name = leaf->Name != nullptr ? leaf->Name : "";
        // The whole path is searched, not just its last part: a hardpoint "E0|W1" is left out
        // along with "E0" itself, while "E1" stays in.
        if (leaf->Container() == nullptr && std::strstr(name, "E0") == nullptr && std::strstr(name, "L0") == nullptr) {
            list.push_back(leaf);
        }
    }
}

// Adds to the list without emptying it, so a caller can gather several classes. A weapon class of
// 3 takes weapons of every class.
void CShipGraphic::GetWeaponOriginsOfClass(FrameList& list, int32_t weaponClass) const {
    for (const auto& [key, placement] : m_placements) {
        if (placement.attached == nullptr) {
            continue;
        }
        const CComponentDef* def = GetComponentDef(placement.component.c_str());
        if (def == nullptr || def->GetClass() != 1 || (weaponClass != 3 && def->GetWeaponClass() != weaponClass)) {
            continue;
        }
        // A weapon at "W1" fires from its frame "W1|G0". A model without that frame uses its top
        // frame instead.
        D3DXFRAME_EX* origin = placement.attached->Find((key + "|G0").c_str(), 0);
        list.push_back(origin != nullptr ? origin : placement.attached);
    }
}

// A null frame starts at the hull. The walk also covers the siblings of the frame it starts from,
// so passing a component's top frame takes in whatever hangs beside it. Found frames are added to
// what the list already holds.
void CShipGraphic::CollectEngineFrames(FrameList& list, D3DXFRAME_EX* frame) const {
    for (D3DXFRAME_EX* f = frame != nullptr ? frame : m_hull; f != nullptr; f = f->Sibling()) {
        if (f->Name != nullptr && LastPathPart(f->Name)[0] == 'E') {
            list.push_back(f);
        }
        // This check keeps the recursion finite: a null child would be read as "start at the hull"
        // and the walk would begin again without end.
        if (f->Child() != nullptr) {
            CollectEngineFrames(list, f->Child());
        }
    }
}

void CShipGraphic::CollectWeaponFrames(FrameList& list) const {
    FrameList all;
    CollectAllFrames(m_hull, all);
    for (D3DXFRAME_EX* f : all) {
        // Looks for the letter anywhere in the path, so frames inside a component at "W1", such as
        // "W1|G0", are included with the hardpoint itself.
        if (f->Name != nullptr && std::strchr(f->Name, 'W') != nullptr) {
            list.push_back(f);
        }
    }
}

const CComponentDef* CShipGraphic::GetComponentAtFrame(const D3DXFRAME_EX* frame) const {
    if (frame == nullptr) {
        return nullptr;
    }
    for (const auto& [key, placement] : m_placements) {
        // Matches the top frame of a component alone. For a frame deeper inside one,
        // GetHardpointPathOfFrame finds the placement.
        if (placement.attached == frame) {
            return GetComponentDef(placement.component.c_str());
        }
    }
    return nullptr;
}

const CComponentDef* CShipGraphic::GetWeaponAtFrame(const D3DXFRAME_EX* frame) const {
    const CComponentDef* def = GetComponentAtFrame(frame);
    return def != nullptr && def->GetClass() == 1 ? def : nullptr;
}

// Judges by the model file and not by the recorded component, so several weapons that share a
// model are all listed. The prefix must be the style the component was attached in, or the file
// names differ. A weapon class of 3 takes every class.
void CShipGraphic::GetWeaponsAtFrame(std::vector<const CComponentDef*>& list, const D3DXFRAME_EX* frame,
                                     const std::string& stylePrefix, int32_t weaponClass) const {
    list.clear();
    if (frame == nullptr) {
        return;
    }
    std::vector<CComponentDef*> weapons;
    GetComponentsOfClass(kComponentWeapon, weapons);
    for (const auto& [key, placement] : m_placements) {
        if (placement.attached != frame) {
            continue;
        }
        for (const CComponentDef* def : weapons) {
            if ((weaponClass == 3 || def->GetWeaponClass() == weaponClass) &&
                SameTextNoCase(placement.model, ComponentModelFile(*def, stylePrefix).c_str())) {
                list.push_back(def);
            }
        }
    }
}

// The queries here answer a neutral pose for an empty hardpoint: scale 1, angles 0, no animation.
// A caller cannot tell that from a component placed with those values.
float CShipGraphic::GetHardpointScale(const std::string& hardpoint) const {
    auto it = m_placements.find(hardpoint);
    return it != m_placements.end() ? it->second.scale : 1.0f;
}

void CShipGraphic::GetHardpointRotation(const std::string& hardpoint, float& yaw, float& pitch, float& roll) const {
    auto it = m_placements.find(hardpoint);
    const bool found = it != m_placements.end();
    yaw = found ? it->second.yaw : 0.0f;
    pitch = found ? it->second.pitch : 0.0f;
    roll = found ? it->second.roll : 0.0f;
}

// The text belongs to the placement and goes with it, so it must not be kept across attaching or
// detaching. Null means nothing is placed there.
const char* CShipGraphic::GetHardpointModel(const std::string& hardpoint) const {
    auto it = m_placements.find(hardpoint);
    return it != m_placements.end() ? it->second.model.c_str() : nullptr;
}

int32_t CShipGraphic::GetHardpointAnimationType(const std::string& hardpoint) const {
    auto it = m_placements.find(hardpoint);
    return it != m_placements.end() ? it->second.animationType : 0;
}

float CShipGraphic::GetHardpointAnimationSpeed(const std::string& hardpoint) const {
    auto it = m_placements.find(hardpoint);
    return it != m_placements.end() ? it->second.animationSpeed : 0.0f;
}

void CShipGraphic::GetPlacementList(std::map<std::string, std::pair<std::string, std::string>>& out) const {
    out.clear();
    for (const auto& [key, placement] : m_placements) {
        out[key] = {placement.model, placement.component};
    }
}

// Applies the stored scale and angles to the frames, starting from the matrices AttachComponent
// saved. Going from scale 2 to 3 therefore sets the inner hardpoints to a third of their saved
// size and not a third of the halved one. The combined matrices are stale afterwards until
// RecomputeFrames has run.
void CShipGraphic::PosePlacement(HardpointState& placement) {
    D3DXFRAME_EX* component = placement.attached;
    if (component == nullptr) {
        return;
    }
    gfx::Matrix pose;
    PoseMatrix(&pose, placement.scale, placement.yaw, placement.pitch, placement.roll);
    gfx::MatrixMultiply(&component->TransformationMatrix, &component->matSaved, &pose);
    gfx::Matrix unscale;
    const float inverse = placement.scale != 0.0f ? 1.0f / placement.scale : 1.0f;
    gfx::MatrixScaling(&unscale, inverse, inverse, inverse);
    FrameList leaves;
    CollectLeafFrames(component, leaves, false);
    for (D3DXFRAME_EX* leaf : leaves) {
        // The component's top frame can itself be a leaf; it has just received its pose and must
        // not be overwritten with the counter-scale.
        if (leaf->Container() == nullptr && leaf != component) {
            gfx::MatrixMultiply(&leaf->TransformationMatrix, &unscale, &leaf->matSaved);
        }
    }
}

bool CShipGraphic::SetHardpointAnimationType(const std::string& hardpoint, int32_t type) {
    if (m_placements.find(hardpoint) == m_placements.end()) {
        return false;
    }
    // Changing a matrix in a borrowed hierarchy would change it for the other ships that draw it,
    // so the ship takes its own copy first. The placement is then found anew, with its pointer
    // into that copy.
    if (!OwnsFrames()) {
        CloneFrames();
    }
    auto it = m_placements.find(hardpoint);
    if (it == m_placements.end()) {
        return false;
    }
    it->second.animationType = type;
    // Puts the component back to its placed pose, so a new kind of animation does not start from
    // wherever the matrices stood.
    PosePlacement(it->second);
    RecomputeFrames();
    UpdateAnimatedFlag();
    return true;
}

bool CShipGraphic::SetHardpointRotation(const std::string& hardpoint, float yaw, float pitch, float roll) {
    auto found = m_placements.find(hardpoint);
    if (found == m_placements.end() || found->second.attached == nullptr) {
        return false;
    }
    if (!OwnsFrames()) {
        CloneFrames();
    }
    auto it = m_placements.find(hardpoint);
    if (it == m_placements.end() || it->second.attached == nullptr) {
        return false;
    }
    it->second.yaw = yaw;
    it->second.pitch = pitch;
    it->second.roll = roll;
    PosePlacement(it->second);
    RecomputeFrames();
    return true;
}

bool CShipGraphic::SetHardpointScale(const std::string& hardpoint, float scale) {
    auto found = m_placements.find(hardpoint);
    if (found == m_placements.end() || found->second.attached == nullptr) {
        return false;
    }
    if (!OwnsFrames()) {
        CloneFrames();
    }
    auto it = m_placements.find(hardpoint);
    if (it == m_placements.end() || it->second.attached == nullptr) {
        return false;
    }
    // Components hung inside this one stay where they hang: only the matrices change.
    it->second.scale = scale;
    PosePlacement(it->second);
    RecomputeFrames();
    return true;
}

// Only a number in the placement changes here. No frame is touched, so a ship with a borrowed
// hierarchy needs no copy of its own for this.
bool CShipGraphic::SetHardpointAnimationSpeed(const std::string& hardpoint, float speed) {
    auto it = m_placements.find(hardpoint);
    if (it == m_placements.end()) {
        return false;
    }
    it->second.animationSpeed = speed;
    return true;
}

bool CShipGraphic::HasNestedPlacement(const std::string& hardpoint) const {
    for (const auto& [key, placement] : m_placements) {
        // Cutting at the last bar finds direct nesting only: "W1|P0" is nested in "W1", while
        // "W1|P0|W2" counts for "W1|P0". A key without a bar is compared whole and the test
        // against the hardpoint itself rules it out.
        const size_t bar = key.rfind('|');
        const std::string before = bar == std::string::npos ? key : key.substr(0, bar);
        if (key != hardpoint && before == hardpoint) {
            return true;
        }
    }
    return false;
}

// Accepts the top frame of a component or one inside it. The text is the placement's own key and
// stays valid as long as that placement does.
const char* CShipGraphic::GetHardpointPathOfFrame(D3DXFRAME_EX* frame) const {
    if (frame == nullptr) {
        return nullptr;
    }
    for (const auto& [key, placement] : m_placements) {
        if (placement.attached != nullptr &&
            (placement.attached == frame || placement.attached->ContainsFrame(frame))) {
            return key.c_str();
        }
    }
    return nullptr;
}

D3DXFRAME_EX* CShipGraphic::FindSpaceTruckFrame() const {
    for (const auto& [key, placement] : m_placements) {
        const CComponentDef* def = GetComponentDef(placement.component.c_str());
        if (placement.attached != nullptr && def != nullptr &&
            std::strcmp(def->GetString("Ability", ""), "SpaceTruck") == 0) {
            return placement.attached;
        }
    }
    return nullptr;
}

// Replaces the current beam, if there is one, with a beam from the space truck component to the
// target. The origin is read from the truck's combined matrix, so the target has to be given in
// the same space, before model scale and centring. Without a truck the beam starts at zero and
// gets no transform of its own.
gfx::Result CShipGraphic::AddConstructionBeam(const gfx::Vec3& target) {
    if (m_hull == nullptr || m_scene == nullptr) {
        return gfx::kPointer;
    }
    D3DXFRAME_EX* truck = FindSpaceTruckFrame();
    const gfx::Vec3 origin =
        truck != nullptr ? gfx::Vec3(truck->matCombined(3, 0), truck->matCombined(3, 1), truck->matCombined(3, 2))
                         : gfx::Vec3(0, 0, 0);
    const gfx::Vec3 way = target - origin;
    const float length = std::sqrt(gfx::Vec3Dot(&way, &way));
    const float from[3] = {origin.x, origin.y, origin.z};
    const float to[3] = {target.x, target.y, target.z};
    float yaw = 0.0f;
    float pitch = 0.0f;
    DirectionToAngles(from, to, yaw, pitch);
    if (m_constructionBeam != nullptr) {
        RemoveChild(m_constructionBeam);
        m_constructionBeam = nullptr;
    }
    CConstructionBeamGraphic* beam = CreateConstructionBeamGraphic(m_scene, 25, 0.3f, 1.0f, 10.0f, length, m_colors[1]);
    if (beam == nullptr) {
        return gfx::kOutOfMemory;
    }
    if (truck != nullptr) {
        gfx::Matrix turnZ, turnY, turned, local;
        gfx::MatrixRotationZ(&turnZ, pitch + gfx::kPi / 2.0f);
        gfx::MatrixRotationY(&turnY, -yaw);
        gfx::MatrixMultiply(&turned, &turnZ, &turnY);
        local = turned;
        // The fourth row holds the translation, here the truck's position. The rotation was built
        // without one, so the beam turns about its start and is then moved there.
        local(3, 0) = origin.x;
        local(3, 1) = origin.y;
        local(3, 2) = origin.z;
        beam->SetLocalTransform(&local);
    }
    AddChild(beam);
    m_constructionBeam = beam;
    // Gives up the reference received at creation; as a child of the ship the beam stays alive
    // until it is removed.
    beam->Release();
    return gfx::kOk;
}

D3DXFRAME_EX* CShipGraphic::FindComponentHardpoint(const CComponentDef* component) const {
    if (component == nullptr) {
        return nullptr;
    }
    for (const auto& [key, placement] : m_placements) {
        if (placement.attached != nullptr && SameTextNoCase(placement.component, component->GetName())) {
            // AttachComponent made the hardpoint the parent of the copy, so the parent is the
            // answer wanted. Of several mounts of the same component the first one found is
            // returned.
            return placement.attached->pFrameParent != nullptr ? placement.attached->pFrameParent : placement.attached;
        }
    }
    return nullptr;
}

// Finds the end of the common cycle that the phase is in. Speeds 0.25 and 0.4 make steps 25 and 40
// with the multiple 200, so the period is 100 / 200 = 0.5. A phase of 1.25 is 0.25 into its period
// and the answer is 1.25 + 0.5 - 0.25 = 1.5. Without a usable spin the phase itself comes back.
float CShipGraphic::GetAnimationCycleEnd(float bobPhase) const {
    // The smallest common multiple of the spin steps, in hundredths; spins too slow to make a
    // whole step are left out (their step would be 0), and the multiple stops growing once the
    // period it gives is below a millionth.
    constexpr uint64_t kLargestMultiple = 100000000;
    uint64_t multiple = 1;
    bool animated = false;
    for (const auto& [key, placement] : m_placements) {
        if (placement.animationType == 0) {
            continue;
        }
        // In single precision, as the speeds are stored: 0.02 makes a step of 2, not 1.
        const float hundredths = std::fabs(placement.animationSpeed * 100.0f);
        // Written as a negated comparison so that a speed that is not a number is left out as
        // well. The upper limit keeps the conversion to an integer within range.
        if (!(hundredths >= 1.0f) || hundredths > static_cast<float>(kLargestMultiple)) {
            continue;
        }
        animated = true;
        const auto step = static_cast<uint64_t>(hundredths);
        // Neither number exceeds a hundred million, so the product behind the multiple stays
        // within 64 bits. A step that would pass the limit is dropped, and later ones are still
        // tried.
        const uint64_t next = std::lcm(multiple, step);
        if (next <= kLargestMultiple) {
            multiple = next;
        }
    }
    if (!animated) {
        return bobPhase;
    }
    const double period = 100.0 / static_cast<double>(multiple);
    double into = static_cast<double>(bobPhase);
    // A phase up to one period is used as it is: 0 leads to the end of the first period, and a
    // phase equal to the period answers itself.
    if (into > period) {
        into = std::fmod(into, period);
        // A phase on a whole period counts as a full one, as reducing "while it exceeds" gives.
        if (into == 0.0) {
            into = period;
        }
    }
    return static_cast<float>(static_cast<double>(bobPhase) + period - into);
}

// Gives the box as the ship is drawn, where GetFrameBounds gives it in the hierarchy's own space.
// With x from -2 to 6, scale 0.5 and centre 1, the result is -2 to 2, even about zero.
bool CShipGraphic::GetModelBounds(gfx::Vec3* low, gfx::Vec3* high) const {
    if (!GetFrameBounds(low, high)) {
        return false;
    }
    // Scaled, then moved by the centre (which was taken from the scaled box).
    for (gfx::Vec3* v : {low, high}) {
        *v = *v * m_modelScale - m_centre;
    }
    return true;
}

// Measures the vertices through the combined matrices, so these must be up to date. Without a
// readable vertex it returns false and leaves both corners as they were. It reads every vertex of
// the ship and is costly for large models.
bool CShipGraphic::GetFrameBounds(gfx::Vec3* low, gfx::Vec3* high) const {
    bool any = false;
    for (D3DXFRAME_EX* frame : m_meshFrames) {
        gfx::Mesh* mesh = frame->Container()->MeshData.pMesh;
        void* bits = nullptr;
        // An empty mesh, or one whose buffer cannot be locked, is left out of the box and the rest
        // still count. Nothing was locked in these cases, so skipping the unlock is right.
        if (mesh == nullptr || mesh->GetNumVertices() == 0 ||
            gfx::Failed(mesh->LockVertexBuffer(gfx::lock::ReadOnly, &bits))) {
            continue;
        }
        const auto* bytes = static_cast<const uint8_t*>(bits);
        for (uint32_t i = 0; i < mesh->GetNumVertices(); ++i) {
            gfx::Vec3 v, placed;
            // The position is the start of a vertex and the mesh tells how far apart vertices lie,
            // so the code works for different vertex layouts.
            std::memcpy(&v, bytes + static_cast<size_t>(i) * mesh->GetNumBytesPerVertex(), sizeof(v));
            gfx::Vec3TransformCoord(&placed, &v, &frame->matCombined);
            // The first vertex sets both corners. Starting from zero instead would pull the origin
            // into the box of a ship that lies beside it.
            if (!any) {
                *low = *high = placed;
                any = true;
            }
            low->x = std::min(low->x, placed.x);
            low->y = std::min(low->y, placed.y);
            low->z = std::min(low->z, placed.z);
            high->x = std::max(high->x, placed.x);
            high->y = std::max(high->y, placed.y);
            high->z = std::max(high->z, placed.z);
        }
        mesh->UnlockVertexBuffer();
    }
    return any;
}

int CShipGraphic::GetPolyCount() {
    return CountMeshFaces(m_hull);
}
