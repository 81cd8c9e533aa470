// The minimap's window side on the recording device over the small test galaxy (3 sectors, 4500
// world units): the first draw builds both canvases, clicks map through the diamond or the square
// back to world points (none outside), the view frame becomes canvas pixels, and the right click,
// zoom and refresh events reach the parent.
#include "MapView/MiniMap.h"

#include "Window/LayeredCanvas.h"
#include "Window/WindowEvents.h"

#include "Platform/Gfx/NullDevice.h"
#include "TestSupport/MapTestSupport.h"
#include "WindowTestSupport.h"
#include "Window/TestSupport/ScreenInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A parent window on the desktop that records the minimap's notices.
class MiniMapParent : public MWin {
public:
    MiniMapParent() : MWin(GetDesktopWindow()) {
        SetPosition(0, 0);
        SetSize(400, 400);
        SetEventCallback(&Record);
    }
    static int32_t Record(MWin* window, uint32_t code, EventParam, EventParam p2) {
        auto* self = static_cast<MiniMapParent*>(window);
        self->kinds.push_back(EventKind(code));
        if (EventKind(code) == minimapevent::RightPoint || EventKind(code) == minimapevent::LeftPoint) {
            const auto* point = reinterpret_cast<const float*>(p2);
            self->points.push_back({point[0], point[1]});
        }
        return 1;
    }
    std::vector<uint32_t> kinds;
    std::vector<std::pair<float, float>> points;
};

class MiniMapDisplayTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        gfx::PresentParams params;
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        params.backBufferFormat = gfx::Format::A8R8G8B8;
        ASSERT_EQ(gfx::NullDevice::Create(params, device.Out()), gfx::kOk);
    }
    void TearDown() override {
        parent.RemoveChild(minimap);
        delete minimap;
        SetAppHooks(nullptr);
        MapTest::TearDown();
    }
    void Open(bool diamond) {
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(400, 400);
        minimap = new CMiniMap(&parent);
        minimap->SetPosition(0, 0);
        minimap->SetSize(200, 200);
        minimap->SetDiamond(diamond ? 1 : 0);
        minimap->Show();
        ASSERT_EQ(minimap->Render(device.Get(), nullptr), 0);
        ASSERT_TRUE(minimap->IsInitialised());
    }
    // The minimap paints on the application's device, as in the game.
    void PaintOnTheDevice() {
        appHooks.device = device.Get();
        SetAppHooks(&appHooks);
    }
    // A player's right click at a point of the minimap (it stands at the screen's corner).
    void RightClick(int32_t x, int32_t y) { RightClickAt(x, y); }

    gfx::Ref<gfx::NullDevice> device;
    TestAppHooks appHooks;
    MiniMapParent parent;
    CMiniMap* minimap = nullptr;
};

TEST_F(MiniMapDisplayTest, TheFirstDrawBuildsBothCanvasesAndTellsTheParentTheZoom) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    EXPECT_NE(minimap->GetCanvas(), nullptr);
    EXPECT_NE(minimap->GetCompositeCanvas(), nullptr);
    EXPECT_EQ(minimap->GetCanvasWidth(), 256);
    EXPECT_EQ(minimap->GetZoom(), 1);
    EXPECT_NE(std::find(parent.kinds.begin(), parent.kinds.end(), static_cast<uint32_t>(minimapevent::ZoomChanged)),
              parent.kinds.end());
    // Device loss makes the next draw build everything again.
    minimap->OnLostDevice();
    EXPECT_FALSE(minimap->IsInitialised());
    EXPECT_EQ(minimap->Render(device.Get(), nullptr), 0);
    EXPECT_TRUE(minimap->IsInitialised());
}

TEST_F(MiniMapDisplayTest, ADiamondsLeftCornerIsTheGalaxysTopLeftAndAPointOutsideReportsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    float world[2] = {-1, -1};
    // The canvas's top-left corner, the galaxy's left and top edges (world y grows upward).
    ASSERT_TRUE(minimap->ScreenToWorld(world, 1, 100));
    EXPECT_LT(world[0], 100.0f);
    EXPECT_GT(world[1], 4300.0f);
    // The right corner is the far corner of the canvas.
    ASSERT_TRUE(minimap->ScreenToWorld(world, 198, 100));
    EXPECT_GT(world[0], 4300.0f);
    EXPECT_LT(world[1], 200.0f);
    // The window's top-left pixel lies outside the diamond.
    EXPECT_FALSE(minimap->ScreenToWorld(world, 2, 2));
    const size_t before = parent.points.size();
    RightClick(2, 2);
    EXPECT_EQ(parent.points.size(), before);
    RightClick(100, 100);
    ASSERT_EQ(parent.points.size(), before + 1);
    EXPECT_NEAR(parent.points.back().first, 2250.0f, 60.0f);
    EXPECT_NEAR(parent.points.back().second, 2250.0f, 60.0f);
}

