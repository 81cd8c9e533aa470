// A ship model: a hull hierarchy with component models attached at its hardpoint frames, put
// together from a ship configuration file or from a design's list of components, and drawn on one
// of four paths (the ship effect or the simple effect, per mesh or from merged buffers). A ship
// owns its frames (copies of the resource manager's cached hierarchies) or borrows a hierarchy of
// the ship model caches; a borrowing ship copies it before its hardpoints change, so editing one
// ship never changes another.
#pragma once

#include "Graphics/LitNode.h"
#include "Graphics/MergedMesh.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/Texture.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CComponentDef;
class IResManager;
class RuntimeRandom;
class ShipConfig;
namespace gfx {
class Device;
}

// One component placed at a hardpoint path.
struct HardpointState {
    std::string model;
    std::string hardpoint;
    std::string component;
    // The copy of the component's hierarchy hung under the hardpoint frame; owned by the ship.
    D3DXFRAME_EX* attached = nullptr;
    float scale = 1.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    int32_t animationType = 0;
    float animationSpeed = 0.0f;
};

using HardpointStateMap = std::map<std::string, HardpointState>;

// The merged buffers of a ship with their counts: what the model caches share between ships of
// one model.
struct ShipMaterials {
    gfx::Ref<gfx::VertexBuffer> vertices;
    gfx::Ref<gfx::IndexBuffer> indices;
    gfx::Ref<gfx::VertexDeclaration> declaration;
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    int32_t vertexSize = 0;
};

// The class-wide quality switches, set at start-up from the preferences.
struct ShipGraphicSwitches {
    bool forceTnL = false;
    bool forceNoTex = false;
    bool forceNoBump = false;
    bool useEnhancedRendering = false;
    bool animatedComponents = true;
    float specularIntensity = 1.0f;
    // Setting ForceNoTex also sets ForceTnL.
    void SetForceNoTex(bool on) {
        forceNoTex = on;
        forceTnL = forceTnL || on;
    }
};

