// The graphs page: its layout, the timeline and the drawing of a statistic.
#include "Screens/Empire/CivManagerGraphsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/GraphWnd.h"
#include "Shell/ScreenRequests.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <limits>

namespace {
// Draws one of twelve statistics as lines over time, one line for each civilization the player has
// met and one for the player. Button clicks and spinner steps change m_currentGraph or
// m_weeksShown and end in Refresh, which brings the timeline up to the galaxy's turn, limits the
// weeks to the turns played and rebuilds data set 0 of the graph control. A spinner item's index
// is the number of past weeks it stands for, so index and m_weeksShown can be used for one
// another. The layout has to be loaded first, because the graph and spinner pointers come from its
// fields.
constexpr const char* kGraphTexts = "MainGraphWnd";
// A graph's number is its place in this table. The display buttons, CurrentValue and the history
// tables are all addressed by that number, so reordering the captions alone would put the wrong
// name on a statistic.
constexpr const char* kGraphCaptions[CCivManagerGraphsWnd::kGraphs] = {
    "Economy",   "Military", "Population", "Research",  "Manufacturing", "Production",
    "Influence", "Morale",   "Popularity", "Diplomacy", "Treasury",      "Ascension"};
// The major civilizations' slots a graph draws.
constexpr int32_t kGraphSlots = 13;

// Graph numbers start at 0 and the layout's button names at 1: graph 0 is
// "Graphs_Desplay_Button_1" and graph 11 is "Graphs_Desplay_Button_12".
std::string GraphButtonName(int32_t graph) {
    return FormatText("Graphs_Desplay_Button_%lu", static_cast<uint32_t>(graph + 1));
}

// Clamps to the unsigned range the graph control takes. A treasury of -250 becomes 0, where a
// plain cast would turn it into a value above four billion and flatten the other lines;
// 5,000,000,000 becomes 4,294,967,295.
uint32_t NotBelowZero(int64_t value) {
    return value < 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(value, std::numeric_limits<uint32_t>::max()));
}

// A civilization the player has met, or the player's own.
bool GraphShowsCivilization(const classCivilization* civ, const classCivilization& player) {
    // The player is let through by address, so the player's own line doesn't depend on a relation
    // entry with itself.
    return civ != nullptr && (civ == &player || civ->GetRelation(player.slotIndex) != 0);
}
} // namespace

// The graph control's type is registered before any layout is read, so that LoadPageLayout can
// find a CGraphWnd among the page's fields.
CCivManagerGraphsWnd::CCivManagerGraphsWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        CGraphWnd::RegisterLayoutType(*controls);
    }
    SetName("CivManagerGraphsWnd");
    Hide(0);
}

int32_t CCivManagerGraphsWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The fields must be in place before the base class creates the window.
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CCivManagerGraphsWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // This flag is separate from IsCreated, so the handlers below are added once even if the
    // window is created again.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivManagerGraphsWnd.dxpack", "Graphs_Screen_Background",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    m_clicks.Resolve(*this, {{"Graphs_Button_View_1",
                              [this] {
                                  // The turn is read at the click, not when the layout loads, so
                                  // the button always asks for the whole game so far.
                                  const classGalaxy* galaxy = GameView::Galaxy();
                                  SetWeeksShown(galaxy != nullptr ? galaxy->turn : 0);
                              }},
                             {"Graphs_Button_View_2", [this] { SetWeeksShown(1); }},
                             // The race legend matches the lines' colours to the civilizations.
                             {"Graphs_Ledgend_Button", [this] { QueueRaceLegend(); }}});
    for (int32_t graph = 0; graph < kGraphs; ++graph) {
        // The graph number is captured by value; a reference to the loop variable would be dead by
        // the time of a click.
        m_clicks.Add(*this, GraphButtonName(graph).c_str(), [this, graph] { SelectGraph(graph); });
    }
    // A layout without this field leaves m_graph null; Refresh then still keeps the timeline
    // current but draws nothing.
    m_graph = dynamic_cast<CGraphWnd*>(GetField(GetObjId("Graphs_Graph_Window")));
    if (m_graph != nullptr) {
        m_graph->Show();
        m_graph->Create();
    }
    for (int32_t graph = 0; graph < kGraphs; ++graph) {
        const uint32_t id = GetObjId(GraphButtonName(graph).c_str());
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(id))) {
            button->SetPushMode(0);
        }
        SetFieldText(id, GameString(kGraphTexts, kGraphCaptions[graph]));
    }
    SetFieldText(GetObjId("Graphs_Desplay_Button_Title"), GameString(kGraphTexts, "AvailableGraphs"));
    SetFieldText(GetObjId("Graphs_Ledgend_Button"), GameString(kGraphTexts, "Legend"));
    m_timeline = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Graphs_Timeline_Spinner_Back")));
    SetFieldText(GetObjId("Graphs_Button_View_1"), GameString(kGraphTexts, "MaxBtn"));
    SetFieldText(GetObjId("Graphs_Button_View_2"), GameString(kGraphTexts, "MinBtn"));
    SetFieldText(GetObjId("Graphs_Timeline_Title"), GameString(kGraphTexts, "Timeline"));
    // Only the button's check is set here, to match the starting graph. The lines are drawn by the
    // next Refresh.
    if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(GraphButtonName(m_currentGraph).c_str())))) {
        button->SetChecked(1);
    }
}

