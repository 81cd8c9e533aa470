// The battle hooks' defaults: a program without a map or battle screens.
#include "Battles/BattleHooks.h"

#include "Battles/BattleProcesses.h"
#include "Core/ModelServices.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

namespace {
// A battle nobody can show ends as an unshown one does: battle marks cleared, the ships it
// killed destroyed, a fleet's dead members gone.
void SettleSimpleBattle(classStarShip* attacker, classStarShip* defender, const SimpleBattleResult& result) {
    // Both sides go through the same steps, attacker first, and a missing ship is skipped without
    // stopping the other one's turn.
    for (auto [dies, ship] : {std::pair{result.attackerDies, attacker}, std::pair{result.defenderDies, defender}}) {
        if (ship == nullptr) {
            continue;
        }
        // Survivors need this as much as casualties do, so it comes before the dies flag is looked
        // at.
        ship->EndShownBattle();
        // A fleet is handled whatever its dies flag says, since single members may have died while
        // the fleet survived; it never reaches the Destroy call below.
        if (auto* fleet = dynamic_cast<CFleet*>(ship)) {
            fleet->RemoveDeadShips();
        } else if (dies != 0 && ship->IsDestroyed() == 0) {
            // A ship that is already destroyed is left alone, so Destroy is not called on it
            // again.
            ship->Destroy(1);
        }
    }
}
} // namespace

// x and y stay unwritten. The false makes CCameraWaitProcess::OnUpdate end its wait at the first
// update, so a battle is not held up for a camera that does not exist.
bool IBattleHooks::GetMapCameraTarget(float&, float&) {
    return false;
}
void IBattleHooks::ScrollMapToPoint(float, float) {}
void IBattleHooks::RestorePlanetOpacity(classPlanet*) {}
void IBattleHooks::QueueFleetBattlePopup(const FleetBattleRecord&) {}
void IBattleHooks::BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender,
                                         const SimpleBattleResult& result, classPlanet* planet) {
    // StartSimpleBattle set the move block before handing the battle over, and with no map
    // presentation to follow, it has to be released here.
    AllowShipMoving("IBattleHooks::BeginSimpleShipBattle");
    SettleSimpleBattle(attacker, defender, result);
    // This runs after settling, so an override receives ships that may already be destroyed.
    ShowInstantBattleResult(attacker, defender, result, planet);
}
void IBattleHooks::ShowInstantBattleResult(classStarShip*, classStarShip*, const SimpleBattleResult&, classPlanet*) {}
void IBattleHooks::BeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* attacker,
                                                                  CAsteroidFieldMiningBase* base) {
    AllowShipMoving("IBattleHooks::BeginSimpleShipBattleVsAsteroidFieldMiningBase");
    ShowInstantMiningBaseBattleResult(attacker, base);
}
void IBattleHooks::ShowInstantMiningBaseBattleResult(classStarShip*, CAsteroidFieldMiningBase*) {}
void IBattleHooks::AddFleetBattleText(const std::string&) {}
void IBattleHooks::EndFleetBattleFirstRound() {}
void IBattleHooks::ShowBattleReport(classStarShip*, classStarShip*, int32_t) {}
void IBattleHooks::AddFleetBattleMarqueeMessage(classStarShip*, classStarShip*, int32_t,
                                                const std::array<uint8_t, 4>&) {}
void IBattleHooks::AddFleetBattleDamage(classStarShip*, int32_t) {}
void IBattleHooks::RemoveShipFromFleetBattleScreen(int32_t, int32_t) {}
void IBattleHooks::RefreshShownShipScreen() {}
void IBattleHooks::RequestFleetPanelRefresh() {}
void IBattleHooks::RefreshFleetContextControls() {}

// The installed hooks are looked up on each call, so hooks that are set or removed later take
// effect at the next call. Callers should therefore not keep the reference. The defaults object is
// built on first use and lasts until the program ends.
IBattleHooks& BattleHooks() {
    static IBattleHooks defaults;
    IBattleHooks* installed = Services().battles;
    return installed ? *installed : defaults;
}
