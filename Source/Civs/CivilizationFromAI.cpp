// classCivilization::ReplaceShipTypeInBuildQueues, which the computer players' design updates use,
// and CountOwnShipsAt, the count of ordinary starbases in a sector their constructor orders ask.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"

// Gives the new design to each own colony that has a starport and is building the old one;
// colonies busy with something else keep their order. The map view is told only for the current
// player's colonies, and only when the colony has a planet to name in the notice.
void classCivilization::ReplaceShipTypeInBuildQueues(classShipTypes* oldDesign, classShipTypes* newDesign,
                                                     int32_t mode) {
    const bool human = slotIndex == g_currentPlayer;
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        if (colony.hasStarport == 0 || !colony.IsBuildingDesign(oldDesign)) {
            return;
        }
        colony.BuildShip(newDesign, mode);
        if (human && colony.planet != nullptr) {
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, colony.planet);
        }
    });
}

// Counts the living starbases of this civilization in one sector, leaving out those tied to a
// resource or a crystal. A nonzero excludeMobile drops mobile ones too: with two plain bases, one
// of them mobile, the result is 2 or 1. Without a sector mapper it is 0.
int32_t classCivilization::CountOwnShipsAt(int32_t sectorKey, int32_t excludeMobile) const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (auto [it, end] = mapper->GetStarbasesInSector(sectorKey); it != end; ++it) {
        const auto* base = static_cast<const classStarShip*>(it->second);
        const classStarbase* record = base->GetStarbase();
        if (base->GetOwner() != slotIndex || base->IsDestroyed() || record == nullptr || record->pResource != nullptr ||
            record->pCrystal != nullptr) {
            continue;
        }
        if (excludeMobile != 0 && base->IsMobileStarbase(true)) {
            continue;
        }
        ++count;
    }
    return count;
}
