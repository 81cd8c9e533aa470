// The main screen's ascension crystal panel answers the model's notice as a crystal is claimed or
// freed: a constructor of the human player that reaches a free crystal founds an ascension base
// there and the panel names the new holder at once, not only at the screen's next whole refresh;
// the base destroyed, the panel empties as soon.
#include "TestSupport/MapTestSupport.h"

#include "Core/ModelServices.h"
#include "Galaxy/AscensionCrystal.h"
#include "MapView/GameScreen.h"
#include "Rules/ShipTypes.h"
#include "Shell/GameScreenLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/MWin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AscensionDisplayTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        PlaceCivilization(*galaxy, 0, "Zeriru");
        ResetShellState();
        Shell().popups = std::make_unique<PopupManager>();
        RegisterGameScreen();
        screen = std::make_unique<CGameScreen>(GetDesktopWindow());
        // The shell's own answers to the model's notices.
        ModelServices services = hooks.AsServices();
        services.interfaceHooks = &shellHooks;
        SetModelServices(services);
    }
    void TearDown() override {
        SetModelServices(hooks.AsServices());
        ResetShellState();
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
        ResetScreenCreation();
        g_currentPlayer = previousPlayer;
        MapTest::TearDown();
    }
    bool PanelShown() const {
        const MWin* back = screen->GetField(screen->Id("Ascension_Back"));
        return back != nullptr && back->IsHidden() == 0;
    }

    ShellInterfaceHooks shellHooks;
    std::unique_ptr<CGameScreen> screen;
    int32_t previousPlayer = 0;
};

TEST_F(AscensionDisplayTest, AnAscensionBaseFoundedOnACrystalShowsItsHolderInThePanelAtOnce) {
    auto* crystal = new CAscensionCrystal;
    crystal->SetSectorMapper(mapper);
    crystal->SetPosition(TileCentre(4, 4));
    crystal->SetActive(1);
    crystal->UpdateSector();
    galaxy->crystals[0] = crystal;
    galaxy->crystalCount = 1;
    screen->Refresh();
    ASSERT_NE(screen->GetField(screen->Id("Ascension_Back")), nullptr);
    EXPECT_FALSE(PanelShown()) << "nobody holds a crystal";

    classStarShip* constructor = AddShip(0, 4, 4);
    GiveDesign(constructor, MakeDesign(0));
    constructor->nAbilities |= kShipAbilityConstruct;
    constructor->SetActive(1);
    crystal->OnShipArrived(constructor);
    ASSERT_NE(constructor->GetStarbase(), nullptr);
    EXPECT_EQ(constructor->GetStarbase()->nType, kStarbaseAscension);
    EXPECT_EQ(crystal->GetOwner(), 0);

    EXPECT_TRUE(PanelShown()) << "the panel shows the holder without waiting for the next turn";
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Ascension_Name_Title")), "Zeriru");

    // The base destroyed, the crystal is free again and the panel says so at once.
    constructor->Destroy(0);
    EXPECT_EQ(crystal->GetOwner(), -1);
    EXPECT_FALSE(PanelShown());
}

} // namespace
