// Warships with real weapon components and fleets with ids, for the battle and fleet tests.
#pragma once

#include "Foundation/RuntimeRandom.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "ShipTestSupport.h"

#include <memory>

class BattleTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        SeedRandomStream(RandomStream::Main, 1234);
    }
    void TearDown() override {
        for (CFleet* fleet : fleets) {
            fleet->vecMembers.clear();
        }
        ShipTest::TearDown();
    }

    // A weapon component of the class (0 mass driver, 1 beam, 2 missile) and strength.
    CComponentDef* Weapon(int32_t weaponClass, int32_t strength) {
        auto weapon = std::make_unique<CComponentDef>();
        weapon->SetString("Name", "Test Gun");
        weapon->SetInt("ComponentClass", kComponentWeapon);
        weapon->SetInt("Damage", strength);
        weapon->SetInt("Class", weaponClass);
        weapon->CacheValues();
        weapons.push_back(std::move(weapon));
        return weapons.back().get();
    }

    // A warship with the weapons (each counted into its design's attack of that class), the hit
    // points and the defence of class 0.
    classStarShip* Warship(int32_t owner, int32_t column, int32_t row, std::initializer_list<CComponentDef*> guns,
                           int32_t hitPoints = 10, int32_t defence = 0) {
        classStarShip* ship = AddMovingShip(owner, column, row, 2);
        classShipTypes* design = ship->pShipType;
        for (CComponentDef* gun : guns) {
            design->components.push_back(gun);
            design->currentStats.attack[gun->GetWeaponClass()] += static_cast<float>(gun->GetStrength());
        }
        if (guns.size() > 0) {
            design->currentStats.abilityFlags |= kShipAbilityAttack;
            ship->nAbilities |= kShipAbilityAttack;
        }
        design->currentStats.hitPoints = hitPoints;
        design->currentStats.defense[0] = static_cast<float>(defence);
        ship->nBaseHitPoints = hitPoints;
        ship->nDamage = 0;
        ship->nHitPoints = ship->CalcMaxHitPoints();
        return ship;
    }

    // A fleet of the owner with its own id, at the tile, in the galaxy's ship list.
    CFleet* Fleet(int32_t owner, int32_t column, int32_t row, int32_t id) {
        auto* fleet = AddShip<CFleet>(owner, column, row);
        fleet->nAbilities = kShipAbilityFleet;
        fleet->nFleetID = id;
        fleet->SetActive(1);
        fleet->AddToList(galaxy->shipList);
        fleets.push_back(fleet);
        return fleet;
    }

    std::vector<std::unique_ptr<CComponentDef>> weapons;
    std::vector<CFleet*> fleets;
};
