// A ship handed to another civilization: what follows the new owner (a starbase's resource or
// crystal among it) and what stays.
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Resource.h"
#include "Ships/Starbase.h"
#include "ShipTestSupport.h"

namespace {

TEST_F(ShipTest, AHandedShipLeavesOrbitAndDropsItsAutomaticModesButKeepsSentryAndGuard) {
    g_currentPlayer = 0;
    AddCiv(0);
    AddCiv(1);
    classPlanet* planet = AddPlanet(0, 3, 3);
    planet->SetActive(1);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    // Orbit is a link with two ends: the ship's pOrbitPlanet and a slot on the planet. The
    // handover has to clear both, so the test checks the pointer and then the planet's free slots.
    planet->AddOrbitingShip(ship, -1);
    ASSERT_EQ(ship->pOrbitPlanet, planet);
    ship->bSentry = 1;
    ship->bGuard = 1;
    ship->bAutoAttack = 1;
    ship->bAutoSurvey = 1;
    ship->bSectorSweep = 1;
    // Any sector other than -1 will do here, so that the reset to -1 can be seen.
    ship->nSweepSector = 4;
    ship->bAIMove = 1;

    ship->SetToNewOwner(1);
    EXPECT_EQ(ship->GetOwner(), 1);
    EXPECT_EQ(ship->pOrbitPlanet, nullptr);
    EXPECT_EQ(planet->CountFreeOrbitSlots(), kOrbitSlots) << "the slot is free again";
    EXPECT_EQ(ship->bAutoAttack, 0);
    EXPECT_EQ(ship->bAutoSurvey, 0);
    EXPECT_EQ(ship->bSectorSweep, 0);
    EXPECT_EQ(ship->nSweepSector, -1);
    EXPECT_EQ(ship->bAIMove, 0) << "the human player's move mark goes with the ship";
    EXPECT_EQ(ship->bSentry, 1);
    EXPECT_EQ(ship->bGuard, 1);
    EXPECT_FALSE(hooks.CallsNamed("UpdateShipInPlanetShipList").empty());
}

TEST_F(ShipTest, ATradeRouteFreighterIsNeverHandedOver) {
    AddCiv(0);
    AddCiv(1);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->nAbilities |= kShipAbilityTrade;
    ship->bOnTradeRoute = 1;
    ship->nTradeRouteIndex = 2;
    // Set as a witness: a handover clears this mode, so finding it still 1 afterwards shows that
    // the refusal comes before any of the ship's state is touched.
    ship->bAutoAttack = 1;
    ship->SetToNewOwner(1);
    EXPECT_EQ(ship->GetOwner(), 0);
    EXPECT_EQ(ship->nTradeRouteIndex, 2);
    EXPECT_EQ(ship->bAutoAttack, 1);
    EXPECT_TRUE(log.Contains("ASSERT ERROR"));

    // Off its route, it changes hands and forgets the route.
    ship->bOnTradeRoute = 0;
    // The route index is still 2 here, so it is bOnTradeRoute alone that held the ship back. The
    // index is reset to -1 by the handover itself.
    ship->SetToNewOwner(1);
    EXPECT_EQ(ship->GetOwner(), 1);
    EXPECT_EQ(ship->nTradeRouteIndex, -1);
}

TEST_F(ShipTest, AMiningStarbasesResourceChangesHandsWithIt) {
    AddCiv(0);
    AddCiv(1);
    classResource resource;
    resource.SetOwner(0);
    classStarShip* base = AddMovingShip(0, 4, 4, 0);
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(1);
    base->pStarbase->pResource = &resource;
    base->SetToNewOwner(1);
    EXPECT_EQ(base->GetOwner(), 1);
    EXPECT_EQ(resource.GetOwner(), 1);
    // The resource is a local of this test and dies with it, so the base must not be left pointing
    // at it.
    base->pStarbase->pResource = nullptr;
}

TEST_F(ShipTest, AnAscensionBasesCrystalCountsForItsNewOwner) {
    // Player 5 is neither giver nor taker, so the display refresh expected at the end does not
    // depend on the human player gaining or losing the crystal.
    g_currentPlayer = 5;
    classCivilization* giver = AddCiv(0);
    classCivilization* taker = AddCiv(1);
    auto* crystal = new CAscensionCrystal;
    crystal->SetSectorMapper(mapper);
    crystal->SetPosition(TileCentre(4, 4));
    crystal->SetActive(1);
    crystal->UpdateSector();
    galaxy->crystals[0] = crystal;
    galaxy->crystalCount = 1;
    classStarShip* constructor = AddMovingShip(0, 4, 4, 0);
    constructor->nAbilities |= kShipAbilityConstruct;
    // The constructor itself becomes the starbase: the call returns the same ship, which is why
    // the handover below still goes through this pointer.
    ASSERT_EQ(constructor->BuildStarbase(kStarbaseAscension, nullptr, crystal), constructor);
    ASSERT_EQ(giver->CountAscensionCrystals(), 1);
    // Forgets whatever the building recorded, so that the single refresh counted below comes from
    // the handover.
    hooks.calls.clear();

    constructor->SetToNewOwner(1);
    EXPECT_EQ(crystal->GetOwner(), 1);
    EXPECT_EQ(taker->CountAscensionCrystals(), 1);
    EXPECT_EQ(giver->CountAscensionCrystals(), 0);
    EXPECT_EQ(hooks.CallsNamed("RefreshAscensionDisplay").size(), 1u);
}

} // namespace
