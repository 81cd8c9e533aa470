// Colonisation by ship, the ships the galaxy makes, and the removal of designs and templates.
#include "Foundation/RuntimeRandom.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Rules/Topics.h"
#include "ShipTestSupport.h"

#include <pugixml.hpp>

#include <string>

namespace {

class ShipColonyTest : public ShipTest {
protected:
    // A colony ship of the owner next to the planet, ordered to it.
    classStarShip* ColonyShipFor(classPlanet* planet, int32_t owner, int32_t colonists) {
        classStarShip* ship = AddMovingShip(owner, planet->GetTileX() - 1, planet->GetTileY(), 2);
        ship->nAbilities |= kShipAbilityColony;
        ship->nCargo = colonists;
        ship->pTargetPlanet = planet;
        ship->SetDestination(planet->GetPosition(), false);
        ship->nMoveMode = kMoveInstantEnter;
        return ship;
    }
    classPlanet* FreePlanet(int32_t id, int32_t column, int32_t row, int32_t quality) {
        classPlanet* planet = AddPlanet(id, column, row);
        planet->SetActive(1);
        planet->SetType(1);
        planet->SetQuality(quality);
        return planet;
    }
    void TearDown() override {
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        ShipTest::TearDown();
    }
};

TEST_F(ShipColonyTest, APlanetOfQualityZeroBlocksColonisation) {
    AddCiv(1);
    g_currentPlayer = 0;
    classPlanet* barren = FreePlanet(0, 6, 6, 0);
    ASSERT_EQ(barren->GetEffectiveQuality(), 0);
    classStarShip* ship = ColonyShipFor(barren, 1, 300);
    ship->OnEnterPlanet(barren);
    EXPECT_TRUE(ship->IsStopped());
    EXPECT_EQ(barren->GetOwner(), -1);
    EXPECT_EQ(galaxy->colonies[0], nullptr);
    EXPECT_EQ(ship->pTargetPlanet, nullptr) << "arriving at it as the destination ends the orders";
    EXPECT_FALSE(ship->IsDestroyed());
}

TEST_F(ShipColonyTest, AColonyShipSettlesAFreePlanetAndIsConsumed) {
    classCivilization* civ = AddCiv(1);
    g_currentPlayer = 0;
    classPlanet* planet = FreePlanet(3, 8, 4, 40);
    classStarShip* ship = ColonyShipFor(planet, 1, 300);
    ship->OnEnterPlanet(planet);
    EXPECT_EQ(planet->GetOwner(), 1);
    ASSERT_NE(galaxy->colonies[3], nullptr);
    EXPECT_EQ(galaxy->colonies[3]->population, 300);
    EXPECT_EQ(galaxy->colonies[3]->owner, 1);
    EXPECT_EQ(galaxy->colonies[3]->planet, planet);
    EXPECT_EQ(galaxy->colonies[3]->acquiredHow, kAcquiredColonised);
    EXPECT_EQ(ship->nCargo, 0);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(civ->capitalPlanet, planet) << "the first colony of a civilization without capital";
    EXPECT_EQ(civ->planetCount, 1);
}

// The draws of the main stream that lead from one of its states to another (-1 when more than a few).
int32_t DrawsBetween(uint32_t before, uint32_t after) {
    RuntimeRandom replay(before);
    for (int32_t draws = 0; draws < 1000; ++draws) {
        if (replay.GetState() == after) {
            return draws;
        }
        replay.Next();
    }
    return -1;
}

// The player's first colony by ship shows a message whose text, when its phrase has several, is
// drawn once from the game's stream: a second draw would change what the rest of the game draws.
TEST_F(ShipColonyTest, TheFirstColonyMessageDrawsOneOfItsTextsOnce) {
    classCivilization* civ = AddCiv(1);
    g_currentPlayer = 1;
    // Draws of a first colonisation whose message phrase holds the given text.
    auto drawsWith = [&](int32_t planetId, int32_t column, const char* phraseText) {
        ClearGameTopics();
        std::string xml = "<Topics><Topic Name=\"First_Time_Colonize\">";
        for (const char* band : {"0", "1", "2"}) {
            xml += std::string("<Phrase Morality=\"") + band + "\"><Text>" + phraseText + "</Text></Phrase>";
        }
        xml += "</Topic></Topics>";
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(xml.c_str()));
        LoadTopics(GameTopics(), document);
        galaxy->firstTimeEvents[0] = 0;
        civ->planetCount = 1; // the home world, settled at the start
        classPlanet* planet = FreePlanet(planetId, column, 4, 40);
        classStarShip* ship = ColonyShipFor(planet, 1, 300);
        const uint32_t before = GetRandomStreamState(RandomStream::Main);
        ship->OnEnterPlanet(planet);
        EXPECT_EQ(planet->GetOwner(), 1);
        EXPECT_EQ(galaxy->firstTimeEvents[0], 1) << "the message was shown";
        return DrawsBetween(before, GetRandomStreamState(RandomStream::Main));
    };
    const int32_t plain = drawsWith(3, 8, "Settled [PlanetName].");
    const int32_t alternatives = drawsWith(4, 12, "Settled [PlanetName].#Landed on [PlanetName].");
    ClearGameTopics();
    ASSERT_GE(plain, 0);
    EXPECT_EQ(alternatives, plain + 1) << "one draw picks one of the two texts";
}

TEST_F(ShipColonyTest, ShipsOfADesignAndTheDesignsRemoval) {
    AddCiv(0);
    auto* design = new classShipTypes;
    design->name = "Pathfinder";
    design->designId = 41;
    design->currentStats.hitPoints = 12;
    design->currentStats.speed = 3;
    design->AddToList(galaxy->shipTypes);

    classStarShip* ship = galaxy->CreateShip(design, 0, nullptr);
    ASSERT_NE(ship, nullptr);
    ships.push_back(ship);
    EXPECT_EQ(ship->GetDesign(), design);
    EXPECT_EQ(ship->GetOwner(), 0);
    EXPECT_EQ(galaxy->shipList, ship) << "the new ship heads the ship list";
    classStarShip* other = galaxy->CreateShip(design, 0, nullptr);
    ships.push_back(other);
    EXPECT_NE(other->GetId(), ship->GetId());

    // A refit to the design is cancelled when the design goes.
    ship->nUpgradeTurns = 3;
    ship->nUpgradeTypeID = 41;
    ship->nUpgradeSavedDamage = 2;
    galaxy->DeleteShipDesign(design);
    EXPECT_EQ(ship->nUpgradeTurns, 0);
    EXPECT_EQ(ship->nUpgradeTypeID, -1);
    EXPECT_EQ(ship->nDamage, 2);
    EXPECT_EQ(galaxy->shipTypes, nullptr);
    galaxy->DeleteShipDesign(nullptr);

    auto* shipTemplate = new classShipTypes;
    shipTemplate->name = "Scout frame";
    shipTemplate->AddToList(galaxy->shipTemplates);
    auto* kept = new classShipTypes;
    kept->name = "Hauler frame";
    kept->AddToList(galaxy->shipTemplates);
    galaxy->DeleteShipTemplate(shipTemplate);
    EXPECT_EQ(galaxy->shipTemplates, kept);
    EXPECT_EQ(kept->GetNext(), nullptr);
    galaxy->DeleteShipTemplate(nullptr);
    // The designs of the removed ships are gone: the test's ships forget theirs.
    ship->pShipType = nullptr;
    other->pShipType = nullptr;
}

} // namespace
