// Changes of a planet's owner in a seeded game, through the paths that make them: an invasion by
// the player's troop ship that takes a rival's last world (and a capital whose build queue starts
// over), and a culture defection of a rival's capital with ships in its orbit and a mining base
// serving it.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/SensorGrid.h"
#include "Planets/Colony.h"
#include "Planets/PlanetsShared.h"
#include "Planets/PlanetSurface.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test here starts its own seeded game of four civilizations and drives a change of owner
// through real game calls, then compares state noted beforehand with what the planet, colony,
// civilizations, sensor grid and recorded messages show afterwards. The helpers find a free world,
// put a ship on the map and land an overloaded troop ship. Slot 0 is the player; slots 1 and 2
// serve as the rivals. Invade returns nothing, so the tests look at the planet's owner after it
// before relying on the conquest.
class PlanetOwnershipGameTest : public ::testing::Test {
protected:
    // The fixed seed gives the tests the same galaxy on each run. The closing assertion matters
    // because the tests treat civs[0] as the player; if it fails, the test body is not run.
    void SetUp() override {
        ComputerTestGameSetup setup;
        setup.seed = 733;
        setup.civilizations = 4;
        setup.generatedMajors = true;
        setup.humanSlot = 0;
        setup.textFiles = std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str";
        game = std::make_unique<ComputerTestGame>(setup);
        galaxy = &game->Galaxy();
        ASSERT_EQ(g_currentPlayer, 0);
    }

    // The first shown design of the galaxy whose ability flags hold the bits.
    const classShipTypes* DesignWith(uint32_t abilities) const {
        for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
            const auto* design = static_cast<const classShipTypes*>(node);
            // Every requested bit must be present, so a mask of 6 needs both bit 2 and bit 4. A
            // mask of 0 is met by whatever flags a design has, which is why DesignWith(0) simply
            // gives the first design that is not hidden.
            if (!design->hidden && (design->currentStats.abilityFlags & abilities) == abilities) {
                return design;
            }
        }
        return nullptr;
    }

    // Creates the ship, activates it, moves it to the tile and then updates its sector, so the
    // sector is worked out from the final position. A failed creation comes back as null, and the
    // callers assert on that.
    classStarShip* NewShip(const classShipTypes* design, int32_t owner, int32_t column, int32_t row) {
        classStarShip* ship = galaxy->CreateShip(design, owner, nullptr);
        if (ship != nullptr) {
            ship->SetActive(1);
            ship->MoveToTile(column, row);
            ship->UpdateSector();
        }
        return ship;
    }

    // A troop ship of the invader beside the planet, loaded far beyond what the planet can hold
    // off, lands on it as the ship's arrival does. (No design of a young game carries troops yet:
    // the ship is given the ability.)
    void Invade(classPlanet* planet, int32_t invader = 0) {
        classStarShip* troops = NewShip(DesignWith(0), invader, planet->GetTileX() + 1, planet->GetTileY());
        // A fatal assertion leaves just this helper, not the calling test, so the caller carries
        // on even when no ship was made. That is one more reason for the owner checks that follow
        // each call.
        ASSERT_NE(troops, nullptr);
        troops->nAbilities |= kShipAbilityTroops;
        troops->nCargo = 1000000;
        // The owner is read here, before the landing, while it is still the defender. The planet
        // therefore has to belong to someone when Invade is called.
        galaxy->civs[static_cast<size_t>(invader)]->DeclareWarOn(planet->GetOwner());
        troops->InvadePlanet(planet);
    }

    // Gives the active, unowned planet of positive quality with the lowest id, or null if there is
    // none. Nothing is reserved: a second call returns the same planet unless the first one has
    // been colonised in between.
    classPlanet* FreePlanet() const {
        for (int32_t id = 0; id < galaxy->planetCount; ++id) {
            classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            if (planet != nullptr && planet->IsActive() && planet->GetOwner() == -1 && planet->GetQuality() > 0) {
                return planet;
            }
        }
        return nullptr;
    }

    // Collects the texts of all mini events recorded so far, in call order. The record is not
    // cleared between invasions, so a test compares running totals: a size that stays at 2 means
    // the latest step added no event.
    std::vector<std::string> MiniEvents() const {
        std::vector<std::string> texts;
        for (const auto& call : game->ModelHooksRecord().CallsNamed("QueueMiniEventMessage")) {
            texts.push_back(call.text);
        }
        return texts;
    }

    std::unique_ptr<ComputerTestGame> game;
    // Borrowed from game, so it is valid just as long as that object lives.
    classGalaxy* galaxy = nullptr;
};

} // namespace

