// The opponents page, the last page of the new-game setup: up to nine computer opponents chosen
// from the available races, each with its intelligence and starting relations, the difficulty, and
// the random choices of races, their number and their intelligence. Next resolves the random
// choices, checks the opponents against a custom map's players, commits them to the new-game
// record and starts the game.
#pragma once

#include "Online/GameReport.h" // kCustomRaceId, the one definition of the custom race id
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPropertyBucket;
class SpinnerWin;
struct NewGameSetup;

constexpr int32_t kOpponentSlots = 9;
// RaceIDs 0-12 name the major races; 12 marks a custom race.
constexpr int32_t kRaceIdCount = 13;

// One entry of the available races.
class COpponentEntryWnd : public CCustomListBoxEntry {
public:
    COpponentEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetRace(const std::string& name, const std::string& path, int32_t raceId, const char* portrait,
                 const char* logo);
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    const std::string& GetName() const { return m_name; }
    const std::string& GetRaceFilePath() const { return m_path; }
    int32_t GetRaceId() const { return m_raceId; }
    bool IsCustomRace() const { return m_raceId == kCustomRaceId; }

private:
    std::string m_name;
    std::string m_path;
    int32_t m_raceId = kCustomRaceId;
};

struct OpponentSlot {
    bool enabled = false;
    std::string name; // the race's display name
    int32_t intelligence = 0;
    int32_t relations = 0;
};

class COpponentWnd : public classEditFieldWin {
public:
    explicit COpponentWnd(MWin* parent);
    ~COpponentWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void LoadSetup();
    void FillAvailableList();
    bool IsRaceTaken(const CPropertyBucket& race) const;
    void SelectSlot(int32_t slot);
    void AddSelectedRace();
    void RemoveOpponent(int32_t slot);
    void SetOpponentCount(bool fromSpinner);
    void SetAllIntelligence(int32_t value, bool force);
    void UpdateDifficulty();
    void ToggleRandomizeRaces();
    void ToggleRandomizeIntel();
    // The random choices into the record (the shell's when null); nothing with a scenario.
    void ResolveRandomOpponents(NewGameSetup* record, bool withIntelligence);
    // True when opponents past a custom map's players were dropped.
    bool EnforceCustomMapPlayers();
    void CommitOpponents();
    // Next: resolves, checks, commits and starts the new game.
    void StartGame();
    // In a ranked online game the first enabled opponent whose race breaks the ranked limits (or
    // is not loaded) is named to the player once; the start goes on.
    const OpponentSlot* FirstInvalidRace() const;
    // The race designer, opened for a slot by New or Edit, finished a race of that name: the slot
    // takes it (enabled) and the available list offers it.
    void TakeDesignedRace(const std::string& name);
    // New, Edit and Back open the race designer (for an opponent, or the player's own race).
    bool OpenDesignerForNewRace();
    bool OpenDesignerForCurrentSlot();
    bool OpenDesignerForPlayer();
    int32_t GetDesignerSlot() const { return m_designerSlot; }
    void WarnOfInvalidRace();
    // Selects the entry of the available list with that name (the player's single click).
    bool SelectAvailable(const std::string& name);
    // A race of the available list chosen by a single click: no slot is current, the race's
    // details show and Enable would add it.
    void ShowAvailableRace(const std::string& path, const std::string& name);
    // The entry an activation names, when it is one of the list's: its race shown.
    bool ShowActivatedEntry(const CCustomListBoxEntry* entry);
    // A double click on a slot's portrait: random races and number off, the slot's opponent
    // dropped. False (nothing done) for a slot without a race or with an ignored one.
    bool DropSlotByDoubleClick(int32_t slot);

    const OpponentSlot& GetSlot(int32_t k) const { return m_slots[static_cast<size_t>(k)]; }
    int32_t GetCount() const { return m_count; }
    int32_t GetAverageIntelligence() const { return m_average; }
    int32_t GetCurrentSlot() const { return m_current; }
    bool IsRandomRaces() const { return m_randomRaces; }
    bool IsRandomNumber() const { return m_randomNumber; }
    bool IsRandomIntel() const { return m_randomIntel; }
    SpinnerWin* GetPlayersSpinner() const { return m_players; }
    SpinnerWin* GetDifficultySpinner() const { return m_difficulty; }
    SpinnerWin* GetIntelSpinner() const { return m_intel; }
    SpinnerWin* GetRelationsSpinner() const { return m_relations; }
    CCustomListBox* GetAvailableList() const { return m_list; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void BuildLayout();
    void ShowChooseCover(bool shown);
    // The race's portrait, name, description, abilities and super ability; without a race the
    // slot's default picture (none for no slot) and empty texts.
    void ShowRaceDetails(const CPropertyBucket* race, int32_t slot);
    // The slot whose portrait or frame the control is, -1 for none.
    int32_t SlotOfControl(uint32_t control) const;
    void RefreshSlot(int32_t slot);
    void UpdateSlotPictures();
    void UpdateAvailableGroups();
    void AddAvailableRace(const CPropertyBucket& race, const std::string& path);
    // Finds the race by display name, else reads it from the file, and lists it when it is a
    // major race.
    void AddAvailableRaceByName(const std::string& name, const std::string& path);
    // The saved custom races: the mod's "Data\CustomRaces" files and the user's race files.
    void AddCustomRaceFiles();
    int32_t CountEnabled() const;
    int32_t PlayersItemCount() const;
    int32_t FirstFreeSlot() const;
    void ShowError(const char* key);
    void ClearTaken();

    std::array<OpponentSlot, kOpponentSlots> m_slots{};
    int32_t m_current = -1;
    int32_t m_designerSlot = -1;
    int32_t m_count = 0;
    int32_t m_average = 1;
    bool m_randomRaces = false;
    bool m_randomNumber = false;
    bool m_randomIntel = false;
    bool m_listFilled = false;
    bool m_firstRefresh = true;
    bool m_reloadSetup = false;
    bool m_created = false;
    ClickTable m_clicks;
    int32_t m_availableIntel = 4;
    int32_t m_nextEntryData = 1;
    std::array<bool, kRaceIdCount> m_taken{};
    std::vector<EditFieldDef> m_entryLayout;
    SpinnerWin* m_players = nullptr;
    SpinnerWin* m_difficulty = nullptr;
    SpinnerWin* m_intel = nullptr;
    SpinnerWin* m_relations = nullptr;
    CCustomListBox* m_list = nullptr;
};

COpponentWnd* GetOpponentPage();
// Whether random intelligence is on; false without the page.
bool IsRandomIntelligence();
// The random-intelligence switch as the last game start committed it (false without the page):
// the galaxy creation's thread reads this copy, never the page.
bool IsCommittedRandomIntelligence();
