// The summary's timeline page.
#include "Screens/Empire/SummaryGraphWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/MainWindows/PopupLayout.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/GraphWnd.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
// Draws the history of one statistic at a time as a line per civilization, with a legend of logos
// and labels for the dates and the value range. Refresh does this work, first running Create so
// that the layout is loaded. A button click goes through OnEvent to SelectStatistic, which stores
// the statistic, latches its button and refreshes again. HistoryValue stands between the raw
// tables and the graph and turns unusable entries into 0. m_lowest and m_highest carry the value
// range from the drawing step to the grid labels.
constexpr const char* kSummaryGraphTexts = "SummaryGraphWnd";
constexpr int32_t kSummaryGraphSlots = 13;
// Ties a button to its statistic. A button's index in the table is not its statistic number: index
// 0 is statistic 1 and index 4 is statistic 6, since no button shows 5.
struct StatisticButton {
    const char* control;
    const char* key;
    int32_t statistic;
};
constexpr StatisticButton kStatisticButtons[CSummaryGraphWnd::kButtons] = {
    {"Summary_Graphs_Military_Button", "Military", 1}, {"Summary_Population_Button", "Population", 2},
    {"Summary_Research_Button", "Research", 3},        {"Summary_Manufacturing_Button", "Manufacturing", 4},
    {"Summary_Influence_Button", "Influence", 6},
};

// Places count from 0, so with ten places the names run from Summary_Graphs_Logo_0 to
// Summary_Graphs_Logo_9.
std::string LogoName(int32_t place) {
    return FormatText("Summary_Graphs_Logo_%lu", static_cast<uint32_t>(place));
}
std::string LogoFrameName(int32_t place) {
    return FormatText("Summary_Graphs_Logo_Container_%lu", static_cast<uint32_t>(place));
}
} // namespace

CSummaryGraphWnd::CSummaryGraphWnd(MWin* parent) : classEditFieldWin(parent) {
    // The graph's type has to be registered before LoadPageLayout reads the package, which must be
    // able to make a CGraphWnd for the cast there to find.
    if (MWinEditFields* controls = GetControlSet()) {
        CGraphWnd::RegisterLayoutType(*controls);
    }
    SetName("SummaryGraphWnd");
    Hide(0);
}

int32_t CSummaryGraphWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CSummaryGraphWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the load, so the package is read only once even if the graph control turns out to
    // be missing.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\SummaryGraphWnd.dxpack", nullptr);
    FitWindowToBack(*this, "Summary_Graphs_Back");
    m_graph = dynamic_cast<CGraphWnd*>(GetField(GetObjId("Summary_Graph_Window")));
    if (m_graph != nullptr) {
        m_graph->Show();
        m_graph->Create();
        // The statistic and the latched button must agree: statistic 1 belongs to table entry 0,
        // the one latched below.
        m_statistic = 1;
        for (int32_t i = 0; i < kButtons; ++i) {
            if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kStatisticButtons[i].control)))) {
                button->SetPushMode(0);
                button->SetLatched(i == 0 ? 1 : 0);
            }
        }
    }
    for (const StatisticButton& button : kStatisticButtons) {
        SetFieldText(GetObjId(button.control), GameString(kSummaryGraphTexts, button.key));
    }
}

// Checks the statistic and the turn before indexing the table. A missing table, a turn outside 0
// to kHistoryTurns - 1 or a negative entry gives 0; an entry of -5, for example, would otherwise
// wrap to a huge unsigned value and stretch the graph's range.
uint32_t CSummaryGraphWnd::HistoryValue(classCivilization& civ, int32_t statistic, int32_t turn) {
    const int32_t* table = statistic >= 0 && statistic < kHistoryTypes ? civ.GetHistoryTable(statistic) : nullptr;
    if (table == nullptr || turn < 0 || turn >= kHistoryTurns) {
        return 0;
    }
    return table[turn] < 0 ? 0u : static_cast<uint32_t>(table[turn]);
}

// Takes a button's index, not a statistic number, and does not check it; OnEvent passes only 0 to
// kButtons - 1. Index 4, for example, stores statistic 6 and leaves only the Influence button
// latched.
void CSummaryGraphWnd::SelectStatistic(int32_t chosen) {
    m_statistic = kStatisticButtons[chosen].statistic;
    for (int32_t i = 0; i < kButtons; ++i) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kStatisticButtons[i].control)))) {
            button->SetLatched(i == chosen ? 1 : 0);
        }
    }
    Refresh();
}

