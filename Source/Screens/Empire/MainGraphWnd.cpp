// The statistics graph screen: its layout, the incremental reads and the drawing.
#include "Screens/Empire/MainGraphWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/GameScreen.h"
#include "Screens/Empire/EmpireFigures.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <limits>

namespace {
// Shows the player's history tables as lines in data set 0 of a CGraphWnd. Create loads the layout
// once and binds the controls. The series and view buttons and the spinner only change m_shown or
// m_span and then ask for Refresh, which catches up the points of the shown series, works out the
// scale, fills and draws the graph and writes the labels. m_points and m_readTo carry over between
// refreshes and describe the same reads, so they have to be reset together.
constexpr const char* kMainGraphTexts = "MainGraphWnd";
// The index is the series number, shared with kColours, m_shown, m_points, m_readTo and
// GetHistoryTable. Reordering these keys alone would put the wrong name on a line.
constexpr const char* kSeriesKeys[CMainGraphWnd::kSeries] = {"Economy",       "Military",   "Population", "Research",
                                                             "Manufacturing", "Production", "Influence",  "Morale",
                                                             "Popularity",    "Diplomacy",  "Treasury",   "Ascension"};
// The layout numbers its series controls from 1, so series 0-11 use 1-12 and the button and swatch
// for all series are number 13.
constexpr int32_t kAllButton = CMainGraphWnd::kSeries + 1;

std::string SeriesButton(int32_t number) {
    return FormatText("Graphs_Desplay_Button_%lu", static_cast<uint32_t>(number));
}
std::string SeriesSwatch(int32_t number) {
    return FormatText("Graphs_Desplay_Color_Swatch_%lu", static_cast<uint32_t>(number));
}
} // namespace

classEditFieldWin* CreateMainGraphWnd(MWin* parent) {
    return new CMainGraphWnd(parent);
}

CMainGraphWnd::CMainGraphWnd(MWin* parent) : classEditFieldWin(parent) {
    // The layout places the graph through a custom type, so the type has to be registered before
    // Create loads the package.
    if (MWinEditFields* controls = GetControlSet()) {
        CGraphWnd::RegisterLayoutType(*controls);
    }
    SetName("MainGraphWnd");
    Hide(0);
}

int32_t CMainGraphWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The layout comes before the base class's Create. Refresh and ApplyTint both call Create
    // first, so either may be the first call the screen gets.
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CMainGraphWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the load, so that a nested call returns at once instead of loading the package
    // and binding the clicks twice.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\GraphsWnd.dxpack", "Graphs_Screen_Back", {.fit = BackFit::AtOrigin});
    m_clicks.Resolve(*this, {{"Graphs_Button_Close",
                              [] {
                                  if (CGameScreen* screen = GetGameScreen()) {
                                      screen->SetPanelMode(panelmode::None, false);
                                  }
                              }},
                             {"Graphs_Button_View_1",
                              [this] {
                                  const classGalaxy* galaxy = GameView::Galaxy();
                                  // The whole history: the span becomes the turn count, with a
                                  // negative turn taken as 0 so that the cast can't wrap to a huge
                                  // span.
                                  m_span = galaxy != nullptr ? static_cast<uint32_t>(std::max(galaxy->turn, 0)) : 0;
                                  if (m_spinner != nullptr) {
                                      m_spinner->SetIndex(static_cast<int32_t>(m_span));
                                  }
                                  Refresh();
                              }},
                             {"Graphs_Button_View_2",
                              [this] {
                                  // A span of 1 draws the last two points: on turn 10 Refresh
                                  // starts at 9 and the line holds turns 9 and 10.
                                  m_span = 1;
                                  if (m_spinner != nullptr) {
                                      m_spinner->SetIndex(1);
                                  }
                                  Refresh();
                              }},
                             {SeriesButton(kAllButton).c_str(), [this] {
                                  // m_all is a flag of its own, not worked out from the twelve
                                  // series. Whatever mix was shown before, a click sets all of
                                  // them to the new value.
                                  m_all = m_all != 0 ? 0 : 1;
                                  SetFieldChecked(GetObjId(SeriesButton(kAllButton).c_str()), m_all);
                                  m_shown.fill(m_all);
                                  Refresh();
                              }}});
    for (int32_t series = 0; series < kSeries; ++series) {
        // The series is captured by value, as the loop variable is gone by the time a button is
        // clicked. Refresh then brings the button's checked state in line with m_shown.
        m_clicks.Add(*this, SeriesButton(series + 1).c_str(), [this, series] {
            m_shown[static_cast<size_t>(series)] = m_shown[static_cast<size_t>(series)] != 0 ? 0 : 1;
            Refresh();
        });
    }
    const char* const texts[][2] = {
        {"Graphs_Header_Back_Title", "ScreenTitle"},
        {"Graphs_Timeline_Title", "Timeline"},
        {"Graphs_Desplay_Button_Title", "AvailableGraphs"},
        {"Graphs_Screen_Discription_Title", "ScreenPurposeTitle"},
        {"Graphs_Button_Close", "DoneBtn"},
        {"Graphs_Button_View_1", "MaxBtn"},
        {"Graphs_Button_View_2", "MinBtn"},
    };
    for (const auto& row : texts) {
        SetFieldText(GetObjId(row[0]), GameString(kMainGraphTexts, row[1]));
    }
    // Null when the layout has no such control or it is of another type; Refresh then skips
    // reading and drawing and labels the scale 0 to 0.
    m_graph = dynamic_cast<CGraphWnd*>(GetField(GetObjId("Graphs_Graph_Window")));
    if (m_graph != nullptr) {
        m_graph->Show();
        m_graph->Create();
    }
    for (int32_t n = 0; n < kSeries; ++n) {
        m_readTo[static_cast<size_t>(n)] = 0;
        m_shown[static_cast<size_t>(n)] = 0;
        const uint32_t id = GetObjId(SeriesButton(n + 1).c_str());
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(id))) {
            button->SetPushMode(0);
        }
        SetFieldText(id, GameString(kMainGraphTexts, kSeriesKeys[n]));
    }
    // The screen opens with the first series alone; the loop above has switched all the others
    // off.
    m_shown[0] = 1;
    const uint32_t all = GetObjId(SeriesButton(kAllButton).c_str());
    if (auto* button = dynamic_cast<PushButtonWin*>(GetField(all))) {
        button->SetPushMode(0);
    }
    SetFieldText(all, GameString(kMainGraphTexts, "AllBtn"));
    m_spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Graphs_Timeline_Spinner_Back")));
    TintSwatches();
}

