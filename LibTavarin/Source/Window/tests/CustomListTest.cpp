// Custom list boxes and grids: entries laid out from the scroll position, the wheel, group filters,
// selection by click (again, toggled, by range), sorting, a grid that scrolls by rows, and a list
// laid out as a row that still passes the mouse to its entries.
#include "WindowTestSupport.h"

#include "Window/CustomListBox.h"
#include "Window/ScrollbarWin.h"

namespace {

using namespace wevent;

class CustomListTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(800, 600);
        screen.SetName("screen");
        screen.SetSize(800, 600);
        screen.SetEventCallback(&RecordingCallback);
        list = new CCustomListBox(&screen, 60);
        list->SetPosition(100, 50);
        list->SetSize(200, 100);
    }
    void TearDown() override {
        delete list;
        EventLog::Current().Clear();
    }
    CCustomListBoxEntry* Entry(int32_t data, int16_t width, int16_t height, int32_t group = 0, bool append = true) {
        auto* entry = new CCustomListBoxEntry(list);
        entry->SetSize(width, height);
        entry->SetEntryData(data);
        append ? list->AppendEntry(entry, group, 1) : list->InsertEntry(entry, group, 1);
        return entry;
    }
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> data;
        for (CCustomListBoxEntry* e : list->ShownEntries()) {
            if (!e->IsHiddenInTree()) {
                data.push_back(e->GetEntryData());
            }
        }
        return data;
    }
    // A mouse event at a point of the list (list coordinates).
    int32_t Mouse(uint32_t kind, int32_t x, int32_t y) {
        return CCustomListBox::OnWindowEvent(list, EventCode(kind, list->GetId()), 0, MakePointParam(x, y));
    }
    size_t ScreenSaw(uint32_t kind) const {
        size_t n = 0;
        for (uint32_t k : EventLog::Current().KindsOf("screen")) {
            n += k == kind ? 1 : 0;
        }
        return n;
    }

    HooksScope scope;
    MWin screen{GetDesktopWindow()};
    CCustomListBox* list = nullptr;
};

TEST_F(CustomListTest, EntriesFillTheListFromTheScrollPosition) {
    // The first entry fixes the extent (a later, higher one does not change it); entries 30 high
    // in a list 100 high: three fit, the rest are the scroll range.
    for (int32_t data = 0; data < 5; ++data) {
        Entry(data, 200, 30);
    }
    Entry(5, 200, 40);
    EXPECT_EQ(list->GetItemHeight(), 30);
    EXPECT_EQ(list->GetVisibleCount(), 3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(list->GetEntry(1)->GetY(), 30);
    EXPECT_EQ(list->GetEntry(2)->GetY(), 60);
    EXPECT_EQ(list->GetScrollRange(), 3);
    // Without a scroll bar the wheel scrolls one entry a notch; +120 goes back.
    scope.hooks.wheelDelta = -120;
    Mouse(Wheel, 5, 5);
    EXPECT_EQ(list->GetScrollPosition(), 1);
    EXPECT_EQ(Shown().front(), 1);
    scope.hooks.wheelDelta = 120;
    Mouse(Wheel, 5, 5);
    EXPECT_EQ(list->GetScrollPosition(), 0);
    EXPECT_EQ(list->GetEntry(list->GetEntryCount()), nullptr);
    // Scrolling to a later entry fills the room after it with the ones before.
    list->ScrollToEntry(list->GetEntry(5));
    EXPECT_EQ(Shown().back(), 5);
}

TEST_F(CustomListTest, GroupFiltersShowOneGroup) {
    for (int32_t data = 0; data < 6; ++data) {
        Entry(data, 200, 20, data % 2 == 0 ? 2 : 1);
    }
    list->SetGroupFilter(2);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(list->GetScrollRange(), 0);
    // An entry moved into the group joins it at the end.
    list->SetEntryGroup(2, list->FindEntryByData(1));
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 2, 4, 1}));
    list->SetGroupFilter(0);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(CustomListTest, ClicksSelectEntriesAndNotifyTheScreen) {
    for (int32_t data = 0; data < 3; ++data) {
        Entry(data * 10, 200, 30);
    }
    // A click on the second entry (30 to 59 down) selects it: the screen hears 0x8405 with its data.
    Mouse(LeftClick, 5, 35);
    EXPECT_EQ(list->GetSelectedEntry()->GetEntryData(), 10);
    EXPECT_EQ(ScreenSaw(EntryActivated), 1u);
    EXPECT_EQ(EventLog::Current().events.back().p1, 10u);
    EXPECT_EQ(EventLog::Current().events.back().id, 60u);
    // The selected entry again: no second notice without style 0x8, one with it.
    Mouse(LeftClick, 5, 35);
    EXPECT_EQ(ScreenSaw(EntryActivated), 1u);
    list->SetListStyle(customlistflag::ReselectNotifies);
    Mouse(LeftClick, 5, 35);
    EXPECT_EQ(ScreenSaw(EntryActivated), 2u);
    // Toggling deselects it.
    list->SetListStyle(customlistflag::ClickToggles);
    Mouse(LeftClick, 5, 35);
    EXPECT_EQ(list->GetSelectedEntry(), nullptr);
    // Double and right clicks go to the screen.
    Mouse(LeftDoubleClick, 5, 5);
    Mouse(RightClick, 5, 5);
    EXPECT_EQ(ScreenSaw(EntryDoubleClicked), 1u);
    EXPECT_EQ(ScreenSaw(EntryRightClicked), 1u);
    // Clicks on no entry are the list's own.
    EXPECT_EQ(Mouse(LeftClick, 5, 95), 1);
}

