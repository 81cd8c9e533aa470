// The statistics graph screen: up to twelve of the player's statistics at once as lines in fixed
// colours over a span of past turns. Each statistic keeps its own points, so a refresh reads only
// the turns played since the last one.
#pragma once

#include "Screens/Empire/GraphWnd.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <vector>

class SpinnerWin;
class classCivilization;

class CMainGraphWnd : public classEditFieldWin {
public:
    static constexpr int32_t kSeries = 12;
    static constexpr std::array<uint32_t, kSeries> kColours = {0xFFFFFF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF00FF00,
                                                               0xFF0000FF, 0xFFFF9600, 0xFF00FFFF, 0xFFFFA0A0,
                                                               0xFF9900CC, 0xFFC97021, 0xFFFF3F7A, 0xFF009BF4};

    explicit CMainGraphWnd(MWin* parent);

    int32_t Create() override;
    void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetTint(uint32_t color) override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    bool IsShown(int32_t series) const { return m_shown[static_cast<size_t>(series)] != 0; }
    const std::vector<GraphPoint>& GetPoints(int32_t series) const { return m_points[static_cast<size_t>(series)]; }
    uint32_t GetReadTo(int32_t series) const { return m_readTo[static_cast<size_t>(series)]; }
    uint32_t GetSpan() const { return m_span; }
    uint32_t GetHighest() const { return m_highest; }
    uint32_t GetLowest() const { return m_lowest; }
    int32_t GetHistoryReads() const { return m_historyReads; }
    CGraphWnd* GetGraph() const { return m_graph; }
    SpinnerWin* GetSpinner() const { return m_spinner; }

private:
    void LoadScreenLayout();
    void TintSwatches();
    static uint32_t HistoryValue(classCivilization& civ, int32_t series, int32_t turn);

    std::array<int32_t, kSeries> m_shown{};
    std::array<std::vector<GraphPoint>, kSeries> m_points;
    std::array<uint32_t, kSeries> m_readTo{};
    uint32_t m_highest = 0;
    uint32_t m_lowest = 0;
    uint32_t m_span = 0;
    uint32_t m_lastTurnCount = 0;
    int32_t m_all = 0;
    // History values read so far (tests see that a refresh reads only the new turns).
    int32_t m_historyReads = 0;
    SpinnerWin* m_spinner = nullptr;
    CGraphWnd* m_graph = nullptr;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};

// The shell's factory for the statistics graph screen.
classEditFieldWin* CreateMainGraphWnd(MWin* parent);
