// Text lists and combo boxes: placement and sorting, selection by click, value, text and keys,
// scrolling through the attached scroll bar, measured rows, columns, items removed or replaced under
// the current row, refused allocations; combo boxes opened, chosen from, stepped and searched.
#include "WindowTestSupport.h"

#include "Window/ComboBoxWin.h"
#include "Window/ListBoxWin.h"
#include "Window/ScrollbarWin.h"
#include "Window/StaticStringWin.h"

#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

#include "Platform/Gfx/Font.h"

namespace {

using namespace wevent;

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        scope.hooks.device = device.Get();
        scope.hooks.fonts = &fonts;
        owner.SetName("owner");
        owner.SetEventCallback(&RecordingCallback);
        owner.SetSize(400, 300);
        list.SetName("list");
        list.SetPosition(10, 10);
        list.SetLineHeight(14);
        list.SetSize(200, 70); // 5 visible lines
        list.AddFlags(listflag::HoverTracking | listflag::KeepSelection | listflag::ClickSelects);
        ASSERT_EQ(fonts.RequestFont(&key, "Arial", -11, false, false, device.Get(), true), gfx::kOk);
        list.SetFontName(key.c_str());
    }
    void TearDown() override { EventLog::Current().Clear(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (ListBoxItem* item = list.GetFirstItem(); item != nullptr; item = item->next) {
            texts.emplace_back(item->Text());
        }
        return texts;
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(list.AddItem(("Row " + std::to_string(i)).c_str(), i, listplace::Last, 0, 0), i);
        }
    }
    int32_t Event(uint32_t kind, int32_t x = 0, int32_t y = 0, EventParam p1 = 0) {
        return ListBoxWin::OnWindowEvent(&list, EventCode(kind, list.GetId()), p1, MakePointParam(x, y));
    }
    size_t Notices(uint32_t kind) const {
        size_t n = 0;
        for (const RecordedEvent& e : EventLog::Current().events) {
            n += e.window == "owner" && e.kind == kind ? 1 : 0;
        }
        return n;
    }

    HooksScope scope;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    FontManager fonts;
    std::string key;
    MWin owner{GetDesktopWindow()};
    ListBoxWin list{&owner, &GetMemPool(MemPool::EditFields), 7};
};

TEST_F(ListBoxTest, PlacementsAndSortedOrder) {
    struct Add {
        const char* text;
        uint32_t placement;
        int32_t position;
        int32_t index;
    } adds[] = {
        {"b", listplace::Sorted, 0, 0},       {"A", listplace::Sorted, 0, 0},        {"a", listplace::Sorted, 0, 0},
        {"c", listplace::Sorted, 0, 3},       {"first", listplace::First, 0, 0},     {"last", listplace::Last, 0, 5},
        {"two", listplace::AtPosition, 2, 2}, {"far", listplace::AtPosition, 99, 7},
    };
    int32_t value = 0;
    for (const Add& a : adds) {
        EXPECT_EQ(list.AddItem(a.text, value++, a.placement, 0, a.position), a.index) << a.text;
    }
    // Equal texts without regard to case go before the ones already there.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first", "a", "two", "A", "b", "c", "last", "far"}));
    // A placement that is none of the four is refused.
    LogCapture log;
    EXPECT_EQ(list.AddItem("odd", 99, listplace::First | listplace::Last, 0, 0), -1);
    EXPECT_EQ(list.GetItemCount(), 8);
    EXPECT_TRUE(log.Contains("placement 3"));
}

TEST_F(ListBoxTest, AddingLastToAnEmptyListAndRefusedAllocations) {
    EXPECT_EQ(list.AddItem("only", 1, listplace::Last, 0, 0), 0);
    // An item that cannot be allocated is not added and is answered with -1.
    GetMemPool(MemPool::EditFields).FailNextAllocations(1);
    EXPECT_EQ(list.AddItem("lost", 2, listplace::Last, 0, 0), -1);
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetTotalLines(), 1);
    GetMemPool(MemPool::EditFields).FailNextAllocations(1);
    EXPECT_EQ(list.SetItemText("renamed", 1), 1);
    EXPECT_STREQ(list.GetFirstItem()->Text(), "only");
}