TEST_F(PlanetOwnershipGameTest, ThePlayersFirstInvasionIsShownOnceAndTakingARivalsLastWorldEliminatesIt) {
    classCivilization* player = galaxy->civs[0];
    classCivilization* rival = galaxy->civs[1];
    classCivilization* next = galaxy->civs[2];
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(next, nullptr);
    classPlanet* last = rival->capitalPlanet;
    ASSERT_NE(last, nullptr);
    // The elimination below depends on this: with a second colony the rival would outlive the loss
    // of its capital, as the other rival does further down.
    ASSERT_EQ(rival->CountColonies(), 1) << "the capital is the rival's only world";
    // Copied before the invasion, so the event text is compared with the name the rival bore while
    // it was still alive.
    const std::string rivalName = rival->displayName;

    Invade(last);

    ASSERT_EQ(last->GetOwner(), 0);
    EXPECT_TRUE(rival->IsDead());
    EXPECT_EQ(player->civsEliminated, 1);
    std::vector<std::string> shown = MiniEvents();
    const std::string first = GameString("EventScreen", "FirstInvasion");
    ASSERT_FALSE(shown.empty());
    // Either picture name is accepted before the bar, but the text after it must match the game
    // string exactly.
    EXPECT_TRUE(shown[0] == "mini_invasion|" + first || shown[0] == "mini_fleet|" + first) << shown[0];
    ASSERT_EQ(shown.size(), 2u);
    // Searching backwards from position 0 can match at index 0 alone, so this is a test for a
    // prefix.
    EXPECT_EQ(shown[1].rfind("mini_meanwhile_dogfight|", 0), 0u);
    EXPECT_NE(shown[1].find(rivalName), std::string::npos) << shown[1];
    EXPECT_NE(shown[1].find(last->GetName()), std::string::npos);

    // A second invasion is no first one; the next rival keeps a world, so it lives on.
    classPlanet* second = next->capitalPlanet;
    ASSERT_NE(second, nullptr);
    classPlanet* spare = FreePlanet();
    ASSERT_NE(spare, nullptr);
    // The extra world has to be settled before the invasion; it is what keeps this rival alive and
    // becomes its capital.
    galaxy->ColonizePlanet(spare, next->slotIndex, 1000);
    next->CountColonies();
    Invade(second);
    ASSERT_EQ(second->GetOwner(), 0);
    EXPECT_FALSE(next->IsDead());
    EXPECT_EQ(MiniEvents().size(), 2u) << "nothing more to show";
    EXPECT_EQ(player->civsEliminated, 1);
    EXPECT_EQ(next->GetCapitalPlanet(0), spare);
}

// A rival's capital taken by the player's invasion starts with an empty build queue: neither the
// ship the rival was building nor the improvements it had queued are the player's.
TEST_F(PlanetOwnershipGameTest, AConqueredCapitalKeepsNoneOfTheFormerOwnersBuildQueue) {
    classCivilization* rival = galaxy->civs[1];
    ASSERT_NE(rival, nullptr);
    classPlanet* capital = rival->capitalPlanet;
    ASSERT_NE(capital, nullptr);
    classColony* colony = capital->GetColony();
    ASSERT_NE(colony, nullptr);
    // The flag is set directly instead of building a starport, ahead of the ship order whose
    // acceptance is asserted below.
    colony->hasStarport = 1;
    const classShipTypes* design = DesignWith(0);
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(colony->BuildShip(const_cast<classShipTypes*>(design), 0), 1);
    CPlanetSurface* surface = colony->GetSurface();
    ASSERT_NE(surface, nullptr);
    for (const char* name : {"Farm", "Factory"}) {
        CPlanetImpDBRecord* record = ImprovementDatabase()->FindRecord(name);
        ASSERT_NE(record, nullptr) << name;
        IPlanetImprovement* made = nullptr;
        ASSERT_TRUE(record->CreateImprovement(&made));
        // The raw pointer goes under a CoreRef straight away, before the assertion on the tile can
        // leave the test early.
        CoreRef<IPlanetImprovement> improvement = CoreRef<IPlanetImprovement>::Adopt(made);
        const SurfacePos tile = surface->FindBestTile(record);
        ASSERT_GE(tile.x, 0) << name;
        surface->QueueImprovement(tile, improvement.Get());
    }
    // Without something queued beforehand, the zero expected after the invasion would prove
    // nothing.
    ASSERT_GT(surface->GetQueueLength(), 0);

    Invade(capital);

    ASSERT_EQ(capital->GetOwner(), 0);
    // Surface and colony are the pointers fetched before the invasion, so these checks look at the
    // very objects the rival had filled.
    EXPECT_EQ(surface->GetQueueLength(), 0) << "the rival's queued improvements are still queued";
    EXPECT_EQ(surface->GetCurrentConstruction(), nullptr);
    // Asking about a null design is how the test asks whether no ship is on order.
    EXPECT_TRUE(colony->IsBuildingDesign(nullptr)) << "the rival's ship is still on order";
}

