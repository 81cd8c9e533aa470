// The Build command of the ship details screen and the fleet manager for one ship or fleet: a
// space truck cancels its work, mines the field or improves the mining base on its tile, or flips
// its automatic improvement; a constructor founds or upgrades a starbase, asks about a resource,
// or is refused on an asteroid field or in a sector that holds four of its owner's starbases.
#pragma once

#include <cstdint>

class CAsteroidField;
class CAsteroidFieldMiningBase;
class classStarShip;

// The asteroid field and the mining base on a ship's (or fleet's) tile, which decide its Build
// button; both null for a ship in no sector.
struct ShipTileMining {
    CAsteroidField* field = nullptr;
    CAsteroidFieldMiningBase* base = nullptr;
};
ShipTileMining FindTileMining(const classStarShip& ship);

enum class ShipBuildOutcome { Done, ConstructionCancelled, AutoImproveFlipped };

// With canCancel a truck at work cancels its job (the fleet manager's fleets have no such case).
ShipBuildOutcome RunShipBuildCommand(classStarShip& ship, bool canCancel);
// The owner's ordinary starbases (not mining, not ascension) in the sector.
int32_t CountOrdinaryStarbasesInSector(int32_t owner, int32_t sectorKey);