class CShipGraphic : public CSceneNode, public CLitNode, public IColoredNode {
public:
    CShipGraphic();
    ~CShipGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float elapsedSeconds) override;
    // kFail, and nothing pushed, while the scene hides the sector grids the ships stand in.
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override;

    // IColoredNode: colours 0-2 (colour 2 also lights the engines).
    gfx::Result SetColor(int index, const gfx::Color* colour) override;
    gfx::Color* GetColor(int index, gfx::Color* out) override;
    int GetColorCount() override { return 3; }

    static ShipGraphicSwitches& Switches();

    // Where models come from: the scene's resource manager and device. Loads the effects, the
    // surface maps and the logo; kInvalidArg when no effect could be loaded.
    gfx::Result Init(IScene* scene);
    // The scene of the last Init (not counted).
    IScene* GetScene() const { return m_scene; }
    void SetResources(IResManager* manager, gfx::Device* device);

    // The effects again on the scene of the last Init, each an instance of this ship's own.
    gfx::Result ReloadEffects();
    // The first child of the hull root (the model's top frame), null without a hull.
    D3DXFRAME_EX* GetModelTopFrame() const { return m_hull != nullptr ? m_hull->Child() : nullptr; }
    // The fraction of faces that progressive meshes keep. Our models load as plain meshes, which
    // always draw whole: the fraction is kept for the progressive ones a model may bring.
    void SetLevelOfDetail(float fraction);
    float GetLevelOfDetail() const { return m_levelOfDetail; }

    // Replaces the hull by a copy of the model of "./gfx/models/" (or the folder given); kFail
    // without the model. Every placement goes with the old hull.
    gfx::Result LoadModel(const char* file, const char* folder = nullptr);
    // Drops the hull and loads another; kFail without it.
    gfx::Result LoadHull(const char* file);

    // The model caches' side (see ShipModelCache.h).
    void SetCacheKey(const std::string& key) { m_cacheKey = key; }
    void SetCacheKeyAndModel(const std::string& key, const std::string& model);
    const std::string& GetCacheKey() const { return m_cacheKey; }
    const std::string& GetModelName() const { return m_hullModel; }
    D3DXFRAME_EX* GetRootFrame() const { return m_hull; }
    // Borrows a hierarchy (counted, so a flush of the caches cannot destroy it under this ship).
    void SetSharedRootFrame(D3DXFRAME_EX* root);
    bool OwnsFrames() const { return m_ownsFrames; }
    // Replaces a borrowed hierarchy by the ship's own copy of the hull with every placement
    // attached again.
    void CloneFrames();
    void GetHardpointStates(HardpointStateMap& out) const;
    void SetHardpointStates(const HardpointStateMap& states);
    void GetLogoFrames(FrameList& out) const { out = m_logoFrames; }
    void SetLogoFrames(const FrameList& frames);
    // Every frame of the hierarchy shows the logo.
    void ResetLogoFrames();
    void GetMaterials(ShipMaterials& out) const;
    void SetMaterials(const ShipMaterials& materials);
    // The merged buffers one at a time: each getter adds one reference for the caller; each
    // setter lets go of the old object and holds the new one.
    gfx::VertexDeclaration* GetVertexDeclaration() const;
    void SetVertexDeclaration(gfx::VertexDeclaration* declaration);
    gfx::IndexBuffer* GetIndexBuffer() const;
    void SetIndexBuffer(gfx::IndexBuffer* indices);
    gfx::VertexBuffer* GetVertexBuffer() const;
    void SetVertexBuffer(gfx::VertexBuffer* vertices);
    int32_t GetVertexCount() const { return static_cast<int32_t>(m_merged.vertexCount); }
    void SetVertexCount(int32_t count);
    int32_t GetFaceCount() const { return static_cast<int32_t>(m_merged.indexCount / 3); }
    void SetFaceCount(int32_t count);
    int32_t GetVertexSize() const { return static_cast<int32_t>(m_merged.vertexSize); }
    void SetVertexSize(int32_t size);
    // Rebuilds the draw groups of the merged buffers from the hierarchy (enhanced rendering).
    void RebuildGroups();
    // Builds the merged buffers when there are none and the groups when they are stale; false
    // without hull or device, or when the build fails.
    bool EnsureMerged();

    // Size, placement and look.
    int GetHullSizeClass() const;
    float GetHullSizeFactor() const;
    void FitToSize(float size, bool onlyShrink);
    void ShrinkToSize(float size);
    void SetCentered(bool centred);
    bool IsCentered() const { return m_centred; }
    void SetModelScale(float scale);
    float GetModelScale() const { return m_modelScale; }
    const gfx::Vec3& GetCentre() const { return m_centre; }
    void SetFade(float fade);
    float GetFade() const { return m_fade; }
    void SetBobbing(bool on) { m_bobbing = on; }
    void SetSingleMesh(bool on);
    void SetDamagedFlicker(bool on) { m_damagedFlicker = on; }
    bool GetDamagedFlicker() const { return m_damagedFlicker; }
    // The hull's own keyframe animation (a clone of the model's controller bound to this ship's
    // frames), null when the hull has none.
    gfx::AnimationController* GetAnimationController() const { return m_controller.Get(); }
    // Seconds of the last FrameMove not yet played by Render.
    float GetPendingSeconds() const { return m_pendingSeconds; }
    void SetAnimationSpeed(float speed) { m_animationSpeed = speed; }
    float GetAnimationSpeed() const { return m_animationSpeed; }
    float GetBobPhase() const { return m_bobPhase; }
    void SetBobPhase(float phase) { m_bobPhase = phase; }
    // The logo file is folder/name+suffix.
    void SetCivLogo(const char* folder, const char* name, const char* suffix);
    gfx::Texture* GetLogoTexture() const { return m_logoTexture.Get(); }
    // The hardpoint whose component the per-mesh paths draw undimmed and the frame the merged paths
    // draw undimmed; null clears.
    void SetHighlight(D3DXFRAME_EX* hardpoint, D3DXFRAME_EX* frame);
    // The design screen's pick: the frame is highlighted, with the hardpoint of the placement that
    // holds it (none when no placement does); null clears.
    void SetHighlight(D3DXFRAME_EX* frame);
    D3DXFRAME_EX* GetHighlightHardpoint() const { return m_highlightHardpoint; }
    D3DXFRAME_EX* GetHighlightFrame() const { return m_highlightFrame; }
    // The mesh frame whose mesh the world ray (origin, direction) meets nearest its origin; null
    // when it meets none. Each mesh is tested in its own space (the inverse of its combined matrix).
    D3DXFRAME_EX* PickMeshFrame(const gfx::Vec3& origin, const gfx::Vec3& direction) const;
    gfx::Effect* GetShipEffect() const { return m_shipEffect.Get(); }
    gfx::Effect* GetTnLEffect() const { return m_tnlEffect.Get(); }
    const MergedMesh& GetMerged() const { return m_merged; }
    // The model file of the placement whose copy is the frame, empty when none.
    std::string GetComponentModelAtFrame(const D3DXFRAME_EX* frame) const;
    void GetAttachedFramesOfModel(const std::string& model, FrameList& out) const;
    // Puts the ship together from a configuration file, read once per run into the configuration
    // cache under the path. With onlyKnownComponents an entry is attached only when a hull or
    // structure component definition matches it. kFail when the hull model is missing.
    gfx::Result LoadShipConfig(const std::string& path, const char* folder = nullptr, bool onlyKnownComponents = false);
    // Writes the placements to a configuration file (section = the node's name) and caches them
    // under the path. Placements whose component definition cannot be found are left out.
    gfx::Result SaveShipConfig(const std::string& path, int32_t version);

    // Attaches a copy of a component model at a hardpoint path (frame names joined by "|"):
    // kPointer without a hull, kInvalidArg for an unknown frame or a missing model. An occupied
    // hardpoint loses its old component and every placement inside it.
    gfx::Result AttachComponent(const std::string& hardpoint, const std::string& model, float scale, float yaw,
                                float pitch, float roll, const std::string& component, int32_t animationType,
                                float animationSpeed);
    // False when the path names no frame or no placement.
    bool DetachComponent(const std::string& hardpoint);

    // The first free "W" hardpoint by name, the first free "P" one, or the last free "W" one; any
    // free leaf frame when the hull has none of that letter. The hardpoint used, empty on failure.
    std::string AttachAtWeaponHardpoint(const std::string& model, const CComponentDef* def);
    std::string AttachAtPHardpoint(const std::string& model, const CComponentDef* def);
    std::string AttachAtLastWeaponHardpoint(const std::string& model, const CComponentDef* def);

    // Places a design's components: components already placed stay where they are, a changed one
    // takes a place of a removed one of its class, new ones go to free hardpoints, and placements
    // no longer in the list are detached. Shuffles draw from the generator given, else the
    // graphics stream.
    void AssembleFromComponents(const std::vector<CComponentDef*>& components, const std::string& stylePrefix,
                                bool hullFromConfiguration, RuntimeRandom* random = nullptr);

    // The frame of a hardpoint path, null when none.
    D3DXFRAME_EX* FindHardpointFrame(const std::string& hardpoint) const;
    // Leaf frames without mesh whose names contain neither "E0" nor "L0".
    void GetHardpointFrames(FrameList& list) const;
    // Where the weapons' fire starts: per placement of a weapon (a class-1 component, names
    // without regard to case) of the class (3: any), its "<hardpoint>|G0" frame inside the
    // attached model, or the attached root when there is none.
    void GetWeaponOriginsOfClass(FrameList& list, int32_t weaponClass) const;
    void GetWeaponOrigins(FrameList& list) const { GetWeaponOriginsOfClass(list, 3); }
    // Appends the frame, its first child's and its siblings' (recursively) whose last "|" part
    // begins with "E"; null starts at the hull.
    void CollectEngineFrames(FrameList& list, D3DXFRAME_EX* frame) const;
    // Appends every frame of the hull hierarchy whose name contains "W".
    void CollectWeaponFrames(FrameList& list) const;
    // The definition of the component attached at the frame (a class-1 one only for the weapon
    // query); null when none is attached there.
    const CComponentDef* GetComponentAtFrame(const D3DXFRAME_EX* frame) const;
    const CComponentDef* GetWeaponAtFrame(const D3DXFRAME_EX* frame) const;
    // Replaces the list by every weapon (a class-1 definition) of the weapon class (3: any) whose
    // model file in the style ("<prefix>_<Model>.x") is, without regard to case, the model of a
    // placement attached at the frame.
    void GetWeaponsAtFrame(std::vector<const CComponentDef*>& list, const D3DXFRAME_EX* frame,
                           const std::string& stylePrefix, int32_t weaponClass) const;
    // A placement's values by hardpoint path; without the placement: scale 1, no rotation, no
    // model (null), animation type and speed 0.
    float GetHardpointScale(const std::string& hardpoint) const;
    void GetHardpointRotation(const std::string& hardpoint, float& yaw, float& pitch, float& roll) const;
    const char* GetHardpointModel(const std::string& hardpoint) const;
    int32_t GetHardpointAnimationType(const std::string& hardpoint) const;
    float GetHardpointAnimationSpeed(const std::string& hardpoint) const;
    // Replaces the map by each placement's hardpoint path with its model file and component name.
    void GetPlacementList(std::map<std::string, std::pair<std::string, std::string>>& out) const;
    // Placement editing (the ship design screen), each for an existing placement H only; a ship
    // on a borrowed hierarchy takes its own copy first. The component is posed at its rest matrix
    // times the scale and the yaw-pitch-roll, and its hardpoints keep their size.
    bool SetHardpointAnimationType(const std::string& hardpoint, int32_t type);
    bool SetHardpointRotation(const std::string& hardpoint, float yaw, float pitch, float roll);
    bool SetHardpointScale(const std::string& hardpoint, float scale);
    bool SetHardpointAnimationSpeed(const std::string& hardpoint, float speed);
    // Whether another placement hangs inside H's component ("H|...").
    bool HasNestedPlacement(const std::string& hardpoint) const;
    // The key of the first placement whose attached model is the frame or holds it; null when none.
    const char* GetHardpointPathOfFrame(D3DXFRAME_EX* frame) const;
    // A constructor's beam towards the world point: from the attached model of a SpaceTruck
    // component (the origin without one), 25 rings, speed 0.3, scales 1 to 10, as long as the way
    // to the target, in the ship's colour 1; a child of the ship, replacing an earlier beam.
    // kPointer without a hull or scene.
    gfx::Result AddConstructionBeam(const gfx::Vec3& target);
    ISceneNode* GetConstructionBeam() const { return m_constructionBeam; }
    // The attached model of the first SpaceTruck component (by placement order); null when none.
    D3DXFRAME_EX* FindSpaceTruckFrame() const;
    // The frame the component hangs on: the parent of the attached root of the first placement
    // of that component, or the root itself when it has no parent; null when none.
    D3DXFRAME_EX* FindComponentHardpoint(const CComponentDef* component) const;
    // The named leaf frames without mesh whose last "|" part begins with the letter (every free
    // leaf frame for letter 0).
    void CollectFreeHardpoints(char letter, FrameList& list) const;

    // The next moment from the bob phase at which every spinning component is back at its start;
    // placements spinning slower than 0.01 turns per unit are left out.
    float GetAnimationCycleEnd(float bobPhase) const;

    D3DXFRAME_EX* GetHullRoot() const { return m_hull; }
    const std::string& GetHullModel() const { return m_hullModel; }
    const std::map<std::string, HardpointState>& GetPlacements() const { return m_placements; }
    const FrameList& GetMeshFrames() const { return m_meshFrames; }
    // Bounds of the meshes as drawn (combined matrices, model scale, centring); false without
    // meshes.
    bool GetModelBounds(gfx::Vec3* low, gfx::Vec3* high) const;
    // The same under the combined matrices alone.
    bool GetFrameBounds(gfx::Vec3* low, gfx::Vec3* high) const;
    // Model scale, then the centre moved to the origin: what the drawing puts before the frames.
    gfx::Matrix GetShapeMatrix() const;
    // Poses the frames again, drops the merged buffers and marks the draw groups stale.
    void RecomputeFrames();
    // The centre of the scaled model when centred (else the origin).
    void UpdateCentre();

