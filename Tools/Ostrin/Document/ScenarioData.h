// The scenario file's values as the scenario editor holds them: the INFO texts, the race slots'
// teams, relations, agents, morality and intelligence, the universe sliders, the rules, each
// slot's starting and restricted technologies and the win/lose events.
#pragma once

#include "WinLoseEvent.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kScenarioRaceSlots = 14;
constexpr int32_t kScenarioCustomSlot = 12;
constexpr int32_t kScenarioKeshVarinsSlot = 13;
constexpr int32_t kScenarioTeamCount = 8;
constexpr int32_t kScenarioUniverseSliders = 7;
constexpr int32_t kMaxScenarioAgents = 1000;
constexpr int32_t kMaxScenarioFunds = 30000;
// The most entries a count from the file is read with (events, each technology list).
constexpr int32_t kMaxScenarioListEntries = 10000;
// The relation list's index of "Permanent War", and its last index ("Ally").
constexpr int32_t kPermanentWarIndex = 1;
constexpr int32_t kAllyIndex = 10;

using SlotValues = std::array<int32_t, kScenarioRaceSlots>;

// The race key of a slot ("Veduza" .. "KeshVarins"); "" outside 0 .. 13.
const char* ScenarioRaceKey(int32_t slot);
// The race's label on the pages ("Kesh Varins" for slot 13); "" outside.
const char* ScenarioRaceLabel(int32_t slot);
// The race's display name in the technologies dialog ("Zoduru Zazazidu" ..); "" outside.
const char* ScenarioRaceTitle(int32_t slot);
// The name of an entry of a list, or the number in brackets when the value lies outside it, so
// that a value a file carries is shown without being lost.
std::string ListEntryName(const std::vector<const char*>& names, int32_t index);
// The Relations dialog's list: "Unknown", "Permanent War", "At War" .. "Ally".
const std::vector<const char*>& RelationIndexNames();
const std::vector<const char*>& MoralityNames();
const std::vector<const char*>& IntelligenceNames();
// The file's relation value of a relation index (0 -> 0, 1 -> -1, k -> k - 1) and back.
int32_t RelationValueOfIndex(int32_t index);
int32_t RelationIndexOfValue(int32_t value);

struct ScenarioInfo {
    int32_t PlayerRace = 0;
    std::string Title;
    std::string Image;
    bool IntroOn = false;
    bool VictoryMovieOn = false;
    bool ConversationOn = false;
    std::string IntroMovie;
    std::string VictoryMovie;
    std::string Conversation;
    // Line breaks are CR LF here, "|" in the file.
    std::string Description;
    std::string Details;
    std::string VictoryText;
    std::string DefeatText;
};

struct ScenarioTeams {
    std::array<bool, kScenarioRaceSlots> Active{};
    // The name of team s + 1; the page edits the first eight.
    std::array<std::string, kScenarioRaceSlots> Names;
    // 0 = no team, 1 .. 8.
    SlotValues Team{};
    // Relation indexes of the Relations dialog's list (not the file's values).
    std::array<SlotValues, kScenarioRaceSlots> Relation{};
};

struct ScenarioRules {
    bool DisableMinor = false;
    bool MinorColonize = false;
    bool MinorInvade = false;
    bool DisableRange = false;
    bool DisableEspionage = false;
    bool AllianceVictory = false;
    bool AscensionVictory = false;
    bool CulturalVictory = false;
    bool ResearchVictory = false;
    bool AITech = false;
    bool FundsGiven = false;
    int32_t StartingFunds = 0;
};

// A technology: its "ID" in the tech tree files and its display name (empty when read from a
// scenario file).
struct ScenarioTech {
    std::string ID;
    std::string DisplayName;
    bool operator==(const ScenarioTech&) const = default;
};

struct ScenarioTechLists {
    std::vector<ScenarioTech> Starting;
    std::vector<ScenarioTech> Restricted;
    bool operator==(const ScenarioTechLists&) const = default;
};

// The universe sliders, in the file's order.
enum ScenarioUniverseSlider : int32_t {
    kSliderTechRate = 0,
    kSliderShipSpeed,
    kSliderPopulationGrowth,
    kSliderMorale,
    kSliderShipCost,
    kSliderStarbaseLimit,
    kSliderInfluence,
};
// The UNIVERSE key of a slider ("TechRate" ..); "" outside.
const char* ScenarioUniverseKey(int32_t slider);

struct ScenarioData {
    ScenarioInfo Info;
    ScenarioTeams Teams;
    SlotValues Agents{};
    SlotValues Morality{};
    SlotValues Intelligence{};
    std::array<int32_t, kScenarioUniverseSliders> Universe{};
    ScenarioRules Rules;
    std::array<ScenarioTechLists, kScenarioRaceSlots> Techs;
    std::vector<CWinLoseEvent> Events;
};

// The values of a new scenario (sliders at 50, minor races disabled, KeshVarins at permanent war).
ScenarioData NewScenarioData();
// The values a file without any key reads as (sliders at 0, nothing disabled, relations unknown).
ScenarioData MissingKeyScenarioData();
