// A ship's attack on an asteroid-field mining base shown on the map: the ship's shots at the
// base, then the base's blasts, break-up and fade, then the end process that demolishes it.
#pragma once

#include "Battles/ObjectProcesses.h"
#include "Foundation/Process.h"

#include <cstdint>

class CAsteroidFieldMiningBase;
class IScene;
class ISceneNode;
class IVolleyGraphics;
class classStarShip;

constexpr int32_t kMiningBaseBattleProcessType = 51;

class CSimpleShipBattleProcessVsAsteroidFieldMiningBase : public CProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override;
    CSimpleShipBattleProcessVsAsteroidFieldMiningBase(IVolleyGraphics& graphics, classStarShip* attacker,
                                                      CAsteroidFieldMiningBase* base, IScene* scene,
                                                      ISceneNode* attackerNode, ISceneNode* baseNode);
    ~CSimpleShipBattleProcessVsAsteroidFieldMiningBase() override;
    // Builds the attack, hangs it behind itself and ends.
    void OnInitialize() override;
    // When the base begins to explode (seconds), as built.
    float GetExplosionStart() const { return m_explosionStart; }

private:
    void ReleaseNodes();

    IVolleyGraphics& m_graphics;
    classStarShip* m_attacker;
    CAsteroidFieldMiningBase* m_base;
    IScene* m_scene;
    ISceneNode* m_attackerNode;
    ISceneNode* m_baseNode;
    float m_explosionStart = 0.0f;
};
