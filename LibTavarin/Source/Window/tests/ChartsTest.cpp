// Pictographs, pie bars, pie graphs and dials: icon counts and rows (a layout that always ends),
// slice steps and segment lengths, the dial's angle from the pointer with snapping, mirroring and
// the wheel.
#include "WindowTestSupport.h"

#include "Window/DialWin.h"
#include "Window/PictoGraph.h"
#include "Window/PieChartWin.h"

#include <cmath>

namespace {

using namespace wevent;

TEST(PictoGraph, LevelsScaleDownAndDigitsBecomeIcons) {
    HooksScope scope;
    MWin parent(GetDesktopWindow());
    parent.SetSize(400, 40);
    PictoGraph graph(&parent);
    EXPECT_EQ(graph.GetWidth(), 400);
    EXPECT_EQ(graph.GetLevelScales(), (std::vector<float>{1.0f, 0.75f, 0.5f}));
    graph.SetIconSize(10, 10);
    EXPECT_EQ(graph.SetValue(1234), 3);
    EXPECT_EQ(graph.GetDigitCounts(), (std::vector<int32_t>{12, 3, 4}));
    EXPECT_EQ(graph.GetIconCount(), 19);
    // Smaller levels stand on the bottom of the row.
    const std::vector<PainterVertex>& q = graph.GetIconQuads();
    EXPECT_FLOAT_EQ(q[1].y, -0.5f);         // a large icon's top
    EXPECT_FLOAT_EQ(q[12 * 4 + 1].y, 2.5f); // a middle one, 7 high, lowered by 3 (less 0.5)
    graph.SetAlpha(128);
    EXPECT_EQ(graph.GetIconQuads()[0].color, 0x80FFFFFFu);
    EXPECT_EQ(graph.SetValue(0), 0);
    EXPECT_EQ(graph.GetIconCount(), 0);
    graph.SetLevels(4);
    EXPECT_EQ(graph.GetLevelScales().size(), 4u);
    EXPECT_FLOAT_EQ(graph.GetLevelScales().back(), 0.4f);
}

TEST(PictoGraph, RowsOverlapIconsAndTheLayoutAlwaysEnds) {
    HooksScope scope;
    MWin parent(GetDesktopWindow());
    struct Case {
        const char* what;
        int16_t width, height;
        int32_t iconWidth, iconHeight;
        int32_t value;
        int32_t icons;
    } cases[] = {
        // Thirty icons in three overlapping rows of a narrow window.
        {"overlapping rows", 60, 30, 10, 10, 30, 30},
        // Narrower than one icon: nothing fits and the layout ends.
        {"narrower than an icon", 4, 1000, 10, 10, 7, 0},
        {"icons without an image", 50, 20, 0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        parent.SetSize(c.width, c.height);
        PictoGraph graph(&parent);
        graph.SetLevels(1);
        graph.SetIconSize(c.iconWidth, c.iconHeight);
        graph.SetValue(c.value);
        EXPECT_EQ(graph.GetIconCount(), c.icons) << c.what;
    }
}

TEST(PieGraph, SlicesTakeTheirShareOfAHundredStepsRoundedUp) {
    struct Case {
        uint32_t value, total, steps;
    } cases[] = {{1, 3, 34}, {3, 10, 30}, {1, 4, 25}, {2, 3, 67}, {0, 5, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PieGraphWin::StepsOf(c.value, c.total), c.steps) << c.value << "/" << c.total;
    }
    HooksScope scope;
    PieGraphWin pie(GetDesktopWindow());
    pie.SetSize(60, 40);
    pie.AddSlice(0, 1, 0, 0, 1, 1); // ignored
    pie.AddSlice(1, 1, 0, 0, 1, 0);
    pie.AddSlice(2, 0, 0, 1, 1, 1);
    ASSERT_EQ(pie.GetSlices().size(), 2u);
    EXPECT_EQ(pie.GetTotal(), 3u);
    // The centre twice, then one more rim vertex than steps.
    EXPECT_EQ(pie.GetSlices()[0].vertices.size(), 2u + 34 + 1);
    // The second slice starts on the first one's last rim vertex.
    EXPECT_FLOAT_EQ(pie.GetSlices()[1].vertices[2].x, pie.GetSlices()[0].vertices.back().x);
    EXPECT_FLOAT_EQ(pie.GetSlices()[1].vertices[2].y, pie.GetSlices()[0].vertices.back().y);
    // Radius: half the smaller side; the first rim vertex points right.
    EXPECT_FLOAT_EQ(pie.GetSlices()[0].vertices[2].x, 30.0f + 20.0f - 0.5f);
    pie.SetShaded(1);
    pie.Rebuild();
    EXPECT_EQ(pie.GetSlices()[0].vertices[0].color, 0xFFFF0000u);
    EXPECT_EQ(pie.GetSlices()[0].vertices[2].color, 0xFF660000u);
    pie.Clear();
    EXPECT_EQ(pie.GetTotal(), 0u);
}

TEST(PieBar, SegmentsShareTheBarAndShortOnesGetNoGeometry) {
    HooksScope scope;
    PieBarWin bar(GetDesktopWindow());
    bar.SetSize(100, 10);
    bar.SetHorizontal(1);
    bar.AddSegment(3, 1, 0, 0, 1, 0);
    bar.AddSegment(1, 0, 1, 0, 1, 0);
    bar.AddSegment(1, 0, 0, 1, 0.5f, 0);
    bar.AddSegment(1000, 1, 1, 1, 1, 1);
    const auto& s = bar.GetSegments();
    ASSERT_EQ(s.size(), 4u);
    // 100 pixels over 1005: the small ones are below a pixel.
    EXPECT_FLOAT_EQ(s[3].length, 1000.0f / 1005.0f * 100.0f);
    EXPECT_TRUE(s[1].vertices.empty());
    EXPECT_EQ(s[3].vertices.size(), 6u);
    EXPECT_EQ(ChartColor({0, 0, 1, 0.5f}).Pack(), 0x800000FFu);
}

class DialTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        parent.SetName("parent");
        parent.SetId(77);
        parent.SetEventCallback(&RecordingCallback);
        dial.SetPosition(10, 10);
        dial.SetSize(40, 40);
        dial.Create();
    }
    void TearDown() override { EventLog::Current().Clear(); }
    // A point at an angle (degrees clockwise from straight up) from the dial's centre.
    static EventParam PointAt(float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return MakePointParam(static_cast<int32_t>(std::lround(20 + 15 * std::sin(r))),
                              static_cast<int32_t>(std::lround(20 - 15 * std::cos(r))));
    }
    int32_t Send(uint32_t kind, EventParam point = 0) {
        return DialWin::OnWindowEvent(&dial, EventCode(kind, dial.GetId()), 0, point);
    }

