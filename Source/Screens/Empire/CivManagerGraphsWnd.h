// The civilization manager's graphs page: one of twelve statistics as lines over time, one line
// per civilization the player knows in its colour, on the line-graph control. A spinner chooses
// how many past weeks show; with fewer than two the current values show as flat lines.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <vector>

class CGraphWnd;
class SpinnerWin;
class classCivilization;

class CCivManagerGraphsWnd : public classEditFieldWin {
public:
    static constexpr int32_t kGraphs = 12;

    explicit CCivManagerGraphsWnd(MWin* parent);
    ~CCivManagerGraphsWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // After each turn's statistics are recorded: the timeline grows; a spinner on its newest item
    // moves to the new newest item.
    void OnNewTurn();
    void SelectGraph(int32_t graph);
    void SetWeeksShown(int32_t weeks);

    int32_t GetCurrentGraph() const { return m_currentGraph; }
    int32_t GetWeeksShown() const { return m_weeksShown; }
    CGraphWnd* GetGraph() const { return m_graph; }
    SpinnerWin* GetTimeline() const { return m_timeline; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    // The current value of a graph's statistic for a civilization (never below 0).
    static uint32_t CurrentValue(classCivilization& civ, int32_t graph);
    // A turn's value of a graph's history (never below 0); 0 past the history's length or
    // without a table.
    static uint32_t HistoryValue(classCivilization& civ, int32_t graph, int32_t turn);

private:
    void LoadPageLayout();
    void ExtendTimeline();

    CGraphWnd* m_graph = nullptr;
    SpinnerWin* m_timeline = nullptr;
    std::vector<EditFieldDef> m_layoutCache;
    int32_t m_currentGraph = 0;
    int32_t m_weeksShown = 0;
    int32_t m_lastTurnSeen = 0;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
