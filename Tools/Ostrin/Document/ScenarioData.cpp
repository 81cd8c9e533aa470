/*
 * Supplies the fixed tables behind a scenario and its two sets of starting values. The slot and
 * slider lookups answer an index outside their table with an empty string, so callers need no
 * check of their own. Two converters translate between the relation list's indexes and the file's
 * relation values, and a new scenario is the missing-key one with some values replaced.
 */
#include "ScenarioData.h"

#include <algorithm>
#include <limits>

namespace {
// Slot numbers index this table, kRaceTitles and kDefaultMorality alike, so the three must keep
// one order. The keys are also names in the file, so a changed spelling no longer finds the values
// of files already saved.
constexpr const char* kRaceKeys[kScenarioRaceSlots] = {"Veduza", "Dividez", "Vodadoda", "Zeriru",    "Zuzeza",
                                                       "Ruv",    "Vodo",    "Vorev",    "Redivo",    "Ravavuz",
                                                       "Zirude", "Zerar",   "Custom",   "KeshVarins"};
constexpr const char* kRaceTitles[kScenarioRaceSlots] = {
    "Zoduru Zazazidu", "Dividez Empire",   "Vodadoda Resistance", "Zeriru Empire", "Zuzeza Confederation",
    "Vuz Adadevovur",  "Dominion of Vodo", "Vorev Legion",        "Redivo Empire", "Ravavuz Refuge",
    "Zirude Clan",     "Zerar Consulate",  "Custom Race",         "Kesh Varins"};
constexpr const char* kUniverseKeys[kScenarioUniverseSliders] = {
    "TechRate", "ShipSpeed", "PopulationGrowth", "Morale", "ShipCost", "StarbaseLimit", "Influence"};
// The morality of each slot in a new scenario (and when the file has none).
constexpr int32_t kDefaultMorality[kScenarioRaceSlots] = {3, 0, 4, 2, 3, 1, 0, 0, 2, 2, 0, 4, 2, 0};
constexpr int32_t kNormalIntelligence = 4;
constexpr int32_t kDefaultSlider = 50;

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kScenarioRaceSlots;
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
} // namespace

const char* ScenarioRaceKey(int32_t slot) {
    return IsSlot(slot) ? kRaceKeys[slot] : "";
}

const char* ScenarioRaceLabel(int32_t slot) {
    if (slot == kScenarioKeshVarinsSlot) {
        return "Kesh Varins";
    }
    return ScenarioRaceKey(slot);
}

const char* ScenarioRaceTitle(int32_t slot) {
    return IsSlot(slot) ? kRaceTitles[slot] : "";
}

const char* ScenarioUniverseKey(int32_t slider) {
    return slider >= 0 && slider < kScenarioUniverseSliders ? kUniverseKeys[slider] : "";
}

std::string ListEntryName(const std::vector<const char*>& names, int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < names.size()) {
        return names[static_cast<size_t>(index)];
    }
    return "[" + std::to_string(index) + "]";
}

const std::vector<const char*>& RelationIndexNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<const char*> names = {"Unknown",    "Permanent War", "At War",  "Hostile",
                                                   "Unfriendly", "Cool",          "Neutral", "Warm",
                                                   "Friendly",   "Close",         "Ally"};
    return names;
}

const std::vector<const char*>& MoralityNames() {
    static const std::vector<const char*> names = {"Pure Evil", "Chaotic Evil", "Neutral", "Chaotic Good", "Pure Good"};
    return names;
}

const std::vector<const char*>& IntelligenceNames() {
    static const std::vector<const char*> names = {"Fool",   "Dunce",      "Beginner",    "Sub-Normal",
                                                   "Normal", "Bright",     "Intelligent", "Gifted",
                                                   "Genius", "Incredible", "Godlike",     "Ultimate"};
    return names;
}

int32_t RelationValueOfIndex(int32_t index) {
    if (index == 0) {
        return 0;
    }
    if (index == kPermanentWarIndex) {
        return -1;
    }
    // From index 2 on the file's value is one lower: "At War" 2 becomes 1 and "Ally" 10 becomes 9.
    // The 64-bit subtraction keeps the lowest int32_t from overflowing before the clamp.
    return ClampToInt32(static_cast<int64_t>(index) - 1);
}

int32_t RelationIndexOfValue(int32_t value) {
    // The two special values must be handled before the general step: 0 + 1 would give the index
    // of "Permanent War", and -1 + 1 that of "Unknown".
    if (value == 0) {
        return 0;
    }
    if (value == -1) {
        return kPermanentWarIndex;
    }
    // Values outside the list survive the round trip: -5 becomes index -4, and
    // RelationValueOfIndex makes it -5 again.
    return ClampToInt32(static_cast<int64_t>(value) + 1);
}

ScenarioData MissingKeyScenarioData() {
    ScenarioData data;
    for (int32_t slot = 0; slot < kScenarioRaceSlots; ++slot) {
        // These two need filling because a plain 0 would name "Pure Evil" and "Fool"; the other
        // values keep their zero or empty initialisers.
        data.Morality[static_cast<size_t>(slot)] = kDefaultMorality[slot];
        data.Intelligence[static_cast<size_t>(slot)] = kNormalIntelligence;
    }
    return data;
}

ScenarioData NewScenarioData() {
    ScenarioData data = MissingKeyScenarioData();
    data.Universe.fill(kDefaultSlider);
    data.Rules.DisableMinor = true;
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        for (int32_t t = 0; t < kScenarioRaceSlots; ++t) {
            // Covers both directions, and slot 13 towards itself.
            const bool kesh = s == kScenarioKeshVarinsSlot || t == kScenarioKeshVarinsSlot;
            data.Teams.Relation[static_cast<size_t>(s)][static_cast<size_t>(t)] = kesh ? kPermanentWarIndex : 0;
        }
    }
    return data;
}
