/*
 * Turns a win/lose event into one readable sentence and gives the kinds their labels. Describe
 * looks up the words for race, outcome, comparison and relation in small tables, chooses the
 * wording by Kind and hands both to FormatEventSentence, which measures, formats and cuts the
 * text. The tables are indexed by the stored numbers, so the order of their entries decides what
 * an event says.
 */
#include "WinLoseEvent.h"

#include "ScenarioData.h"

#include <cstdio>
#include <vector>

namespace {
// Built once, on the first call, with each key at the position of its slot. Only pointers are
// stored, so the strings of ScenarioRaceKey must outlive the table.
const std::vector<const char*>& EventRaceNames() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> keys;
        for (int32_t slot = 0; slot < kScenarioRaceSlots; ++slot) {
            keys.push_back(ScenarioRaceKey(slot));
        }
        return keys;
    }();
    return names;
}

const std::vector<const char*>& EventOutcomeNames() {
    static const std::vector<const char*> names = {"Defeat", "Victory"};
    return names;
}

// Relation values 0 .. 9 as the sentences name them.
const std::vector<const char*>& EventRelationNames() {
    static const std::vector<const char*> names = {"Unknown", "At War", "Hostile",  "Unfriendly", "Cool",
                                                   "Neutral", "Warm",   "Friendly", "Close",      "Ally"};
    return names;
}

const std::vector<const char*>& EventComparisonNames() {
    static const std::vector<const char*> names = {"Lower", "Higher"};
    return names;
}

// Indexed directly by Kind, so the labels must stay in the order of WinLoseEventKind.
constexpr const char* kKindLabels[kWinLoseKindCount] = {
    "Planet Ownership",     "Race Elimination", "Diplomatic Relations", "Agents",
    "Ship Sector Location", "Team Elimination", "Star Elimination",     "Ship Tile Location"};

// Formats into a growing text and cuts it to the sentence limit.
template <typename... Args> std::string FormatEventSentence(const char* format, Args... args) {
    // The first call writes nothing and only returns the length, without the terminating zero.
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) {
        return {};
    }
    // One more byte for the zero that snprintf writes; the resize after it takes the byte off
    // again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<size_t>(length));
    if (text.size() > kMaxEventTextChars) {
        text.resize(kMaxEventTextChars);
    }
    return text;
}
} // namespace

CWinLoseEvent::CWinLoseEvent(int32_t kind) : Kind(kind) {
    // Other kinds keep Team at 0. The difference matters to operator==, which compares Team
    // whatever the kind.
    if (kind == kWinLoseTeamElimination) {
        Team = -1;
    }
}

const char* WinLoseKindLabel(int32_t kind) {
    return kind >= 0 && kind < kWinLoseKindCount ? kKindLabels[kind] : "";
}

std::string CWinLoseEvent::Describe() const {
    const std::string race = ListEntryName(EventRaceNames(), Race);
    const std::string outcome = ListEntryName(EventOutcomeNames(), Outcome);
    switch (Kind) {
    case kWinLosePlanetOwnership:
        return FormatEventSentence("If %s own %s then %s", race.c_str(), Planet.c_str(), outcome.c_str());
    case kWinLoseRaceElimination:
        return FormatEventSentence("If %s are eliminated then %s", race.c_str(), outcome.c_str());
    case kWinLoseRelations:
        // The strings returned by these lookups live until the end of the whole return expression,
        // so their c_str() pointers are still good while the sentence is formatted.
        return FormatEventSentence("If relations with %s are %s than %s then %s.", race.c_str(),
                                   ListEntryName(EventComparisonNames(), Comparison).c_str(),
                                   ListEntryName(EventRelationNames(), Relation).c_str(), outcome.c_str());
    case kWinLoseAgents:
        // AgentIndex 3 is shown as 4 agents. Widening before adding 1 keeps the largest int32_t
        // from overflowing.
        return FormatEventSentence("If %s have %lld agents on %s then %s", race.c_str(),
                                   static_cast<long long>(AgentIndex) + 1, Planet.c_str(), outcome.c_str());
    case kWinLoseShipSector:
        return FormatEventSentence("If %s have ship at sector[%d][%d] then %s", race.c_str(), X, Y, outcome.c_str());
    case kWinLoseTeamElimination:
        return FormatEventSentence("If Team %d is eliminated then %s.", Team, outcome.c_str());
    case kWinLoseStarElimination:
        return FormatEventSentence("If %s's star is destroyed then %s.", Planet.c_str(), outcome.c_str());
    case kWinLoseShipTile:
        return FormatEventSentence("If %s have ship at tile[%d][%d] then %s", race.c_str(), X, Y, outcome.c_str());
    // An unknown kind has no sentence, so ListText is empty too unless the event has a
    // description.
    default:
        return {};
    }
}