// The rival is given two worlds so that, when the capital goes, its ship, its mining base and its
// capital role all have one definite place to move to.
TEST_F(PlanetOwnershipGameTest,
       ADefectingCapitalSendsItsShipsHomeElsewhereAndItsMiningBaseServesTheOldOwnersOtherWorld) {
    classCivilization* rival = galaxy->civs[1];
    classCivilization* presser = galaxy->civs[2];
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(presser, nullptr);
    classPlanet* capital = rival->capitalPlanet;
    ASSERT_NE(capital, nullptr);
    classColony* capitalColony = capital->GetColony();
    // A second world of the rival, and a mining base the rival runs for its capital.
    classPlanet* other = FreePlanet();
    ASSERT_NE(other, nullptr);
    classColony* otherColony = galaxy->ColonizePlanet(other, rival->slotIndex, 1000);
    ASSERT_NE(otherColony, nullptr);
    CAsteroidField* field = galaxy->GetAsteroidField(0);
    ASSERT_NE(field, nullptr);
    field->SetMiningKind(1);
    CAsteroidFieldMiningBase* base = field->BuildMiningBase(rival->slotIndex);
    ASSERT_NE(base, nullptr);
    base->SetTargetPlanet(capital);

    const classShipTypes* design = DesignWith(0);
    ASSERT_NE(design, nullptr);
    classStarShip* guard = NewShip(design, rival->slotIndex, capital->GetTileX(), capital->GetTileY());
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(capital->AddOrbitingShip(guard, -1), 0);
    // Homed on the capital by hand, so that finding the other colony here later shows a real
    // change.
    guard->pHomeColony = capitalColony;
    // With two worlds owned, this confirms that the capital is still the first one before it is
    // lost.
    ASSERT_EQ(rival->GetCapitalPlanet(0), capital);

    // The owner is changed by a direct call, with no troop ship and no declaration of war.
    capital->ChangeOwner(presser->slotIndex, 0, 1, 7);

    EXPECT_EQ(capital->GetOwner(), presser->slotIndex);
    EXPECT_EQ(guard->GetOwner(), rival->slotIndex) << "orbiting ships are sent out, not taken";
    EXPECT_EQ(guard->pHomeColony, otherColony) << "homed on the rival's remaining world";
    // The field is read directly, not through GetCapitalPlanet, so the choice must already have
    // been made when ChangeOwner returns.
    EXPECT_EQ(rival->capitalPlanet, other) << "the rival chose its new capital at once";
    EXPECT_EQ(base->GetTargetPlanet(), other) << "the base serves the rival's remaining world";
}

// The roles are reversed here: the rival is the invader and the player loses a colonised outpost.
TEST_F(PlanetOwnershipGameTest, APlanetThePlayerLosesToAnInvasionTakesItsSensorFootprintAlong) {
    classPlanet* outpost = FreePlanet();
    ASSERT_NE(outpost, nullptr);
    galaxy->ColonizePlanet(outpost, 0, 1000);
    CSensorGrid& grid = GetGlobalSectorMapper()->GetSensorGrid();
    const int32_t x = outpost->GetTileX();
    const int32_t y = outpost->GetTileY();
    // Taken after colonising, so the outpost's own coverage is included. Other sources may cover
    // the tile too, hence the later check for one less and not for zero: 1 would become 0, and 3
    // would become 2.
    const int32_t covered = grid.GetCell(x, y).sensorCount;
    ASSERT_GT(covered, 0);
    classCivilization* rival = galaxy->civs[1];
    ASSERT_NE(rival, nullptr);

    Invade(outpost, rival->slotIndex);

    ASSERT_EQ(outpost->GetOwner(), rival->slotIndex);
    EXPECT_EQ(grid.GetCell(x, y).sensorCount, covered - 1) << "the planet no longer sees for the player";
    EXPECT_TRUE(grid.IsExplored(x, y)) << "what was seen stays explored";
    const auto told = game->ModelHooksRecord().CallsNamed("QueueMessageBoxAt");
    ASSERT_FALSE(told.empty());
    // The last message box is the one checked, and just its picture prefix. The record was
    // asserted non-empty first because back() needs an element.
    EXPECT_EQ(told.back().text.rfind("Gfx\\Conquered.png|", 0), 0u) << told.back().text;
}
