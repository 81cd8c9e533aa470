// CPlanetSurface::GetImprovement, which the map objects' reactions to ships call.
#include "Planets/PlanetSurface.h"

IPlanetImprovement* CPlanetSurface::GetImprovement(int32_t, int32_t) const {
    // The grid keeps tile states only: no tile holds an improvement yet (as HasImprovementAt).
    return nullptr;
}
