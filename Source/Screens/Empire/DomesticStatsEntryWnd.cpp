// The statistics row and the comparison bar row.
#include "Screens/Empire/DomesticStatsEntryWnd.h"

#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

#include <algorithm>
#include <cmath>

namespace {
// Every comparison row lays its bars out over the first bar's rectangle as the layout placed it.
WindowRect g_barReference{};
} // namespace

// Builds two kinds of list row: a title with a value, and two bars that compare a pair of numbers.
// For the bars, SetBars takes the larger number as the maximum, BarHeight turns each number into a
// height and LayOutBar makes the bar stand on a common base line. The base line and full height
// come from one rectangle shared by the comparison rows, which the constructor reads before the
// row's bars are resized.
CDomesticStatsEntryWnd::CDomesticStatsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("DomesticStatsEntryWnd");
    LoadPackage(*this, "screens\\DStatsListEntry.dxpack", "DStatsListEntry_BG", {.cache = layoutCache});
}

void CDomesticStatsEntryWnd::SetLine(const std::string& title, const std::string& value) {
    m_title = title;
    m_value = value;
    SetFieldText(GetObjId("Entry_Title"), title.c_str());
    SetFieldText(GetObjId("Entry_Value"), value.c_str());
}

CDomesticGraphsEntryWnd::CDomesticGraphsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("DomesticGraphsEntryWnd");
    LoadPackage(*this, "screens\\DomesticGraphsEntryWnd.dxpack", "Economic_Graphs_Entry_Back", {.cache = layoutCache});
    m_bar1 = GetField(GetObjId("Economic_Graphs_Entry_Bar_Status_1"));
    m_bar2 = GetField(GetObjId("Economic_Graphs_Entry_Bar_Status_2"));
    SetFieldTransparent(GetObjId("Economic_Graphs_Entry_Bar_Status_1"), 1, 0);
    SetFieldTransparent(GetObjId("Economic_Graphs_Entry_Bar_Status_2"), 1, 1);
    // Has to be read while the bar still has its layout size. After LayOutBar has shortened it,
    // the reading would lower the full height for every row.
    if (m_bar1 != nullptr) {
        g_barReference = m_bar1->GetRect();
    }
}

// Scales the height by value over maximum and cuts off the fraction: 30 of 40 over a height of 80
// gives 60, unless kLeastBarHeight is more. A maximum of 0 counts as ratio 0, which avoids the
// division, and even then the bar keeps its least height.
int32_t CDomesticGraphsEntryWnd::BarHeight(int32_t value, int32_t maximum, int32_t height) {
    float ratio = std::fabs(static_cast<float>(maximum)) <= 0.00001f
                      ? 0.0f
                      : static_cast<float>(value) / static_cast<float>(maximum);
    // A negative value beside a positive maximum is held at 0, and no bar can outgrow the
    // reference rectangle's height.
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    return std::max(static_cast<int32_t>(static_cast<float>(height) * ratio), kLeastBarHeight);
}

void CDomesticGraphsEntryWnd::LayOutBar(MWin* bar, int32_t value, int32_t maximum) {
    if (bar == nullptr) {
        return;
    }
    // The shared rectangle gives the base line and the full height; each bar keeps its own column
    // (both at the first bar's left would draw one over the other).
    const WindowRect& r = g_barReference;
    const WindowRect own = bar->GetRect();
    const int32_t height = BarHeight(value, maximum, r.bottom - r.top);
    // Moves the top down by the missing height so that the bottom stays put: with a reference from
    // 20 to 100 and a height of 60, the top is 40 and the bottom still 100.
    bar->SetPosition(static_cast<int16_t>(own.left), static_cast<int16_t>(r.top + (r.bottom - r.top) - height));
    bar->SetSize(static_cast<int16_t>(own.right - own.left), static_cast<int16_t>(height));
}

// Any number other than 0 means the second bar; a bar missing from the layout gives a default
// rectangle.
WindowRect CDomesticGraphsEntryWnd::GetBarRect(int32_t bar) const {
    MWin* control = bar == 0 ? m_bar1 : m_bar2;
    return control != nullptr ? control->GetRect() : WindowRect{};
}

void CDomesticGraphsEntryWnd::SetBars(const std::string& title, const std::string& image1, const std::string& image2,
                                      int32_t value1, int32_t value2, uint32_t colour1, uint32_t colour2,
                                      const std::string&, const std::string&) {
    m_value1 = value1;
    m_value2 = value2;
    SetTint(GetInterfaceColor());
    const uint32_t titleId = GetObjId("Economic_Graphs_Entry_Title");
    SetFieldText(titleId, title.c_str());
    SetFieldTextColor(titleId, 0xFFFFFFFFu);
    SetPictureFrame(GetObjId("Economic_Graphs_Entry_Bar_Logo_1"), image1.empty() ? nullptr : image1.c_str());
    SetPictureFrame(GetObjId("Economic_Graphs_Entry_Bar_Logo_2"), image2.empty() ? nullptr : image2.c_str());
    // The larger value gets the full height and the other its share of it: 50 and 20 give ratios
    // of 1 and 0.4. Rows are therefore scaled one by one, and heights cannot be compared between
    // them.
    const int32_t maximum = std::max(value1, value2);
    SetFieldValue(GetObjId("Economic_Graphs_Entry_Bar_Status_1"), value1, maximum);
    LayOutBar(m_bar1, value1, maximum);
    if (m_bar1 != nullptr) {
        m_bar1->SetTint(colour1);
    }
    SetFieldValue(GetObjId("Economic_Graphs_Entry_Bar_Status_2"), value2, maximum);
    LayOutBar(m_bar2, value2, maximum);
    if (m_bar2 != nullptr) {
        m_bar2->SetTint(colour2);
    }
}
