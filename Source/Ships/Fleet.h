// A fleet: a ship object whose members move and fight together. Its rules grow on this class.
#pragma once

#include "Ships/StarShip.h"

class CFleet : public classStarShip {
public:
    // Takes in the owner's ships standing on the position's tile, merging other fleets.
    void GatherShipsAt(const Vec3& position, int32_t first, int32_t second);
    // Whether the ship joined.
    bool AddShip(classStarShip* ship);
    // Every member leaves the fleet.
    void Disband();
    // The fleet's image with its members' inside (StarShipFromSaves.cpp until it is built).
    uint32_t Save(MemBuffer& buffer) const;
};
