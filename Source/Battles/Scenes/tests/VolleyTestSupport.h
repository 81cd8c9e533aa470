// Ship graphics for volleys without a device: frames and mounted weapons the test sets per node,
// defence spheres as plain nodes, and shot effects that record the shot and land after a fixed time.
#pragma once

#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Battles/Scenes/WeaponFireProcesses.h"
#include "Rendra/SceneNode.h"

#include <map>
#include <vector>

// Every process of a type in a presentation's tree: its chains and the composites along them.
template <class P> std::vector<P*> FindProcesses(const SmartPtr<CProcess>& head, int32_t type) {
    // A temporary manager serves only to search the tree, since the walk through chains and
    // composites is one of its methods.
    CProcessManager holder;
    holder.Attach(head);
    std::vector<SmartPtr<CProcess>> found;
    holder.GetProcessesOfType(type, found, true, kCompositeProcessType);
    // Detached before the temporary manager goes out of scope, so the tree is handed back to the
    // caller rather than cleaned up with it.
    holder.Detach(head);
    std::vector<P*> out;
    for (const SmartPtr<CProcess>& p : found) {
        // The cast is unchecked, so the type number must belong to P. The results are raw
        // pointers, usable only while the caller keeps the head alive.
        out.push_back(static_cast<P*>(p.Get()));
    }
    return out;
}

// A weapon-fire graphic that records what it is told; finished when the test says so.
class RecordingFire : public CSceneNode, public IWeaponFire {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        if (out != nullptr && iid == IID_IWeaponFire) {
            *out = static_cast<IWeaponFire*>(this);
            AddRef();
            return true;
        }
        return CSceneNode::QueryInterface(iid, out);
    }
    // Both calls share the scene node's count, whichever interface they are made through.
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    void SetLength(float value) override { length = value; }
    float GetLength() override { return length; }
    void SetFireValue(float value) override { fireValue = value; }
    void GetFrameRange(int32_t& first, int32_t& last, int32_t& loop) override {
        // At 30 frames a second these are the times 1, 2 and 3 s, on which the start times
        // expected by the weapon-fire tests rest.
        first = 30;
        last = 60;
        loop = 90;
    }
    void SetStartTime(float seconds) override { startTime = seconds; }
    bool IsFinished() override { return finished; }
    void SetWidth(float value) override { width = value; }
    void SetOption(int32_t value, IScene*) override { option = value; }

    float length = 0.0f;
    float fireValue = 0.0f;
    // A value no real start time has, so a test can tell that SetStartTime was not called; option
    // uses -1 in the same way.
    float startTime = -1.0f;
    bool finished = false;
    float width = 0.0f;
    int32_t option = -1;
};

// Answers from what a test has put into its public fields and appends what it is asked to do to
// public lists. Weapon frames and mounted weapons are kept per node, while the whole-ship answers
// are the same for any node. The nodes it creates are returned with a reference for the caller.
class FakeVolleyGraphics : public IVolleyGraphics {
public:
    struct NodeFrames {
        std::map<int32_t, std::vector<ShipGraphicFrame>> weapons;
        std::vector<ShipGraphicFrame> hardpoints;
        std::map<int32_t, const CComponentDef*> mounted;
    };

    void GetWeaponHardpoints(ISceneNode* node, int32_t weaponClass, std::vector<ShipGraphicFrame>& out) override {
        // The index operators create empty entries, so a node or weapon class the test did not set
        // up yields no frames instead of failing. The previous contents of out are replaced.
        out = nodes[node].weapons[weaponClass];
    }
    void GetHardpointFrames(ISceneNode* node, std::vector<ShipGraphicFrame>& out) override {
        out = nodes[node].hardpoints;
    }
    const CComponentDef* GetMountedWeapon(ISceneNode* node, int32_t frameIndex) override {
        auto& mounted = nodes[node].mounted;
        auto found = mounted.find(frameIndex);
        // A frame with nothing mounted on it gives null.
        return found != mounted.end() ? found->second : nullptr;
    }
    ISceneNode* CreateWeaponDefense(int32_t defenseClass, float size, classStarShip*, ISceneNode* targetNode) override {
        // The sphere the test gave, else a plain node.
        ISceneNode* sphere = nextDefense != nullptr ? nextDefense : new CSceneNode();
        // This reference belongs to the caller and is separate from the tree's hold on the sphere.
        // A sphere set in nextDefense is handed out on every call until the test clears it.
        sphere->AddRef();
        targetNode->AddChild(sphere);
        defenses.push_back({defenseClass, size});
        return sphere;
    }
    SmartPtr<CProcess> CreateWeaponShotEffect(WeaponShot& shot) override {
        // Written into the caller's shot before the copy is stored, so both carry the impact time.
        // The default of 0.6 s makes the returned delay 600 ms.
        shot.impactTime = impactSeconds;
        fired.push_back(shot);
        return SmartPtr<CProcess>(new CDelayProcess(static_cast<uint32_t>(impactSeconds * 1000.0f)));
    }

    // The ship graphic as a whole: answers as one only when shipGraphic is set.
    bool IsShipGraphic(ISceneNode*) override { return shipGraphic; }
    void GetModelFrames(ISceneNode*, std::vector<ShipGraphicFrame>& out) override { out = modelFrames; }
    void GetMeshPieces(ISceneNode*, std::vector<ShipGraphicPiece>& out) override { out = pieces; }
    void SetTransparency(ISceneNode*, float value) override { transparency.push_back(value); }
    void AddDamageEffect(ISceneNode*, int32_t hardpoint, int32_t) override { damageEffects.push_back(hardpoint); }
    void ClearDamageEffects(ISceneNode*) override { ++damageCleared; }
    ISceneNode* CreateShockWave(IScene*) override {
        ++shockWaves;
        auto* wave = new CSceneNode();
        // Returned with the caller's reference but not placed in the scene.
        wave->AddRef();
        return wave;
    }

    ISceneNode* CreateWeaponFireGraphic(IScene*, const std::string& model, bool, int32_t, int32_t, int32_t) override {
        fireModels.push_back(model);
        auto* fire = new RecordingFire();
        // Finished from the start by default, so a fire does not hold a presentation up. A test
        // that wants to end the fire itself sets firesFinishAtOnce to false first.
        fire->finished = firesFinishAtOnce;
        fire->AddRef();
        return fire;
    }

    // Frames 0..count-1 along x.
    static std::vector<ShipGraphicFrame> Frames(int32_t count, int32_t first = 0) {
        std::vector<ShipGraphicFrame> frames;
        for (int32_t i = 0; i < count; ++i) {
            // The index starts at first while x starts at 0: Frames(2, 5) gives frames 5 and 6 at
            // x 0 and 1.
            frames.push_back({first + i, gfx::Vec3(static_cast<float>(i), 0.0f, 0.0f)});
        }
        return frames;
    }

    std::map<ISceneNode*, NodeFrames> nodes;
    std::vector<std::pair<int32_t, float>> defenses;
    // Not owned: the test keeps its own reference and resets this pointer before giving it up.
    ISceneNode* nextDefense = nullptr;
    std::vector<WeaponShot> fired;
    float impactSeconds = 0.6f;
    bool shipGraphic = false;
    std::vector<std::string> fireModels;
    bool firesFinishAtOnce = true;
    std::vector<ShipGraphicFrame> modelFrames;
    std::vector<ShipGraphicPiece> pieces;
    std::vector<float> transparency;
    std::vector<int32_t> damageEffects;
    int32_t damageCleared = 0;
    int32_t shockWaves = 0;
};
