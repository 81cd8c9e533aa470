// A ship model: a hull hierarchy with component models attached at its hardpoint frames, put
// together from a ship configuration file or from a design's list of components, and drawn on the
// fixed-function path. The ship owns its frames: the hull and every component are copies of the
// resource manager's cached hierarchies, so editing one ship never changes another.
#pragma once

#include "Graphics/LitNode.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/SceneNode.h"

#include <map>
#include <string>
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

class CShipGraphic : public CSceneNode, public CLitNode {
public:
    CShipGraphic();
    ~CShipGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result Render(IScene* scene) override;
    int GetPolyCount() override;

    // Where models come from: the scene's resource manager and device.
    void Init(IScene* scene);
    void SetResources(IResManager* manager, gfx::Device* device);

    // Replaces the hull by a copy of the model of "./gfx/models/" (or the folder given); kFail
    // without the model. Every placement goes with the old hull.
    gfx::Result LoadModel(const char* file, const char* folder = nullptr);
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
    // Bounds of the meshes under their combined matrices; false without meshes.
    bool GetModelBounds(gfx::Vec3* low, gfx::Vec3* high) const;

private:
    D3DXFRAME_EX* LoadHierarchy(const std::string& file, const char* folder) const;
    std::string AttachAtFree(char letter, bool descending, const std::string& model, const CComponentDef* def);
    void DestroyHull();
    // Drops the placement of a hardpoint and those inside it, destroying their frames.
    void DropPlacementsUnder(const std::string& hardpoint);
    void RecomputeFrames();

    IResManager* m_manager = nullptr;
    gfx::Device* m_device = nullptr;
    D3DXFRAME_EX* m_hull = nullptr;
    std::string m_hullModel;
    std::map<std::string, HardpointState> m_placements;
    FrameList m_meshFrames;
};
