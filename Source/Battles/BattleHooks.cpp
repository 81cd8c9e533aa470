// The battle hooks' defaults: a program without a map or battle screens.
#include "Battles/BattleHooks.h"

#include "Battles/BattleProcesses.h"
#include "Core/ModelServices.h"

bool IBattleHooks::GetMapCameraTarget(float&, float&) {
    return false;
}
void IBattleHooks::ScrollMapToPoint(float, float) {}
void IBattleHooks::RestorePlanetOpacity(classPlanet*) {}
void IBattleHooks::QueueFleetBattlePopup(const FleetBattleRecord&) {}
void IBattleHooks::BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender,
                                         const SimpleBattleResult& result, classPlanet* planet) {
    AllowShipMoving("IBattleHooks::BeginSimpleShipBattle");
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
void IBattleHooks::AddFleetBattleDamage(classStarShip*, int32_t) {}
void IBattleHooks::RemoveShipFromFleetBattleScreen(int32_t, int32_t) {}
void IBattleHooks::RefreshShownShipScreen() {}
void IBattleHooks::RequestFleetPanelRefresh() {}
void IBattleHooks::RefreshFleetContextControls() {}

IBattleHooks& BattleHooks() {
    static IBattleHooks defaults;
    IBattleHooks* installed = Services().battles;
    return installed ? *installed : defaults;
}
