// The set-up options' keys in the preferences.
#include "Shell/GalaxySetupOptions.h"

#include "Core/Limits.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/NewGameSetup.h"

#include <cstdio>
#include <string>

namespace {
// Copies a new game's choices between the setup record and three sections of the preferences.
// Saving and loading walk the same key tables, so a key or its position changed here changes both
// directions together. Opponents are stored by a running number that skips the human's slot, which
// is why both directions must know that slot before they can match numbers to slots.
constexpr const char* kGalaxySection = "GalaxySetup";
constexpr const char* kRaceSection = "RaceSetup";
constexpr const char* kOpponentSection = "OpponentSetup";
constexpr int32_t kDefaultIntelligence = 3;

// One row ties a key to a record field through a member pointer, so a new row is saved and loaded
// without further code. The fallback is used only on loading.
struct GalaxyOptionKey {
    const char* key;
    int32_t fallback;
    int32_t NewGameSetup::*field;
};
// In the order they are written.
const GalaxyOptionKey kGalaxyOptionKeys[] = {
    {"HabitablePlanets", 3, &NewGameSetup::habitableSetting}, {"GalaxySize", 2, &NewGameSetup::galaxySize},
    {"StarDensity", 0, &NewGameSetup::starDensity},           {"NumAnomalies", 4, &NewGameSetup::anomalySetting},
    {"NumAsteroidFields", 4, &NewGameSetup::asteroidSetting}, {"NumMinorRaces", 0, &NewGameSetup::minorRaces},
    {"TechnologyRate", 2, &NewGameSetup::techRate},           {"NumStars", 3, &NewGameSetup::starSetting},
    {"NumPlanets", 3, &NewGameSetup::planetSetting},
};
// The position is the index into gameOptions, so reordering the names would attach stored values
// to other rules. The defaults below follow the same order.
const char* const kRuleSwitchKeys[kGameOptionCount] = {
    "DisableTechTrading", "BlindExploration",      "MegaEvents",       "SuperAbilities",
    "AllowSurrenders",    "ConqueredShipsSurvive", "AllowTechStealing"};
const int32_t kRuleSwitchDefaults[kGameOptionCount] = {0, 1, 1, 1, 1, 1, 1};
// The position is the index into victorySwitches; the loops take their length from this list, so
// the record needs an entry for each name.
const char* const kVictoryKeys[] = {"CulturalVictory", "TechVictory", "AlliedVictory", "AITechVictory",
                                    "AscensionVictory"};

// The file name of a path without its folder and extension.
std::string BareFileName(const std::string& path) {
    // The folder goes first, so a dot in a folder name can't be taken for the extension:
    // "maps/v1.2/Ring.xml" becomes "Ring.xml", then "Ring".
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Builds keys such as "Race0Name"; n is the opponent's running number, not its slot.
std::string OpponentKey(int32_t n, const char* what) {
    char key[48];
    std::snprintf(key, sizeof key, "Race%lu%s", static_cast<unsigned long>(n), what);
    return key;
}
} // namespace

void SaveGalaxySetupOptions(const NewGameSetup& setup, IniSettings& p) {
    if (setup.campaign != nullptr) {
        return;
    }
    for (const GalaxyOptionKey& k : kGalaxyOptionKeys) {
        p.SetInt(kGalaxySection, k.key, setup.*k.field);
    }
    for (int32_t i = 0; i < kGameOptionCount; ++i) {
        p.SetInt(kGalaxySection, kRuleSwitchKeys[i], setup.gameOptions[static_cast<size_t>(i)]);
    }
    p.SetString(kGalaxySection, "CustomMap", BareFileName(setup.customMapPath));
    p.SetString(kGalaxySection, "Scenario", BareFileName(setup.scenarioPath));
    for (size_t i = 0; i < std::size(kVictoryKeys); ++i) {
        p.SetInt(kGalaxySection, kVictoryKeys[i], setup.victorySwitches[i]);
    }
    // n advances for each non-human slot, active or not: with the human in slot 2, slots 0, 1 and
    // 3 become Race0, Race1 and Race2.
    int32_t n = 0, enabled = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        auto s = static_cast<size_t>(slot);
        if (slot == setup.humanSlot) {
            p.SetString(kRaceSection, "PlayerEmpire", setup.slotRaceName[s]);
            p.SetInt(kRaceSection, "PlayerRace", slot);
            p.SetInt(kRaceSection, "PoliticalParty", setup.humanParty);
            continue;
        }
        p.SetString(kOpponentSection, OpponentKey(n, "Name"), setup.slotRaceName[s]);
        p.SetInt(kOpponentSection, OpponentKey(n, "Enabled"), setup.slotActive[s]);
        p.SetInt(kOpponentSection, OpponentKey(n, "Intelligence"), setup.slotDifficulty[s]);
        // With a scenario loaded, the relations already in the preferences stay untouched.
        if (setup.scenario == nullptr) {
            p.SetInt(kOpponentSection, OpponentKey(n, "Relations"), setup.slotRelation[s]);
        }
        ++n;
        if (setup.slotActive[s] != 0) {
            ++enabled;
        }
    }
    // Loading doesn't read this total; it goes by each opponent's own Enabled key.
    p.SetInt(kOpponentSection, "NumOpponents", enabled);
    p.SetInt(kOpponentSection, "Difficulty", setup.aiLevel);
    p.SetInt(kOpponentSection, "DifficultyIndex", setup.aiLevel2);
}

