// The battle commands: settled at once or handed to the map's start processes.
#include "Shell/BattleStarters.h"

#include "Battles/BattleHooks.h"
#include "Battles/BattlePresentation.h"
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/TerrorStarAttack.h"
#include "Battles/TurnProcesses.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "MapView/MapViewHooks.h"
#include "Shell/ShellState.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <new>

namespace {
// The map view's notices of a ship that moved, and of a battle at a planet beginning and ending.
constexpr int32_t kStarterShipMovedNotice = 1029;
constexpr int32_t kStarterPlanetFightShipNotice = 1046;
constexpr int32_t kStarterPlanetFightEndShipNotice = 1047;
constexpr int32_t kStarterPlanetFightNotice = 1050;
constexpr int32_t kStarterPlanetFightEndNotice = 1051;

int32_t StarterGameOption(const char* key, int32_t fallback) {
    return GameFolders().Preferences().GetInt("GameOptions", key, fallback);
}

bool ProgramClosing() {
    return Shell().closing.load() != 0;
}

// Whether a battle is shown at all; every starter that asks also stops following a computer move.
bool BattlesShown() {
    Shell().followedComputerMove = 0;
    return StarterGameOption("BattleType", 2) != 0;
}

void NotifyBattleAtPlanet(classPlanet* planet) {
    if (planet == nullptr || ProgramClosing()) {
        return;
    }
    if (Shell().switches.showOrbitingShipInPlanetWhenFighting != 0) {
        MapViewHooks().NotifyMapViewObject(kStarterPlanetFightShipNotice, planet);
    }
    MapViewHooks().NotifyMapViewObject(kStarterPlanetFightNotice, planet);
}

// A fleet's dead members leave it; the moves it had used before the battle stay used.
void SettleFleetAfterBattle(classStarShip* ship) {
    if (ship == nullptr || !ship->IsFleet()) {
        return;
    }
    const int32_t used = ship->GetTotalMoves() - ship->nMovesLeft;
    static_cast<CFleet*>(ship)->RemoveDeadShips();
    ship->AddMovesLeft(-used);
}

// A ship that still has a path is redrawn where it stands.
void NotifyShipAfterBattle(classStarShip* ship) {
    if (ship != nullptr && ship->GetPathHead() != nullptr) {
        MapViewHooks().NotifyMapViewObject(kStarterShipMovedNotice, ship);
    }
}
} // namespace

void UISimpleShipBattle(classStarShip* attacker, classStarShip* defender, int32_t attackerDestroyed,
                        int32_t defenderDestroyed, int32_t damageToDefender, int32_t damageToAttacker,
                        classPlanet* planet) {
    if (attacker == nullptr || defender == nullptr) {
        return;
    }
    NotifyBattleAtPlanet(planet);
    if (attacker->IsFleet()) {
        damageToAttacker = 0;
    }
    if (defender->IsFleet()) {
        damageToDefender = 0;
    }
    if (!BattlesShown()) {
        UIInstantBattle(attacker, defender, attackerDestroyed, defenderDestroyed, damageToDefender, damageToAttacker,
                        planet);
        return;
    }
    g_bPreventMoveShip = 1;
    SmartPtr<CProcess> start;
    if (StarterGameOption("ViewAttacks", 1) != 0) {
        SimpleBattleResult result;
        result.attackerDies = attackerDestroyed != 0 ? 1 : 0;
        result.defenderDies = defenderDestroyed != 0 ? 1 : 0;
        result.damageToDefender = damageToDefender;
        result.damageToAttacker = damageToAttacker;
        const Vec3& at = defender->GetPosition();
        start = NewStartSimpleBattleProcess(at.x, at.y, attacker, defender, result, planet);
    }
    if (start) {
        GameProcessManager().Attach(start);
    } else {
        UIBeginSimpleShipBattle(attacker, defender, attackerDestroyed, defenderDestroyed, damageToDefender,
                                damageToAttacker, planet);
    }
}

