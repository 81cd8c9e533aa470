// A seeded computer game feeds the map view through the model's hooks while it plays its turns:
// the view's bookkeeping follows every notice without a fault, the map built from the game's
// galaxy has its sectors and fog, and the galaxy is drawn off-screen on the OpenGL device.
#include "MapView/3DWindow.h"
#include "MapView/MapViewHooks.h"

#include "GraphicsPixelSupport.h"
#include "MapViewTestSupport.h"
#include "WindowTestSupport.h"

#include "Window/EventRouting.h"

#include "Core/ModelServices.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Graphics/FOWGraphic.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/Camera.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GlDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The map view of a seeded game on the off-screen OpenGL device.
class MapViewGameTest : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 512, kHeight = 384;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        gfx::GlDeviceParams params;
        params.present.backBufferWidth = kWidth;
        params.present.backBufferHeight = kHeight;
        params.present.backBufferFormat = gfx::Format::A8R8G8B8;
        params.hidden = true;
        std::string error;
        ASSERT_EQ(gfx::GlDevice::Create(params, device.Out(), &error), gfx::kOk) << error;
        // The sky's pictures: faint stars (the fixture's pictures are solid squares, not soft glows) and
        // faint dark nebulae, so the sky stays dark as the content draws it.
        for (const char* star : {"Star0.png", "Star1.png", "Star2.png", "Star3.png", "white_Star2.png"}) {
            resources.AddSolidTexture(device.Get(), star, 0xFF202630u);
        }
        for (const char* nebula : {"nebula0.png", "nebula1.png", "nebula2.png", "nebula3.png", "nebula4.png",
                                   "nebula6.png", "nebula7.png", "nebula5.png"}) {
            resources.AddSolidTexture(device.Get(), nebula, 0x10182338u);
        }
    }

    void TearDown() override { windows.reset(); }

    void MakeView() {
        windows.emplace(device.Get(), static_cast<int16_t>(kWidth), static_cast<int16_t>(kHeight));
        view = windows->view;
    }

    std::vector<uint32_t> Draw() { return mapviewtest::DrawViewPixels(*device.Get(), *view, kWidth, kHeight); }

    static void WriteShot(const std::vector<uint32_t>& pixels, const std::string& name) {
        mapviewtest::WriteViewShot(pixels, kWidth, kHeight, name);
    }

    graphicstest::ModelResInstall resources;
    gfx::Ref<gfx::GlDevice> device;
    std::optional<mapviewtest::GameMapViewWindows> windows;
    C3DWindow* view = nullptr;
};

TEST_F(MapViewGameTest, ASeededGameFeedsTheViewWhileItPlaysAndItsMapIsBuiltAndDrawn) {
    ComputerTestGameSetup setup;
    setup.seed = 7;
    setup.civilizations = 4;
    ComputerTestGame game(setup);
    ModelServices services = Services();
    services.mapView = &TheGalaxyMapViewHooks();
    ScopedModelServices scoped(services);
    MakeView();
    view->BuildMapView(&game.Galaxy());
    ASSERT_TRUE(view->IsMapBuilt());
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    const auto n = static_cast<int32_t>(mapper->GetSectorsAcross());
    ASSERT_EQ(view->SectorRows(), n);

    // The notices of five turns reach the view; frames and timer ticks work its queues off.
    for (int32_t turn = game.Galaxy().turn + 1; turn <= 5; ++turn) {
        ASSERT_TRUE(game.PlayUntilTurn(turn, 200000)) << turn;
        view->Update(0.05f);
        view->OnEvent(view, EventCode(wevent::TimerTick), 50, 0);
        view->OnEvent(view, EventCode(wevent::TimerTick), 50, 0);
    }
    view->Update(0.05f);
    EXPECT_EQ(view->PendingReleaseCount(), 0u);

    // Selecting every planet of the game in turn moves one marker around.
    int32_t selected = 0;
    for (classPlanet* planet : game.Galaxy().planets) {
        if (planet == nullptr || planet->InBounds() == 0) {
            continue;
        }
        planet->SetSelected(1);
        planet->SetSelected(0);
        ++selected;
    }
    EXPECT_GT(selected, 0);
    EXPECT_LE(view->MarkerCount(), 1u);

    // Far: the whole galaxy from above, with its fog and grid.
    view->SetCameraPreset(3);
    view->GetCamera()->SetSmoothing(false, 0.1f);
    view->GetCamera()->SetTarget({750.0f * static_cast<float>(n), 750.0f * static_cast<float>(n)});
    view->GetCamera()->AddZoom(25000.0f, true);
    view->Update(0.0f);
    std::vector<uint32_t> far = Draw();
    WriteShot(far, "game-far");
    int lit = 0;
    for (uint32_t p : far) {
        lit += (p & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    EXPECT_GT(lit, static_cast<int>(far.size() / 20)) << "the fog and grid cover the galaxy";
    EXPECT_EQ(device->GlErrorCount(), 0u);

    view->ClearMapView();
    EXPECT_FALSE(view->IsMapBuilt());
}

} // namespace
