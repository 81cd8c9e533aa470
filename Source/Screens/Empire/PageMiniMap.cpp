// The layers the empire pages' mini maps start from.
#include "Screens/Empire/PageMiniMap.h"

// Builds a new set of switches by value, writing each layer named here outright instead of relying
// on the struct's defaults, so a page can change its own copy freely.
MiniMapSwitches PageMiniMapSwitches() {
    MiniMapSwitches layers;
    layers.grid = 1;
    layers.stars = 1;
    layers.planets = 1;
    layers.ships = 1;
    layers.ownership = 0;
    layers.manufacturing = 0;
    layers.population = 0;
    layers.autoPilot = 0;
    layers.ranges = 0;
    layers.viewFrame = 0;
    layers.resources = 0;
    layers.rallyPoints = 0;
    layers.trackedObject = 0;
    layers.tradeRoutes = 0;
    layers.anomalies = 0;
    layers.asteroidFields = 0;
    return layers;
}
