// What the invasion and troop loading tests share over the planet screens' fixture: ships of a
// design with a hold, placed in the galaxy's ship list and freed at the end.
#pragma once

#include "PlanetScreensTestSupport.h"

#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

class CombatScreenTest : public PlanetScreenTest {
protected:
    void TearDown() override {
        galaxy->shipList = nullptr;
        CSectorMapper* mapper = GetGlobalSectorMapper();
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
            if (mapper != nullptr) {
                mapper->RemoveShip(ship);
            }
            delete ship;
        }
        ships.clear();
        PlanetScreenTest::TearDown();
    }
    // A troop ship of the owner whose hold takes the capacity, in the galaxy's ship list.
    classStarShip* AddTroopShip(int32_t owner, int32_t capacity, const char* name = "Lancer") {
        designs.push_back(std::make_unique<classShipTypes>());
        classShipTypes* design = designs.back().get();
        design->name = "Transport";
        design->displayName = "Transport";
        design->currentStats.hitPoints = 20;
        design->currentStats.carryingCapacity = capacity;
        auto* ship = new classStarShip;
        ship->SetOwner(owner);
        ship->SetName(name);
        ship->pShipType = design;
        ship->nBaseHitPoints = 20;
        ship->nDamage = 0;
        ship->nHitPoints = ship->CalcMaxHitPoints();
        ship->nAbilities |= kShipAbilityTroops;
        ship->SetSectorMapper(GetGlobalSectorMapper());
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        ships.push_back(ship);
        return ship;
    }

    std::vector<classStarShip*> ships;
    std::vector<std::unique_ptr<classShipTypes>> designs;
};
