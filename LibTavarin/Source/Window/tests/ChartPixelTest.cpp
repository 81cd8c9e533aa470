// Pie graphs, pie bars and the dial drawn off-screen on the OpenGL device and read back, compared
// with a tolerance.
#include "WindowTestSupport.h"

#include "Platform/Gfx/tests/GlTestSupport.h"

#include "Window/DialWin.h"
#include "Window/PieChartWin.h"

namespace {

using gfx::testing::NearColor;

// Renders chart controls through Draw and checks single pixels of the returned buffer with Expect.
// SetUp first hands the fixture's device and a kSize square screen to the hooks, and puts the
// desktop at the origin, so a control's position is also its place in the buffer. The probes sit
// well inside or outside a shape, away from its edges.
constexpr uint32_t kBackground = 0xFF304050u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                   kBlack = 0xFF000000u;
constexpr int kTolerance = 8;

class ChartPixelTest : public gfx::testing::GlDeviceFixture {
protected:
    void SetUp() override {
        GlDeviceFixture::SetUp();
        scope.hooks.device = device.Get();
        scope.hooks.screenWidth = scope.hooks.screenHeight = kSize;
        GetDesktopWindow()->SetPosition(0, 0);
    }
    std::vector<uint32_t> Draw(MWin& window) {
        // Clearing first lets a test draw twice: the dial's old needle must be gone before the
        // second probe.
        device->Clear(0, nullptr, gfx::clear::Target, kBackground, 1.0f, 0);
        EXPECT_EQ(device->BeginScene(), gfx::kOk);
        SetInterfaceDrawingStates(device.Get());
        window.Render(device.Get(), nullptr);
        EXPECT_EQ(device->EndScene(), gfx::kOk);
        return ReadBackBuffer();
    }
    // Pixels lie row by row, kSize to a row, so x and y must both stay below kSize.
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * kSize + x]; }
    struct Probe {
        int x, y;
        uint32_t color;
    };
    void Expect(const std::vector<uint32_t>& px, const std::vector<Probe>& probes, const char* what) {
        for (const Probe& p : probes) {
            EXPECT_TRUE(NearColor(At(px, p.x, p.y), p.color, kTolerance))
                << what << " at " << p.x << "," << p.y << ": " << std::hex << At(px, p.x, p.y) << " not " << p.color;
        }
    }

    HooksScope scope;
};

TEST_F(ChartPixelTest, PieGraphSlicesRunClockwiseFromTheRight) {
    PieGraphWin pie(GetDesktopWindow());
    pie.SetPosition(0, 0);
    pie.SetSize(64, 64);
    pie.AddSlice(1, 1, 0, 0, 1, 0);
    pie.AddSlice(1, 0, 0, 1, 1, 1);
    // The corner probes are over 40 pixels from the centre (32, 32), beyond the radius of 32.
    const auto px = Draw(pie);
    // The first half turns from the right through the bottom; the second through the top.
    Expect(
        px,
        {{32, 50, kRed}, {32, 12, kBlue}, {50, 40, kRed}, {14, 24, kBlue}, {2, 2, kBackground}, {61, 61, kBackground}},
        "pie");
}

TEST_F(ChartPixelTest, PieBarSegmentsFollowEachOther) {
    PieBarWin bar(GetDesktopWindow());
    bar.SetPosition(0, 16);
    bar.SetSize(64, 16);
    bar.SetHorizontal(1);
    bar.AddSegment(3, 1, 0, 0, 1, 0);
    bar.AddSegment(1, 0, 1, 0, 1, 1);
    // Values 3 and 1 split 64 pixels into 48 and 16, so x = 44 is still red and 56 is green; the
    // bar covers rows 16 to 31.
    const auto px = Draw(bar);
    Expect(px, {{10, 24, kRed}, {44, 24, kRed}, {56, 24, kGreen}, {10, 8, kBackground}, {10, 40, kBackground}}, "bar");
}

TEST_F(ChartPixelTest, TheDialsNeedlePointsAtItsAngle) {
    DialWin dial(GetDesktopWindow());
    dial.SetPosition(0, 0);
    dial.SetSize(64, 64);
    dial.Create();
    auto px = Draw(dial);
    Expect(px, {{32, 20, kBlack}, {32, 36, kBlack}, {44, 32, kBackground}, {40, 20, kBackground}}, "up");
    dial.SetAngleDegrees(90);
    px = Draw(dial);
    Expect(px, {{44, 32, kBlack}, {32, 20, kBackground}}, "right");
}

} // namespace
