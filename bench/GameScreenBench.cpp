// The main game screen as the player sees it, at 1024 x 768 on the off-screen OpenGL device: a
// seeded game, the screen from its packages with the galaxy map view and the minimap built over it,
// the game's pictures and models through the resource manager, the whole galaxy explored, the view
// on the player's capital, and ten information icons settled on the right edge. One frame as the shell makes it: the
// screen's frame step, the processes, the desktop drawn and presented. Run at a medium galaxy and at the largest
// standard one; the frame's draw calls and the map's overlay quads are reported.
// The goal is the map at 60 frames a second on the software renderer: a median frame under
// 16.7 ms and a 90th percentile under 25 ms (the counters median_ms and p90_ms). The CPU column
// is the whole process's, the rasteriser's threads included.
#include "FrameTimes.h"
#include "ScreenBenchSupport.h"

#include "MapView/GameScreen.h"
#include "MapView/InfoIconManager.h"
#include "MapView/MainWindows/InfoIcons.h"
#include "MapView/MapViewHooks.h"
#include "MapView/MiniMap.h"

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "TestSupport/ComputerTestGame.h"
#include "Window/EventRouting.h"
#include "Window/RenderStateStack.h"

#include "Rendra/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kIcons = 10;
constexpr int32_t kFrameMs = 16;

struct GameScreenBenchScope {
    explicit GameScreenBenchScope(int32_t galaxySizeIndex) {
        ComputerTestGameSetup setup;
        setup.galaxySize = galaxySizeIndex;
        setup.civilizations = 6;
        setup.seed = 7;
        game = std::make_unique<ComputerTestGame>(setup);
        // The screen shows the first civilization's game.
        g_currentPlayer = 0;
        ModelServices withMap = Services();
        withMap.mapView = &TheGalaxyMapViewHooks();
        services = std::make_unique<ScopedModelServices>(withMap);

        display = std::make_unique<screenbench::ScreenBenchDevice>();
        if (!display->device) {
            return;
        }
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(windowbench::kWidth, windowbench::kHeight);
        // The pictures, models and effects come from the content folder, as the program registers them.
        InitializeGlobalResourceManager();
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ResourceManagerRegisterFiles("Gfx", pattern);
        }
        GameStrings().LoadFiles("Data/English/*.str");

        // A game well under way: the player has explored the whole galaxy and sees all of it, so
        // the map draws every planet, ship and star there is.
        if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
            CSensorGrid& sensors = mapper->GetSensorGrid();
            const auto sectors = static_cast<int32_t>(mapper->GetSectorsAcross());
            const auto tiles = static_cast<int32_t>(mapper->GetTilesPerSectorAcross()) * sectors;
            for (int32_t sy = 0; sy < sectors; ++sy) {
                for (int32_t sx = 0; sx < sectors; ++sx) {
                    sensors.SetSectorExplored(sx, sy, true);
                }
            }
            for (int32_t y = 0; y < tiles; ++y) {
                for (int32_t x = 0; x < tiles; ++x) {
                    sensors.SetCell(x, y, 1, 1);
                }
            }
        }
        screen = std::make_unique<CGameScreen>(GetDesktopWindow());
        screen->CreateSprite(display->device.Get());
        screen->Create();
        screen->BuildGameMap(&game->Galaxy());
        screen->Show();
        // The view opens on the player's capital, as a game begins.
        if (classCivilization* civ = game->Galaxy().GetCivilization(0)) {
            if (classPlanet* capital = civ->GetCapitalPlanet(0)) {
                const Vec3 at = capital->GetPosition();
                TheGalaxyMapViewHooks().ScrollMapToPoint(at.x, at.y, at.z, false);
            }
        }
        for (int32_t i = 0; i < kIcons; ++i) {
            InfoIconManager().AddIcon(new CDeclareWarIcon(screen.get(), "Bench icon " + std::to_string(i), 1 + i % 4));
        }
        // The icons slide into their places and the first frames upload what the screen draws.
        for (int32_t frame = 0; frame < 120; ++frame) {
            Frame();
        }
    }
    GameScreenBenchScope(const GameScreenBenchScope&) = delete;
    GameScreenBenchScope& operator=(const GameScreenBenchScope&) = delete;
    ~GameScreenBenchScope() {
        if (display->device) {
            InfoIconManager().ClearIcons();
            InfoIconManager().FlushDeleted();
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
            GameStrings().Clear();
            DestroyGlobalResourceManager();
            ResetEventRouting();
        }
        display.reset();
        services.reset();
        game.reset();
    }

    void Frame() {
        gfx::GlDevice* device = display->device.Get();
        GameProcessManager().UpdateProcesses(kFrameMs);
        screen->UpdateFrame(kFrameMs / 1000.0f);
        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        SetInterfaceDrawingStates(device);
        GetDesktopWindow()->Render(device, &display->fonts);
        device->EndScene();
        device->Present();
    }

    std::unique_ptr<ComputerTestGame> game;
    std::unique_ptr<ScopedModelServices> services;
    // The device, fonts and packages, made after the game and taken down before it.
    std::unique_ptr<screenbench::ScreenBenchDevice> display;
    std::unique_ptr<CGameScreen> screen;
};

void BM_GameScreenFrame(benchmark::State& state) {
    GameScreenBenchScope scope(static_cast<int32_t>(state.range(0)));
    if (!scope.display->device || scope.screen->GetMapView() == nullptr || !scope.screen->GetMapView()->IsMapBuilt()) {
        state.SkipWithError("no OpenGL device or no map");
        return;
    }
    const uint64_t drawsBefore = scope.display->device->GlDrawCount();
    scope.Frame();
    state.counters["draws"] = static_cast<double>(scope.display->device->GlDrawCount() - drawsBefore);
    state.counters["overlayQuads"] = static_cast<double>(scope.screen->GetMapView()->LastOverlayQuadCount());
    state.counters["icons"] = InfoIconManager().GetIconCount();
    state.counters["planets"] = scope.game->Galaxy().planetCount;
    benchsupport::TimeFrames(state, [&scope] { scope.Frame(); });
}
// Galaxy size indices: 3 is 8 sectors across, 6 the largest, 22. Goal: median under 16.7 ms, 90th
// percentile under 25 ms.
BENCHMARK(BM_GameScreenFrame)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
