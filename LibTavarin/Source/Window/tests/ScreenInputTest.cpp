// The test gestures: a control of a loaded layout clicked at its place through the input
// translator and the routing, the test failing where a player could not click it, and keys
// through the desktop's handler.
#include "ScreenFixture.h"

#include "Window/CustomListBox.h"
#include "Window/ScrollbarWin.h"
#include "Window/SliderWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <gtest/gtest-spi.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class ScreenInputTest : public ScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
        ASSERT_EQ(Build(), 0);
        screen->Show();
        ok = Control("Ok");
        ASSERT_NE(ok, nullptr);
        screen->seen.clear();
    }
    // The screen hears of its controls by their layout IDs.
    bool SawFromOk(uint32_t kind) const { return screen->Saw(kind, screen->GetObjId("Ok")); }

    MWin* ok = nullptr;
};

TEST_F(ScreenInputTest, AClickOnAControlReachesItsScreenAsThePlayersWould) {
    struct Case {
        bool (*gesture)(const classEditFieldWin&, const char*);
        uint32_t reported;
    };
    for (const Case& c :
         {Case{&ClickControl, wevent::ButtonClicked}, Case{&RightClickControl, wevent::ButtonRightClicked},
          Case{&DoubleClickControl, wevent::ButtonDoubleClicked}}) {
        screen->seen.clear();
        EXPECT_TRUE(c.gesture(*screen, "Ok"));
        EXPECT_TRUE(SawFromOk(c.reported)) << std::hex << c.reported;
    }
    screen->seen.clear();
    EXPECT_TRUE(ClickControl(*screen, screen->GetObjId("Ok")));
    EXPECT_TRUE(SawFromOk(wevent::ButtonClicked));
}

TEST_F(ScreenInputTest, AControlAPlayerCannotClickFailsTheTestAndGetsNothing) {
    EXPECT_NONFATAL_FAILURE(ClickControl(*screen, "Nowhere"), "has no control Nowhere");

    ok->Hide(0);
    EXPECT_NONFATAL_FAILURE(ClickControl(*screen, "Ok"), "it is hidden");
    ok->Show();

    ok->SetDisabled(1, 1);
    EXPECT_NONFATAL_FAILURE(ClickControl(*screen, "Ok"), "it is disabled");
    ok->SetDisabled(0, 0);

    // A window over the button takes the mouse at its centre.
    const ScreenPoint centre = CentreOf(*ok);
    auto cover = std::make_unique<MWin>(GetDesktopWindow());
    cover->SetName("Cover");
    cover->SetPosition(static_cast<int16_t>(centre.x - 4), static_cast<int16_t>(centre.y - 4));
    cover->SetSize(8, 8);
    EXPECT_NONFATAL_FAILURE(ClickControl(*screen, "Ok"), "the mouse reaches \"Cover\"");
    EXPECT_FALSE(SawFromOk(wevent::ButtonClicked));
    cover.reset();
    EXPECT_TRUE(WhyNotClickable(*ok).empty()) << WhyNotClickable(*ok);
}

TEST_F(ScreenInputTest, AClickAtAPointOfAControlIsCheckedAtThatPoint) {
    // A window over the button's top left corner, clear of its centre.
    const WindowRect& place = ok->GetScreenRect();
    auto cover = std::make_unique<MWin>(GetDesktopWindow());
    cover->SetName("Cover");
    cover->SetPosition(static_cast<int16_t>(place.left), static_cast<int16_t>(place.top));
    cover->SetSize(4, 4);
    EXPECT_NONFATAL_FAILURE(ClickWindowAt(*ok, 1, 1), "the mouse reaches \"Cover\"");
    EXPECT_FALSE(SawFromOk(wevent::ButtonClicked));
    EXPECT_TRUE(ClickWindowAt(*ok, 6, 6));
    EXPECT_TRUE(SawFromOk(wevent::ButtonClicked));
    screen->seen.clear();
    cover.reset();
    EXPECT_TRUE(ClickWindowAt(*ok, 1, 1));
    EXPECT_TRUE(SawFromOk(wevent::ButtonClicked));
}

int32_t RecordingWindow(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    EventLog::Current().events.push_back({window->GetName(), EventKind(code), code & 0xFFFF, p1, p2});
    return 0;
}

TEST_F(ScreenInputTest, PointGesturesReachTheWindowsOfTheRootATestGives) {
    // A window tree of the test's own, off the desktop, as a view under test has.
    MWin root(nullptr);
    root.SetSize(200, 100);
    root.Show();
    auto view = std::make_unique<MWin>(&root);
    view->SetName("View");
    view->SetSize(200, 100);
    view->SetEventCallback(&RecordingWindow);
    view->Show();
    struct Case {
        void (*gesture)(int32_t, int32_t, MWin*);
        uint32_t reported;
    };
    for (const Case& c : {Case{&ClickAt, wevent::LeftClick}, Case{&RightClickAt, wevent::RightClick},
                          Case{&DoubleClickAt, wevent::LeftDoubleClick}, Case{&MoveMouseTo, wevent::MouseMove}}) {
        EventLog::Current().Clear();
        c.gesture(50, 40, nullptr);
        EXPECT_TRUE(EventLog::Current().KindsOf("View").empty()) << "the desktop does not hold the view";
        c.gesture(50, 40, &root);
        const std::vector<uint32_t> kinds = EventLog::Current().KindsOf("View");
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.reported), kinds.end()) << std::hex << c.reported;
    }
    EventLog::Current().Clear();
    view.reset();
}

