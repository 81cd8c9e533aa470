// classStarShip::Save and CFleet::Save, which the saved game calls for its "Ships" and "Fleets".
// The ship's image is not built yet: both refuse, so that a game with ships is not saved without
// them (the save fails and the previous save is kept).
#include "Ships/Fleet.h"

#include "Foundation/DebugLog.h"

uint32_t classStarShip::Save(MemBuffer&) const {
    DebugError("Ship %s: ship images cannot be written yet.", GetName().c_str());
    return 0;
}

uint32_t CFleet::Save(MemBuffer&) const {
    DebugError("Fleet %s: fleet images cannot be written yet.", GetName().c_str());
    return 0;
}
