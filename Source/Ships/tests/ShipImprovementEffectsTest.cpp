// The improvements that change ships and starbases: each one, built by a colony of its owner,
// changes the figure it governs at the owner's next turn start (or at the next attack).
#include "TestSupport/PlanetTestSupport.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
constexpr int32_t kOwner = 1;
constexpr int32_t kRival = 2;

class ShipImprovementEffects : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        LoadContentImprovements();
        civ = AddCiv(kOwner);
        civ->techTree = galaxy->FindOrAddGameTechTree("Tree_Test");
        civ->planetCount = 1;
        AddCiv(kRival);
        colony = SettledColony(11, 9, kOwner);
    }
    void TearDown() override {
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
        }
        PlanetTest::TearDown();
    }

    // A ship of the owner with a design of the speed and sensor range, in the galaxy's ship list.
    classStarShip* AddListedShip(int32_t owner, int32_t column, int32_t row, int32_t speed, int32_t sensors) {
        classStarShip* ship = AddShip(owner, column, row);
        classShipTypes* design = MakeDesign(2, sensors);
        design->currentStats.speed = speed;
        GiveDesign(ship, design);
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        return ship;
    }

    void Build(const char* name) { BuyImprovement(colony, name); }

    classCivilization* civ = nullptr;
    classColony* colony = nullptr;
};
} // namespace

TEST_F(ShipImprovementEffects, EachImprovementChangesItsFigureAtTheNextTurn) {
    classPlanet* home = colony->planet;
    classStarShip* guard = AddListedShip(kOwner, home->GetTileX(), home->GetTileY(), 3, 4);
    home->AddOrbitingShip(guard, -1);
    classStarShip* freighter = AddListedShip(kOwner, 20, 20, 3, 1);
    freighter->bOnTradeRoute = 1;
    classStarShip* raider = AddListedShip(kRival, 21, 20, 3, 1);
    classStarbase outpost(1);
    outpost.SetOwner(kOwner);
    outpost.anAbilityValues[kStarbaseAbilityCulture] = 6;

    struct Case {
        const char* improvement;
        std::function<int32_t()> figure;
        int32_t before;
        int32_t after;
    };
    const std::vector<Case> cases = {
        // Twice the hit points in orbit of the planet that holds it.
        {"OmegaDefenseSystem", [&] { return guard->CalcMaxHitPoints(); }, 10, 20},
        // Half again the sensor range, the turn's recalculated value.
        {"EyesOfTheUniverse", [&] { return guard->XRObject::GetSensorRange(); }, 4, 6},
        // One tile more of movement each turn.
        {"GravityAccelerators", [&] { return guard->nMovesLeft; }, 4, 5},
        // The owner's freighters on their routes may no longer be attacked.
        {"GalacticPrivateer", [&] { return raider->IsAttackAllowed(freighter, 0); }, 1, 0},
        // The owner's starbases spread twice the culture.
        {"PropagandaMachine", [&] { return outpost.GetModuleAbilityValue(kStarbaseAbilityCulture); }, 6, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.improvement);
        BeginCivilizationShipsTurn(kOwner);
        EXPECT_EQ(c.figure(), c.before);
        ASSERT_NO_FATAL_FAILURE(Build(c.improvement));
        BeginCivilizationShipsTurn(kOwner);
        EXPECT_EQ(c.figure(), c.after);
    }
}

TEST_F(ShipImprovementEffects, AnAgentOnTheWonderTileStopsItsEffect) {
    classStarbase outpost(1);
    outpost.SetOwner(kOwner);
    outpost.anAbilityValues[kStarbaseAbilityCulture] = 6;
    ASSERT_NO_FATAL_FAILURE(Build("PropagandaMachine"));
    IPlanetImprovement* wonder = civ->FindOwnedObjectByName("PropagandaMachine");
    ASSERT_NE(wonder, nullptr);
    EXPECT_EQ(outpost.GetModuleAbilityValue(kStarbaseAbilityCulture), 12);
    outpost.SetOwner(kRival);
    EXPECT_EQ(outpost.GetModuleAbilityValue(kStarbaseAbilityCulture), 6) << "another owner's wonder";
    outpost.SetOwner(kOwner);
    const SurfacePos pos = wonder->GetPosition();
    galaxy->civs[kRival]->agentsAvailable = 1;
    ASSERT_TRUE(wonder->GetSurface()->PlaceAgent(pos.x, pos.y, kRival));
    EXPECT_EQ(outpost.GetModuleAbilityValue(kStarbaseAbilityCulture), 6);
}

TEST_F(ShipImprovementEffects, OwnedTradeGoodsAreFoundByName) {
    EXPECT_EQ(civ->FindOwnedTradeGoodByName("GravityAccelerators"), nullptr);
    EXPECT_EQ(civ->FindOwnedTradeGoodByName(nullptr), nullptr);
    ASSERT_NO_FATAL_FAILURE(Build("GravityAccelerators"));
    IPlanetImprovement* good = civ->FindOwnedTradeGoodByName("GravityAccelerators");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetSurface(), colony->GetSurface());
    EXPECT_EQ(galaxy->civs[kRival]->FindOwnedTradeGoodByName("GravityAccelerators"), nullptr) << "not its owner";
    EXPECT_EQ(civ->FindOwnedTradeGoodByName("EyesOfTheUniverse"), nullptr) << "a wonder is no trade good";
}