TEST_F(ListBoxTest, ClicksPickRowsAndToggleSelectedOnes) {
    Fill(4);
    list.AddFlags(listflag::Toggle);
    // Row 1 lies 14 to 27 pixels down.
    Event(LeftClick, 5, 20);
    EXPECT_EQ(list.GetFirstSelectedValue(), 1);
    EXPECT_EQ(Notices(ItemPicked), 1u);
    Event(LeftClick, 5, 20);
    EXPECT_EQ(list.GetFirstSelectedValue(), -1);
    EXPECT_EQ(Notices(ItemPicked), 2u);
    EXPECT_EQ(EventLog::Current().events.back().p1, 1u);
    Event(LeftClick, 5, 20);
    EXPECT_EQ(list.GetFirstSelectedValue(), 1);
    // Moving over a row makes it current; a click on no row keeps a single selection.
    Event(MouseMove, 5, 45);
    EXPECT_EQ(list.GetCurrentItem()->value, 3);
    EXPECT_EQ(Notices(ItemCurrent), 1u);
    Event(LeftClick, 5, 65);
    EXPECT_EQ(list.GetFirstSelectedValue(), 1);
    // A right click reports the row.
    Event(RightClick, 5, 2);
    EXPECT_EQ(Notices(ItemRightClicked), 1u);
}

TEST_F(ListBoxTest, SelectionByValueIndexAndText) {
    Fill(4);
    EXPECT_EQ(list.SelectItemByValue(2, 1), 1);
    EXPECT_EQ(Notices(ItemPicked), 1u);
    // A value no item has still clears a single selection.
    EXPECT_EQ(list.SelectItemByValue(42, 1), 0);
    EXPECT_EQ(list.GetFirstSelectedItem(), nullptr);
    EXPECT_EQ(list.SelectItemByIndex(3, 0), 1);
    // A text no item has leaves the selection as it was.
    list.SelectItemByText("Nobody", 1);
    EXPECT_EQ(list.GetFirstSelectedValue(), 3);
    list.SelectItemByText("Row 0", 0);
    EXPECT_EQ(list.GetFirstSelectedIndex(), 0);
    // Multiple selection keeps the others.
    list.AddFlags(listflag::MultiSelect);
    list.SelectItemByValue(2, 0);
    EXPECT_TRUE(list.FindItemByValue(0)->IsSelected());
    EXPECT_TRUE(list.FindItemByValue(2)->IsSelected());
    EXPECT_EQ(list.SelectItemByIndex(-1, 0), 0);
}

TEST_F(ListBoxTest, TheScrollBarFollowsTheRowsAndPagesThroughThem) {
    ScrollbarWin bar(&list, 99);
    bar.SetPosition(184, 0);
    bar.SetSize(16, 70);
    list.SetScrollBar(&bar);
    Fill(20);
    EXPECT_EQ(list.GetScrollMaximum(), 15);
    EXPECT_FALSE(bar.IsHiddenInTree());
    // A press on the track after the thumb pages to the end (the page is every line), one before it
    // back to the start.
    SliderWin* slider = bar.GetSlider();
    const int32_t track = slider->GetHeight();
    SliderWin::OnWindowEvent(slider, EventCode(LeftDown, slider->GetId()), 0, MakePointParam(2, track - 1));
    EXPECT_EQ(list.GetTopIndex(), 15);
    EXPECT_EQ(list.ItemAtRow(0)->value, 15);
    SliderWin::OnWindowEvent(slider, EventCode(LeftDown, slider->GetId()), 0, MakePointParam(2, 0));
    EXPECT_EQ(list.GetTopIndex(), 0);
    // The step button moves one line.
    ScrollbarWin::OnWindowEvent(&bar, EventCode(ButtonClicked, 1), 0, 0);
    EXPECT_EQ(list.GetTopIndex(), 1);
    // Removing rows until five remain hides the bar and returns to the top.
    for (int32_t value = 19; value >= 5; --value) {
        EXPECT_EQ(list.RemoveItemByValue(value), 0);
    }
    EXPECT_EQ(list.RemoveItemByValue(19), 1);
    EXPECT_TRUE(bar.IsHiddenInTree());
    EXPECT_EQ(list.GetTopIndex(), 0);
    list.SetScrollBar(nullptr);
}

