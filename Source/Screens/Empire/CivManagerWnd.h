// The civilization manager: a panel of the main game screen with seven tabs over pages about the
// human player's empire (colonies, graphs, government, victory, governors, statistics, events).
// The frame holds no game data: it builds its pages once, keeps the active tab and passes refresh
// and tint requests on.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <vector>

class CPropertyPageWnd;
class PushButtonWin;
class CCivManagerListWnd;
class CCivManagerGraphsWnd;
class CCivManagerVictoryWnd;
class CCivManagerStatsWnd;
class CCivManagerEventWnd;

class CCivManagerWnd : public classEditFieldWin {
public:
    enum Tab : int32_t { kDetails, kGraphs, kGovernment, kVictory, kGovernors, kStats, kEvents, kTabCount };
    // The command of the manager's key map ("T"): the rally point window of the selected colony.
    static constexpr int32_t kRallyKeyCommand = 0x1000000;

    explicit CCivManagerWnd(MWin* parent);
    ~CCivManagerWnd() override = default;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SelectTab(int32_t tab);
    // While set, Refresh does nothing (a screen returning to the manager refreshes one row itself).
    void SetRefreshSuppressed(bool on) { m_refreshSuppressed = on; }
    bool IsRefreshSuppressed() const { return m_refreshSuppressed; }
    int32_t GetCurrentTab() const { return m_currentTab; }
    PushButtonWin* GetLatchedTab() const { return m_latched; }
    PushButtonWin* GetTabButton(int32_t tab) const;
    CPropertyPageWnd* GetPropertyPage() const { return m_pages; }
    // The page of a tab, or null where the tab has none. While the galaxy holds a campaign the
    // victory tab's page is the front end's campaign victory page, where the front end made one.
    classEditFieldWin* GetPage(int32_t tab) const;
    classEditFieldWin* GetCampaignVictoryPage() const { return m_campaignVictory; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadScreenLayout();
    void AddPage(classEditFieldWin* page, int32_t tab);

    CPropertyPageWnd* m_pages = nullptr;
    PushButtonWin* m_latched = nullptr;
    int32_t m_currentTab = -1;
    bool m_layoutLoaded = false;
    bool m_refreshSuppressed = false;
    std::array<classEditFieldWin*, kTabCount> m_tabPages{};
    classEditFieldWin* m_campaignVictory = nullptr;
    std::vector<EditFieldDef> m_layoutCache;
    ClickTable m_clicks;
};

// Gives the manager's own key map its callback for the start-up's screen creation.
void RegisterCivManagerKeys();