void LoadGalaxySetupOptions(NewGameSetup& setup, IniSettings& p) {
    for (const GalaxyOptionKey& k : kGalaxyOptionKeys) {
        setup.*k.field = p.GetInt(kGalaxySection, k.key, k.fallback);
    }
    for (int32_t i = 0; i < kGameOptionCount; ++i) {
        setup.gameOptions[static_cast<size_t>(i)] =
            p.GetInt(kGalaxySection, kRuleSwitchKeys[i], kRuleSwitchDefaults[i]);
    }
    // Saving stripped folder and extension, so these fields receive bare names.
    setup.customMapPath = p.GetString(kGalaxySection, "CustomMap", "");
    setup.scenarioPath = p.GetString(kGalaxySection, "Scenario", "");
    for (size_t i = 0; i < std::size(kVictoryKeys); ++i) {
        setup.victorySwitches[i] = p.GetInt(kGalaxySection, kVictoryKeys[i], 1);
    }
    // Read before the opponents, whose numbering depends on it, and brought into range before it
    // indexes slotRaceName.
    setup.humanSlot = p.GetInt(kRaceSection, "PlayerRace", 0);
    if (setup.humanSlot < 0 || setup.humanSlot >= kMaxMajorCivs) {
        setup.humanSlot = 0;
    }
    setup.humanParty = p.GetInt(kRaceSection, "PoliticalParty", 0);
    setup.slotRaceName[static_cast<size_t>(setup.humanSlot)] = p.GetString(kRaceSection, "PlayerEmpire", "");
    int32_t n = 0, enabled = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (slot == setup.humanSlot) {
            continue;
        }
        auto s = static_cast<size_t>(slot);
        // The limit shapes only the fallback: with nothing stored, the first ten non-human slots
        // come up active and later ones inactive.
        setup.slotActive[s] =
            p.GetInt(kOpponentSection, OpponentKey(n, "Enabled"), enabled < kMaxEnabledOpponents ? 1 : 0);
        // An inactive slot keeps the name, difficulty and relation the record already had.
        if (setup.slotActive[s] != 0) {
            setup.slotRaceName[s] = p.GetString(kOpponentSection, OpponentKey(n, "Name"), "");
            setup.slotDifficulty[s] = p.GetInt(kOpponentSection, OpponentKey(n, "Intelligence"), kDefaultIntelligence);
            setup.slotRelation[s] = p.GetInt(kOpponentSection, OpponentKey(n, "Relations"), 0);
            ++enabled;
        }
        // Counted for inactive slots too, or later opponents would read their neighbour's keys.
        ++n;
    }
    setup.aiLevel = p.GetInt(kOpponentSection, "Difficulty", 30);
    setup.aiLevel2 = p.GetInt(kOpponentSection, "DifficultyIndex", 3);
}