private:
    struct ShipEffectHandles {
        gfx::EffectHandle colMaterial = nullptr, colEngine = nullptr, texBase = nullptr, world = nullptr,
                          view = nullptr, viewInverse = nullptr, worldInverse = nullptr, projection = nullptr,
                          lightDir = nullptr, lightAmbient = nullptr, texLight = nullptr, texBump = nullptr,
                          texCivLogo = nullptr, applyCivLogo = nullptr, transparency = nullptr, specular = nullptr,
                          technique = nullptr;
    };
    struct TnLEffectHandles {
        gfx::EffectHandle tex0 = nullptr, tex1 = nullptr, tex2 = nullptr, lightDir = nullptr, colAmbient = nullptr,
                          colMat = nullptr, world = nullptr, worldViewProjection = nullptr, technique = nullptr,
                          logoTechnique = nullptr;
    };

    D3DXFRAME_EX* LoadHierarchy(const std::string& file, const char* folder) const;
    std::string AttachAtFree(char letter, bool descending, const std::string& model, const CComponentDef* def);
    void DestroyHull();
    // Lets go of the hull: destroyed when owned, handed back to the model caches when borrowed.
    void DropHullFrames();
    // Drops the placement of a hardpoint and those inside it, destroying their frames.
    void DropPlacementsUnder(const std::string& hardpoint);
    // The frames of a component's copy (the copy and what hangs below it) leave the logo frames
    // before the copy is destroyed.
    void RemoveLogoFrames(D3DXFRAME_EX* component);
    void UpdateAnimatedFlag();
    // Poses an attached component from its rest matrix with the placement's scale and angles.
    void PosePlacement(HardpointState& placement);
    gfx::Result LoadEffects(bool throughCache);
    void LoadSurfaceMaps(D3DXFRAME_EX* frame);
    void LoadLogo();
    gfx::Texture* BuildCenteredLogo(const std::string& path);
    bool IsLogoFrame(const D3DXFRAME_EX* frame) const;
    bool PoseSpinningComponents();
    // The animation step of a frame: the hull's keyframes, else the spinning components.
    void AnimateFrames();
    // Clones the hull model's animation controller for the hierarchy (none when the model has no
    // animation): its time reset and a random start of up to 100 s pending, so ships of one model
    // do not move in step. The failure of the resource manager when there is none.
    gfx::Result ReplaceAnimationController();
    const gfx::Color& ColorOf(int index) const;

    gfx::Result DrawEffectMeshes(IScene* scene);
    void DrawEffectSubset(D3DXMESHCONTAINER_EX* container, uint32_t subset, bool dim);
    gfx::Result DrawEffectMerged(IScene* scene);
    gfx::Result RenderTandL(IScene* scene);
    gfx::Result RenderTandLMerged(IScene* scene);
    void SetTnLFrameMatrices(IScene* scene);

    IResManager* m_manager = nullptr;
    gfx::Device* m_device = nullptr;
    IScene* m_scene = nullptr;
    D3DXFRAME_EX* m_hull = nullptr;
    bool m_ownsFrames = true;
    std::string m_hullModel;
    std::string m_cacheKey;
    std::string m_modelFolder = "./gfx/models/";
    std::string m_effectFolder = "./gfx/fx/";
    HardpointStateMap m_placements;
    FrameList m_meshFrames;
    FrameList m_logoFrames;
    bool m_animated = false;

    gfx::Ref<gfx::Effect> m_shipEffect;
    gfx::Ref<gfx::Effect> m_tnlEffect;
    ShipEffectHandles m_ship;
    TnLEffectHandles m_tnl;
    gfx::Ref<gfx::Texture> m_logoTexture;
    std::string m_logoName;
    std::string m_logoFolder;

    MergedMesh m_merged;
    bool m_groupsStale = true;
    // The frames moved since the merged buffers were filled (animation): they are filled again.
    bool m_framesMoved = false;
    gfx::Ref<gfx::AnimationController> m_controller;
    D3DXFRAME_EX* m_highlightHardpoint = nullptr;
    D3DXFRAME_EX* m_highlightFrame = nullptr;

    gfx::Color m_colors[3] = {gfx::Color(1, 1, 1, 1), gfx::Color(1, 1, 1, 1), gfx::Color(1, 1, 1, 1)};
    // The constructor's beam, held by the child list (not counted here).
    ISceneNode* m_constructionBeam = nullptr;
    float m_modelScale = 1.0f;
    gfx::Vec3 m_centre{0, 0, 0};
    bool m_centred = false;
    float m_fade = 0.0f;
    bool m_bobbing = false;
    bool m_singleMesh = false;
    bool m_damagedFlicker = false;
    float m_bobPhase = 0.0f;
    float m_pendingSeconds = 0.0f;
    float m_animationSpeed = 1.0f;
    float m_levelOfDetail = 1.0f;
    // The logo lay over every frame when the device was lost.
    bool m_logoEverywhere = false;
};
