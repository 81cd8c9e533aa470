// The ships a custom map places for its players, and the translated names a localized copy of a
// map lays over the objects a map made.
#include "Saves/CustomMapFile.h"

#include "Foundation/DebugLog.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <utility>
#include <vector>

namespace {
constexpr const char* kUnnamedShip = "Unknown";

// Computer players' roles of a map's ship, by the first ability of its design that names one.
struct RoleOfAbility {
    uint32_t ability;
    int32_t role;
};
constexpr RoleOfAbility kRolesOfAbilities[] = {
    {ShipAbility::Colonize, 7},    {ShipAbility::Troops, 3},
    {ShipAbility::Spore, 19},      {ShipAbility::ConstructStarbase, 10},
    {ShipAbility::SpaceTruck, 18}, {ShipAbility::Trade, 8},
    {ShipAbility::Survey, 6},
};
constexpr int32_t kRoleDefender = 1;
constexpr int32_t kRoleAttacker = 2;
constexpr int32_t kRoleIdle = 17;

int32_t RoleOfDesign(const classShipTypes& design) {
    for (const RoleOfAbility& row : kRolesOfAbilities) {
        if ((design.currentStats.abilityFlags & row.ability) != 0) {
            return row.role;
        }
    }
    float attack = 0.0f;
    float defence = 0.0f;
    for (int32_t kind = 0; kind < 3; ++kind) {
        attack += design.GetAttack(kind);
        defence += design.GetDefense(kind);
    }
    if (attack > 0.0f || defence > 0.0f) {
        return attack < defence ? kRoleDefender : kRoleAttacker;
    }
    return kRoleIdle;
}

// The map player whose ships a map owner index brings: the player the map ties to that owner's
// race, else the owner index itself.
int32_t PlayerOfOwner(const CustomMapDocument& map, int32_t owner) {
    for (int32_t player = 0; player < kMapRaceSlots; ++player) {
        if (CustomMapSlotOfPlayer(map, player) == owner) {
            return player;
        }
    }
    return owner;
}

} // namespace

int32_t LoadCustomMapShips(classGalaxy& galaxy, const std::string& path, int32_t slot, int32_t mapOwner) {
    CustomMapDocument map;
    if (!ReadCustomMapFile(path, map) || mapOwner < 0) {
        return 0;
    }
    const int32_t player = PlayerOfOwner(map, mapOwner);
    // The game's map writer gives a KeshVarin ship their slot as its owner while their planets
    // carry their map player index: either brings the ship to them.
    const bool keshVarins = mapOwner == kKeshVarinCivSlot;
    int32_t created = 0;
    for (const CustomMapShip& entry : map.ships) {
        if (entry.owner != player && !(keshVarins && entry.owner == kKeshVarinCivSlot)) {
            continue;
        }
        // A ship off the map would stand on no tile of any sector.
        if (!CustomMapTileOnMap(galaxy, entry.x, entry.y)) {
            DebugError("Custom map: ship %s stands off the map at (%d, %d); it is left out.", entry.name.c_str(),
                       entry.x, entry.y);
            continue;
        }
        classPlanet* planet = entry.planet.empty() ? nullptr : galaxy.FindPlanetByName(entry.planet.c_str());
        classStarShip* ship = galaxy.NewShip(entry.design.c_str(), slot, planet);
        // A design the game does not know makes no ship (the galaxy would make one without a design).
        if (ship != nullptr && ship->GetDesign() == nullptr) {
            ship->RemoveFromList(galaxy.shipList);
            galaxy.ShipUnlinked(ship);
            delete ship;
            ship = nullptr;
        }
        if (ship == nullptr) {
            DebugError("Custom map: ship %s has the unknown design %s; it is left out.", entry.name.c_str(),
                       entry.design.c_str());
            continue;
        }
        if (!entry.displayName.empty()) {
            ship->SetName(entry.displayName);
        } else if (!entry.name.empty() && entry.name != kUnnamedShip) {
            ship->SetName(entry.name);
        }
        ship->MoveToTile(entry.x, entry.y);
        // A ship at its planet waits in orbit; one whose planet the map does not hold is kept
        // inactive where the map put it.
        if (planet != nullptr) {
            if (planet->AddOrbitingShip(ship, -1) != 0) {
                ship->UpdateSector();
            }
        } else {
            ship->SetActive(entry.planet.empty() ? 1 : 0);
            if (!entry.planet.empty()) {
                DebugError("Custom map: ship %s is at the unknown planet %s; it is kept inactive.", entry.name.c_str(),
                           entry.planet.c_str());
            }
            ship->UpdateSector();
            ship->UpdateSensorCoverage(0);
        }
        if (slot != g_currentPlayer && ship->GetDesign() != nullptr) {
            ship->nRole = RoleOfDesign(*ship->GetDesign());
        }
        ++created;
    }
    return created;
}

namespace {
classStar* StarNamed(classGalaxy& galaxy, const std::string& name) {
    for (int32_t s = 0; s < galaxy.starCount; ++s) {
        classStar* star = galaxy.stars[static_cast<size_t>(s)];
        if (star != nullptr && (star->GetUniqueKey() == name || star->GetName() == name)) {
            return star;
        }
    }
    return nullptr;
}

CAsteroidField* FieldNamed(classGalaxy& galaxy, const std::string& name) {
    for (int32_t f = 0; f < galaxy.asteroidFieldCount; ++f) {
        CAsteroidField* field = galaxy.asteroidFields[static_cast<size_t>(f)];
        if (field != nullptr && field->GetName() == name) {
            return field;
        }
    }
    return nullptr;
}
} // namespace

int32_t ApplyCustomMapDisplayNames(classGalaxy& galaxy, const std::string& path, CustomMapNames which) {
    CustomMapDocument map;
    if (!ReadCustomMapFile(path, map)) {
        return 0;
    }
    int32_t renamed = 0;
    if (which == CustomMapNames::Ships) {
        for (const CustomMapShip& entry : map.ships) {
            if (entry.name == kUnnamedShip || entry.displayName.empty()) {
                continue;
            }
            if (classStarShip* ship = galaxy.FindShipByName(entry.name.c_str())) {
                ship->SetName(entry.displayName);
                ++renamed;
            }
        }
        return renamed;
    }
    // Planets and asteroid fields are found before their stars are renamed: a star's new name
    // renames its planets and fields.
    std::vector<std::pair<classPlanet*, const std::string*>> planets;
    for (const CustomMapPlanet& entry : map.planets) {
        classPlanet* planet = entry.displayName.empty() ? nullptr : galaxy.FindPlanetByName(entry.name.c_str());
        if (planet != nullptr) {
            planets.emplace_back(planet, &entry.displayName);
        }
    }
    std::vector<std::pair<CAsteroidField*, const std::string*>> fields;
    for (const CustomMapAsteroidField& entry : map.asteroidFields) {
        CAsteroidField* field = entry.displayName.empty() ? nullptr : FieldNamed(galaxy, entry.name);
        if (field != nullptr) {
            fields.emplace_back(field, &entry.displayName);
        }
    }
    for (const CustomMapStar& entry : map.stars) {
        classStar* star = entry.displayName.empty() ? nullptr : StarNamed(galaxy, entry.name);
        if (star != nullptr) {
            star->SetNameAndPlanets(entry.displayName);
            ++renamed;
        }
    }
    for (const auto& [planet, name] : planets) {
        planet->SetNameAndBase(*name);
        ++renamed;
    }
    for (const auto& [field, name] : fields) {
        field->SetName(*name);
        ++renamed;
    }
    return renamed;
}
