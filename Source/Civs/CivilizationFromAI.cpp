// classCivilization::ReplaceShipTypeInBuildQueues, which the computer players' design updates use.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"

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
