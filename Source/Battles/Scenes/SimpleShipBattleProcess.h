// A battle between two ships (or fleets) shown on the galaxy map: the attacker's volley, the
// defender's answer (800 ms later unless both fire together), the losers' end, then the end
// process that applies the battle to the ships and the interface.
#pragma once

#include "Battles/BattleHooks.h"
#include "Battles/ObjectProcesses.h"
#include "Foundation/Process.h"

#include <cstdint>

class IScene;
class ISceneNode;
class IVolleyGraphics;
class classStarShip;

constexpr int32_t kSimpleShipBattleProcessType = 21;
// The defender answers this long after the attacker's volley, unless BattleType 1 has both fire at once.
constexpr uint32_t kDefenderVolleyDelayMs = 800;

class CSimpleShipBattleProcess : public CProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override;
    CSimpleShipBattleProcess(IVolleyGraphics& graphics, IScene* scene, classStarShip* attacker,
                             ISceneNode* attackerNode, classStarShip* defender, ISceneNode* defenderNode,
                             const SimpleBattleResult& result, ISceneNode* planetNode);
    ~CSimpleShipBattleProcess() override;
    // Builds the battle, hangs it behind itself and ends.
    void OnInitialize() override;

    // When each side's last shot lands (seconds), as built.
    float GetAttackerLandingTime() const { return m_attackerLanding; }
    float GetDefenderLandingTime() const { return m_defenderLanding; }

private:
    SmartPtr<CProcess> BuildVolley(classStarShip* shooter, ISceneNode* shooterNode, classStarShip* target,
                                   ISceneNode* targetNode, int32_t damage, float& landing);
    void ReleaseNodes();

    IVolleyGraphics& m_graphics;
    IScene* m_scene;
    classStarShip* m_attacker;
    ISceneNode* m_attackerNode;
    classStarShip* m_defender;
    ISceneNode* m_defenderNode;
    SimpleBattleResult m_result;
    ISceneNode* m_planetNode;
    float m_attackerLanding = 0.0f;
    float m_defenderLanding = 0.0f;
};
