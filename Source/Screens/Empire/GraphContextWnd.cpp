// The graph side panel: its layout, the statistic buttons and the rebuilds by turn.
#include "Screens/Empire/GraphContextWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/GameScreen.h"
#include "Screens/Empire/GraphWnd.h"
#include "Shell/ContextPages.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
// Feeds a small line graph with one chosen statistic for the civilizations the player has met. One
// index, 0 to 5, ties together the button, its text, the history table, the graph's data set and
// the turn it was last built. A button click sets the selection and calls Refresh, which rebuilds
// the data set if the turn has moved on and then draws it. The layout must be loaded first,
// because it supplies the graph control and the button IDs.
constexpr const char* kGraphPanelTexts = "GraphContextWnd";
constexpr int32_t kGraphPanelSlots = 13;
// Marks a button whose ID has not been looked up yet; ButtonIndex refuses to match it.
constexpr uint32_t kNoGraphPanelButton = 0xFFFF;
// Pairs a button's text key with the index passed to GetHistoryTable.
struct PanelStatistic {
    const char* key;
    int32_t history;
};
// The order here is the button order and differs from the history index: the third button, index
// 2, is Economy and reads history 0.
constexpr PanelStatistic kPanelStatistics[CGraphContextWnd::kStatistics] = {
    {"Population", 2}, {"Military", 1}, {"Economy", 0}, {"Research", 3}, {"Influence", 6}, {"Production", 4},
};
} // namespace

CGraphContextWnd* GetGraphContextPanel() {
    return dynamic_cast<CGraphContextWnd*>(FindMadeContextPage(MainContextHost(), CGraphContextWnd::kContextMode));
}

void ResetGraphContextPanel() {
    CGraphContextWnd* panel = GetGraphContextPanel();
    if (panel == nullptr) {
        return;
    }
    // The marks are cleared before the refresh, so that the refresh really rebuilds. A panel not
    // yet created just loses its marks and builds at its first refresh.
    panel->ResetBuiltTurns();
    if (panel->IsCreated() != 0) {
        panel->Refresh();
    }
}

CGraphContextWnd::CGraphContextWnd(MWin* parent) : classEditFieldWin(parent) {
    // The graph's control type has to be known before the layout is loaded, or the layout could
    // not make the CGraphWnd that LoadPanelLayout looks for.
    if (MWinEditFields* controls = GetControlSet()) {
        CGraphWnd::RegisterLayoutType(*controls);
    }
    m_buttonIds.fill(kNoGraphPanelButton);
    SetName("GraphContextWnd");
    Hide(0);
}

int32_t CGraphContextWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPanelLayout();
    return classEditFieldWin::Create();
}

void CGraphContextWnd::LoadPanelLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\GraphContextWnd.dxpack", "Graph_Window", {.fit = BackFit::AtOrigin});
    // If the field is missing or of another type this is null, the selection stays -1 and Refresh
    // does nothing.
    m_graph = dynamic_cast<CGraphWnd*>(GetField(GetObjId("Graph_Graph_Window")));
    if (m_graph != nullptr) {
        m_graph->Show();
        m_graph->Create();
        m_selection = 0;
        SetFieldToolTip(GetObjId("Graph_Graph_Window"), GameString(kGraphPanelTexts, "OpenGraphsTip"));
    }
    for (int32_t i = 0; i < kStatistics; ++i) {
        m_builtAt[static_cast<size_t>(i)] = 0;
        // Button names count from one, so index 0 is Graph_Button_1.
        m_buttonIds[static_cast<size_t>(i)] =
            GetObjId(FormatText("Graph_Button_%lu", static_cast<uint32_t>(i + 1)).c_str());
        SetFieldText(m_buttonIds[static_cast<size_t>(i)], GameString(kGraphPanelTexts, kPanelStatistics[i].key));
    }
}

void CGraphContextWnd::ResetBuiltTurns() {
    m_builtAt.fill(0);
}

int32_t CGraphContextWnd::ButtonIndex(uint32_t id) const {
    for (int32_t i = 0; i < kStatistics; ++i) {
        if (m_buttonIds[static_cast<size_t>(i)] == id && id != kNoGraphPanelButton) {
            return i;
        }
    }
    return -1;
}

void CGraphContextWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The layout is made sure of before the tint is set. The pending mark is cleared only once
    // there is a player, so a call without one leaves the tint to a later call.
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->interfaceColor | 0xFF000000u);
        SetTintPending(0);
    }
}

void CGraphContextWnd::Refresh() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    if (m_graph == nullptr || m_selection == -1 || player == nullptr || galaxy == nullptr) {
        return;
    }
    if (m_selection >= kStatistics) {
        m_selection = 0;
    }
    const uint32_t button = m_buttonIds[static_cast<size_t>(m_selection)];
    MWin* control = GetField(button);
    SetFieldText(GetObjId("Graph_Name_Title"), control != nullptr ? control->GetText().c_str() : "");
    const uint32_t turns = static_cast<uint32_t>(std::max(galaxy->turn, 0));
    uint32_t& builtAt = m_builtAt[static_cast<size_t>(m_selection)];
    // Zero means not built. A set built at turn 12 is merely redrawn during turn 12 and rebuilt at
    // 13. A lower turn, as after loading an earlier game, does not trigger a rebuild by itself,
    // which is why ResetBuiltTurns is needed.
    if (builtAt == 0 || builtAt < turns) {
        ++m_rebuilds;
        m_graph->ClearDataSet(m_selection);
        // The extremes start reversed, so the first value read sets both; if they are still
        // reversed after the loop, nothing was read.
        uint32_t lowest = std::numeric_limits<uint32_t>::max();
        uint32_t highest = 0;
        std::vector<GraphPoint> points;
        for (int32_t slot = 0; slot < kGraphPanelSlots; ++slot) {
            const classCivilization* civ = GameView::Civ(slot);
            // Living civilizations the player has met; the player itself always counts.
            if (civ == nullptr || civ->IsDead() || player->GetRelation(slot) == 0) {
                continue;
            }
            const int32_t* table = GameActions::Civ(slot)->GetHistoryTable(kPanelStatistics[m_selection].history);
            points.clear();
            for (uint32_t t = 0; t < turns; ++t) {
                // A missing table or a turn past it reads as 0.
                const int32_t raw = table != nullptr && t < static_cast<uint32_t>(kHistoryTurns) ? table[t] : 0;
                // Graph values are unsigned: a raw -1 would turn into 4294967295 and flatten the
                // other lines, so negatives count as 0.
                const uint32_t value = raw < 0 ? 0u : static_cast<uint32_t>(raw);
                // The range is shared by the lines of all civilizations, which keeps their heights
                // comparable.
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
                points.push_back({t, value});
            }
            m_graph->AddLine(m_selection, civ->raceColor | 0xFF000000u, points);
        }
        if (lowest > highest) {
            lowest = 0; // no value read: an empty range at 0
        }
        // A statistic that never changed (one colony all game) would lie on the graph's bottom
        // edge, where it cannot be seen: its range is widened by one on each side, so a steady
        // value runs across the middle.
        if (lowest == highest && highest > 0) {
            // A steady 5 gets the range 4 to 6. A steady 0 is left out by the test above, as
            // lowering it would wrap round.
            --lowest;
            ++highest;
        }
        // The ranges are written into lines already added, so this has to follow the AddLine
        // calls. At turn 40 the points run from 0 to 39.
        m_graph->SetDataSetRanges(m_selection, 0, turns > 0 ? turns - 1 : 0, lowest, highest);
        builtAt = turns;
    }
    m_graph->DrawDataSet(m_selection);
    classEditFieldWin::Refresh();
}

int32_t CGraphContextWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        // Another control leaves no statistic chosen until a button is clicked again.
        m_selection = ButtonIndex(code & 0xFFFFu);
        // With a selection of -1 this returns at once, so the picture drawn last stays on the
        // graph.
        Refresh();
        return 1;
    }
    // A click on the graph itself opens the full statistics graph screen.
    if (kind == wevent::LeftClick && m_graph != nullptr && (code & 0xFFFFu) == GetObjId("Graph_Graph_Window")) {
        if (CGameScreen* screen = GetGameScreen()) {
            screen->SetPanelMode(panelmode::StatisticsGraphs, false);
        }
        return 1;
    }
    return StopsAtScreen(kind) ? 1 : 0;
}
