// Building a two-ship battle on the map.
#include "Battles/Scenes/SimpleShipBattleProcess.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"

#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/EffectProcesses.h"
#include "Battles/Scenes/EndBattleProcess.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <new>

namespace {
// Builds a whole battle as a chain of processes and then ends, leaving the chain to play: a
// composite with both volleys and the deaths, then the end process, then the one that makes the
// planet opaque. The volleys are built before the deaths because the landing times they write
// decide when each loser starts to die. Where a process cannot be made, its outcome is applied
// directly, so a ship the battle killed does not survive for want of an effect.
constexpr int32_t kBothFireTogether = 1;
constexpr float kDeathFadeSeconds = 0.5f;

// The ship that fires for a side: a fleet's first member (none for an empty fleet), else the ship.
classStarShip* FiringShip(classStarShip* side) {
    // A null side fails the cast and comes back as null, which BuildVolley treats like an empty
    // fleet.
    if (auto* fleet = dynamic_cast<CFleet*>(side)) {
        return fleet->GetMembers().empty() ? nullptr : fleet->GetMembers().front();
    }
    return side;
}

// The firing ship's design weapons counted by weapon class.
VolleyValues WeaponCounts(const classStarShip* ship) {
    VolleyValues counts;
    // Without a ship or a type the counts stay zero, and BuildVolley then makes no volley.
    if (ship == nullptr || ship->pShipType == nullptr) {
        return counts;
    }
    for (const CComponentDef* component : ship->pShipType->GetComponents()) {
        if (component == nullptr || component->GetClass() != kComponentWeapon) {
            continue;
        }
        switch (component->GetWeaponClass()) {
        case kWeaponMassDriver:
            ++counts.massDriver;
            break;
        case kWeaponBeam:
            ++counts.beam;
            break;
        case kWeaponMissile:
            ++counts.missile;
            break;
        // Weapons of other classes are not counted: a ship with nothing else does not fire.
        default:
            break;
        }
    }
    return counts;
}

int32_t Total(const VolleyValues& counts) {
    return counts.massDriver + counts.beam + counts.missile;
}
} // namespace

CSimpleShipBattleProcess::CSimpleShipBattleProcess(IVolleyGraphics& graphics, IScene* scene, classStarShip* attacker,
                                                   ISceneNode* attackerNode, classStarShip* defender,
                                                   ISceneNode* defenderNode, const SimpleBattleResult& result,
                                                   ISceneNode* planetNode)
    : CProcess(kSimpleShipBattleProcessType), m_graphics(graphics), m_scene(scene), m_attacker(attacker),
      m_attackerNode(attackerNode), m_defender(defender), m_defenderNode(defenderNode), m_result(result),
      m_planetNode(planetNode) {
    // The two ship nodes are held until ReleaseNodes. The planet node and the ships are kept as
    // plain pointers without a reference.
    for (ISceneNode* node : {m_attackerNode, m_defenderNode}) {
        if (node != nullptr) {
            node->AddRef();
        }
    }
}

CSimpleShipBattleProcess::~CSimpleShipBattleProcess() {
    ReleaseNodes();
}

void CSimpleShipBattleProcess::ReleaseNodes() {
    // Goes over the addresses of the members, so that the null is written to the members
    // themselves. That lets OnInitialize and later the destructor both call this, the second call
    // finding nothing to release.
    for (ISceneNode** node : {&m_attackerNode, &m_defenderNode}) {
        if (*node != nullptr) {
            (*node)->Release();
            *node = nullptr;
        }
    }
}

// Only the firing ship is taken out of a fleet; the target is passed on as it is. The weapon
// counts serve as the volley's values: two beams and a missile give beam 2 and missile 1. A side
// without weapons gets no volley and its landing time stays 0.
SmartPtr<CProcess> CSimpleShipBattleProcess::BuildVolley(classStarShip* shooter, ISceneNode* shooterNode,
                                                         classStarShip* target, ISceneNode* targetNode, int32_t damage,
                                                         float& landing) {
    classStarShip* firing = FiringShip(shooter);
    const VolleyValues counts = WeaponCounts(firing);
    if (firing == nullptr || Total(counts) < 1) {
        return SmartPtr<CProcess>();
    }
    return DoShipVolley(m_graphics, 1, m_scene, firing, shooterNode, target, targetNode, damage, &landing, 1, 0, 1.0f,
                        counts);
}

