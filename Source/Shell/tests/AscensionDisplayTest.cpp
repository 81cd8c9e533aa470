// The main screen's ascension crystal panel answers the model's notice as a crystal is claimed or
// freed: a constructor that founds an ascension base on a free crystal of a seeded game makes the
// panel name the new holder at once, not only at the screen's next whole refresh; the base
// destroyed, the panel empties as soon.
#include "ContentTestSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "MapView/GameScreen.h"
#include "Rules/ShipTypes.h"
#include "Shell/GameScreenLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "TestSupport/ComputerTestGame.h"
#include "Window/MWin.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class AscensionDisplayTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        ComputerTestGameSetup setup;
        setup.seed = 7;
        setup.civilizations = 4;
        game = std::make_unique<ComputerTestGame>(setup);
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        ResetShellState();
        Shell().popups = std::make_unique<PopupManager>();
        RegisterGameScreen();
        screen = std::make_unique<CGameScreen>(GetDesktopWindow());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->Create();
        screen->Show();
        // The shell's own answers to the model's notices.
        ModelServices services = Services();
        services.interfaceHooks = &shellHooks;
        shellServices.emplace(services);
    }
    void TearDown() override {
        shellServices.reset();
        ResetShellState();
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        ResetScreenCreation();
        game.reset();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
    }
    bool PanelShown() const {
        const MWin* back = screen->GetField(screen->Id("Ascension_Back"));
        return back != nullptr && back->IsHiddenInTree() == 0;
    }
    // A free crystal of the game, on the map.
    CAscensionCrystal* FreeCrystal() {
        classGalaxy& galaxy = game->Galaxy();
        for (int32_t i = 0; i < galaxy.crystalCount; ++i) {
            CAscensionCrystal* crystal = galaxy.GetAscensionCrystal(i);
            if (crystal != nullptr && !crystal->IsDestroyed() && crystal->GetOwner() == -1) {
                return crystal;
            }
        }
        return nullptr;
    }
    // A constructor of the first civilization, made from its own design, standing on the crystal.
    classStarShip* ConstructorOn(const CAscensionCrystal& crystal) {
        classGalaxy& galaxy = game->Galaxy();
        for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
            auto* design = static_cast<classShipTypes*>(node);
            if ((design->currentStats.abilityFlags & kShipAbilityConstruct) == 0) {
                continue;
            }
            classStarShip* ship = galaxy.CreateShip(design, 0, nullptr);
            if (ship != nullptr) {
                ship->SetPosition(crystal.GetPosition());
                ship->UpdateSector();
                ship->SetActive(1);
            }
            return ship;
        }
        return nullptr;
    }

    std::unique_ptr<ComputerTestGame> game;
    ShellInterfaceHooks shellHooks;
    std::optional<ScopedModelServices> shellServices;
    std::unique_ptr<CGameScreen> screen;
};

TEST_F(AscensionDisplayTest, AnAscensionBaseFoundedOnACrystalShowsItsHolderInThePanelAtOnce) {
    CAscensionCrystal* crystal = FreeCrystal();
    ASSERT_NE(crystal, nullptr) << "the seeded galaxy has a free ascension crystal";
    screen->Refresh();
    ASSERT_NE(screen->GetField(screen->Id("Ascension_Back")), nullptr);
    EXPECT_FALSE(PanelShown()) << "nobody holds a crystal";

    classStarShip* constructor = ConstructorOn(*crystal);
    ASSERT_NE(constructor, nullptr);
    ASSERT_EQ(constructor->BuildStarbase(kStarbaseAscension, nullptr, crystal), constructor);
    ASSERT_NE(constructor->GetStarbase(), nullptr);
    EXPECT_EQ(constructor->GetStarbase()->nType, kStarbaseAscension);
    EXPECT_EQ(crystal->GetOwner(), 0);

    EXPECT_TRUE(PanelShown()) << "the panel shows the holder without waiting for the next turn";
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Ascension_Name_Title")), game->Galaxy().civs[0]->name);

    // The base destroyed, the crystal is free again and the panel says so at once.
    constructor->Destroy(0);
    EXPECT_EQ(crystal->GetOwner(), -1);
    EXPECT_FALSE(PanelShown());
}

} // namespace
