// The end-of-game summary's timeline page: one statistic of every civilization over the whole
// game as lines in their colours, a legend of up to ten logos and five buttons for the statistic.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class CGraphWnd;

class CSummaryGraphWnd : public classEditFieldWin {
public:
    static constexpr int32_t kLogoPlaces = 10;
    static constexpr int32_t kButtons = 5;

    explicit CSummaryGraphWnd(MWin* parent);

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    int32_t GetStatistic() const { return m_statistic; }
    CGraphWnd* GetGraph() const { return m_graph; }
    uint32_t GetLowest() const { return m_lowest; }
    uint32_t GetHighest() const { return m_highest; }

private:
    void LoadPageLayout();
    void SelectStatistic(int32_t button);

    CGraphWnd* m_graph = nullptr;
    int32_t m_statistic = 1;
    uint32_t m_lowest = 0;
    uint32_t m_highest = 0;
    bool m_layoutLoaded = false;
};
