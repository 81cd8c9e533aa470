// The small graph side panel: one of six statistics of every civilization the player has met, as
// lines in their colours, with six buttons to switch. A statistic's lines are rebuilt only when a
// turn has passed since they were last built.
#pragma once

#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>

class CGraphWnd;

class CGraphContextWnd : public classEditFieldWin {
public:
    static constexpr int32_t kStatistics = 6;
    // The main screen's context mode of the panel (nothing selected).
    static constexpr int32_t kContextMode = 0;

    explicit CGraphContextWnd(MWin* parent);
    ~CGraphContextWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Every statistic is built again at its next showing (the shell calls it at each new turn).
    void ResetBuiltTurns();
    // The position 0-5 of the button with the id, or -1.
    int32_t ButtonIndex(uint32_t id) const;
    int32_t GetSelection() const { return m_selection; }
    uint32_t GetBuiltTurn(int32_t statistic) const { return m_builtAt[static_cast<size_t>(statistic)]; }
    int32_t GetRebuilds() const { return m_rebuilds; }
    CGraphWnd* GetGraph() const { return m_graph; }

private:
    void LoadPanelLayout();

    int32_t m_selection = -1;
    std::array<uint32_t, kStatistics> m_buttonIds{};
    std::array<uint32_t, kStatistics> m_builtAt{};
    // Data sets built so far (tests see that a redraw in the same turn reads nothing).
    int32_t m_rebuilds = 0;
    CGraphWnd* m_graph = nullptr;
    bool m_layoutLoaded = false;
};

// The side panel once the main screen's context area has made it, else null.
CGraphContextWnd* GetGraphContextPanel();
// The shell's resets of the side panel: every statistic is built again (and drawn at once when the
// panel is created), at each new turn and when a game begins or is loaded.
void ResetGraphContextPanel();
