// The options screen: every user option as an entry bound to a section and key of the
// preferences, sorted onto four tabs and laid out in three columns, with the buttons that continue,
// save, load, retire or quit a game or go back to the title screen. A change is written to the
// preferences at once and put into effect at once (ApplyOption); a few map view effects wait
// until the screen is left, and options that need a restart are named in one message then.
#pragma once

#include "Screens/FrontEnd/OptionTable.h"
#include "Shell/DisplayDevice.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCustomListBox;
class COptionsEntryWnd;
class COptionsModsWnd;

class COptionsWnd : public classEditFieldWin {
public:
    explicit COptionsWnd(MWin* parent);
    ~COptionsWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The program's changes of an option: the preferences are written, the entry shows the value
    // and the option is applied as a program change. False (the file still written) without an
    // entry.
    bool SetOptionValue(const char* section, const char* key, int32_t value);
    void SetSliderOptionValue(const char* section, const char* key, int32_t value, int32_t maximum);
    void SetSpinnerOptionValue(const char* section, const char* key, int32_t minimum, int32_t maximum, int32_t step,
                               int32_t value);
    // Reads the option back from the preferences (clamped to its range, a clamped value written
    // back), puts it into effect and keeps the restart list.
    int32_t ApplyOption(int16_t id, bool userChange);
    // The entry of a section and key; null when none.
    COptionsEntryWnd* FindOptionEntry(const std::string& section, const std::string& key) const;
    void SelectTab(int32_t tab);
    int32_t GetCurrentTab() const { return m_currentTab; }
    // The deferred map view effects and the restart message, as leaving the screen runs them.
    void ApplyPendingChanges();
    void Leave();
    // The entry's place: column 0-2 and row; (-1, -1) when none.
    std::pair<int32_t, int32_t> EntryPlace(const std::string& section, const std::string& key) const;
    CCustomListBox* Column(int32_t c) const { return m_columns[static_cast<size_t>(c)]; }
    const std::vector<int16_t>& RestartList() const { return m_restartList; }
    bool NeedsRestart() const { return m_restartFlag; }
    // The message leaving the screen queues for the restart list (empty without one).
    std::string RestartMessage() const;
    // The display sizes the resolution choice offers; the display's own list unless one is given
    // before Create.
    void UseDisplaySizes(std::vector<DisplayModeSize> sizes);
    // How many times each entry package was parsed (each once, through its layout cache).
    int32_t PackageParseCount() const;
    uint32_t TabId(int32_t tab) const { return m_tabIds[static_cast<size_t>(tab)]; }
    // The mods entry among the screen's entries, or null before they are built.
    COptionsModsWnd* ModsEntry() const { return m_modsEntry; }

private:
    enum Pending {
        kShipDamage,
        kTacticalZoom,
        kTradeLines,
        kAutoPilotLines,
        kBonusLines,
        kShipsInOrbit,
        kLaunchDir,
        kPendingCount
    };
    void BuildEntries();
    int32_t PlaceEntry(const std::string& section, const std::string& key, int32_t tab, int32_t height);
    // False when the layout has no such column: the entry is deleted then.
    bool AppendEntry(COptionsEntryWnd* entry, int32_t column, int32_t tab, int32_t height);
    void AddRow(const OptionsTableRow& row);
    void AddResolution(const OptionsTableRow& row);
    int32_t ReadSetting(const OptionsTableRow& row);
    void StoreLiveValue(const OptionsTableRow& row, int32_t value, bool atCreate);
    void ApplyPreset(int32_t preset);
    void ApplyGammaFromPrefs();
    void UpdateMultisampleTitle(int32_t level);
    void AddRestartOption(int16_t id);
    void ShowRestartMessage();

    bool m_created = false;
    std::array<CCustomListBox*, 3> m_columns{};
    std::array<uint32_t, 4> m_tabIds{};
    std::array<std::array<int16_t, 3>, 4> m_used{};
    std::map<std::pair<std::string, std::string>, std::pair<int32_t, int32_t>> m_entryMap;
    int32_t m_currentTab = 0;
    std::array<bool, kPendingCount> m_pending{};
    bool m_restartFlag = false;
    std::vector<int16_t> m_restartList;
    int32_t m_dividerCounter = 0;
    // The layout caches: check boxes, headers, dividers, sliders, spinners, text spinners.
    std::array<std::vector<EditFieldDef>, 6> m_caches;
    std::vector<std::unique_ptr<COptionsEntryWnd>> m_entries;
    COptionsModsWnd* m_modsEntry = nullptr;
    std::map<int32_t, std::vector<std::string>> m_stepNames;
    std::vector<DisplayModeSize> m_displaySizes;
    bool m_displaySizesGiven = false;
    std::vector<std::string> m_resolutionItems;
    ClickTable m_clicks;
};

// The screen the shell made, or null; callers test it before SetOptionValue.
COptionsWnd* GetOptionsScreen();
// The mod folder browser's call after it wrote a new folder: the mods entry is refreshed and
// its option applied as the user's change.
void ApplyModsOption();