void CMainGraphWnd::TintSwatches() {
    // A tint can arrive before the layout is loaded. Nothing is lost by returning, as
    // LoadScreenLayout ends with a call to this method.
    if (!m_layoutLoaded) {
        return;
    }
    // The swatches keep their statistics' colours under any tint of the screen.
    if (MWin* all = GetField(GetObjId(SeriesSwatch(kAllButton).c_str()))) {
        all->SetTintRGB(0, 0, 0);
    }
    for (int32_t n = 0; n < kSeries; ++n) {
        if (MWin* swatch = GetField(GetObjId(SeriesSwatch(n + 1).c_str()))) {
            swatch->SetTint(kColours[static_cast<size_t>(n)]);
        }
    }
}

void CMainGraphWnd::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    classEditFieldWin::SetTintRGB(red, green, blue);
    // Has to follow the base class's call, or the screen's tint would be the last one applied
    // instead of the swatches' own colours.
    TintSwatches();
}

void CMainGraphWnd::SetTint(uint32_t color) {
    classEditFieldWin::SetTint(color);
    TintSwatches();
}

void CMainGraphWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // Loads the layout first, so that the SetTint below finds the swatches.
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        // The top byte is forced to full alpha: 0x00336699 becomes 0xFF336699.
        SetTint(civ->interfaceColor | 0xFF000000u);
    }
    SetTintPending(0);
}

uint32_t CMainGraphWnd::HistoryValue(classCivilization& civ, int32_t series, int32_t turn) {
    // A missing table or a turn past the table's length reads as 0.
    const int32_t* table = civ.GetHistoryTable(series);
    if (table == nullptr || turn < 0 || turn >= kHistoryTurns) {
        return 0;
    }
    // Points are unsigned, so a negative figure is drawn as 0; cast directly, -5 would become
    // 4294967291 and flatten every other line.
    return table[turn] < 0 ? 0u : static_cast<uint32_t>(table[turn]);
}

