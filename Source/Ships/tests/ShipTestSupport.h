// A galaxy map with civilizations for the ships' tests: the map fixture of the galaxy's tests,
// plus civilizations in slots, ships with designs of a chosen speed and the laws and events.
#pragma once

#include "Civs/Civilization.h"
#include "TestSupport/MapTestSupport.h"
#include "Galaxy/CouncilLaws.h"

class ShipTest : public MapTest {
protected:
    void TearDown() override {
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
            ship->ClearPath(true);
        }
        MapTest::TearDown();
    }

    classCivilization* AddCiv(int32_t slot, int32_t race = -1) {
        classCivilization* civ = &PlaceCivilization(*galaxy, slot);
        civ->raceID = race < 0 ? slot : race;
        civ->relations[static_cast<size_t>(slot)] = 5;
        return civ;
    }

    // A ship with a design of the speed (10 hit points), in the galaxy's ship list.
    classStarShip* AddMovingShip(int32_t owner, int32_t column, int32_t row, int32_t speed, int32_t attack = 0) {
        classStarShip* ship = AddShip(owner, column, row);
        classShipTypes* design = MakeDesign(attack);
        design->currentStats.speed = speed;
        GiveDesign(ship, design);
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        return ship;
    }

    void SetLaw(int32_t law, int32_t inForce, int32_t value = 0) {
        galaxy->upLaws[static_cast<size_t>(law)][kLawStateWord] = inForce;
        galaxy->upLaws[static_cast<size_t>(law)][kLawValueWord] = value;
    }
};
