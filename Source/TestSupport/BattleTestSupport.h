// Battle hooks that record what the battle processes ask of the shell and the screens, with a map
// camera the test places, installed over the fixture's services.
#pragma once

#include "Battles/BattleHooks.h"
#include "Core/ModelServices.h"

#include <memory>
#include <string>
#include <vector>

// Stands in for the battle hooks in tests by turning each request from the battle processes into a
// line of text in one shared list, in the order the requests arrive. A test reads that list
// directly or counts exact lines in it. The camera query is the exception: it answers from fields
// the test sets and leaves no line. A second class puts such hooks into a copy of the current
// services and holds that copy in force while it lives.
class RecordingBattleHooks : public IBattleHooks {
public:
    // With no camera, x and y keep the caller's values, so only the return value tells whether
    // they were filled.
    bool GetMapCameraTarget(float& x, float& y) override {
        if (!hasCamera) {
            return false;
        }
        x = cameraX;
        y = cameraY;
        return true;
    }
    void ScrollMapToPoint(float x, float y) override { calls.push_back("Scroll " + Xy(x, y)); }
    void RestorePlanetOpacity(classPlanet*) override { calls.push_back("RestorePlanetOpacity"); }
    void QueueFleetBattlePopup(const FleetBattleRecord& record) override {
        calls.push_back("FleetBattlePopup " + std::to_string(record.values[0]));
    }
    void BeginSimpleShipBattle(classStarShip*, classStarShip*, const SimpleBattleResult& result,
                               classPlanet*) override {
        calls.push_back("BeginSimpleShipBattle " + std::to_string(result.damageToDefender));
    }
    void BeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip*, CAsteroidFieldMiningBase*) override {
        calls.push_back("BeginMiningBaseBattle");
    }
    void ShowInstantBattleResult(classStarShip*, classStarShip*, const SimpleBattleResult&, classPlanet*) override {
        calls.push_back("InstantResult");
    }
    void ShowInstantMiningBaseBattleResult(classStarShip*, CAsteroidFieldMiningBase*) override {
        calls.push_back("InstantMiningBaseResult");
    }
    void AddFleetBattleText(const std::string& text) override { calls.push_back("Text " + text); }
    void EndFleetBattleFirstRound() override { calls.push_back("EndFirstRound"); }
    void ShowBattleReport(classStarShip* ship, classStarShip* other, int32_t value) override {
        // The ships are compared as pointers and never dereferenced, so two nulls also count as
        // the same: value 3 then gives "Report same 3".
        calls.push_back(std::string("Report ") + (ship == other ? "same " : "other ") + std::to_string(value));
    }
    void AddFleetBattleMarqueeMessage(classStarShip*, classStarShip*, int32_t value,
                                      const std::array<uint8_t, 4>& options) override {
        std::string line = "Marquee " + std::to_string(value);
        for (uint8_t option : options) {
            // The byte is promoted to int, so it is written as a number, not a character: value 7
            // with options 1, 0, 0, 2 gives "Marquee 7 1 0 0 2".
            line += " " + std::to_string(option);
        }
        calls.push_back(line);
    }
    void AddFleetBattleDamage(classStarShip*, int32_t damage) override {
        calls.push_back("Damage " + std::to_string(damage));
    }
    void RemoveShipFromFleetBattleScreen(int32_t shipId, int32_t option) override {
        calls.push_back("RemoveShip " + std::to_string(shipId) + " " + std::to_string(option));
    }
    void RefreshShownShipScreen() override { calls.push_back("RefreshShownShipScreen"); }
    void RequestFleetPanelRefresh() override { calls.push_back("RequestFleetPanelRefresh"); }
    void RefreshFleetContextControls() override { calls.push_back("RefreshFleetContextControls"); }

    // Matches the whole line, arguments included: after "Damage 5", counting "Damage" gives 0.
    int32_t Count(const std::string& call) const {
        int32_t n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
    static std::string Xy(float x, float y) {
        // The casts drop the fraction toward zero, so 12.9 and -0.5 give "12,0"; expected scroll
        // lines must use the truncated numbers.
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }

    bool hasCamera = true;
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    std::vector<std::string> calls;
};

// Installs the battle hooks over the services in force for its lifetime.
class BattleHooksScope {
public:
    // The pointer is not owned here, so the hooks must outlive this scope.
    explicit BattleHooksScope(IBattleHooks* hooks) : m_scope(WithBattles(hooks)) {}

private:
    static ModelServices WithBattles(IBattleHooks* hooks) {
        // Working on a copy keeps the other services as they were; only the battles entry changes.
        ModelServices services = Services();
        services.battles = hooks;
        return services;
    }
    ScopedModelServices m_scope;
};
