// The lookups of built galaxy-unique improvements and trade goods by name.
#include "Galaxy/Galaxy.h"

#include "Galaxy/Planet.h"
#include "Planets/PlanetSurface.h"
#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Rules/AnomalyType.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ResourceType.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/DVIssue.h"
#include "Foundation/SavedImage.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/RuleFiles.h"
#include "Rules/StarType.h"
#include "Rules/Tech.h"
#include "Rules/StarbaseModule.h"
#include <cstring>
#include <functional>
#include <string>

// Finds a built improvement by name through a recorded planet and tile, and turns a record's
// technology name into an id. FindGalacticWonder and FindTradeGood differ only in the map they
// pass to the shared lookup. ResolveImprovementTech writes the id that BuildTechUnlockText later
// compares.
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
    // The map only says where the improvement was recorded. The tile may hold something else by
    // now, so the name and the built state are checked again before it is answered.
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

void classGalaxy::ResolveImprovementTech(CPlanetImpDBRecord* record) const {
    std::string name;
    // A record without a technology requirement is left as it is and gets no TechRequirementID.
    if (record == nullptr || !record->TryGetString("S_TechRequirement", name)) {
        return;
    }
    CCorePropertyValue id;
    id.SetInt(GetTechId(name.c_str(), false));
    record->SetProperty("TechRequirementID", id);
}
