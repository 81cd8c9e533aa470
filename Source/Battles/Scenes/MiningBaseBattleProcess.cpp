// Building a mining-base attack on the map.
#include "Battles/Scenes/MiningBaseBattleProcess.h"

#include "Battles/BattleHooks.h"
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Rendra/SceneNode.h"
#include "Ships/StarShip.h"

#include <new>

namespace {
// Stages a ship's attack on a mining base, then hands over to the processes it has chained.
// OnInitialize does the work in one go: it groups the attack and the base's explosion in a
// composite, queues that ahead of the process that ends the battle, and kills itself. Without an
// explosion or an end process, it calls the base or the battle hooks directly instead.
constexpr float kBaseExplosionSeconds = 1.0f;
} // namespace

CSimpleShipBattleProcessVsAsteroidFieldMiningBase::CSimpleShipBattleProcessVsAsteroidFieldMiningBase(
    IVolleyGraphics& graphics, classStarShip* attacker, CAsteroidFieldMiningBase* base, IScene* scene,
    ISceneNode* attackerNode, ISceneNode* baseNode)
    : CProcess(kMiningBaseBattleProcessType), m_graphics(graphics), m_attacker(attacker), m_base(base), m_scene(scene),
      m_attackerNode(attackerNode), m_baseNode(baseNode) {
    for (ISceneNode* node : {m_attackerNode, m_baseNode}) {
        if (node != nullptr) {
            node->AddRef();
        }
    }
}

CSimpleShipBattleProcessVsAsteroidFieldMiningBase::~CSimpleShipBattleProcessVsAsteroidFieldMiningBase() {
    ReleaseNodes();
}

// Clears each pointer after releasing it, so the destructor's call does nothing once OnInitialize
// has run.
void CSimpleShipBattleProcessVsAsteroidFieldMiningBase::ReleaseNodes() {
    for (ISceneNode** node : {&m_attackerNode, &m_baseNode}) {
        if (*node != nullptr) {
            (*node)->Release();
            *node = nullptr;
        }
    }
}

void CSimpleShipBattleProcessVsAsteroidFieldMiningBase::OnInitialize() {
    SmartPtr<CProcess> battle(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
    if (battle) {
        auto* composite = static_cast<CCompositeProcess*>(battle.Get());
        // The attack is given the address of m_explosionStart, so it has to be built before the
        // explosion, which takes that value.
        if (SmartPtr<CProcess> attack = DoShipAttackAsteroidFieldMiningBase(
                m_graphics, m_scene, m_attacker, m_attackerNode, true, m_baseNode, &m_explosionStart, 1)) {
            composite->Attach(attack);
        }
        SmartPtr<CProcess> explosion = CreateMiningBaseExplosionEffect(&m_graphics, m_scene, m_base, m_baseNode,
                                                                       m_explosionStart, kBaseExplosionSeconds, true);
        if (explosion) {
            composite->Attach(explosion);
        } else if (m_base != nullptr) {
            m_base->Demolish();
        }
        AppendToChain(battle);
    }
    // Appended after the battle so that the ending follows the fight; with no end process, ships
    // may move again and the result is shown right away.
    if (SmartPtr<CProcess> end = NewEndMiningBaseBattleProcess(m_attacker, m_base)) {
        AppendToChain(end);
    } else {
        AllowShipMoving("CSimpleShipBattleProcessVsAsteroidFieldMiningBase::OnInitialize()");
        BattleHooks().ShowInstantMiningBaseBattleResult(m_attacker, m_base);
    }
    Kill();
    ReleaseNodes();
}

bool CSimpleShipBattleProcessVsAsteroidFieldMiningBase::RefersTo(const XRObject* object) const {
    // The null test keeps an absent attacker or base from matching a null object.
    return object != nullptr && (object == m_attacker || object == m_base);
}