int32_t RecordingDesktop(MWin*, uint32_t code, EventParam p1, EventParam p2) {
    EventLog::Current().events.push_back({"Desktop", EventKind(code), code & 0xFFFF, p1, p2});
    return 1;
}

TEST_F(ScreenInputTest, KeysGoThroughTheDesktopsHandler) {
    const WindowEventCallback previous = GetDesktopWindow()->GetEventCallback();
    GetDesktopWindow()->SetEventCallback(nullptr);
    EXPECT_NONFATAL_FAILURE(KeyPress(SDLK_RETURN), "the desktop has no event handler");
    EventLog::Current().Clear();
    GetDesktopWindow()->SetEventCallback(&RecordingDesktop);
    EXPECT_TRUE(KeyPress('a', KMOD_LCTRL));
    EXPECT_TRUE(TypeText("b"));
    GetDesktopWindow()->SetEventCallback(previous);
    const std::vector<RecordedEvent>& seen = EventLog::Current().events;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, wevent::KeyDown);
    EXPECT_EQ(seen[0].p1 & 0xFFFF, wkey::CtrlBit | 'A');
    EXPECT_EQ(seen[1].kind, wevent::KeyUp);
    EXPECT_EQ(seen[2].kind, wevent::Character);
    EXPECT_EQ(seen[2].p1 & 0xFF, static_cast<EventParam>('b'));
    EXPECT_EQ(SDL_GetModState(), KMOD_NONE) << "the modifiers are let go";
}

// The keys without a code of their own that the key maps bind arrive as their virtual-key codes.
TEST_F(ScreenInputTest, TheZoomKeysArriveAsTheirVirtualKeyCodes) {
    const WindowEventCallback previous = GetDesktopWindow()->GetEventCallback();
    GetDesktopWindow()->SetEventCallback(&RecordingDesktop);
    const struct {
        int32_t sdlKey;
        EventParam code;
    } cases[] = {{SDLK_EQUALS, 187}, {SDLK_MINUS, 189}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {'1', '1'}};
    for (const auto& c : cases) {
        EventLog::Current().Clear();
        EXPECT_TRUE(KeyPress(c.sdlKey));
        const std::vector<RecordedEvent>& seen = EventLog::Current().events;
        ASSERT_EQ(seen.size(), 2u) << c.sdlKey;
        EXPECT_EQ(seen[0].kind, wevent::KeyDown);
        EXPECT_EQ(seen[0].p1 & 0xFFFF, c.code) << c.sdlKey;
    }
    GetDesktopWindow()->SetEventCallback(previous);
}

// A slider's thumb dragged by the player to the far end of its track, and past it, gives the
// maximum; dragged back to the start, 0.
TEST_F(ScreenInputTest, ASliderDraggedToTheEndOfItsTrackReachesItsMaximum) {
    auto* volume = dynamic_cast<SliderWin*>(Control("Volume"));
    ASSERT_NE(volume, nullptr);
    const WindowRect& rect = volume->GetScreenRect();
    const int32_t y = (rect.top + rect.bottom) / 2;
    for (const int32_t past : {0, 30}) {
        volume->SetValue(0);
        int32_t start = 0, end = 0;
        volume->GetThumbGrabSpan(&start, &end);
        DragTo(rect.left + (start + end) / 2, y, rect.left + volume->GetTrackLength() + past, y);
        EXPECT_EQ(volume->GetValue(), volume->GetMaximum()) << past << " pixels past the end";
        EXPECT_EQ(GetFocusLockHolder(), nullptr) << "the drag left the slider holding the mouse";
    }
}