    HooksScope scope;
    MWin parent{GetDesktopWindow()};
    DialWin dial{&parent};
};

TEST_F(DialTest, ThePointerTurnsTheNeedleWithSnapping) {
    struct Case {
        float snap;
        float pointer;
        float shown;
    } cases[] = {{45, 50, 45}, {45, 70, 90}, {0, 70, 70}, {0, 200, 200}, {90, 300, 270}};
    for (const Case& c : cases) {
        dial.SetSnapStep(c.snap);
        Send(LeftDown, PointAt(c.pointer));
        Send(LeftUp, PointAt(c.pointer));
        EXPECT_NEAR(dial.GetAngleDegrees(), c.shown, 2.0f) << c.snap << " " << c.pointer;
    }
    // Every change reaches the parent as 0x8056 with the parent's own ID.
    EXPECT_FALSE(EventLog::Current().events.empty());
    EXPECT_EQ(EventLog::Current().events.back().kind, DialTurned);
    EXPECT_EQ(EventLog::Current().events.back().id, 77u);
    // The centre itself has no angle.
    EXPECT_EQ(Send(LeftDown, MakePointParam(20, 20)), 0);
}

TEST_F(DialTest, RightButtonMirrorsAndTheWheelTurnsBySteps) {
    dial.SetAngleDegrees(30);
    EXPECT_EQ(Send(RightClick), 0);
    EXPECT_FLOAT_EQ(dial.GetAngleDegrees(), 30);
    dial.SetMirrorOnRightButton(1);
    Send(RightClick);
    EXPECT_NEAR(dial.GetAngleDegrees(), 330, 0.01);
    dial.SetSnapStep(15);
    scope.hooks.wheelDelta = 240;
    Send(Wheel);
    EXPECT_NEAR(dial.GetAngleDegrees(), 360, 0.01);
    dial.SetSnapStep(-90);
    EXPECT_FLOAT_EQ(dial.GetSnapStep(), 270);
    // The needle turns with the angle: a quarter turn points its tip right.
    dial.SetAngleDegrees(90);
    EXPECT_NEAR(dial.GetNeedle()[1].x, 30 + 20, 0.01);
    EXPECT_NEAR(dial.GetNeedle()[1].y, 30, 0.01);
    dial.SetColor(0xFFFF0000u);
    EXPECT_EQ(dial.GetNeedle()[0].color, 0xFFFF0000u);
}

} // namespace
