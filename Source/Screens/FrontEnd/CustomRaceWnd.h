// The custom race designer: one working race edited on six tabbed pages (overview, abilities,
// technologies, political party, appearance and, for a computer opponent, personality), with the
// race's name, leader, homeworld, portrait and logo beside them, stored as one ".raceconfigxml"
// file per race through the rules' race writer.
#pragma once

#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPropertyPageWnd;
class ImageSelectWnd;
class classCivilization;
class CCustomRaceOverviewWnd;
class CSetupAbilitiesWnd;
class CSetupTechnologiesWnd;
class CSetupPoliticalPartyWnd;
class CSetupAppearanceWnd;
class CCustomPersonalityWnd;

constexpr int32_t kCustomRaceTabCount = 6;
// The longest name, leader and homeworld the fields take.
constexpr int32_t kRaceNameLimit = 32;

enum CustomRaceTab : int32_t {
    kTabOverview = 0,
    kTabAbilities = 1,
    kTabTechnologies = 2,
    kTabPolitical = 3,
    kTabAppearance = 4,
    kTabPersonality = 5,
};

class CCustomRaceWnd : public classEditFieldWin {
public:
    explicit CCustomRaceWnd(MWin* parent);
    ~CCustomRaceWnd() override;

    int32_t Create() override;
    void Show() override;
    // Re-reads the working race into the fields and the pages.
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Loads the race file of the name into the working race (cleared when there is none) and sets
    // the mode; answers what applying the race answered.
    int32_t BeginEdit(const char* name, bool editingPlayerRace);
    void SelectTab(int32_t index);
    // 1 when the saved race was loaded; else 0, reported when asked, forgotten in the preferences
    // and replaced by the base race.
    int32_t LoadCustomRace(const char* name, bool report);
    // Writes the working race to its file and reads it back; false when it was not written.
    bool SaveCustomRace();
    void DeleteCustomRace(const char* name);
    // Back to the base race (with reapply, as the Clear button does).
    void ResetRace(bool reapply);
    // Takes the fields and every changed page into the working race.
    void CollectPages();
    bool ValidateNames(bool report);
    // The Save button: asks to overwrite a listed race, else saves.
    void RequestSave();
    // The Done button.
    void Finish();
    void Back();
    void ApplyPortrait(const char* path);
    // The working race and the name field take the name.
    void RenameRace(const std::string& name);
    void CommitPlayerRace();
    void RecolourTabs();

    bool IsPlayerMode() const { return m_playerMode; }
    int32_t GetActiveTab() const { return m_activeTab; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    uint32_t TabId(int32_t index) const { return m_tabs[static_cast<size_t>(index)]; }
    CPropertyPageWnd* PropertyPage() const { return m_property; }
    CCustomRaceOverviewWnd* Overview() const { return m_overview; }
    CSetupAbilitiesWnd* Abilities() const { return m_abilities; }
    CSetupTechnologiesWnd* Technologies() const { return m_technologies; }
    CSetupPoliticalPartyWnd* Political() const { return m_political; }
    CSetupAppearanceWnd* Appearance() const { return m_appearance; }
    CCustomPersonalityWnd* Personality() const { return m_personality; }
    ImageSelectWnd* PortraitPicker() const { return m_portraitPicker; }
    ImageSelectWnd* LogoPicker() const { return m_logoPicker; }
    // The colour a tab's text shows: yellow while points remain, red when overspent, else normal.
    uint32_t TabTextColour(int32_t index) const { return m_tabColours[static_cast<size_t>(index)]; }

private:
    void BuildLayout();
    void FillPickers();
    void CreatePages();
    void SetTitle();
    void ClearIdentity();
    void TakeNameField(uint32_t control);

    bool m_created = false;
    bool m_playerMode = true;
    int32_t m_activeTab = 0;
    uint32_t m_normalTabColour = 0;
    bool m_normalTabColourTaken = false;
    std::array<uint32_t, kCustomRaceTabCount> m_tabs{};
    std::array<uint32_t, kCustomRaceTabCount> m_tabColours{};
    std::array<classEditFieldWin*, kCustomRaceTabCount> m_pages{};
    ImageSelectWnd* m_portraitPicker = nullptr;
    ImageSelectWnd* m_logoPicker = nullptr;
    CPropertyPageWnd* m_property = nullptr;
    CCustomRaceOverviewWnd* m_overview = nullptr;
    CSetupAbilitiesWnd* m_abilities = nullptr;
    CSetupTechnologiesWnd* m_technologies = nullptr;
    CSetupPoliticalPartyWnd* m_political = nullptr;
    CSetupAppearanceWnd* m_appearance = nullptr;
    CCustomPersonalityWnd* m_personality = nullptr;
    ClickTable m_clicks;
};

// The designer, while one exists.
CCustomRaceWnd* GetCustomRaceDesigner();
