// Sliders, status bars, scroll bars and spinners: values snapped to steps, the wheel, dragging the
// thumb to either end, a status bar that only displays, scroll bar layout, text and number spinners.
#include "WindowTestSupport.h"

#include "Window/ScrollbarWin.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"

namespace {

using namespace wevent;

// Checks how sliders, scroll bars and spinners turn input into values and what they report to
// their parent. Events are handed straight to the static OnWindowEvent handlers, past the routing,
// while the wheel's delta is set in the hooks and not in the event. Reports land in the owner's
// callback, which writes to one static EventLog, so the log is cleared around each test and again
// before a step whose reports are examined.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(800, 600);
        // The recorder files events under the window's name, and the tests look them up as
        // "owner".
        owner.SetName("owner");
        owner.SetEventCallback(&RecordingCallback);
        owner.SetSize(400, 300);
    }
    void TearDown() override { EventLog::Current().Clear(); }
    // The control's own ID goes into the event code and the point is packed into p2; p1 stays 0.
    int32_t Event(SliderWin& s, uint32_t kind, int32_t x, int32_t y) {
        return SliderWin::OnWindowEvent(&s, EventCode(kind, s.GetId()), 0, MakePointParam(x, y));
    }

    // Declared before the owner, so the hooks are installed before that window is built and
    // removed only after it is destroyed.
    HooksScope scope;
    MWin owner{GetDesktopWindow()};
};

TEST_F(SliderTest, ValuesSnapToStepsInTheDirectionOfTheMove) {
    SliderWin slider(&owner, 1);
    slider.SetSize(200, 16);
    slider.SetRange(100, 11);
    ASSERT_EQ(slider.GetStep(), 10);
    // Setting the start value first fixes the direction: 44 from 50 is a move down to 40, 95 from
    // 60 a move up to 100. The last two requests lie outside 0 to 100 and end at the limits.
    struct Case {
        int32_t from, requested, value;
    } cases[] = {{50, 44, 40}, {50, 56, 60}, {60, 95, 100}, {10, 3, 0}, {0, 150, 100}, {50, -7, 0}};
    for (const Case& c : cases) {
        slider.SetValue(c.from);
        slider.SetValue(c.requested);
        EXPECT_EQ(slider.GetValue(), c.value) << c.from << " -> " << c.requested;
    }
    // A range of one: the value 1 puts the thumb at the track's end.
    slider.SetRange(1, 0);
    EXPECT_EQ(slider.GetValue(), 0);
    slider.SetValue(1);
    EXPECT_EQ(slider.GetThumbPosition(), slider.GetTrackLength() - slider.GetThumbLength());
    // A maximum of 0 forces 0.
    slider.SetRange(0, 0);
    slider.SetValue(5);
    EXPECT_EQ(slider.GetValue(), 0);
}

TEST_F(SliderTest, TheWheelMovesAlongTheAxis) {
    // One unit per 120 of delta, with opposite signs for the two axes: 120 takes an upright slider
    // from 50 to 49 and a level one to 51, and -360 takes a level one to 47.
    struct Case {
        int16_t width, height;
        int16_t delta;
        int32_t value;
    } cases[] = {{16, 200, 120, 49}, {200, 16, 120, 51}, {16, 200, -240, 52}, {200, 16, -360, 47}};
    for (const Case& c : cases) {
        SliderWin slider(&owner, 2);
        slider.SetSize(c.width, c.height);
        slider.AddFlags(sliderflag::MovesItself);
        slider.SetRange(100, 0);
        slider.SetValue(50);
        scope.hooks.wheelDelta = c.delta;
        Event(slider, Wheel, 0, 0);
        EXPECT_EQ(slider.GetValue(), c.value) << c.width << "x" << c.height << " " << c.delta;
    }
}

TEST_F(SliderTest, DraggingTheThumbToEitherEnd) {
    SliderWin slider(&owner, 3);
    slider.SetPosition(10, 10);
    slider.SetSize(200, 20);
    slider.AddFlags(sliderflag::MovesItself);
    slider.SetRange(100, 0);
    slider.SetThumbSize(20, 20);
    // Press on the thumb (at the start), drag, release.
    owner.LockFocus();
    Event(slider, LeftDown, 5, 5);
    ASSERT_EQ(GetFocusLockHolder(), &slider);
    // The thumb of 20 leaves 180 of the 200 pixels to travel, and it was gripped 5 pixels in. So x
    // 100 gives 95 * 100 / 180 = 52 in whole numbers. Near the start the value is 0: x 9 gives 0,
    // not the 2 of that formula.
    struct Step {
        int32_t x, value;
    } steps[] = {{9, 0}, {195, 100}, {100, (100 - 5) * 100 / 180}, {4, 0}};
    for (const Step& s : steps) {
        Event(slider, MouseMove, s.x, 5);
        EXPECT_EQ(slider.GetValue(), s.value) << s.x;
    }
    // The last move left the value at 0, so the 100 below comes from the release's own point.
    Event(slider, LeftUp, 195, 5);
    EXPECT_EQ(slider.GetValue(), 100);
    // The lock goes back to whoever held it before the press.
    EXPECT_EQ(GetFocusLockHolder(), &owner);
    owner.UnlockFocus();
    // Every change went to the owner.
    EXPECT_FALSE(EventLog::Current().KindsOf("owner").empty());
    EXPECT_EQ(EventLog::Current().events.back().p1, wchange::Released);
}

