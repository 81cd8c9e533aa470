// The cheat keys that act on the galaxy map's graphics, pressed on the keyboard over a map built from
// the content's own ship models: damage shows as effects on the selected ship's model and a heal
// takes them away; the camera tilt lets the map camera look up from under the galaxy's plane.
#include "MapViewTestSupport.h"
#include "CheatKeysSupport.h"

#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Graphics/FOWGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "MapView/GameScreen.h"
#include "Rendra/Camera.h"
#include "Rendra/ParticleEmitter.h"
#include "Rules/ShipDesignFile.h"
#include "Shell/CheatKeys.h"
#include "Ships/StarShip.h"
#include "Window/TestSupport/ScreenInput.h"

#include <SDL.h>

namespace {

class CheatKeysMapTest : public mapviewtest::MapViewTest {
protected:
    void SetUp() override {
        // The content's own models and ship configurations in place of the fixture's.
        ASSERT_NO_FATAL_FAILURE(content.Install());
        MapViewTest::SetUp();
        root->Show(); // the main map in view: the cheat keys act only then
        RegisterShipConfigFolders(false, nullptr);
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        main.Open();
        screen = main.screen.get();
        // The screen's layout brings a map view of its own; the cheats act on the fixture's.
        SetGalaxyMapView(view);
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        g_currentPlayer = previousPlayer;
        main.Close();
        galaxy->selectedShip = nullptr;
        galaxy->shipList = nullptr;
        FlushShipModelCaches(false);
        ResetShipConfigRegistry();
        MapViewTest::TearDown();
        content.Remove();
    }
    void Press(uint32_t command) { PressCheatKey(command); }
    // A battleship of the player's, seen on the built map.
    classStarShip* MapShip() {
        classCivilization& civ = PlaceCivilization(*galaxy, 0);
        civ.raceColor = 0xFF30C0FFu;
        civ.raceID = 3;
        classStarShip* ship = AddShip(0, 4, 5);
        classShipTypes* design = MakeDesign(1);
        design->name = "Battleship";
        design->model = "Battleship";
        GiveDesign(ship, design);
        ship->SetId(20);
        ship->SetActive(1);
        galaxy->shipList = ship;
        for (int32_t x = 0; x < 15; ++x) {
            for (int32_t y = 0; y < 15; ++y) {
                mapper->GetSensorGrid().SetCell(x, y, 1, 1);
            }
        }
        return ship;
    }

    CheatKeysMainScreen main;
    CGameScreen* screen = nullptr;
    mapviewtest::ContentResources content;
    int32_t previousPlayer = 0;
};

// Ctrl+Shift+H puts effects on a run of the ship model's frames, hung under the model; Ctrl+H
// repairs the ship and the effects go.
TEST_F(CheatKeysMapTest, DamageShowsOnTheShipsModelAndAHealTakesItAway) {
    classStarShip* ship = MapShip();
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    auto* model = dynamic_cast<CShipGraphic*>(C3DWindow::UnwrapGraphic(Find(ship)));
    ASSERT_NE(model, nullptr);
    const int32_t childrenBefore = model->GetChildCount();
    galaxy->selectedShip = ship;
    // A seed whose draws give a run of at least one frame.
    GraphicsRandom().Seed(7);
    Press(kCheatDamageShip);
    EXPECT_EQ(ship->nDamage, kCheatDamage);
    CShipDamageIndicator* indicator = view->VolleyGraphics().GetDamageIndicator(model);
    ASSERT_NE(indicator, nullptr) << "the damage made the ship's indicator";
    const size_t effects = indicator->GetEffects().size();
    EXPECT_GT(effects, 0u);
    std::vector<ShipGraphicFrame> frames;
    view->VolleyGraphics().GetModelFrames(model, frames);
    EXPECT_LT(effects, frames.size()) << "a run of the frames, not all of them";
    EXPECT_GT(model->GetChildCount(), childrenBefore) << "the effects hang under the model";

    Press(kCheatHealShip);
    EXPECT_EQ(ship->nDamage, 0);
    EXPECT_TRUE(indicator->GetEffects().empty());
    EXPECT_EQ(model->GetChildCount(), childrenBefore);
}

// Ctrl+Shift+U opens the camera's pitch below the galaxy's plane: Ctrl+Down then tilts the main
// screen's map camera on past the least pitch it otherwise stops at; pressed again, the camera stops
// there again.
TEST_F(CheatKeysMapTest, TheCameraTiltLetsTheMapCameraTurnBelowItsLeastPitch) {
    auto* mapView = dynamic_cast<C3DWindow*>(screen->GetField(screen->GetObjId("MainMapDisplay")));
    ASSERT_NE(mapView, nullptr);
    SetGalaxyMapView(mapView);
    screen->Show();
    ICamera* camera = mapView->GetCamera();
    ASSERT_NE(camera, nullptr);
    constexpr float kLeastPitch = 3.14159265f / 6.0f;
    auto tiltDown = [&] {
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(KeyPress(SDLK_DOWN, KMOD_LCTRL));
            // The frames that follow carry the camera to its new pitch.
            for (int frame = 0; frame < 5; ++frame) {
                camera->Update(0.05f);
            }
        }
        return camera->GetPitch();
    };
    EXPECT_NEAR(tiltDown(), kLeastPitch, 1e-3f);
    Press(kCheatCameraTilt);
    EXPECT_LT(tiltDown(), 0.0f) << "below the galaxy's plane";
    Press(kCheatCameraTilt);
    EXPECT_NEAR(tiltDown(), kLeastPitch, 1e-3f);
}

// Ctrl+U on a map the player has not explored: at the next frame the map's fog is gone (not only
// after a load), the other civilization's ship the fog hid comes out, and the map view shows what
// it keeps to the player's own.
TEST_F(CheatKeysMapTest, RevealClearsTheMapsFogAtOnceAndShowsWhatItHid) {
    PlaceCivilization(*galaxy, 0);
    PlaceCivilization(*galaxy, 1);
    classStarShip* theirs = AddShip(1, 25, 25);
    theirs->SetId(31);
    theirs->SetActive(1);
    ASSERT_NE(theirs->IsHidden(g_currentPlayer), 0) << "the ship starts in the fog";
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    CFOWGraphic* fog = view->GetFogNode(1, 1);
    ASSERT_NE(fog, nullptr);
    auto cornerAlpha = [fog] {
        void* bits = nullptr;
        EXPECT_EQ(fog->GetVertexBuffer()->Lock(0, 0, &bits, gfx::lock::ReadOnly), gfx::kOk);
        const uint32_t colour = static_cast<LITCOLOREDVERTEX*>(bits)[0].color;
        fog->GetVertexBuffer()->Unlock();
        return colour >> 24;
    };
    view->Render(device, nullptr);
    ASSERT_EQ(cornerAlpha(), 255u) << "an unexplored sector is under full fog";

    Press(kCheatReveal);
    view->Render(device, nullptr);
    EXPECT_EQ(cornerAlpha(), 0u) << "the fog stayed after the reveal";
    EXPECT_TRUE(fog->IsExplored());
    EXPECT_EQ(theirs->IsHiddenByFog(), 0) << "the ship the fog hid was not brought out";
    EXPECT_TRUE(view->IsRevealAll());
}

} // namespace
