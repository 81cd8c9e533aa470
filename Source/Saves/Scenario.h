// A scenario: the texts, rules, victory rules, taking part, teams and relations of race slots,
// universe settings, technologies and scripted events that customise a new game. Read from a
// scenario file; kept in the "Scenario Data" section of every saved game.
#pragma once

#include "Foundation/CoreRefCount.h"
#include "Rules/ScenarioRules.h"
#include "Saves/ScenarioEvents.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MemBuffer;
class classGalaxy;

// A scenario speaks of 14 race slots.
constexpr int32_t kScenarioSlots = 14;
constexpr int32_t kScenarioUniverseSettings = 38;
constexpr int32_t kScenarioVictoryRules = 6;
// The relation level of two members of one team.
constexpr int32_t kTeamRelation = 10;

// The file key of a race slot (version 1 files name slot 0 "Human").
const char* ScenarioSlotKey(int32_t slot, int32_t fileVersion);

class CScenario : public CCoreRefCount, public IScenarioRules {
public:
    CScenario();
    ~CScenario() override;

    // Reads a scenario file (a missing file gives every default). Always true.
    bool LoadDefinition(const std::string& path);
    // Takes the texts of another copy of the file (a translation), where it has them.
    void LoadTexts(const char* path) override;
    // Appends the image as a length-prefixed chunk; answers its length.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image of a saved game of that version; false when it is cut short or damaged.
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);

    // The end-of-game story of a won and of a lost scenario (formats taking names).
    const std::string& GetVictoryText() const { return m_victoryText; }
    const std::string& GetDefeatText() const { return m_defeatText; }

    // Lookups: 0 (or null) outside their ranges.
    int32_t GetVictoryRule(int32_t index) override;
    bool IsRaceActive(int32_t slot) override;
    int32_t GetRelation(int32_t row, int32_t column) override;
    int32_t GetUniverseSetting(int32_t index) const;
    int32_t GetIntelligence(int32_t slot) const;
    int32_t GetMorality(int32_t slot) const;
    int32_t GetTeam(int32_t slot) const;
    const std::string* GetStartingTech(int32_t index) const;
    const std::string* GetRestrictedTech(int32_t index) const;
    CXREvent* GetEvent(int32_t index) const;
    int32_t GetEventCount() const { return static_cast<int32_t>(m_events.size()); }
    int32_t GetPlayerRace() const { return m_playerRace; }
    int32_t GetKeshVarinSlot() override { return m_keshVarinSlot; }
    bool IsRangeDisabled() const { return m_rangeDisabled != 0; }
    bool AreMinorRacesDisabled() const { return m_minorRacesDisabled != 0; }
    bool IsEspionageDisabled() const { return m_espionageDisabled != 0; }
    int32_t GetAscensionPointsToWin() const { return m_ascensionPointsToWin; }
    int32_t GetAscensionTarget() override { return m_ascensionPointsToWin; }
    const std::string& GetTitle() const { return m_title; }
    // The INFO "Image": the picture the loading screen shows as its hint while the mission loads.
    const std::string& GetImage() const { return m_image; }
    std::string GetScenarioTitle() const override { return m_title; }
    std::string GetScenarioImage() const override { return m_image; }
    const std::string& GetDescription() const { return m_description; }
    const std::string& GetFilePath() const { return m_filePath; }
    const char* GetBaseName() const { return m_baseName; }
    const std::string& GetTeamName(int32_t index) const;

    // The first event whose condition holds, in file order; null when none. Finding one clears
    // the scenario's conversation topics.
    CXREvent* FindMetEvent(classGalaxy& galaxy);

    // What applying the scenario to a new game reads.
    void PrepareForNewGame() override {}
    void PrepareKind5Events() override;
    // Saves/ScenarioFromTurn.cpp.
    bool FindMetCondition(classGalaxy& galaxy, int32_t& kind, int32_t& outcome) override;
    // Saves/ScenarioFromShips.cpp.
    std::vector<std::string> GetStarTargetPlanets() override;
    bool DisablesRange() override { return IsRangeDisabled(); }
    bool DisablesMinorRaces() override { return AreMinorRacesDisabled(); }
    bool DisablesEspionage() override { return IsEspionageDisabled(); }
    std::string GetConversationFile() override { return m_conversation; }
    int32_t GetUniverseValue(int32_t index) override { return GetUniverseSetting(index); }
    std::vector<std::string> GetStartingTechs() override { return m_startingTechs; }
    std::vector<std::string> GetRestrictedTechs() override { return m_restrictedTechs; }

private:
    void ReadSlots(const class DefinitionFile& file, int32_t fileVersion);
    void ReadEvents(const class DefinitionFile& file, int32_t fileVersion);
    int32_t SlotOfKey(int32_t slot) const;

    char m_baseName[260]{};
    std::vector<std::unique_ptr<CXREvent>> m_events;
    std::string m_title;
    std::string m_image;
    std::string m_introScene;
    std::string m_victoryScene;
    std::string m_conversation;
    std::string m_description;
    std::string m_victoryText;
    std::string m_defeatText;
    uint8_t m_minorInvade = 0;
    uint8_t m_minorColonize = 0;
    uint8_t m_rangeDisabled = 0;
    uint8_t m_minorRacesDisabled = 1;
    uint8_t m_espionageDisabled = 0;
    std::vector<int32_t> m_teams;
    std::vector<std::string> m_teamNames;
    std::vector<std::string> m_startingTechs;
    std::vector<std::string> m_restrictedTechs;
    int32_t m_playerRace = 0;
    int32_t m_keshVarinSlot = 13;
    std::string m_filePath;
    std::array<int32_t, kScenarioUniverseSettings> m_universe{};
    std::array<std::array<int32_t, kScenarioSlots>, kScenarioSlots> m_relations{};
    std::array<int32_t, kScenarioVictoryRules> m_victoryRules{};
    std::array<int32_t, kScenarioSlots> m_active{};
    std::array<int32_t, kScenarioSlots> m_morality{};
    std::array<int32_t, kScenarioSlots> m_intelligence{};
    int32_t m_ascensionPointsToWin = 1000;
};

// Why the file cannot be played as a scenario: empty when it reads as one, else the key of the
// reason among the "GalaxyWnd" texts: unreadable, empty, not text or a line that is neither a
// heading, a setting nor a comment (cut short or damaged), no INFO heading, or a file the editor
// wrote that was cut at a line end ("ScenarioFileCut": the section it ends before goes to
// missingSection, for the text's "%s").
std::string ScenarioFileFault(const std::string& path, std::string* missingSection = nullptr);
// The section a scenario file the scenario editor wrote ends before, when it was cut short at a
// line end (so that it still reads as whole INI): the editor writes every section in a fixed order,
// its events' sections last, each ending with its "description". Empty for a whole file, and for a
// file of another order (written by hand), which keeps its own gaps.
std::string ScenarioFileCutBefore(std::string_view text);

// The INFO "Title" (line breaks from "|"), or a title made from the file's base name.
std::string ReadScenarioTitle(const std::string& path);
// The INFO "Details" (line breaks from "|"), empty when missing.
std::string ReadScenarioDetails(const std::string& path);
// "myFirstScenario" -> "My First Scenario".
std::string MakeTitleFromFileName(const std::string& baseName);