void CMainGraphWnd::Refresh() {
    Create();
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ == nullptr || galaxy == nullptr) {
        return;
    }
    const uint32_t turns = static_cast<uint32_t>(std::max(galaxy->turn, 0));
    // A turn count can only fall when another game is loaded, for example from 40 to 12. Points
    // kept from the old game would otherwise be taken as already read.
    if (turns < m_lastTurnCount || turns == 0) {
        // Another game, or its first turn: the points start again.
        m_readTo.fill(0);
        for (std::vector<GraphPoint>& points : m_points) {
            points.clear();
        }
        m_span = turns;
        if (m_spinner != nullptr) {
            m_spinner->Clear();
        }
        // Comes before the reads below, so that they find the current turn's figures recorded.
        GameActions::Player()->RecordTurnHistory(static_cast<int32_t>(turns));
    }
    m_lastTurnCount = turns;
    // Item i stands for a span of i turns, so turn 5 needs the six items 0-5. Only missing items
    // are appended; the list was emptied above if the game started again.
    if (m_spinner != nullptr && (m_spinner->GetItemCount() != static_cast<int32_t>(turns) + 1 || turns == 0)) {
        for (int32_t i = m_spinner->GetItemCount(); i <= static_cast<int32_t>(turns); ++i) {
            m_spinner->AddTextItem(FormatText(GameString(kMainGraphTexts, "PastWeeks"), i).c_str(), 0);
        }
        if (m_spinner->GetIndex() == 0) {
            m_spinner->SetIndex(static_cast<int32_t>(turns));
        }
    }
    uint32_t first = 0;
    // With 20 turns played, a span of 5 starts at turn 15, while a span of 30 is cut to 20 and
    // starts at turn 0.
    if (m_span > turns) {
        m_span = turns;
    } else {
        first = turns - m_span;
    }
    uint32_t highest = 0;
    uint32_t lowest = std::numeric_limits<uint32_t>::max();
    if (m_graph != nullptr) {
        m_graph->ClearDataSet(0);
        std::vector<GraphPoint> line;
        for (int32_t n = 0; n < kSeries; ++n) {
            auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(SeriesButton(n + 1).c_str())));
            if (button == nullptr) {
                continue;
            }
            // Done before the test for hidden series, so that a series just switched off loses its
            // check mark too.
            button->SetChecked(m_shown[static_cast<size_t>(n)]);
            if (m_shown[static_cast<size_t>(n)] == 0) {
                continue;
            }
            std::vector<GraphPoint>& points = m_points[static_cast<size_t>(n)];
            uint32_t& readTo = m_readTo[static_cast<size_t>(n)];
            // A hidden series isn't read and falls behind; once shown it catches up. With readTo 5
            // on turn 9 it reads turns 5-9, replacing point 5 and appending 6-9.
            if (readTo == 0 || readTo < turns) {
                // Only the turns since the last read; the last turn read is read again, as its
                // figures may have changed since.
                for (uint32_t t = readTo; t <= turns; ++t) {
                    const GraphPoint point{t, HistoryValue(*GameActions::Player(), n, static_cast<int32_t>(t))};
                    ++m_historyReads;
                    // Keeps each point at the index of its turn, which the slice from first below
                    // relies on.
                    if (t < points.size()) {
                        points[t] = point;
                    } else {
                        points.push_back(point);
                    }
                }
                readTo = turns;
            }
            // The scale comes from the whole history of the shown series, not just the visible
            // span, so narrowing the span doesn't change it. The current turn is left out: on turn
            // 3 the points 0-2 count.
            for (uint32_t t = 0; t < turns && t < points.size(); ++t) {
                lowest = std::min(lowest, points[t].y);
                highest = std::max(highest, points[t].y);
            }
            // A slice can't start past the last point, so in that case the view falls back to the
            // whole history, for the series that follow as well.
            if (first == 0 || first >= points.size()) {
                m_span = turns;
                first = 0;
                m_graph->AddLine(0, kColours[static_cast<size_t>(n)], points);
            } else {
                line.assign(points.begin() + first, points.end());
                m_graph->AddLine(0, kColours[static_cast<size_t>(n)], line);
            }
        }
        if (lowest > highest) {
            // Nothing shown: both labels read 0.
            lowest = 0;
        }
        // Must follow the AddLine calls, since the ranges are stored only in lines the set already
        // holds. The test for 0 keeps turns - 1 from wrapping to 4294967295.
        m_graph->SetDataSetRanges(0, first, turns > 0 ? turns - 1 : 0, lowest, highest);
        m_graph->DrawDataSet(0);
    } else if (lowest > highest) {
        lowest = 0;
    }
    m_highest = highest;
    m_lowest = lowest;
    SetFieldText(GetObjId("Graphs_Left_Date_Value"), FormatTurnDate(static_cast<int32_t>(first)).c_str());
    SetFieldText(GetObjId("Graphs_Right_Date_Value"), FormatTurnDate(static_cast<int32_t>(turns)).c_str());
    SetFieldText(GetObjId("Graphs_Grid_Bottom_Left_Value"), FormatText("%lu", lowest).c_str());
    SetFieldText(GetObjId("Graphs_Grid_Top_Left_Value"), FormatText("%lu", highest).c_str());
    SetFieldFormattedText(GetObjId("Graphs_FormattedText_Back"), "");
    classEditFieldWin::Refresh();
}

int32_t CMainGraphWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
        return 1;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::SpinnerStepped) {
        // The spinner's index is the span itself. A step with a non-zero p2 only stores it, and
        // the picture follows at the next Refresh.
        m_span = static_cast<uint32_t>(p1);
        if (p2 == 0) {
            Refresh();
        }
        return 0;
    }
    return 0;
}
