// What the battle presentation processes ask of the program's shell, the galaxy map view and the
// battle screens. Main thread only. The defaults are those of a program without screens: there is
// no map camera, nothing is shown, and a battle that should begin on the map is settled at once
// (the move block released).
#pragma once

#include <array>
#include <cstdint>
#include <string>

class classPlanet;
class classStarShip;
class CAsteroidFieldMiningBase;

// The fleet battle popup's record (popup kind 30), filled by the battle's starter and carried whole.
struct FleetBattleRecord {
    std::array<intptr_t, 20> values{};
};

// The four results of a battle between two ships that a presentation shows and then applies.
struct SimpleBattleResult {
    uint8_t attackerDies = 0;
    uint8_t defenderDies = 0;
    int32_t damageToDefender = 0;
    int32_t damageToAttacker = 0;
};

class IBattleHooks {
public:
    virtual ~IBattleHooks() = default;

    // --- the galaxy map
    // The map camera's target; false when the map window, its scene or its camera is missing.
    virtual bool GetMapCameraTarget(float& x, float& y);
    // Scrolls the map to the point when it lies outside the visible area.
    virtual void ScrollMapToPoint(float x, float y);
    // The map view's notices for the planet's graphic after a battle (its opacity back).
    virtual void RestorePlanetOpacity(classPlanet* planet);

    // --- the shell's battle commands, second halves
    virtual void QueueFleetBattlePopup(const FleetBattleRecord& record);
    // Finds or makes both ships' map graphics and runs the battle on the map; the default (no
    // map) releases the move block and settles the battle at once.
    virtual void BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender,
                                       const SimpleBattleResult& result, classPlanet* planet);
    virtual void ShowInstantBattleResult(classStarShip* attacker, classStarShip* defender,
                                         const SimpleBattleResult& result, classPlanet* planet);
    virtual void BeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* attacker,
                                                                CAsteroidFieldMiningBase* base);
    virtual void ShowInstantMiningBaseBattleResult(classStarShip* attacker, CAsteroidFieldMiningBase* base);

    // --- the fleet battle screen and the ship screens
    virtual void AddFleetBattleText(const std::string& text);
    virtual void EndFleetBattleFirstRound();
    virtual void ShowBattleReport(classStarShip* ship, classStarShip* other, int32_t value);
    // The fleet battle screen's marquee gets a line on the two ships, with a value and four option
    // bytes.
    virtual void AddFleetBattleMarqueeMessage(classStarShip* attacker, classStarShip* defender, int32_t value,
                                              const std::array<uint8_t, 4>& options);
    // The fleet battle screen's running totals take the damage done to the ship.
    virtual void AddFleetBattleDamage(classStarShip* ship, int32_t damage);
    // The fleet battle screen forgets a ship that broke apart.
    virtual void RemoveShipFromFleetBattleScreen(int32_t shipId, int32_t option);
    // The first of the ship screen, the fleet side panel and the fleet screen that is shown.
    virtual void RefreshShownShipScreen();
    virtual void RequestFleetPanelRefresh();
    virtual void RefreshFleetContextControls();
};

// The services record's hooks, else the defaults.
IBattleHooks& BattleHooks();
