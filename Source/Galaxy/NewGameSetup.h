// The new-game setup record: what the setup screens choose and galaxy generation reads.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstdint>
#include <string>

class CCampaign;
class CScenario;

// Galaxy size settings from this one on name a custom map instead of a standard size.
constexpr int32_t kFirstCustomMapSize = 7;

struct NewGameSetup {
    std::array<int32_t, kMaxMajorCivs> slotActive = Filled(1);
    std::array<int32_t, kMaxMajorCivs> slotDifficulty = Filled(5);
    std::array<int32_t, kMaxMajorCivs> slotRelation = Filled(0);
    std::array<std::string, kMaxMajorCivs> slotRaceName;
    int32_t humanSlot = 0;
    int32_t humanParty = 0;
    int32_t aiLevel = 4;
    int32_t aiLevel2 = 4;
    std::array<int32_t, 8> reservedA{};
    int32_t galaxySize = 2;
    std::array<int32_t, 2> reservedB{};
    int32_t bonusPointsLeft = 0;
    int32_t reservedC = 0;
    int32_t starDensity = 0;
    int32_t anomalySetting = 0;
    int32_t habitableSetting = 4;
    int32_t starSetting = 3;
    int32_t planetSetting = 3;
    int32_t asteroidSetting = 3;
    int32_t extraSetting = 3;
    int32_t techRate = 2;
    int32_t minorRaces = 0;
    std::array<int32_t, 6> victorySwitches = {1, 1, 1, 1, 1, 1};
    int32_t ruleSwitchOverride = 0;
    std::string customMapPath;
    std::string scenarioPath;
    int32_t deleteMapFile = 0;
    int32_t deleteScenarioFile = 0;
    std::string campaignName;
    int32_t galaxyFormat = 1;
    std::array<int32_t, 2> reservedD{};
    // A scenario object handed to the new game: the galaxy takes over one hold on it and gives it
    // back when the game is killed (through the rules link).
    CScenario* scenario = nullptr;
    CCampaign* campaign = nullptr;
    // The players the chosen custom map defines (0 without a map): the opponents page keeps the
    // computer players within them.
    int32_t customMapPlayers = 0;
    std::array<int32_t, 2> reservedE{};
    std::array<int32_t, kGameOptionCount> gameOptions = {0, 0, 1, 0, 0, 0, 0};

private:
    static constexpr std::array<int32_t, kMaxMajorCivs> Filled(int32_t value) {
        std::array<int32_t, kMaxMajorCivs> values{};
        values.fill(value);
        return values;
    }
};