TEST_F(ListBoxTest, KeysMoveTheCurrentRowAndTheFocus) {
    MWin above(&owner);
    above.SetId(55);
    above.SetFocusFlags(2);
    list.SetNeighbour(2, 55);
    Fill(8);
    list.SetFocus();
    // Gaining the focus makes the top row current.
    EXPECT_EQ(list.GetCurrentItem()->value, 0);
    EventLog::Current().Clear();
    // Up on the first row moves the focus to the Up neighbour and reports no row.
    EXPECT_EQ(Event(KeyDown, 0, 0, wkey::Up), 1);
    EXPECT_EQ(GetFocusWindow(), &above);
    EXPECT_EQ(Notices(ItemCurrent), 0u);
    // Down walks the rows and keeps the current one in view.
    for (int i = 0; i < 6; ++i) {
        Event(KeyDown, 0, 0, wkey::Down);
    }
    EXPECT_EQ(list.GetCurrentItem()->value, 6);
    EXPECT_EQ(list.GetTopIndex(), 2);
    // Enter picks the current row; with Ctrl held the key is not the list's.
    Event(KeyDown, 0, 0, wkey::Enter);
    EXPECT_EQ(list.GetFirstSelectedValue(), 6);
    EXPECT_EQ(Event(KeyDown, 0, 0, wkey::Down | static_cast<EventParam>(wkey::CtrlBit) << 16), 0);
    above.KillFocus();
}

TEST_F(ListBoxTest, RowsRemovedOrRenamedUnderTheCurrentRow) {
    Fill(3);
    list.SetCurrentByValue(1, 0);
    // Renaming keeps the row current, now with its new text.
    EXPECT_EQ(list.SetItemText("Renamed", 1), 0);
    ASSERT_NE(list.GetCurrentItem(), nullptr);
    EXPECT_STREQ(list.GetCurrentItem()->Text(), "Renamed");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Row 0", "Renamed", "Row 2"}));
    // Removing it leaves no current row: keys and drawing start afresh.
    EXPECT_EQ(list.RemoveItemByValue(1), 0);
    EXPECT_EQ(list.GetCurrentItem(), nullptr);
    ASSERT_EQ(list.CreateSprite(device.Get()), gfx::kOk);
    EXPECT_EQ(list.Render(device.Get(), &fonts), gfx::kOk);
    Event(KeyDown, 0, 0, wkey::Down);
    EXPECT_EQ(list.GetCurrentItem()->value, 0);
    list.Clear();
    EXPECT_EQ(list.GetCurrentItem(), nullptr);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListBoxTest, ColumnsAfterARawColumnAreStillText) {
    list.SetColumnCount(3);
    list.SetColumnKind(1, columnkind::RawSix);
    list.SetColumnWidth(0, 60);
    list.SetColumnWidth(1, 20);
    // Text, six raw bytes (no zero among them), text.
    std::string data = std::string("Vekran") + '\0' + "\x01\x02\x03\x04\x05\x06" + "Capital" + '\0';
    ASSERT_EQ(list.AddItem(data.data(), 1, listplace::Last, 0, 0), 0);
    const ListBoxItem& item = *list.GetFirstItem();
    EXPECT_STREQ(list.ColumnText(item, 0), "Vekran");
    EXPECT_EQ(list.ColumnText(item, 1), nullptr);
    EXPECT_STREQ(list.ColumnText(item, 2), "Capital");
    ASSERT_EQ(list.CreateSprite(device.Get()), gfx::kOk);
    EXPECT_EQ(list.Render(device.Get(), &fonts), gfx::kOk);
    // Column counts stay within 1 to 9.
    struct Count {
        int32_t asked, kept;
    } counts[] = {{0, 1}, {12, 9}, {4, 4}};
    for (const Count& c : counts) {
        list.SetColumnCount(c.asked);
        EXPECT_EQ(list.GetColumnCount(), c.kept);
    }
}

