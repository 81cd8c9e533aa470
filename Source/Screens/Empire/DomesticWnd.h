// The domestic policy screen: the human player's budget desk, a frame of four tab pages (economy,
// trade, espionage, leases) in a property page. Every showing starts on the economic page.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <vector>

class CPropertyPageWnd;
class CEconomicWnd;
class PushButtonWin;

class CDomesticWnd : public classEditFieldWin {
public:
    enum Tab : int32_t { kEconomy, kTrade, kEspionage, kLeases, kTabCount };

    explicit CDomesticWnd(MWin* parent);
    ~CDomesticWnd() override = default;

    int32_t Create() override;
    // Shown as the main screen's espionage panel mode, the screen opens on the espionage tab.
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SelectTab(int32_t tab);
    int32_t GetSelectedTab() const { return m_tab; }
    PushButtonWin* GetTabButton(int32_t tab) const;
    CPropertyPageWnd* GetPropertyPage() const { return m_pages; }
    CEconomicWnd* GetEconomicPage() const { return m_economic; }
    // The page of a tab, or null where the tab has none yet.
    classEditFieldWin* GetPage(int32_t tab) const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadScreenLayout();

    CPropertyPageWnd* m_pages = nullptr;
    CEconomicWnd* m_economic = nullptr;
    std::array<classEditFieldWin*, kTabCount> m_tabPages{};
    int32_t m_tab = kEconomy;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    ClickTable m_clicks;
};
