// The battle presentations' effect processes on scene nodes: an explosion shown for its time, a
// node faded in or out, a node hidden, a fleet battle ship's death, a planet made opaque again.
// Each holds a reference to its node and gives it back when it is destroyed.
#pragma once

#include "Battles/ObjectProcesses.h"
#include "Foundation/Process.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class IScene;
class ISceneNode;
class XRObject;

constexpr int32_t kExplosionProcessType = 20;
constexpr int32_t kFadeNodeProcessType = 39;
constexpr int32_t kHideNodeProcessType = 2;
constexpr int32_t kFleetShipDieProcessType = 24;
constexpr int32_t kMakePlanetOpaqueProcessType = 52;

// Hides the node, takes it out of its parent (when it has one), gives back the holder's reference
// and clears the holder's pointer; nothing for a null node.
void TakeNodeOffScene(ISceneNode*& node);

// A point in the node's own space carried into world space.
gfx::Vec3 NodeWorldPoint(ISceneNode* node, const gfx::Vec3& local);

// Holds one reference to a node for the process's life.
class CNodeProcess : public CProcess {
public:
    CNodeProcess(int32_t type, ISceneNode* node);
    ~CNodeProcess() override;
    ISceneNode* GetNode() const { return m_node; }

protected:
    ISceneNode* m_node;
};

// Shows and un-pauses its effect (playing its sound, with the on-screen test only when the object
// is on the current player's screen), counts its time down, then takes the node off the scene.
class CExplosionProcess : public CNodeProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override { return object != nullptr && object == m_object; }
    CExplosionProcess(ISceneNode* effect, float seconds, std::string sound, bool onScreenTest = false,
                      XRObject* object = nullptr);
    ~CExplosionProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;
    const std::string& GetSoundName() const { return m_sound; }

private:
    void TakeOffScene();

    float m_timeLeft;
    std::string m_sound;
    bool m_onScreenTest;
    XRObject* m_object;
};

// Fades a node's colours in or out over the duration; afterwards a faded-out node is hidden and
// its own colours come back, so it shows them when it is shown again.
class CFadeNodeProcess : public CNodeProcess {
public:
    CFadeNodeProcess(ISceneNode* node, float seconds, bool fadeIn);
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;

private:
    void SetColors(float factor);

    float m_duration;
    float m_elapsed = 0.0f;
    bool m_fadeIn;
    std::vector<gfx::Color> m_saved;
};

class CHideNodeProcess : public CNodeProcess {
public:
    explicit CHideNodeProcess(ISceneNode* node) : CNodeProcess(kHideNodeProcessType, node) {}
    void OnInitialize() override;
};

// Hides a ship that died in a fleet battle and, when asked, tells the map view.
class CFleetShipDieProcess : public CNodeProcess {
public:
    CFleetShipDieProcess(ISceneNode* node, int32_t objectId, bool notify)
        : CNodeProcess(kFleetShipDieProcessType, node), m_objectId(objectId), m_notify(notify) {}
    void OnInitialize() override;

private:
    int32_t m_objectId;
    bool m_notify;
};

// The map view takes a planet's graphic back to full opacity after a battle in front of it.
class CMakePlanetOpaqueProcess : public CProcess {
public:
    explicit CMakePlanetOpaqueProcess(ISceneNode* planetNode)
        : CProcess(kMakePlanetOpaqueProcessType), m_node(planetNode) {}
    void OnInitialize() override;

private:
    ISceneNode* m_node;
};

// Null for a null node, without allocating.
SmartPtr<CProcess> NewMakePlanetOpaqueProcess(ISceneNode* planetNode);