void UIFleetBattle(classStarShip* attacker, classStarShip* defender, XRObject* location, int32_t result) {
    if (attacker == nullptr || defender == nullptr) {
        return;
    }
    g_bPreventMoveShip = 1;
    FleetBattleRecord record;
    record.values[kFleetBattleRecordAttacker] = reinterpret_cast<intptr_t>(attacker);
    record.values[kFleetBattleRecordDefender] = reinterpret_cast<intptr_t>(defender);
    record.values[kFleetBattleRecordPlanet] = reinterpret_cast<intptr_t>(dynamic_cast<classPlanet*>(location));
    record.values[kFleetBattleRecordResult] = result;
    SmartPtr<CProcess> start;
    if (StarterGameOption("ViewAttacks", 1) != 0) {
        const Vec3& at = defender->GetPosition();
        start = NewStartFleetBattleProcess(at.x, at.y, record);
    }
    if (start) {
        GameProcessManager().Attach(start);
    } else {
        BattleHooks().QueueFleetBattlePopup(record);
    }
}

void UIBeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender, int32_t attackerDestroyed,
                             int32_t defenderDestroyed, int32_t damageToDefender, int32_t damageToAttacker,
                             classPlanet* planet) {
    // The battle is drawn in the map view's scene between the two ships' graphics, which first
    // turn to face each other. Without that scene or either graphic, it is settled at once.
    if (auto* map = dynamic_cast<MapViewBattleHooks*>(&BattleHooks())) {
        SimpleBattleResult result;
        result.attackerDies = attackerDestroyed != 0 ? 1 : 0;
        result.defenderDies = defenderDestroyed != 0 ? 1 : 0;
        result.damageToDefender = damageToDefender;
        result.damageToAttacker = damageToAttacker;
        if (map->ShowSimpleBattleOnMap(attacker, defender, result, planet)) {
            return;
        }
    }
    g_bPreventMoveShip = 0;
    UIInstantBattle(attacker, defender, attackerDestroyed, defenderDestroyed, damageToDefender, damageToAttacker,
                    planet);
}

void UIInstantBattle(classStarShip* attacker, classStarShip* defender, int32_t attackerDestroyed,
                     int32_t defenderDestroyed, int32_t /*damageToDefender*/, int32_t /*damageToAttacker*/,
                     classPlanet* planet) {
    // The damage marks are drawn on the ships' map graphics, which exist only with the map view;
    // the damage itself is in the ships already.
    SettleFleetAfterBattle(attacker);
    SettleFleetAfterBattle(defender);
    // Nothing shows this battle: the marks go before the ships die, or the map would keep a dead
    // ship's picture for a battle that never plays (it keeps a marked ship's through its death).
    for (classStarShip* ship : {attacker, defender}) {
        if (ship != nullptr) {
            ship->SetBattle(0);
        }
    }
    // A ship is destroyed as the unshown battle of the model destroys it (counted as lost).
    if (attackerDestroyed != 0 && attacker != nullptr && !attacker->IsFleet()) {
        attacker->Destroy(1);
    }
    if (defenderDestroyed != 0 && defender != nullptr && !defender->IsFleet()) {
        defender->Destroy(1);
    }
    g_bPreventMoveShip = 0;
    if (!ProgramClosing()) {
        for (classStarShip* ship : {attacker, defender}) {
            NotifyShipAfterBattle(ship);
            if (ship != nullptr) {
                ship->SetBattle(0);
            }
        }
        if (planet != nullptr) {
            MapViewHooks().NotifyMapViewObject(kStarterPlanetFightEndShipNotice, planet);
            MapViewHooks().NotifyMapViewObject(kStarterPlanetFightEndNotice, planet);
        }
    }
    InterfaceHooks().RefreshMainScreenContext();
}

void UISimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* ship, CAsteroidFieldMiningBase* base) {
    if (ship == nullptr || base == nullptr) {
        return;
    }
    if (!BattlesShown()) {
        UIInstantBattleVsAsteroidFieldMiningBase(ship, base);
        return;
    }
    g_bPreventMoveShip = 1;
    SmartPtr<CProcess> start;
    if (StarterGameOption("ViewAttacks", 1) != 0) {
        const Vec3& at = base->GetPosition();
        start = NewStartMiningBaseBattleProcess(at.x, at.y, ship, base);
    }
    if (start) {
        GameProcessManager().Attach(start);
    } else {
        UIBeginSimpleShipBattleVsAsteroidFieldMiningBase(ship, base);
    }
}

void UIBeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* ship, CAsteroidFieldMiningBase* base) {
    // Shown in the map view's scene like the two-ship battle; without it or either graphic, settled
    // at once.
    if (auto* map = dynamic_cast<MapViewBattleHooks*>(&BattleHooks())) {
        if (map->ShowMiningBaseBattleOnMap(ship, base)) {
            return;
        }
    }
    g_bPreventMoveShip = 0;
    UIInstantBattleVsAsteroidFieldMiningBase(ship, base);
}

void UIInstantBattleVsAsteroidFieldMiningBase(classStarShip* ship, CAsteroidFieldMiningBase* base) {
    if (base != nullptr && !base->IsDestroyed()) {
        base->Demolish();
    }
    g_bPreventMoveShip = 0;
    if (!ProgramClosing()) {
        NotifyShipAfterBattle(ship);
    }
    if (ship != nullptr) {
        ship->SetBattle(0);
    }
    if (base != nullptr) {
        base->SetUnderAttack(0);
    }
    InterfaceHooks().RefreshMainScreenContext();
}

void UITerrorStarAttack(classStarShip* terrorStar, classStar* target) {
    if (terrorStar == nullptr || target == nullptr) {
        return;
    }
    if (!BattlesShown()) {
        UInstantTerrorStarAttack(target, terrorStar);
        return;
    }
    g_bPreventMoveShip = 1;
    // With "ViewAttacks" the map camera first goes to the terror star; the strike begins when it is
    // there (or after two seconds). Otherwise, or when the wait cannot be made, it begins at once.
    if (StarterGameOption("ViewAttacks", 1) != 0) {
        const Vec3& at = terrorStar->GetPosition();
        ProcessPtr start(new (std::nothrow) CStartTerrorStarAttackProcess(
            at.x, at.y, target, terrorStar,
            [](classStar* star, classStarShip* ship) { UIBeginTerrorStarAttack(ship, star); }));
        if (start) {
            GameProcessManager().Attach(start);
            return;
        }
    }
    UIBeginTerrorStarAttack(terrorStar, target);
}

void UIBeginTerrorStarAttack(classStarShip* terrorStar, classStar* target) {
    // The strike is drawn in the map view's scene and settled at its end; without the map view or
    // the two graphics, settled at once.
    if (auto* map = dynamic_cast<MapViewBattleHooks*>(&BattleHooks())) {
        if (map->ShowTerrorStarStrikeOnMap(terrorStar, target, [](classStar* star, classStarShip* ship) {
                UInstantTerrorStarAttack(star, ship);
            })) {
            return;
        }
    }
    g_bPreventMoveShip = 0;
    UInstantTerrorStarAttack(target, terrorStar);
}

void UInstantTerrorStarAttack(classStar* target, classStarShip* terrorStar) {
    if (terrorStar != nullptr && target != nullptr) {
        terrorStar->UseTerrorStar(target);
    }
    g_bPreventMoveShip = 0;
    if (!ProgramClosing()) {
        NotifyShipAfterBattle(terrorStar);
    }
    if (terrorStar != nullptr) {
        terrorStar->SetBattle(0);
    }
    InterfaceHooks().RefreshMainScreenContext();
}
