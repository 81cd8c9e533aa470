// The computer players' test galaxy: the civilization fixture with civilizations of a chosen
// personality class and a planner stream seeded for each test.
#pragma once

#include "AI/AICivilizationGeneral.h"
#include "TestSupport/CivTestSupport.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/SectorMapper.h"

#include <algorithm>
#include <vector>

class AITest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        SeedRandomStream(RandomStream::Planner, kSeed);
        SelectRandomStream(RandomStream::Planner);
    }
    void TearDown() override {
        SelectRandomStream(RandomStream::Main);
        CivTest::TearDown();
    }

    // The map object stands in the middle of the tile.
    static void PlaceAt(XRObject& object, int32_t column, int32_t row) {
        object.SetPositionXYZ(static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f);
    }
    // The ship moves to the tile and is filed there in the sector map.
    static void MoveTo(classStarShip& ship, int32_t column, int32_t row) {
        PlaceAt(ship, column, row);
        GetGlobalSectorMapper()->UpdateShipSector(&ship);
    }
    // An active ship of the owner with 3 moves, filed in the sector map at the tile.
    classStarShip& ShipAt(int32_t owner, int32_t attack, int32_t column, int32_t row,
                          uint32_t abilities = kShipAbilityAttack) {
        classStarShip& ship = Ship(owner, attack, 0, abilities);
        ship.SetSectorMapper(GetGlobalSectorMapper());
        ship.SetActive(1);
        ship.nTotalMoves = 3;
        MoveTo(ship, column, row);
        return ship;
    }
    // An unarmed troop transport at the tile.
    classStarShip& TransportAt(int32_t owner, int32_t column, int32_t row) {
        return ShipAt(owner, 0, column, row, kShipAbilityTroops);
    }
    // A colonised planet of the owner at the tile.
    classPlanet& ColonyAt(int32_t id, int32_t owner, int32_t column, int32_t row) {
        classPlanet& planet = Colony(id, owner);
        planet.SetSectorMapper(GetGlobalSectorMapper());
        PlaceAt(planet, column, row);
        return planet;
    }

    // A living civilization of the personality's class in the slot, as the factory makes it.
    classCivilization& AICiv(int32_t slot, int32_t personality = kPersonalityGeneral, int32_t intelligence = 50) {
        classCivilization& civ = PlaceCivilization(*galaxy, slot, "", NewCivilizationForPersonality(personality, slot));
        civ.intelligence = intelligence;
        return civ;
    }
    // Puts a civilization object made by the test in the slot.
    template <class T> T& Put(int32_t slot, T* civ) {
        civ->ResetState();
        civ->slotIndex = slot;
        civ->displayName = "Civ" + std::to_string(slot);
        civ->intelligence = 50;
        galaxy->civs[static_cast<size_t>(slot)] = civ;
        return *civ;
    }
    // Both civilizations met each other at the level.
    static void Meet(classCivilization& a, classCivilization& b, int32_t level = 5) {
        a.relations[static_cast<size_t>(b.slotIndex)] = level;
        b.relations[static_cast<size_t>(a.slotIndex)] = level;
    }
    // The next n draws the planner's stream would give from the test's seed.
    static std::vector<int32_t> ExpectedDraws(int32_t n, uint32_t seed = kSeed) {
        RuntimeRandom random(seed);
        std::vector<int32_t> draws;
        for (int32_t i = 0; i < n; ++i) {
            draws.push_back(random.Next());
        }
        return draws;
    }
    static constexpr uint32_t kSeed = 12345;
};
