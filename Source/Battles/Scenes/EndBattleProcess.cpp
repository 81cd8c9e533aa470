// The end of a two-ship battle on the map.
#include "Battles/Scenes/EndBattleProcess.h"

#include "Battles/BattleHooks.h"
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Core/ModelHooks.h"
#include "Rendra/SceneNode.h"
#include "Ships/Fleet.h"

#include <new>
#include <vector>

namespace {
constexpr int32_t kShipMovedNotice = 1029;
constexpr int32_t kShipDamageNotice = kNoticeRebuild;
constexpr int32_t kShipRepaintNotice = kNoticeMoved;

void Hold(ISceneNode* node) {
    if (node != nullptr) {
        node->AddRef();
    }
}
void Drop(ISceneNode*& node) {
    if (node != nullptr) {
        node->Release();
        node = nullptr;
    }
}
} // namespace

CEndBattleProcess::CEndBattleProcess(classStarShip* attacker, classStarShip* defender, ISceneNode* attackerNode,
                                     ISceneNode* defenderNode, bool attackerAsFleet, bool defenderAsFleet)
    : CProcess(kEndBattleProcessType), m_attackerNode(attackerNode), m_defenderNode(defenderNode) {
    Hold(m_attackerNode);
    Hold(m_defenderNode);
    (attackerAsFleet ? m_attackerFleet : m_attacker) = attacker;
    (defenderAsFleet ? m_defenderFleet : m_defender) = defender;
}

CEndBattleProcess::~CEndBattleProcess() {
    Drop(m_attackerNode);
    Drop(m_defenderNode);
}

void CEndBattleProcess::EndFleet(classStarShip* fleet) {
    fleet->EndShownBattle();
    auto* asFleet = dynamic_cast<CFleet*>(fleet);
    std::vector<classStarShip*> members;
    if (asFleet != nullptr) {
        members = asFleet->GetMembers();
    }
    // A member whose damage indicator shows less damage than the member now has gets the
    // difference (the indicator then shows the member's damage, so it is applied once).
    bool damaged = false;
    for (classStarShip* member : members) {
        ISceneNode* node = member != nullptr && m_graphics != nullptr ? m_graphics->FindNodeOfShip(member) : nullptr;
        CShipDamageIndicator* indicator = node != nullptr ? m_graphics->GetDamageIndicator(node) : nullptr;
        if (indicator == nullptr || indicator->GetShownDamage() >= member->nDamage) {
            continue;
        }
        CApplyDamageProcess apply(m_graphics, member, member->nDamage - indicator->GetShownDamage(), -1, 1, node);
        apply.OnInitialize();
        damaged = true;
    }
    // The battle's outcome, the fleet's dead members gone, was the model's at its start, as a
    // settled battle's is; the fleet and its members keep the moves they have. Only members still
    // dead here (an outcome not applied yet) leave now, the fleet keeping its moves (a fleet left
    // with one member or none is disbanded).
    if (asFleet != nullptr && !asFleet->IsDestroyed() && asFleet->HasDeadShips()) {
        const int32_t movesLeft = fleet->nMovesLeft;
        asFleet->RemoveDeadShips();
        fleet->nMovesLeft = movesLeft;
    }
    if (damaged && !fleet->IsDestroyed()) {
        MapViewHooks().NotifyMapViewObject(kShipDamageNotice, fleet);
        MapViewHooks().NotifyMapViewObject(kShipRepaintNotice, fleet);
    }
    if (!fleet->IsDestroyed()) {
        MapViewHooks().NotifyMapViewObject(kShipMovedNotice, fleet);
    }
}

void CEndBattleProcess::OnInitialize() {
    BattleHooks().RefreshShownShipScreen();
    AllowShipMoving("CEndBattleProcess::OnInitialize()");
    for (auto [fleet, plain] : {std::pair{m_attackerFleet, m_attacker}, std::pair{m_defenderFleet, m_defender}}) {
        if (fleet != nullptr) {
            EndFleet(fleet);
        } else if (plain != nullptr) {
            plain->EndShownBattle();
        }
    }
    for (classStarShip* plain : {m_attacker, m_defender}) {
        if (plain != nullptr && plain->GetPathHead() != nullptr) {
            MapViewHooks().NotifyMapViewObject(kShipMovedNotice, plain);
        }
    }
    BattleHooks().RequestFleetPanelRefresh();
    InterfaceHooks().RefreshMainScreenContext();
    Kill();
    Drop(m_attackerNode);
    Drop(m_defenderNode);
}

SmartPtr<CProcess> NewEndBattleProcess(classStarShip* markedAttacker, classStarShip* markedDefender,
                                       classStarShip* attacker, classStarShip* defender, ISceneNode* attackerNode,
                                       ISceneNode* defenderNode) {
    classStarShip* first = markedAttacker != nullptr ? markedAttacker : attacker;
    classStarShip* second = markedDefender != nullptr ? markedDefender : defender;
    return SmartPtr<CProcess>(new (std::nothrow) CEndBattleProcess(
        first, second, attackerNode, defenderNode, markedAttacker != nullptr, markedDefender != nullptr));
}

bool CEndBattleProcess::RefersTo(const XRObject* object) const {
    return object != nullptr &&
           (object == m_attacker || object == m_defender || object == m_attackerFleet || object == m_defenderFleet);
}