TEST_F(ListBoxTest, HiddenRowsAreSkippedWhereverTheLookupStarts) {
    Fill(10);
    list.SetItemHidden(list.FindItemByValue(3), true);
    list.SetItemHidden(list.FindItemByValue(7), true);
    const std::vector<int32_t> visible = {0, 1, 2, 4, 5, 6, 8, 9};
    // Looked up in an order that starts each lookup near and far from the one before.
    for (int32_t index : {7, 2, 5, 0, 6, 3, 1, 4, 7, 8, -1}) {
        ListBoxItem* item = list.ItemAtIndex(index);
        if (index < 0 || index >= static_cast<int32_t>(visible.size())) {
            EXPECT_EQ(item, nullptr) << index;
        } else {
            ASSERT_NE(item, nullptr) << index;
            EXPECT_EQ(item->value, visible[static_cast<size_t>(index)]) << index;
        }
    }
    list.SetTopIndex(2);
    EXPECT_EQ(list.ItemAtRow(1)->value, 4);
    list.RemoveItemByValue(4);
    EXPECT_EQ(list.ItemAtRow(1)->value, 5);
    list.SetItemHidden(list.FindItemByValue(3), false);
    EXPECT_EQ(list.ItemAtRow(1)->value, 3);
}

TEST_F(ListBoxTest, FormattedRowsAreMeasuredInLines) {
    list.SetLineMode(0);
    list.SetTextFormat(gfx::dt::WordBreak);
    const std::string text = "A long line of text that wraps in a narrow list of two hundred pixels at least once";
    WindowRect probe{0, 0, list.GetWidth(), 14};
    const int32_t measured = fonts.CalcTextRect(key.c_str(), text.c_str(), &probe, gfx::dt::WordBreak);
    ASSERT_GT(measured, 14);
    ASSERT_EQ(list.AddItem(text.c_str(), 1, listplace::Last, 0, 0), 0);
    const ListBoxItem& item = *list.GetFirstItem();
    EXPECT_EQ(item.lines, measured / 14);
    EXPECT_EQ(item.pixelHeight, measured + (measured % 14 != 0 ? 1 : 0));
    EXPECT_EQ(list.GetTotalLines(), measured / 14);
}

// A combo box as the control set makes it: a display, a button and a list of its own.
class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(800, 600);
        screen.SetName("screen");
        screen.SetSize(400, 300);
        screen.SetEventCallback(&RecordingCallback);
        combo.SetPosition(10, 10);
        combo.SetSize(150, 20);
        display.SetSize(130, 20);
        display.AddFlags(wflag::MouseTransparent);
        button.SetPosition(130, 0);
        button.SetSize(20, 20);
        list->SetPosition(0, 20);
        list->SetLineHeight(14);
        list->SetSize(150, 42);
        list->AddFlags(listflag::HoverTracking | listflag::KeepSelection | listflag::ClickSelects);
        list->Hide(1);
        combo.SetDisplay(&display);
        combo.SetButton(&button);
        combo.SetList(list);
        for (int value : {10, 40, 45}) {
            combo.AddItem(std::to_string(value).c_str(), value, listplace::Last);
        }
    }
    void TearDown() override {
        delete list;
        EventLog::Current().Clear();
    }
    int32_t Chosen() const {
        for (auto it = EventLog::Current().events.rbegin(); it != EventLog::Current().events.rend(); ++it) {
            if (it->window == "screen" && it->kind == ComboChosen) {
                return static_cast<int32_t>(it->p1);
            }
        }
        return -2;
    }
    size_t ChosenCount() const { return EventLog::Current().KindsOf("screen").size(); }

    HooksScope scope;
    MWin screen{GetDesktopWindow()};
    ComboBoxWin combo{&screen, 20};
    StaticStringWin display{&combo, nullptr, 3, 0};
    PushButtonWin button{&combo, 4};
    ListBoxWin* list = new ListBoxWin(&combo, &GetMemPool(MemPool::EditFields), 5);
};