// The civilization isn't const here, which is why Refresh fetches it through GameActions::Civ
// instead of passing on GameView's const pointer.
uint32_t CCivManagerGraphsWnd::CurrentValue(classCivilization& civ, int32_t graph) {
    switch (graph) {
    case 0:
    case 9:
        return NotBelowZero(civ.GetEconomicStrengthRating());
    case 1:
    case 4:
        return NotBelowZero(civ.GetMilitaryStrengthRating());
    case 2:
        return NotBelowZero(civ.GetPopulation());
    case 3:
        return NotBelowZero(civ.GetRelativeTechScore());
    case 5:
        return NotBelowZero(civ.CalcTotalIndustry());
    case 6:
        return NotBelowZero(civ.GetInfluenceRating());
    case 7:
        return NotBelowZero(civ.GetApprovalRating());
    case 8:
        return NotBelowZero(civ.GetPopularity());
    case 10:
        return NotBelowZero(civ.GetTreasuryRating());
    default:
        return 0;
    }
}

uint32_t CCivManagerGraphsWnd::HistoryValue(classCivilization& civ, int32_t graph, int32_t turn) {
    const int32_t* table = civ.GetHistoryTable(graph);
    // The tables hold kHistoryTurns turns; a missing table or a turn past them reads as 0.
    if (table == nullptr || turn < 0 || turn >= kHistoryTurns) {
        return 0;
    }
    // Entries are 32-bit signed, so only the lower clamp can take effect here.
    return NotBelowZero(table[turn]);
}

void CCivManagerGraphsWnd::ExtendTimeline() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t n = galaxy != nullptr ? galaxy->turn : 0;
    // Stored even without a spinner, since Refresh compares it with the turn to notice a game that
    // has gone back. Refresh must therefore make that test before calling this.
    m_lastTurnSeen = n;
    if (m_timeline == nullptr || (m_timeline->GetItemCount() == n + 1 && n != 0)) {
        return;
    }
    // Adds only the items still lacking, for n + 1 in all. With 3 items on turn 5 it adds those
    // for 3, 4 and 5 weeks, which gives 6 items with indexes 0 to 5.
    for (int32_t count = m_timeline->GetItemCount(); count <= n; ++count) {
        m_timeline->AddTextItem(FormatText(GameString(kGraphTexts, "PastWeeks"), count).c_str(), 0);
    }
}

void CCivManagerGraphsWnd::OnNewTurn() {
    // Read before the timeline grows, because afterwards the old newest item is no longer the
    // last. On turn 8 a spinner at index 7 of 8 items moves to index 8 of 9; one left at index 3
    // stays there.
    const bool atNewest = m_timeline != nullptr && m_timeline->GetIndex() == m_timeline->GetItemCount() - 1;
    ExtendTimeline();
    if (atNewest && m_timeline != nullptr) {
        m_weeksShown = m_timeline->GetItemCount() - 1;
        m_timeline->SetIndex(m_weeksShown);
    }
    Refresh();
}

void CCivManagerGraphsWnd::SelectGraph(int32_t graph) {
    if (graph < 0 || graph >= kGraphs) {
        return;
    }
    // The old button is cleared before the new one is checked, so picking the graph already shown
    // leaves its button checked.
    if (auto* previous = dynamic_cast<PushButtonWin*>(GetField(GetObjId(GraphButtonName(m_currentGraph).c_str())))) {
        previous->SetChecked(0);
    }
    if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(GraphButtonName(graph).c_str())))) {
        button->SetChecked(1);
    }
    m_currentGraph = graph;
    Refresh();
}

void CCivManagerGraphsWnd::SetWeeksShown(int32_t weeks) {
    // There is no upper limit here; Refresh cuts the number down to the turns played. The spinner
    // moves only if it already has an item for that number.
    m_weeksShown = std::max(weeks, 0);
    if (m_timeline != nullptr && m_weeksShown < m_timeline->GetItemCount()) {
        m_timeline->SetIndex(m_weeksShown);
    }
    Refresh();
}

