// Field binding and the layout window: bound values into controls, edits and clicks back into the
// data, event codes rewritten to layout IDs, the field accessors, key maps and keyboard navigation.
#include "ScreenFixture.h"

#include "Window/EntryFieldWin.h"
#include "Window/FieldBinding.h"
#include "Window/KeyMapManager.h"
#include "Window/ListBoxWin.h"
#include "Window/PictureFrameWin.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/StaticStringWin.h"

#include <cstring>

namespace {

using namespace wevent;

EditFieldDesc* DescriptorOf(classEditFieldWin& screen, const char* name) {
    for (EditFieldDesc* d = screen.GetFieldGroup().descriptors; d != nullptr && d->type != -1; ++d) {
        if (std::string(d->name) == name) {
            return d;
        }
    }
    return nullptr;
}

TEST_F(ScreenFixture, BoundValuesReachTheirControls) {
    ASSERT_EQ(Build(), 0);
    char name[13] = "Vekran";
    char title[] = "Fleet orders";
    int32_t money = -5, volume = 7, health = 150;
    uint8_t portrait = 2;
    char flag[] = "Face1.png";
    int32_t stars = 0;
    // Refresh does nothing before a field is bound.
    screen->Refresh();
    EXPECT_EQ(Control("Title")->GetText(), "");
    struct Binding {
        const char* field;
        void* data;
    } bindings[] = {{"Name", name},      {"Title", title},    {"Money", &money},
                    {"Volume", &volume}, {"Health", &health}, {"Portrait", &portrait},
                    {"Flag", flag},      {"Stars", &stars},   {"Items", &stars}};
    for (const Binding& b : bindings) {
        EXPECT_EQ(screen->BindField(screen->GetObjId(b.field), b.data), 0) << b.field;
    }
    EXPECT_EQ(screen->BindField(0x7777, &stars), 1);
    screen->Show();
    EXPECT_EQ(Control("Name")->GetText(), "Vekran");
    EXPECT_EQ(Control("Title")->GetText(), "Fleet orders");
    EXPECT_EQ(Control("Money")->GetText(), "-5");
    EXPECT_EQ(ControlAs<SliderWin>("Volume")->GetValue(), 7);
    EXPECT_EQ(ControlAs<SliderWin>("Health")->GetValue(), 150);
    // A picture box shows the image numbered by its byte: 2 is Image02, visual state 7.
    EXPECT_EQ(Control("Portrait")->GetPainter()->GetState(), 7u);
    EXPECT_EQ(ControlAs<PictureFrameWin>("Flag")->GetImageName(), "Face1.png");
    EXPECT_GT(Control("Flag")->GetPainter()->TextureCount(1), 0u);
    EXPECT_EQ(Starfield().updates, 1);
    // A bound list asks its screen to fill it, on every update.
    size_t fills = 0;
    for (const auto& s : screen->seen) {
        fills += s.kind == FillList && s.p1 == screen->GetObjId("Items") ? 1 : 0;
    }
    EXPECT_EQ(fills, 1u);
    screen->Refresh();
    fills = 0;
    for (const auto& s : screen->seen) {
        fills += s.kind == FillList && s.p1 == screen->GetObjId("Items") ? 1 : 0;
    }
    EXPECT_EQ(fills, 2u);
    // A static text with EF_FLAG_NO_TEXT_UPDATE keeps its own text.
    DescriptorOf(*screen, "Title")->flags |= EF_FLAG_NO_TEXT_UPDATE;
    std::strcpy(title, "Changed");
    screen->RefreshField(screen->GetObjId("Title"));
    EXPECT_EQ(Control("Title")->GetText(), "Fleet orders");
}

TEST_F(ScreenFixture, ClicksOnFlagFieldsToggleOrSetTheirBit) {
    ASSERT_EQ(Build(), 0);
    // A check box bound to a 32-bit flag word, as a screen binds one.
    EditFieldDesc* d = DescriptorOf(*screen, "Sound");
    ASSERT_NE(d, nullptr);
    d->type = EF_TYPE_ULFLAG;
    struct Case {
        int32_t bit, mask;
        uint32_t flags;
        uint32_t before, after;
    } cases[] = {
        {4, 4, 0, 0, 4},
        {4, 4, 0, 4, 0},
        {4, 4, EF_FLAG_RADIO, 4, 4},
        {4, 4, EF_FLAG_RADIO, 0, 4},
        {4, 100, 0, 36, 0}, // the 4 toggles off, the 32 clears
        {4, 100, 0, 96, 4}, // the 4 toggles on, the 32 and 64 clear
        {8, 4, 0, 0, 8},    // outside the mask: set by every click
        {8, 4, 0, 8, 8},
        {4, 4, 0, 0x10004, 0x10000},
    };
    uint32_t word = 0;
    ASSERT_EQ(screen->BindField(screen->GetObjId("Sound"), &word), 0);
    const uint32_t soundLayout = screen->GetObjId("Sound");
    for (const Case& c : cases) {
        d->bitValue = c.bit;
        d->mask = c.mask;
        d->flags = (d->flags & ~EF_FLAG_RADIO) | c.flags;
        word = c.before;
        screen->seen.clear();
        FromControl("Sound", ButtonClicked);
        EXPECT_EQ(word, c.after) << c.before << " bit " << c.bit << " mask " << c.mask;
        EXPECT_TRUE(screen->Saw(FieldChanged, soundLayout));
    }
    // The check box shows the bit.
    word = 4;
    d->bitValue = 4;
    screen->Refresh();
    EXPECT_EQ(ControlAs<PushButtonWin>("Sound")->IsChecked(), 1);
}

TEST_F(ScreenFixture, ControlEventsReachTheScreenByLayoutId) {
    ASSERT_EQ(Build(), 0);
    int32_t volume = 0;
    ASSERT_EQ(screen->BindField(screen->GetObjId("Volume"), &volume), 0);
    struct Case {
        const char* control;
        uint32_t kind;
        uint32_t seenKind; // 0: the screen does not see it
    } cases[] = {
        {"Ok", ButtonClicked, ButtonClicked},
        {"Ok", LeftClick, LeftClick},
        {"Title", StaticClicked, StaticClicked},
        {"Volume", ValueChanged, FieldChanged},
        {"Pan", ValueChanged, FieldChanged}, // unbound, still reported as a change
        {"Items", ItemPicked, ItemPicked},
        {"Items", ItemCurrent, ItemCurrent},
        {"Ok", ItemPicked, 0},
        {"Name", EnterPressed, EnterPressed},
        {"Choice", ComboChosen, ComboChosen},
        {"Count", SpinnerStepped, SpinnerStepped},
        {"Name", FocusGained, FocusGained},
    };
    for (const Case& c : cases) {
        screen->seen.clear();
        FromControl(c.control, c.kind);
        const uint32_t layoutId = screen->GetObjId(c.control);
        if (c.seenKind == 0) {
            EXPECT_TRUE(screen->seen.empty()) << c.control << " " << std::hex << c.kind;
        } else {
            EXPECT_TRUE(screen->Saw(c.seenKind, layoutId)) << c.control << " " << std::hex << c.kind;
        }
    }
    // A slider move writes the slider's value.
    ControlAs<SliderWin>("Volume")->SetValue(6);
    FromControl("Volume", ValueChanged);
    EXPECT_EQ(volume, 6);
    // A window without a descriptor keeps its own ID.
    screen->seen.clear();
    classEditFieldWin::EventCallback(screen.get(), EventCode(StaticClicked, 0x7ABC), 0, 0);
    EXPECT_TRUE(screen->Saw(StaticClicked, 0x7ABC));
}

TEST_F(ScreenFixture, TypingIntoABoundStringKeepsItsMask) {
    ASSERT_EQ(Build(), 0);
    char name[13];
    std::memset(name, 'x', sizeof name);
    name[12] = '\0';
    ASSERT_EQ(screen->BindField(screen->GetObjId("Name"), name), 0);
    auto* entry = ControlAs<EntryFieldWin>("Name");
    entry->SetMaxLength(20); // longer than the data: the mask still holds it
    entry->SetText(nullptr);
    screen->seen.clear();
    for (char c : std::string("Independent Worlds")) {
        EntryFieldWin::OnWindowEvent(entry, EventCode(Character, entry->GetId()), static_cast<uint8_t>(c), 0);
    }
    EXPECT_EQ(std::string(name), "Independent ");
    EXPECT_TRUE(screen->Saw(FieldChanged, screen->GetObjId("Name")));
}

TEST_F(ScreenFixture, FieldAccessors) {
    ASSERT_EQ(Build(), 0);
    const uint32_t title = screen->GetObjId("Title");
    const std::string longSuffix(200, 'k');
    struct Number {
        int32_t value;
        int32_t isSigned;
        const char* suffix;
        std::string shown;
    } numbers[] = {
        {-5, 1, nullptr, "-5"},
        {5, 0, "ships", "5 ships"},
        {-1, 0, nullptr, "4294967295"},
        // A suffix longer than any fixed buffer is shown whole.
        {123456, 1, longSuffix.c_str(), "123456 " + longSuffix},
    };
    for (const Number& n : numbers) {
        screen->SetFieldNumber(title, n.value, n.isSigned, n.suffix);
        EXPECT_EQ(screen->QueryFieldText(title), n.shown);
    }
    // A slider's range grows to take the value.
    screen->SetFieldValue(screen->GetObjId("Volume"), 50, 30);
    EXPECT_EQ(ControlAs<SliderWin>("Volume")->GetMaximum(), 50);
    EXPECT_EQ(ControlAs<SliderWin>("Volume")->GetValue(), 50);
    // An entry field's limit, then its text.
    screen->SetFieldTextLimited(screen->GetObjId("Name"), "Corvath", 4);
    EXPECT_EQ(screen->QueryFieldText(screen->GetObjId("Name")), "Corv");
    EXPECT_STREQ(screen->GetFieldBuffer(screen->GetObjId("Name")), "Corv");
    // Checking a push button takes it out of push mode.
    screen->SetFieldChecked(screen->GetObjId("Ok"), 1);
    EXPECT_EQ(screen->IsFieldChecked(screen->GetObjId("Ok")), 1);
    // Unknown names are logged and answered with 0xFFFF.
    LogCapture log;
    EXPECT_EQ(screen->GetObjId("Nothing"), 0xFFFFu);
    EXPECT_TRUE(log.Contains("MainScreen: Cannot find OBJID Nothing"));
    int16_t shortId = 0;
    EXPECT_EQ(screen->FindObjIdShort("Nothing", &shortId), 0);
    EXPECT_EQ(shortId, -1);
    EXPECT_EQ(screen->SetFieldTextByName("Nothing", "x"), 0xFFFFu);
}

TEST(LayoutWindow, NewWindowsAreHiddenFullScreenWithConsecutiveIds) {
    HooksScope scope;
    scope.hooks.screenWidth = 1024;
    scope.hooks.screenHeight = 768;
    classEditFieldWin first(GetDesktopWindow());
    classEditFieldWin second(GetDesktopWindow());
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_TRUE(first.IsHiddenInTree());
    EXPECT_EQ(first.GetWidth(), 1024);
    EXPECT_EQ(first.GetHeight(), 768);
}

TEST(LayoutWindow, DefaultKeyMapsClosePopupsAndScreens) {
    HooksScope scope;
    KeyMapManager keys;
    SetKeyMapManager(&keys);
    struct Case {
        bool popup;
        int32_t key;
        bool closes;
    } cases[] = {
        {true, static_cast<int32_t>(wkey::Escape), true},  {true, 'Y', true},   {true, 'N', true},
        {false, static_cast<int32_t>(wkey::Escape), true}, {false, 'Y', false},
    };
    for (const Case& c : cases) {
        classEditFieldWin window(GetDesktopWindow());
        window.SetPopup(c.popup ? 1 : 0);
        window.UseDefaultKeyMap(1);
        window.Show();
        keys.HandleKey(c.key, 0, 0xFF, 1);
        EXPECT_EQ(window.IsHiddenInTree() != 0, c.closes) << c.popup << " " << c.key;
        window.Hide(1);
    }
    // Escape reaching the window's own event operation is left for the key maps.
    classEditFieldWin window(GetDesktopWindow());
    MWin target(&window);
    target.SetEventCallback(&RecordingCallback);
    target.SetName("target");
    window.SetKeyTarget(&target);
    EventLog::Current().Clear();
    EXPECT_EQ(window.OnEvent(&window, EventCode(KeyDown), wkey::Escape, 0), 0);
    EXPECT_TRUE(EventLog::Current().KindsOf("target").empty());
    window.OnEvent(&window, EventCode(KeyDown), 'A', 0);
    EXPECT_EQ(EventLog::Current().KindsOf("target").size(), 1u);
    SetKeyMapManager(nullptr);
}

TEST(KeyboardNavigation, ArrowKeysMoveTheFocusBetweenControls) {
    HooksScope scope;
    MWin screen(GetDesktopWindow());
    PushButtonWin left(&screen, 101);
    StaticStringWin right(&screen, nullptr, 102, 0);
    for (MWin* w : {static_cast<MWin*>(&left), static_cast<MWin*>(&right)}) {
        w->SetFocusFlags(2);
    }
    left.SetNeighbour(1, 102);
    right.SetNeighbour(0, 101);
    right.SetNeighbour(4, 101);
    left.SetFocus();
    // Arrow keys arrive as key presses.
    struct Step {
        MWin* from;
        uint32_t key;
        MWin* to;
    } steps[] = {{&left, wkey::Right, &right},
                 {&right, wkey::Left, &left},
                 {&left, wkey::Right, &right},
                 {&right, wkey::Enter, &left}};
    for (const Step& s : steps) {
        ASSERT_EQ(GetFocusWindow(), s.from);
        EXPECT_EQ(s.from->GetEventCallback()(s.from, EventCode(KeyDown, s.from->GetId()), s.key, 0), 1);
        EXPECT_EQ(GetFocusWindow(), s.to) << s.key;
    }
    left.KillFocus();
}

} // namespace
