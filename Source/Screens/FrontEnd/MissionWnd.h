// The mission briefing: the running campaign's next mission (titles, text, picture, objectives,
// the teams of races, the galaxy size with its looping movie) and the difficulty. Next writes the
// mission's setup into the new-game setup and opens the player's race in the race designer, from
// which the game is started. The mission's galaxy is built in the background meanwhile.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include "Core/Limits.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BinkMovieWin;
class CCampaign;
class CScenario;
class SpinnerWin;

// One objective line (also the campaign victory page's rows).
class CMissionObjectiveEntryWnd : public CCustomListBoxEntry {
public:
    CMissionObjectiveEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetText(const char* text);
    std::string GetText() const;
};

// One team: its name and its members' races as one text that sizes the row.
class CMissionTeamsEntryWnd : public CCustomListBoxEntry {
public:
    CMissionTeamsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetTeamName(const char* name);
    // A null name is ignored.
    void AddMember(const char* name);
    // Builds "Name: A", "Name: A and B", "Name: A, B and C".
    void Refresh() override;
    const std::string& GetShownText() const { return m_text; }

private:
    std::string m_name;
    std::vector<std::string> m_members;
    std::string m_text;
};

// The objective rows of a scenario: one per event of its objective list, then one per enabled
// victory rule 0-5 (the conquest rule only when no row came before it). Answers the row count.
int32_t FillObjectiveRows(CCustomListBox& list, CScenario& scenario, std::vector<EditFieldDef>& layoutCache);
// A mission's picture: the scenario's own image when the file exists, else a PNG beside the
// scenario's file, else the campaign's image (none without a campaign).
std::string MissionPicture(const CScenario& scenario, const CCampaign* campaign);
// The texts of a list's objective rows, in order (none for a null list).
std::vector<std::string> ObjectiveRowTexts(const CCustomListBox* list);

class CMissionWnd : public classEditFieldWin {
public:
    explicit CMissionWnd(MWin* parent);
    ~CMissionWnd() override;

    int32_t Create() override;
    void Show() override;
    // Takes the running campaign and scenario again and rebuilds everything from them.
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Opponents (relation below 9 from the player) get the level; allies (9 and 10) the allies'
    // level (11 - level up to level 4, else level; at most 6). Kept in Prefs.ini
    // MissionWnd/Difficulty.
    void SetDifficulty(int32_t level);
    // Writes the mission into the new-game setup.
    void ApplyMissionSetup();
    // Next: the setup, then the player's race in the designer.
    void GoNext();

    int32_t GetSlotDifficulty(int32_t slot) const;
    CScenario* GetScenario() const { return m_scenario; }
    CCampaign* GetCampaign() const { return m_campaign; }
    SpinnerWin* GetDifficultySpinner() const { return m_spinner; }
    std::vector<std::string> ObjectiveTexts() const;
    std::vector<std::string> TeamTexts() const;
    std::string GetSizeText() const;

private:
    void ReleaseHeld();
    // The configuration of a slot's race: the Kesh Varins for the scenario's special slot.
    std::string SlotRaceName(int32_t slot) const;

    bool m_created = false;
    CCampaign* m_campaign = nullptr;
    CScenario* m_scenario = nullptr;
    std::array<int32_t, kMaxMajorCivs> m_slotDifficulty{};
    CCustomListBox* m_objectives = nullptr;
    CCustomListBox* m_teams = nullptr;
    SpinnerWin* m_spinner = nullptr;
    BinkMovieWin* m_movie = nullptr;
    std::vector<EditFieldDef> m_objectiveLayout;
    std::vector<EditFieldDef> m_teamLayout;
    ClickTable m_clicks;
};