void CCivManagerGraphsWnd::Refresh() {
    const classCivilization* player = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (player == nullptr || galaxy == nullptr) {
        return;
    }
    const int32_t n = galaxy->turn;
    // A turn lower than the last one seen means another or earlier game was loaded, whose timeline
    // would be too long. The items are dropped and rebuilt below, and the range starts over at the
    // full length.
    if (n < m_lastTurnSeen || n == 0) {
        m_weeksShown = n;
        if (m_timeline != nullptr) {
            m_timeline->Clear();
        }
        GameActions::Player()->RecordTurnHistory(n);
    }
    ExtendTimeline();
    if (m_timeline != nullptr && m_timeline->GetIndex() == 0 && n > 0) {
        m_timeline->SetIndex(std::min(n, m_timeline->GetItemCount() - 1));
    }
    // The first turn drawn. On turn 50 with 10 weeks shown this is 40; with 80 weeks asked for, it
    // becomes 0 and m_weeksShown 50.
    int32_t first = n - m_weeksShown;
    if (m_weeksShown > n) {
        first = 0;
        m_weeksShown = n;
    }
    if (m_graph == nullptr) {
        return;
    }
    m_graph->ClearDataSet(0);
    // A line needs two recorded turns. The limit above comes first, so 5 weeks asked for on turn 1
    // count as 1 and take this flat form.
    if (m_weeksShown < 2) {
        uint32_t last = 0;
        for (int32_t slot = 0; slot < kGraphSlots; ++slot) {
            const classCivilization* civ = GameView::Civ(slot);
            if (!GraphShowsCivilization(civ, *player)) {
                continue;
            }
            last = CurrentValue(*GameActions::Civ(civ->slotIndex), m_currentGraph);
            // The two points at 0 and 1 span the horizontal range set below. The added top byte
            // makes the race colour opaque.
            m_graph->AddLine(0, civ->raceColor | 0xFF000000u, {{0, last}, {1, last}});
        }
        const uint32_t top = last < 1 ? 1 : last * 2;
        m_graph->SetDataSetRanges(0, 0, 1, 0, top);
        const std::string date = FormatTurnDate(n);
        SetFieldText(GetObjId("Graphs_Left_Date_Value"), date.c_str());
        SetFieldText(GetObjId("Graphs_Right_Date_Value"), date.c_str());
        SetFieldText(GetObjId("Graphs_Grid_Bottom_Left_Value"), "0");
        SetFieldText(GetObjId("Graphs_Grid_Top_Left_Value"), FormatText("%lu", top).c_str());
    } else {
        // Starting lowest at the maximum and highest at 0 lets the first value replace both, and
        // leaves lowest above highest only if no value was read.
        uint32_t lowest = std::numeric_limits<uint32_t>::max(), highest = 0;
        for (int32_t slot = 0; slot < kGraphSlots; ++slot) {
            const classCivilization* civ = GameView::Civ(slot);
            if (!GraphShowsCivilization(civ, *player)) {
                continue;
            }
            std::vector<GraphPoint> points;
            // The current turn is left out. On turn 50 with 10 weeks shown, the points run from 40
            // to 49, the same bounds the data set's range gets.
            for (int32_t t = first; t < n; ++t) {
                const uint32_t value = HistoryValue(*GameActions::Civ(civ->slotIndex), m_currentGraph, t);
                points.push_back({static_cast<uint32_t>(t), value});
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
            m_graph->AddLine(0, civ->raceColor | 0xFF000000u, points);
        }
        // No line at all: the range is empty and shows as 0 to 0.
        if (lowest > highest) {
            lowest = highest = 0;
        }
        m_graph->SetDataSetRanges(0, static_cast<uint32_t>(first), static_cast<uint32_t>(n - 1), lowest, highest);
        SetFieldText(GetObjId("Graphs_Left_Date_Value"), FormatTurnDate(first).c_str());
        SetFieldText(GetObjId("Graphs_Right_Date_Value"), FormatTurnDate(n).c_str());
        SetFieldText(GetObjId("Graphs_Grid_Bottom_Left_Value"), FormatText("%lu", lowest).c_str());
        SetFieldText(GetObjId("Graphs_Grid_Top_Left_Value"), FormatText("%lu", highest).c_str());
    }
    m_graph->DrawDataSet(0);
}

void CCivManagerGraphsWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // Created first, since the fields to be tinted and the timeline exist only once the layout is
    // loaded.
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
    }
    if (m_timeline != nullptr) {
        // Emptied here and filled again by ExtendTimeline at the next Refresh.
        m_timeline->Clear();
    }
    SetTintPending(0);
}

int32_t CCivManagerGraphsWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
        return 1;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::SpinnerStepped) {
        // The new index is the week count itself. A nonzero p2 stores it without redrawing, so the
        // lines follow at the next Refresh.
        m_weeksShown = static_cast<int32_t>(p1);
        if (p2 == 0) {
            Refresh();
        }
        return 0;
    }
    (void)sender;
    return 0;
}