void CSimpleShipBattleProcess::OnInitialize() {
    // Any setting but 1, and so also the default of 2, makes the defender wait.
    const bool together = GameFolders().Preferences().GetInt("GameOptions", "BattleType", 2) == kBothFireTogether;
    SmartPtr<CProcess> battle(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
    SmartPtr<CProcess> answerDelay;
    if (!together) {
        answerDelay.Reset(new (std::nothrow) CDelayProcess(kDefenderVolleyDelayMs));
    }
    // The delay is needed only when the sides fire in turn. If it or the composite could not be
    // allocated, the battle is not shown at all.
    if (battle && (together || answerDelay)) {
        auto* composite = static_cast<CCompositeProcess*>(battle.Get());
        SmartPtr<CProcess> attack = BuildVolley(m_attacker, m_attackerNode, m_defender, m_defenderNode,
                                                m_result.damageToDefender, m_attackerLanding);
        SmartPtr<CProcess> answer = BuildVolley(m_defender, m_defenderNode, m_attacker, m_attackerNode,
                                                m_result.damageToAttacker, m_defenderLanding);
        if (answer) {
            if (together) {
                composite->Attach(answer);
            } else {
                // The volley counts its landing time from its own start, but the deaths count from
                // the start of the battle: a last shot at 1.5 s lands at 2.3 s after the 800 ms
                // delay.
                m_defenderLanding += static_cast<float>(kDefenderVolleyDelayMs) / 1000.0f;
                // The delay joins the composite in place of the answer, which follows when the
                // delay has run out.
                answerDelay->SetNext(answer);
                composite->Attach(answerDelay);
            }
        }
        if (attack) {
            composite->Attach(attack);
        }
        struct Death {
            uint8_t dies;
            classStarShip* ship;
            ISceneNode* node;
            float start;
        };
        // The times are crossed on purpose: the attacker dies when the defender's last shot lands,
        // and the other way round. If the killer had no weapons to show, the time is 0 and the
        // death starts at once.
        for (const Death& death : {Death{m_result.attackerDies, m_attacker, m_attackerNode, m_defenderLanding},
                                   Death{m_result.defenderDies, m_defender, m_defenderNode, m_attackerLanding}}) {
            if (!death.dies || death.ship == nullptr) {
                continue;
            }
            SmartPtr<CProcess> effect = CreateShipDeathEffect(&m_graphics, true, m_scene, death.ship, death.node,
                                                              death.start, true, kDeathFadeSeconds, true);
            if (effect) {
                composite->Attach(effect);
            } else {
                DestroyBattleCasualty(death.ship);
            }
        }
        AppendToChain(battle);
    } else {
        // Nothing of the battle can be shown: the ships it killed still die, before its end.
        for (auto [dies, ship] :
             {std::pair{m_result.attackerDies, m_attacker}, std::pair{m_result.defenderDies, m_defender}}) {
            if (dies && ship != nullptr) {
                DestroyBattleCasualty(ship);
            }
        }
    }
    // Only fleets are passed as marked; a single ship gives null here but is still handed over as
    // attacker or defender.
    classStarShip* markedAttacker = m_attacker != nullptr && m_attacker->IsFleet() ? m_attacker : nullptr;
    classStarShip* markedDefender = m_defender != nullptr && m_defender->IsFleet() ? m_defender : nullptr;
    SmartPtr<CProcess> end =
        NewEndBattleProcess(markedAttacker, markedDefender, m_attacker, m_defender, m_attackerNode, m_defenderNode);
    if (end) {
        // With any other kind of volley graphics the cast gives null, and the end process has no
        // damage graphics.
        static_cast<CEndBattleProcess*>(end.Get())->SetDamageGraphics(dynamic_cast<CShipVolleyGraphics*>(&m_graphics));
        // Comes after the battle in the chain, so the result is applied only when the volleys and
        // deaths have played.
        AppendToChain(end);
        if (SmartPtr<CProcess> opaque = NewMakePlanetOpaqueProcess(m_planetNode)) {
            AppendToChain(opaque);
        }
    } else {
        // Without an end process nothing later in the chain would do this, so ship movement is
        // allowed again and the result shown right away.
        AllowShipMoving("CSimpleShipBattleProcess::OnInitialize()");
        BattleHooks().ShowInstantBattleResult(m_attacker, m_defender, m_result, nullptr);
    }
    Kill();
    ReleaseNodes();
}

// The null test matters because either side may itself be null and would then match. A fleet is
// matched as a whole, not by its members.
bool CSimpleShipBattleProcess::RefersTo(const XRObject* object) const {
    return object != nullptr && (object == m_attacker || object == m_defender);
}
