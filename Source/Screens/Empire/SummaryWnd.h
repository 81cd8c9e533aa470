// The end-of-game summary: eight tabs over a page container (overview, five score tables, the
// timeline graph and the epic), a title and Done. Every showing opens on the overview.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>

class CPropertyPageWnd;

class CSummaryWnd : public classEditFieldWin {
public:
    static constexpr int32_t kPages = 8;
    enum Page : int32_t {
        kOverview = 0,
        kSummary = 1,
        kTechnology = 2,
        kMilitary = 3,
        kEconomy = 4,
        kSocial = 5,
        kTimeline = 6,
        kEpic = 7,
    };

    explicit CSummaryWnd(MWin* parent);

    int32_t Create() override;
    int32_t Hide(int32_t alsoParent) override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SelectPage(int32_t index);
    int32_t GetCurrentPage() const { return m_currentPage; }
    classEditFieldWin* GetPage(int32_t index) const;
    CPropertyPageWnd* GetPageContainer() const { return m_container; }
    uint32_t TabButtonId(int32_t index) const;

private:
    void LoadScreenLayout();

    int32_t m_currentPage = -1;
    CPropertyPageWnd* m_container = nullptr;
    std::array<classEditFieldWin*, kPages> m_pages{};
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};

// The shell's factory for the summary.
classEditFieldWin* CreateSummaryWnd(MWin* parent);