TEST_F(CustomListTest, ShiftClicksSelectARangeInMultiSelectLists) {
    for (int32_t data = 0; data < 3; ++data) {
        Entry(data, 200, 30);
    }
    list->SetListStyle(customlistflag::MultiSelect);
    list->SelectEntry(list->GetEntry(0), 0);
    const uint32_t targetId = list->GetEntry(2)->GetId();
    list->OnEvent(EventCode(EntryActivated, targetId), wkey::ShiftBit, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->GetEntry(i)->IsSelected(), 1) << i;
    }
    EXPECT_EQ(ScreenSaw(EntryRangeSelected), 1u);
}

TEST_F(CustomListTest, SortingUsesTheScreensComparison) {
    for (int32_t data : {3, 1, 2}) {
        Entry(data, 200, 30);
    }
    auto byData = [](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
        return a.GetEntryData() - b.GetEntryData();
    };
    list->SortEntries(byData, 1);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{1, 2, 3}));
    list->SortEntries(byData, 0);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 2, 1}));
    list->SortEntries(nullptr, 1);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(list->RemoveEntryByData(2), 1);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(list->IndexOfEntry(nullptr), -1);
}

TEST_F(CustomListTest, AListLaidOutAsARowPassesTheMouseToItsEntries) {
    list->SetHorizontal(1);
    for (int32_t data = 0; data < 4; ++data) {
        Entry(data, 60, 100);
    }
    EXPECT_EQ(list->GetItemWidth(), 60);
    EXPECT_EQ(list->GetVisibleCount(), 3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(list->GetEntry(2)->GetX(), 120);
    // A click on the third entry reaches it.
    Mouse(LeftClick, 130, 10);
    ASSERT_NE(list->GetSelectedEntry(), nullptr);
    EXPECT_EQ(list->GetSelectedEntry()->GetEntryData(), 2);
}

TEST_F(CustomListTest, GridsFlowEntriesIntoRowsAndScrollByRows) {
    delete list;
    auto* grid = new ListGridWin(&screen, 61);
    list = grid;
    grid->SetPosition(0, 0);
    grid->SetSize(300, 100);
    ScrollbarWin* bar = new ScrollbarWin(grid, 0);
    bar->SetPosition(300, 0);
    bar->SetSize(16, 100);
    grid->SetScrollBar(bar);
    for (int32_t data = 0; data < 12; ++data) {
        Entry(data, 100, 50, data < 9 ? 1 : 2);
    }
    EXPECT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(grid->GetScrollRange(), 2);
    // One step of the scroll bar moves the view by a row of three.
    bar->GetSlider()->SetValue(1);
    grid->OnEvent(EventCode(ValueChanged, bar->GetId()), 0, 0);
    EXPECT_EQ(grid->GetScrollPosition(), 3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
    // Filtered, the same flow.
    grid->SetGroupFilter(1);
    EXPECT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    grid->SetScrollBar(nullptr);
    delete bar;
}

} // namespace
