// A ship or fleet on the galaxy map, as far as the galaxy's map code reads and drives it: its
// state on the tile grid, its orbit, its path, and the reactions the sector map hands it. The ship
// rules themselves (movement, combat, orders, designs) grow on this class.
#pragma once

#include "Galaxy/AStarCalculator.h"
#include "Galaxy/XRObject.h"

#include <cstdint>

class classColony;
class classPlanet;
class classShipTypes;
class classStar;

// Ability flag bits the map code reads.
constexpr uint32_t kShipAbilityColony = 1u << 0;
constexpr uint32_t kShipAbilityCargo = 1u << 1;
constexpr uint32_t kShipAbilityTroops = 1u << 2;
constexpr uint32_t kShipAbilityStarbase = 1u << 16;
constexpr uint32_t kShipAbilityFleet = 1u << 17;

class classStarShip : public XRObject {
public:
    classStarShip();
    ~classStarShip() override;

    // Files the ship in the sector map's ship bucket and tile lists.
    void UpdateSector() override;

    // A living fleet object.
    virtual bool IsFleet() const;
    // The ship has the starbase ability.
    virtual bool IsStarbase() const;
    // A living ship that is not itself a fleet and belongs to one.
    virtual bool IsInFleet() const;
    // 0 without attack; else 2 x attack + defence + hit points / 2, rounded.
    virtual float GetPowerRating() const;
    // Attack value of a weapon class; -1 gives the sum of the classes.
    virtual int32_t GetAttack(int32_t weaponClass) const;
    // Enters (planet) or leaves (null) a planet's orbit, placed by the orbit exit value.
    virtual void SetOrbitPlanet(classPlanet* planet, int32_t exitValue);
    // Drops every order target and the path.
    virtual void ClearOrders(int32_t flag);
    virtual void ClearAutomation();
    // Turns a found path into queued single-tile moves.
    virtual void ApplyPath(const TilePath& path);

    // Reactions to meeting an object on the ship's tile.
    virtual void OnEnterStar(classStar* star);
    virtual void OnEnterPlanet(classPlanet* planet);
    virtual void OnEnterAnomaly(XRObject* anomaly);
    virtual void OnEnterResource(XRObject* resource);
    virtual void OnEnterAscensionCrystal(XRObject* crystal);
    virtual void OnReachRallyPoint(XRObject* rallyPoint);
    virtual void OnEnterAsteroidField(XRObject* field);
    virtual void OnEnterMiningBase(XRObject* base);

    // State read and written by the map code.
    int32_t hitPoints = 0;
    int32_t damage = 0;
    int32_t maxHitPoints = 0;
    uint32_t abilityFlags = 0;
    int32_t fleetId = -1;
    int32_t attackTotal = 0;
    int32_t defenseTotal = 0;
    int32_t carriedPopulation = 0;
    int32_t roleCode = 0;
    int32_t constructionTargetId = -1;
    // The tile under which the ship stands in the sector map's tile lists.
    int32_t listedTileX = -1;
    int32_t listedTileY = -1;
    XRObject* orbitObject = nullptr;
    int32_t systemStarId = -1;
    classPlanet* orbitPlanet = nullptr;
    int32_t orbitSlot = -1;
    int32_t orbitExitValue = 0;
    TilePath path;
    TilePath queuedMoves;
    CAStarCalculator* pathFinder = nullptr;

    // --- record fields the colonies read and set when they launch a ship
    classShipTypes* pShipType = nullptr;
    classColony* pHomeColony = nullptr;
    int32_t bCommissioned = 0;
    int32_t nCreationYear = 2227;
    // The order mode the colony's build order gave the ship.
    int32_t nOrderMode = 0;
    // The ship is leaving its planet's orbit beside the planet.
    int32_t bLeavingPlanet = 0;
    int32_t nTargetId = -1;
};
