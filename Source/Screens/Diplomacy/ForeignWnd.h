// The foreign affairs screen: a panel of the main game screen with six tabs over pages about the
// other civilizations. The frame keeps the current tab and the civilization the pages show (the
// civilization the major pages show (the chosen civilization), which they report back with
// kEventChosenCivilization; the minor race page keeps a race of its own.
#pragma once

#include "Screens/Diplomacy/ForeignPageEvents.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <vector>

class CPropertyPageWnd;
class PushButtonWin;

class CForeignWnd : public classEditFieldWin {
public:
    enum Tab : int32_t { kRelations, kTreaties, kStats, kReport, kCouncil, kMinorRaces, kTabCount };

    explicit CForeignWnd(MWin* parent);
    ~CForeignWnd() override = default;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SelectTab(int32_t tab);
    int32_t GetCurrentTab() const { return m_currentTab; }
    int32_t GetChosenCivilization() const { return m_chosen; }
    PushButtonWin* GetTabButton(int32_t tab) const;
    CPropertyPageWnd* GetPropertyPage() const { return m_pages; }
    // The page of a tab, or null where the tab has none yet.
    classEditFieldWin* GetPage(int32_t tab) const;

private:
    void LoadScreenLayout();
    void AddPage(classEditFieldWin* page, int32_t tab);

    CPropertyPageWnd* m_pages = nullptr;
    int32_t m_currentTab = -1;
    int32_t m_chosen = 1;
    bool m_layoutLoaded = false;
    std::array<classEditFieldWin*, kTabCount> m_tabPages{};
    std::vector<EditFieldDef> m_layoutCache;
};
