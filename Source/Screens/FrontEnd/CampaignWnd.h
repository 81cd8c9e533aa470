// The campaign chooser: the campaigns found in the campaign folders, one row each that folds open to
// four choices (restart the campaign, restart the mission, continue or play the alternative
// mission, load a saved game), and the chosen campaign's picture, prologue and current mission.
// Play prepares the running campaign in the new-game setup, starts building the mission's galaxy
// and hands over to the mission briefing.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCampaign;
class CCampaignWnd;

// The four choices of a row, in the order the row lists them.
enum CampaignPlayOption : int32_t {
    kCampaignRestart = 0,
    kCampaignRestartMission = 1,
    kCampaignContinue = 2,
    kCampaignLoadSave = 3,
};

class CCampaignListEntryWnd : public CCustomListBoxEntry {
public:
    CCampaignListEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache, CCampaignWnd* owner);

    void SetCampaignTitle(const char* title);
    const std::string& GetCampaignTitle() const { return m_title; }
    void SetCampaignFile(const std::string& path) { m_file = path; }
    const std::string& GetCampaignFile() const { return m_file; }

    // Folds an unfolded row, or unfolds a folded one (only a campaign with progress or saved games
    // unfolds).
    void ToggleOptions();
    // Collapse: folds the row when it is unfolded; otherwise unfolds it when it is folded.
    void SetCollapsed(bool collapse);
    bool IsCollapsed() const { return m_collapsed; }
    int32_t GetOption() const { return m_option; }
    // Records the choice and puts the marker on its text.
    void SelectOption(int32_t option);
    // The choices' texts and whether they take clicks (the continue text names the alternative
    // mission after a lost mission that has one).
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    uint32_t OptionId(int32_t option) const;
    std::string OptionText(int32_t option) const;
    bool IsOptionDisabled(int32_t option) const;
    bool IsOptionShown(int32_t option) const;

private:
    CCampaignWnd* m_owner = nullptr;
    std::string m_title;
    std::string m_file;
    int32_t m_option = kCampaignContinue;
    bool m_collapsed = true;
};

class CCampaignWnd : public classEditFieldWin {
public:
    explicit CCampaignWnd(MWin* parent);
    ~CCampaignWnd() override;

    int32_t Create() override;
    void Show() override;
    // Lists the campaign files again, selects and unfolds the first row.
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Holds the campaign of the title: its progress when it has some, else its file.
    void SelectCampaign(const std::string& title, const std::string& path);
    void UpdateDetails();
    // The campaign of a loaded campaign save (the screen takes a hold on it).
    void SetCampaign(CCampaign* campaign);
    // The Play button with the selected row's choice.
    void Play();
    // The mission's setup: the super abilities switch and the running campaign.
    void StartMission();
    // A row folded or unfolded: the others fold, an unfolded row scrolls to the top.
    void OnRowToggled(CCampaignListEntryWnd* row);

    CCampaign* GetCampaign() const { return m_campaign; }
    const std::string& GetSelectedTitle() const { return m_selectedTitle; }
    std::vector<CCampaignListEntryWnd*> Rows() const;
    CCampaignListEntryWnd* SelectedRow() const;
    CCustomListBox* GetList() const { return m_list; }

private:
    // StartMission, then the mission's galaxy is built in the background and the briefing queued.
    void BeginMission();
    // The campaign's saved progress, else its definition from the start (the row then offers a
    // restart); true when the progress was loaded.
    bool LoadProgressOrReset(CCampaignListEntryWnd& row, const std::string& file);
    // A finished campaign shows in the list again; otherwise its next mission begins.
    void BeginMissionUnlessFinished();
    // The folder below the user folder that keeps the held campaign's saves.
    std::string HeldCampaignFolder() const;

    bool m_created = false;
    CCampaign* m_campaign = nullptr;
    std::string m_selectedTitle;
    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_rowLayout;
    ClickTable m_clicks;
};

// Makes the campaign the running one of the new-game setup: a custom map game (size 7) on the
// current mission's map and scenario, both in the campaign file's folder. The setup holds the
// campaign and its scenario until the next running campaign replaces them or they are released.
void SetRunningCampaign(CCampaign* campaign);
// A campaign whose progress file exists, or whose folder holds saved games (named as the
// campaign's folder rule names them).
bool HasCampaignProgress(const std::string& title);
bool HasCampaignSaves(const std::string& title, const std::string& definitionPath);
