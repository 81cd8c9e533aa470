// A galaxy of a chosen size with its sector map, recording hooks and a captured debug log, and
// small helpers that place stars, planets and ships on it.
#pragma once

#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "TestSupport/SmallGalaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The bytes written into the buffer so far.
inline std::vector<uint8_t> ImageBytes(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// A ship whose reactions to the objects it meets are recorded.
class RecordingShip : public classStarShip {
public:
    void OnEnterStar(classStar* star) override { entered.push_back(star); }
    void OnEnterPlanet(classPlanet* planet) override { entered.push_back(planet); }
    void OnEnterAnomaly(XRObject* anomaly) override { entered.push_back(anomaly); }
    std::vector<XRObject*> entered;
};

class MapTest : public ::testing::Test {
protected:
    // sectorsAcross 3 unless a test asks for another size before using the map.
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        // The program-wide tables (the ships' path-step pool among them); the test's own galaxy
        // takes the place of the module's.
        InitGalaxyModule();
        delete GetGalaxy();
        SetGalaxy(nullptr);
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        mapper = GetGlobalSectorMapper();
    }
    void TearDown() override {
        for (classStarShip* ship : ships) {
            mapper->RemoveShip(ship);
            delete ship;
        }
        ships.clear();
        DestroySmallGalaxy(galaxy);
        ShutdownGalaxyModule();
        EndModelTest();
    }

    static Vec3 TileCentre(int32_t column, int32_t row) {
        return Vec3{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f};
    }

    // A star in the galaxy's table, filed in the sector map.
    classStar* AddStar(int32_t id, int32_t column, int32_t row) {
        auto* star = new classStar;
        star->SetId(id);
        star->SetSectorMapper(mapper);
        star->SetPosition(TileCentre(column, row));
        star->UpdateSector();
        galaxy->stars[id] = star;
        galaxy->starCount = std::max(galaxy->starCount, id + 1);
        return star;
    }

    classPlanet* AddPlanet(int32_t id, int32_t column, int32_t row, classStar* star = nullptr) {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetSectorMapper(mapper);
        planet->SetPosition(TileCentre(column, row));
        planet->UpdateSector();
        galaxy->planets[id] = planet;
        galaxy->planetCount = std::max(galaxy->planetCount, id + 1);
        if (star) {
            planet->SetStarId(star->GetId());
            star->AddPlanetId(id);
        }
        return planet;
    }

    // A design of the test with 10 hit points, the attack (a mass driver value) and sensor range.
    classShipTypes* MakeDesign(int32_t attack, int32_t sensorRange = 1) {
        designs.push_back(std::make_unique<classShipTypes>());
        classShipTypes* design = designs.back().get();
        design->currentStats.hitPoints = 10;
        design->currentStats.sensorRange = sensorRange;
        design->currentStats.attack.x = static_cast<float>(attack);
        if (attack > 0) {
            design->currentStats.abilityFlags |= kShipAbilityAttack;
        }
        return design;
    }

    // Gives a ship a design and its hit points.
    void GiveDesign(classStarShip* ship, classShipTypes* design) {
        ship->pShipType = design;
        ship->nBaseHitPoints = design->currentStats.hitPoints;
        ship->nAbilities |= design->currentStats.abilityFlags;
        ship->nHitPoints = ship->CalcMaxHitPoints() - ship->nDamage;
    }

    // A ship owned by the test (removed from the map and freed at the end); with power, a design
    // whose attack is that power.
    template <class Ship = classStarShip> Ship* AddShip(int32_t owner, int32_t column, int32_t row, int32_t power = 0) {
        auto* ship = new Ship;
        ship->SetOwner(owner);
        ship->nHitPoints = 10;
        if (power > 0) {
            GiveDesign(ship, MakeDesign(power));
        }
        ship->SetSectorMapper(mapper);
        ship->SetPosition(TileCentre(column, row));
        ship->UpdateSector();
        ships.push_back(ship);
        return ship;
    }

    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    std::unique_ptr<classGalaxy> galaxy;
    CSectorMapper* mapper = nullptr;
    std::vector<classStarShip*> ships;
    std::vector<std::unique_ptr<classShipTypes>> designs;
};
