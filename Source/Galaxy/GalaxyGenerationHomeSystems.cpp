// Predefined star systems on a new game's start stars: which registered system a race's home star
// gets, and the system's planets laid over the star's five planet places.
#include "Galaxy/Galaxy.h"

#include "Galaxy/GenerationRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Rules/CustomStarSystems.h"

namespace {
// Names and texts of the race record are used up to this many characters.
constexpr size_t kHomeNameLength = 32;

// The orbit factor of a predefined planet without its own size: as a random planet's for a
// habitable class, half a random one's (from an eighth of the star's size on) for an
// uninhabitable one.
float DrawPredefinedOrbitFactor(int32_t quality) {
    if (quality > 0) {
        return static_cast<float>(DrawUpTo(12)) * 0.01f + static_cast<float>(quality * 150) * 0.0001f;
    }
    return static_cast<float>(DrawUpTo(699)) * 0.0005f + 0.125f;
}
} // namespace

const CCustomStarSystem* classGalaxy::FindHomeStarSystem(const std::string& homestar, const std::string& homeworld,
                                                         int32_t raceId) {
    if (!homestar.empty()) {
        if (const CCustomStarSystem* system = FindCustomStarSystem(homestar.substr(0, kHomeNameLength))) {
            return system;
        }
    }
    if (const CCustomStarSystem* system = FindCustomStarSystemOfPlanet(homeworld.substr(0, kHomeNameLength))) {
        return system;
    }
    if (raceId != -1) {
        if (const CCustomStarSystem* system = GetCustomStarSystem(raceId)) {
            return system;
        }
    }
    return FindCustomStarSystem("CustomDefault");
}

void classGalaxy::ApplyCustomStarSystem(classStar* star, const CCustomStarSystem* system) {
    if (star == nullptr) {
        return;
    }
    if (system == nullptr) {
        ResetStarSystem(star);
        return;
    }
    if (const char* display = system->GetDisplayName()) {
        star->RenameAll(display);
    }
    star->SetCustomSystemName(system->name);
    for (int32_t place = 0; place < kStarOrbitSlots; ++place) {
        classPlanet* planet = star->GetPlanet(place);
        if (planet == nullptr) {
            continue;
        }
        if (!planet->IsActive() || place >= system->GetPlanetCount()) {
            planet->SetActive(0);
        }
        const CCustomPlanet* definition = system->GetPlanet(place);
        if (definition == nullptr) {
            RollNewPlanet(planet);
            RollPlanetSatellite(planet, -1);
            planet->ReleaseSurface();
            continue;
        }
        planet->SetType(definition->category);
        planet->SetQuality(definition->planetClass);
        planet->SetFlipHorizontal(definition->flipHorizontal ? 1 : 0);
        planet->SetFlipVertical(definition->flipVertical ? 1 : 0);
        planet->SetTileOffset(definition->terrainTileOffset);
        planet->SetCustomPlanet(1);
        const std::string& name = !definition->displayName.empty() ? definition->displayName : definition->name;
        if (!name.empty()) {
            planet->SetNameAndBase(name);
        }
        if (!definition->texture.empty()) {
            planet->SetTextureFile(definition->texture.c_str());
        } else {
            planet->ChooseDefaultFiles();
        }
        planet->SetSecondTerrainFile(definition->terrainPalette.c_str());
        // The defined size is known before the ring is sized from it; a random size comes last.
        const float definedOrbit =
            definition->percentOfStarSize > 0.0f ? definition->percentOfStarSize * star->GetSize() : 0.0f;
        if (!definition->moon.empty()) {
            planet->SetMoonTextureFile(definition->moon.c_str());
            RollPlanetSatellite(planet, 1);
        }
        if (!definition->rings.empty()) {
            planet->SetRingTextureFile(definition->rings.c_str());
            if (definition->orbit > 0.0f) {
                const float scaled =
                    definition->orbit * (definedOrbit > 0.0f ? definedOrbit : planet->GetOrbitRadius());
                planet->SetRing(1, planet->GetRingNumber());
                planet->SetRingValue(2, scaled);
                planet->SetRingValue(0, definition->innerRadius + scaled);
                planet->SetRingValue(1, scaled + definition->outerRadius);
            } else {
                RollPlanetSatellite(planet, 2);
            }
        }
        if (!definition->rawTerrain.empty()) {
            planet->SetTerrainFile(definition->rawTerrain.c_str());
        }
        if (definedOrbit > 0.0f) {
            planet->SetOrbitRadius(definedOrbit);
        } else {
            planet->SetOrbitRadius(DrawPredefinedOrbitFactor(planet->GetQuality()) * star->GetSize());
        }
        planet->ReleaseSurface();
    }
}