TEST_F(SliderTest, AStatusBarOnlyDisplays) {
    SliderWin bar(&owner, 4);
    bar.SetSize(100, 10);
    // DisplayOnly wins over MovesItself: the input at x 90 would otherwise pull the value far from
    // 50.
    bar.AddFlags(sliderflag::DisplayOnly | sliderflag::MovesItself);
    bar.SetThumbVisible(0);
    bar.SetRange(200, 0);
    bar.SetValue(50);
    bar.SetPainter(std::make_unique<TexturePainter>());
    bar.UpdateRects();
    scope.hooks.wheelDelta = 120;
    for (uint32_t kind : {LeftDown, Wheel, MouseMove}) {
        Event(bar, kind, 90, 5);
    }
    EXPECT_EQ(bar.GetValue(), 50);
    // A click is still reported, with the value and the value at the point.
    EventLog::Current().Clear();
    Event(bar, LeftClick, 90, 5);
    // Comparing the whole list also shows that no change of value was reported beside the click.
    ASSERT_EQ(EventLog::Current().KindsOf("owner"), (std::vector<uint32_t>{StaticClicked}));
    EXPECT_EQ(EventLog::Current().events.back().p1, 50u);
    EXPECT_EQ(bar.AcceptsMouseWheel(), 0);
}

TEST_F(SliderTest, ScrollBarsLayOutTheirPartsAlongTheLongerSide) {
    // Each button takes 10 pixels of the longer side and the full 16 of the shorter, which leaves
    // the slider 10 to 90 of 100.
    struct Case {
        int16_t width, height;
        bool horizontal;
        WindowRect second, slider;
    } cases[] = {
        {100, 16, true, {90, 0, 100, 16}, {10, 0, 90, 16}},
        {16, 100, false, {0, 90, 16, 100}, {0, 10, 16, 90}},
    };
    for (const Case& c : cases) {
        ScrollbarWin bar(&owner, 5);
        bar.SetSize(c.width, c.height);
        EXPECT_EQ(bar.IsHorizontal(), c.horizontal);
        EXPECT_EQ(bar.GetFirstButton()->GetRect(), (WindowRect{0, 0, c.horizontal ? 10 : 16, c.horizontal ? 16 : 10}));
        EXPECT_EQ(bar.GetSecondButton()->GetRect(), c.second);
        EXPECT_EQ(bar.GetSlider()->GetRect(), c.slider);
    }
    // The buttons step the slider, and each change reaches the owner with the bar's own ID.
    ScrollbarWin bar(&owner, 6);
    bar.SetSize(100, 16);
    bar.AddFlags(sliderflag::MovesItself);
    bar.SetMaximum(10);
    EventLog::Current().Clear();
    ScrollbarWin::OnWindowEvent(&bar, EventCode(ButtonClicked, 1), 0, 0);
    EXPECT_EQ(bar.GetSlider()->GetValue(), 1);
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(EventLog::Current().events.empty());
    EXPECT_EQ(EventLog::Current().events.back().id, 6u);
    EXPECT_EQ(EventLog::Current().events.back().p1, wchange::StepRight);
}

TEST_F(SliderTest, SpinnersStepThroughTextsAndNumbers) {
    SpinnerWin spinner(&owner);
    spinner.SetId(7);
    // Declared after its parent, the spinner, so it is destroyed first.
    StaticStringWin display(&spinner, nullptr, SpinnerWin::kDisplayId, 0);
    spinner.SetDisplay(&display);
    for (const char* text : {"Small", "Medium", "Large"}) {
        EXPECT_EQ(spinner.AddTextItem(text, 1), 1);
    }
    EXPECT_EQ(spinner.AddTextItem("Small", 1), 0);
    EXPECT_EQ(display.GetText(), "Small");
    // Texts wrap round: a step back from the first shows the last.
    spinner.Decrement();
    EXPECT_EQ(display.GetText(), "Large");
    spinner.Increment();
    EXPECT_EQ(display.GetText(), "Small");
    // The buttons and the wheel step it; each step goes to the parent.
    EventLog::Current().Clear();
    SpinnerWin::OnWindowEvent(&spinner, EventCode(ButtonClicked, SpinnerWin::kUpButtonId), 0, 0);
    scope.hooks.wheelDelta = -120;
    SpinnerWin::OnWindowEvent(&spinner, EventCode(Wheel, 7), 0, 0);
    // The two steps cancel out, so the count of reports below is what shows that both happened.
    EXPECT_EQ(spinner.GetIndex(), 0);
    EXPECT_EQ(EventLog::Current().Sequence({SpinnerStepped}).size(), 2u);
    EXPECT_EQ(spinner.SelectText("Large"), 1);
    EXPECT_STREQ(spinner.GetText(), "Large");
    // Numbers: signed display, limited at both ends.
    spinner.Clear();
    spinner.SetNumericMode(1);
    spinner.SetMinimum(-5);
    spinner.SetMaximum(5);
    spinner.SetIncrement(3);
    spinner.SetSignedDisplay(1);
    std::vector<std::string> shown;
    // Numbers stop at the limit instead of wrapping: 0 goes to 3, then 6 is held at 5, where the
    // third step stays.
    for (int i = 0; i < 3; ++i) {
        spinner.Increment();
        shown.push_back(display.GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+3", "+5", "+5"}));
    EXPECT_EQ(spinner.SetIndex(0), 0);
    spinner.SetNumber(-9);
    EXPECT_EQ(display.GetText(), "-5");
    // Disabled, it takes nothing.
    spinner.SetDisabled(1, 0);
    SpinnerWin::OnWindowEvent(&spinner, EventCode(ButtonClicked, SpinnerWin::kUpButtonId), 0, 0);
    // A step up by 3 would have given -2.
    EXPECT_EQ(spinner.GetNumber(), -5);
}

} // namespace