void CSummaryGraphWnd::Refresh() {
    Create();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    // Legend: every civilization that exists, dead ones included, takes the next logo place.
    int32_t place = 0;
    // An empty slot uses up no place: with only slots 0 and 2 filled, slot 2's logo goes to place
    // 1. The legend stops at ten logos, while the graph below draws a line for every civilization
    // found.
    for (int32_t slot = 0; slot < kSummaryGraphSlots && place < kLogoPlaces; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == nullptr) {
            continue;
        }
        const std::string logo = CivilizationLogoPicture(civ);
        SetPictureFrame(GetObjId(LogoName(place).c_str()), logo.empty() ? nullptr : logo.c_str());
        if (MWin* frame = GetField(GetObjId(LogoFrameName(place).c_str()))) {
            frame->SetTint(civ->raceColor | 0xFF000000u);
        }
        ++place;
    }
    const classCivilization* human = GameView::Player();
    // Places left over are cleared, so no logo from an earlier refresh stays, and their frames
    // take the player's interface colour.
    for (; place < kLogoPlaces; ++place) {
        SetPictureFrame(GetObjId(LogoName(place).c_str()), nullptr);
        if (MWin* frame = GetField(GetObjId(LogoFrameName(place).c_str())); frame != nullptr && human != nullptr) {
            frame->SetTint(human->interfaceColor | 0xFF000000u);
        }
    }

    const int32_t turns = galaxy->turn;
    if (m_graph != nullptr) {
        m_graph->ClearDataSet(0);
        // The two bounds start reversed so that the first value read replaces both. If no slot
        // holds a civilization they stay reversed, which the test after the loop detects.
        uint32_t lowest = std::numeric_limits<uint32_t>::max();
        uint32_t highest = 0;
        std::vector<GraphPoint> points;
        for (int32_t slot = 0; slot < kSummaryGraphSlots; ++slot) {
            const classCivilization* civ = GameView::Civ(slot);
            if (civ == nullptr) {
                continue;
            }
            points.clear();
            // One point more than the range covers: the current turn's lies on the right edge.
            const int32_t last = std::min(turns, kHistoryTurns - 1);
            points.reserve(static_cast<size_t>(last + 1));
            for (int32_t t = 0; t <= last; ++t) {
                // HistoryValue takes a non-const reference, which the const pointer from GameView
                // cannot supply, so the same slot is fetched through GameActions.
                const uint32_t value = HistoryValue(*GameActions::Civ(slot), m_statistic, t);
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
                points.push_back({static_cast<uint32_t>(t), value});
            }
            m_graph->AddLine(0, civ->raceColor | 0xFF000000u, points);
        }
        if (lowest > highest) {
            lowest = 0; // no civilization drew a line
        }
        // The max keeps turn 0 from giving -1, which would become 4294967295 as an unsigned right
        // edge.
        m_graph->SetDataSetRanges(0, 0, static_cast<uint32_t>(std::max(turns - 1, 0)), lowest, highest);
        m_graph->DrawDataSet(0);
        m_lowest = lowest;
        m_highest = highest;
    }
    SetFieldText(GetObjId("Summary_Left_Date_Value"), FormatTurnDate(0).c_str());
    SetFieldText(GetObjId("Summary_Right_Date_Value"), FormatTurnDate(turns).c_str());
    SetFieldText(GetObjId("Summary_Grid_Bottom_Left_Value"), FormatText("%lu", m_lowest).c_str());
    SetFieldText(GetObjId("Summary_Grid_Top_Left_Value"), FormatText("%lu", m_highest).c_str());
    classEditFieldWin::Refresh();
}

int32_t CSummaryGraphWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        // The low 16 bits of the event code hold the id of the clicked control.
        const uint32_t id = code & 0xFFFFu;
        for (int32_t i = 0; i < kButtons; ++i) {
            if (id == GetObjId(kStatisticButtons[i].control)) {
                SelectStatistic(i);
            }
        }
        return 1;
    }
    return StopsAtScreen(kind) ? 1 : 0;
}