TEST_F(MiniMapDisplayTest, InASquareTheTopLeftPixelIsTheCanvasCornerAndTheViewFrameBecomesPixels) {
    ASSERT_NO_FATAL_FAILURE(Open(false));
    float world[2] = {-1, -1};
    ASSERT_TRUE(minimap->ScreenToWorld(world, 0, 0));
    EXPECT_EQ(world[0], static_cast<float>(minimap->CanvasToWorldX(0)));
    EXPECT_EQ(world[1], static_cast<float>(minimap->CanvasToWorldY(0)));
    EXPECT_FALSE(minimap->ScreenToWorld(world, 200, 10));
    const float frame[8] = {0, 0, 4500, 0, 0, 4500, 4500, 4500};
    minimap->SetViewFrame(frame, 0);
    const auto& pixels = minimap->GetViewFramePixels();
    EXPECT_EQ(pixels[0], minimap->WorldToCanvasX(0));
    EXPECT_EQ(pixels[6], minimap->WorldToCanvasX(4500));
    EXPECT_EQ(pixels[7], minimap->WorldToCanvasY(4500));
    // The frame is drawn as four thick lines on the composite canvas's top layer.
    minimap->GetCompositeCanvas()->ClearLayer(-1);
    minimap->PaintViewFrame();
    EXPECT_EQ(minimap->GetCompositeCanvas()->BatchCount(1), 1u);
}

TEST_F(MiniMapDisplayTest, TheWheelStepsTheZoomWithinItsLimitsAndTellsTheParent) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    parent.kinds.clear();
    // The recording hooks answer a wheel delta of 0: a step in.
    minimap->OnEvent(nullptr, EventCode(wevent::Wheel, minimap->GetId()), 0, 0);
    EXPECT_EQ(minimap->GetZoom(), 2);
    ASSERT_FALSE(parent.kinds.empty());
    EXPECT_EQ(parent.kinds.back(), static_cast<uint32_t>(minimapevent::ZoomChanged));
    for (int32_t step = 0; step < 10; ++step) {
        minimap->ZoomIn();
    }
    EXPECT_EQ(minimap->GetZoom(), minimap->GetMaxZoom());
}

} // namespace

// The main map's update moves the view frame between frames, outside any scene: the repaint it
// asks for still draws, and leaves no scene open behind it.
TEST_F(MiniMapDisplayTest, AViewFrameRepaintedBetweenFramesDrawsWithoutAnError) {
    PaintOnTheDevice();
    ASSERT_NO_FATAL_FAILURE(Open(false));
    ASSERT_EQ(minimap->Render(device.Get(), nullptr), 0) << "the first draw builds the canvases";
    const float frame[8] = {0, 0, 2000, 0, 0, 2000, 2000, 2000};
    device->ClearCalls();
    minimap->SetViewFrame(frame, 1);
    size_t draws = 0;
    for (const gfx::DeviceCall& call : device->Calls()) {
        if (call.kind == gfx::CallKind::DrawPrimitiveUP) {
            ++draws;
            EXPECT_EQ(call.result, gfx::kOk) << call.ToString();
        }
    }
    EXPECT_GT(draws, 0u) << "the view frame is drawn";
    EXPECT_EQ(device->BeginScene(), gfx::kOk) << "no scene was left open";
    EXPECT_EQ(device->EndScene(), gfx::kOk);
}

TEST_F(MiniMapDisplayTest, AFrameWithNothingChangedDrawsTheKeptCompositeWithoutPaintingItAgain) {
    PaintOnTheDevice();
    ASSERT_NO_FATAL_FAILURE(Open(false));
    const float frame[8] = {0, 0, 4500, 0, 0, 4500, 4500, 4500};
    minimap->SetViewFrame(frame, 1);
    // How often a draw of the minimap turned to a canvas of its own (a repaint of the composite).
    auto targetsOfADraw = [this] {
        device->ClearCalls();
        EXPECT_EQ(minimap->Render(device.Get(), nullptr), 0);
        return std::count_if(device->Calls().begin(), device->Calls().end(),
                             [](const gfx::DeviceCall& call) { return call.kind == gfx::CallKind::SetRenderTarget; });
    };
    EXPECT_EQ(targetsOfADraw(), 0) << "the view frame was composited when it was set";
    EXPECT_EQ(targetsOfADraw(), 0);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a view frame set without a repaint", [&] { minimap->SetViewFrame(frame, 0); }},
        {"the frame switched off", [&] { minimap->Switches().viewFrame = 0; }},
        {"the frame switched on", [&] { minimap->Switches().viewFrame = 1; }},
        {"a redraw asked for", [&] { minimap->SetDirty(1, 0); }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_GT(targetsOfADraw(), 0) << change.what;
        EXPECT_EQ(targetsOfADraw(), 0) << change.what << ", then nothing";
    }
}