// A screen whose custom list holds more rows than fit, with the scroll bar its layout gives it;
// each row a small layout of its own (a back frame and a name).
class ListScrollTest : public ScreenFixture {
protected:
    static constexpr int32_t kRows = 9;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
        auto object = [](const std::string& body) { return "OBJECT\n" + body + "!OBJECT\n"; };
        std::string screenIni;
        screenIni += object("OBJID Back\nEXPANDEDW 640\nEXPANDEDH 480\nEVENT Mouse away\nIMAGEFILE Back.png\n!EVENT\n");
        screenIni += object("OBJID Known\nPARENTID Back\nTAG CustomListBox\nCHILD\nX 20\nY 20\nEXPANDEDW 200\n"
                            "EXPANDEDH 100\n");
        screenIni += object("OBJID KnownBar\nPARENTID Known\nTAG Scrollbar\nCHILD\nX 184\nY 0\nEXPANDEDW 16\n"
                            "EXPANDEDH 100\nMaxValue 0\nEVENT Mouse away\nIMAGEFILE Track.png\n!EVENT\n");
        screenIni += object("OBJID KnownBarThumb\nPARENTID KnownBar\nTAG Tab\nCHILD\nX 0\nY 0\nEXPANDEDW 16\n"
                            "EXPANDEDH 20\nEVENT Mouse away\nIMAGEFILE Thumb.png\n!EVENT\n");
        std::string rowIni;
        rowIni += object("OBJID RowBack\nTAG Frame\nEXPANDEDW 184\nEXPANDEDH 25\nEVENT Mouse away\n"
                         "IMAGEFILE Row.png\n!EVENT\n");
        rowIni += object("OBJID RowName\nPARENTID RowBack\nTAG StaticString\nCHILD\nX 4\nY 2\nEXPANDEDW 120\n"
                         "EXPANDEDH 20\n");
        const std::string png = MakePng(16, 16);
        ASSERT_TRUE(WriteZip(
            folder.File("Lists.dxpack"),
            {{"package.ini", screenIni}, {"Back.png", MakePng(64, 48)}, {"Track.png", png}, {"Thumb.png", png}}));
        ASSERT_TRUE(WriteZip(folder.File("Row.dxpack"), {{"package.ini", rowIni}, {"Row.png", png}}));
        ASSERT_EQ(screen->LoadLayout(folder.File("Lists.dxpack").c_str(), 0), 0);
        screen->Show();
        list = dynamic_cast<CCustomListBox*>(Control("Known"));
        ASSERT_NE(list, nullptr);
        for (int32_t i = 0; i < kRows; ++i) {
            auto* row = new CCustomListBoxEntry(list);
            ASSERT_EQ(row->LoadLayout(folder.File("Row.dxpack").c_str(), 0), 0);
            row->SetSize(184, 25);
            row->SetEntryData(i);
            list->AppendEntry(row, 0, 0);
        }
        list->UpdateScrollRange();
        bar = dynamic_cast<ScrollbarWin*>(Control("KnownBar"));
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(list->GetScrollBar(), bar);
    }
    bool Showing(int32_t row) const { return list->GetEntry(row)->IsHiddenInTree() == 0; }

    CCustomListBox* list = nullptr;
    ScrollbarWin* bar = nullptr;
};

// The wheel over a row and over the bar, a click on the bar's arrow and a drag of its thumb all
// scroll the list through the player's input, and the bar follows the list.
TEST_F(ListScrollTest, TheWheelAndTheBarScrollAListToItsLastRows) {
    ASSERT_TRUE(Showing(0));
    ASSERT_FALSE(Showing(kRows - 1)) << "all rows fit: the test shows nothing";
    ASSERT_EQ(bar->IsHiddenInTree(), 0) << "the bar does not tell of the rows below";
    ASSERT_EQ(list->GetScrollRange(), kRows - 4);

    // The hooks answer the delta the program's translator keeps.
    const ScreenPoint row = CentreOf(*list->GetEntry(0));
    scope.hooks.wheelDelta = -3 * kWheelNotch;
    WheelAt(row.x, row.y, -3);
    EXPECT_EQ(list->GetScrollPosition(), 3) << "the wheel over a row did not scroll the list";
    EXPECT_EQ(bar->GetSlider()->GetValue(), 3);
    WheelAt(row.x, row.y, -3);
    EXPECT_EQ(list->GetScrollPosition(), kRows - 4);
    EXPECT_TRUE(Showing(kRows - 1)) << "the last row is not in view";

    const ScreenPoint onBar = CentreOf(*bar);
    scope.hooks.wheelDelta = 9 * kWheelNotch;
    WheelAt(onBar.x, onBar.y, 9);
    EXPECT_EQ(list->GetScrollPosition(), 0) << "the wheel over the bar did not scroll the list";
    EXPECT_TRUE(Showing(0));

    // The arrow at the bar's foot steps the list by a row.
    ClickAt(onBar.x, bar->GetScreenRect().bottom - 3);
    EXPECT_EQ(list->GetScrollPosition(), 1) << "the bar's arrow did not step the list";

    // The thumb dragged to the foot of the track shows the last rows.
    SliderWin* slider = bar->GetSlider();
    const int32_t thumbY = slider->GetScreenRect().top + slider->GetThumbPosition() + slider->GetThumbLength() / 2;
    DragTo(onBar.x, thumbY, onBar.x, bar->GetScreenRect().bottom);
    EXPECT_EQ(list->GetScrollPosition(), kRows - 4) << "dragging the thumb did not scroll the list";
    EXPECT_TRUE(Showing(kRows - 1));
}

} // namespace
