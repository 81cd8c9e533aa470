// The lookups of built galaxy-unique improvements and trade goods by name.
#include "Galaxy/Galaxy.h"

#include "Galaxy/Planet.h"
#include "Planets/PlanetSurface.h"

// Resolves a unique improvement's name to the object standing on a planet, with one shared search
// behind the wonder and trade good lookups. The name maps hold only a location, so the search goes
// from planet to surface to tile and checks what it finds there.
IPlanetImprovement*
classGalaxy::FindImprovementAtLocation(const std::string& name,
                                       const std::map<std::string, ImprovementLocation>& map) const {
    const auto found = map.find(name);
    if (found == map.end()) {
        return nullptr;
    }
    const ImprovementLocation& where = found->second;
    if (where.planetIndex < 0 || where.planetIndex >= kMaxPlanets) {
        return nullptr;
    }
    classPlanet* planet = planets[static_cast<size_t>(where.planetIndex)];
    CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
    IPlanetImprovement* improvement = surface ? surface->GetImprovement(where.column, where.row) : nullptr;
    std::string internalName;
    // The map entry may be outdated: the tile must still hold this very improvement, fully built,
    // or the answer is null.
    if (improvement == nullptr || !improvement->GetInternalName(internalName) || internalName != name ||
        improvement->GetState() != kImprovementBuilt) {
        return nullptr;
    }
    return improvement;
}

IPlanetImprovement* classGalaxy::FindGalacticWonder(const std::string& name) const {
    return FindImprovementAtLocation(name, wondersByName);
}

IPlanetImprovement* classGalaxy::FindTradeGood(const std::string& name) const {
    return FindImprovementAtLocation(name, tradeGoodsByName);
}