TEST_F(ComboBoxTest, OpensAndChoosesAnItem) {
    // Clicking the display (or the button) opens the list; the open box takes clicks over it.
    StaticStringWin::OnWindowEvent(&display, EventCode(LeftClick, 3), 0, 0);
    EXPECT_EQ(combo.IsOpen(), 1);
    EXPECT_FALSE(list->IsHiddenInTree());
    EXPECT_EQ(combo.GetOpenBounds().bottom, 10 + 20 + 42);
    EXPECT_TRUE(combo.HitTest(20, 50));
    // A click on the second row of the open list.
    DispatchWindowEvent(GetDesktopWindow(), EventCode(LeftClick), 0, MakePointParam(20, 30 + 14 + 3));
    EXPECT_EQ(combo.IsOpen(), 0);
    EXPECT_TRUE(list->IsHiddenInTree());
    EXPECT_EQ(display.GetText(), "40");
    EXPECT_EQ(Chosen(), 40);
    EXPECT_EQ(combo.GetSelectedValue(), 40);
    EXPECT_FALSE(combo.HitTest(20, 50));
    // The button toggles it too.
    ComboBoxWin::OnWindowEvent(&combo, EventCode(ButtonClicked, 4), 0, 0);
    EXPECT_EQ(combo.IsOpen(), 1);
    ComboBoxWin::OnWindowEvent(&combo, EventCode(KeyDown, 20), wkey::Escape, 0);
    EXPECT_EQ(combo.IsOpen(), 0);
}

TEST_F(ComboBoxTest, SelectingByValueAndTextReportsTheChoice) {
    combo.SelectValue(45, 1);
    EXPECT_EQ(display.GetText(), "45");
    EXPECT_EQ(Chosen(), 45);
    // A value no item has clears the choice and reports -1.
    combo.SelectValue(99, 1);
    EXPECT_EQ(display.GetText(), "");
    EXPECT_EQ(Chosen(), -1);
    // A text no item has shows the choice as it was.
    combo.SelectText("10", 0);
    combo.SelectText("Nothing", 0);
    EXPECT_EQ(display.GetText(), "10");
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.AddItem("", 1, listplace::Last), 0);
    EXPECT_EQ(combo.AddItem("50", -1, listplace::Last), 1);
    EXPECT_EQ(list->FindItemByValue(3)->Text(), std::string("50"));
}

TEST_F(ComboBoxTest, TheWheelStepsAClosedBox) {
    combo.SelectValue(10, 0);
    struct Step {
        int16_t delta;
        const char* shown;
    } steps[] = {{120, "40"}, {120, "45"}, {120, "45"}, {-120, "40"}, {-120, "10"}, {-120, "10"}};
    for (const Step& s : steps) {
        scope.hooks.wheelDelta = s.delta;
        ComboBoxWin::OnWindowEvent(&combo, EventCode(Wheel, 20), 0, MakePointParam(5, 5));
        EXPECT_EQ(display.GetText(), s.shown) << s.delta;
    }
    // Below the display the wheel is not the box's.
    EXPECT_EQ(ComboBoxWin::OnWindowEvent(&combo, EventCode(Wheel, 20), 0, MakePointParam(5, 40)), 0);
}

TEST_F(ComboBoxTest, TypedKeysSearchFromTheSelectedItem) {
    struct Case {
        int32_t selected;
        std::vector<uint32_t> keys;
        int32_t current;
        std::string prefix;
    } cases[] = {
        {10, {'4'}, 40, "4"}, {10, {'4', '5'}, 45, "45"}, {10, {'4', '5', wkey::Backspace}, 40, "4"},
        {40, {'4'}, 45, "4"}, // the search starts after the selected item
        {45, {'1'}, 10, "1"}, // backwards to an earlier item
    };
    for (const Case& c : cases) {
        combo.SelectValue(c.selected, 0);
        combo.SetOpen(0);
        for (uint32_t key : c.keys) {
            ComboBoxWin::OnWindowEvent(&combo, EventCode(KeyDown, 20), key, 0);
        }
        ASSERT_NE(list->GetCurrentItem(), nullptr);
        EXPECT_EQ(list->GetCurrentItem()->value, c.current) << c.prefix;
        EXPECT_EQ(combo.GetTypedPrefix(), c.prefix);
    }
    ComboBoxWin::OnWindowEvent(&combo, EventCode(KeyDown, 20), wkey::Escape, 0);
    EXPECT_EQ(combo.GetTypedPrefix(), "");
}

} // namespace
