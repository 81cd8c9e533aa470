// The saved game's object sections: planets, stars, anomalies, resources, crystals, asteroid
// fields and mining bases, civilizations, colonies, rally points, ships, fleets, the turn event
// log and the treaties. Every object writes its own image; these functions give the counts, the
// order and, on reading, the checks that keep a damaged file from reaching outside the tables.
#include "Saves/SaveGameObjects.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Saves/SaveGameFormat.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Turn/TurnEventLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace savegame {
namespace {

// A slot of the counts at the start of a section, patched once the images are written.
uint32_t Placeholder(ImageWriter& out) {
    const uint32_t at = out.Buffer().GetPosition();
    out.Int(0);
    return at;
}

void Patch(MemBuffer& buffer, uint32_t at, int32_t value) {
    const uint32_t end = buffer.GetPosition();
    buffer.SetPosition(at);
    buffer.WriteValue(value);
    buffer.SetPosition(end);
}

template <class Table> int32_t CountPresent(const Table& table, size_t first) {
    return static_cast<int32_t>(
        std::count_if(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(first), [](auto* p) { return p; }));
}

size_t Below(int32_t count, size_t size) {
    return static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(size)));
}

// The ships of the list that the ship sections hold: living, not on a trade route.
bool CountsAsShip(const classStarShip& ship) {
    return !ship.IsDestroyed() && !ship.IsOnTradeRoute();
}

bool WriteShipSections(classGalaxy& galaxy, MemBuffer& buffer) {
    ImageWriter out(buffer);
    std::vector<const classStarShip*> lone;
    std::vector<const CFleet*> fleets;
    for (const classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        if (ship->IsFleet()) {
            fleets.push_back(static_cast<const CFleet*>(ship));
        } else if (CountsAsShip(*ship) && !ship->IsInFleet()) {
            lone.push_back(ship);
        }
    }
    // A ship or fleet that cannot give its image fails the save: a file without it would lose it.
    WriteName(out, kShips);
    out.Int(static_cast<int32_t>(lone.size()));
    for (const classStarShip* ship : lone) {
        if (ship->Save(buffer) == 0) {
            DebugError("Save game: ship %s could not be written.", ship->GetName().c_str());
            return false;
        }
    }
    WriteName(out, kFleets);
    out.Int(static_cast<int32_t>(fleets.size()));
    for (const CFleet* fleet : fleets) {
        if (fleet->Save(buffer) == 0) {
            DebugError("Save game: fleet %s could not be written.", fleet->GetName().c_str());
            return false;
        }
    }
    return true;
}

void WriteTreaties(classGalaxy& galaxy, ImageWriter& out) {
    std::vector<const ITreaty*> taken;
    for (const classCivilization* civ : galaxy.civs) {
        if (!IsLiving(civ)) {
            continue;
        }
        std::vector<ITreaty*> held;
        civ->CopyTreaties(held);
        for (const ITreaty* treaty : held) {
            if (treaty != nullptr && treaty->IsActive() &&
                std::find(taken.begin(), taken.end(), treaty) == taken.end()) {
                taken.push_back(treaty);
            }
        }
    }
    WriteName(out, kTreaties);
    out.Int(static_cast<int32_t>(taken.size()));
    for (const ITreaty* treaty : taken) {
        out.Int(treaty->GetType());
        treaty->Save(out.Buffer());
    }
}

} // namespace

void WriteMapperImage(ImageWriter& out, const CSectorMapper* mapper, bool fog) {
    if (mapper == nullptr) {
        out.Int(0);
    } else if (fog) {
        mapper->SaveFogOfWar(out.Buffer());
    } else {
        mapper->SaveZoc(out.Buffer());
    }
}

bool WriteObjectSections(classGalaxy& galaxy, MemBuffer& buffer) {
    ImageWriter out(buffer);
    const size_t planetCount = Below(galaxy.planetCount, galaxy.planets.size());

    // The reader reads a colony image for every planet marked colonised, and the "Colonies" section
    // holds one for every colony: a planet marked colonised without a colony record would make the
    // reader take the next planet's image, so its mark is cleared (it has no colony to show).
    for (size_t id = 0; id < planetCount; ++id) {
        classPlanet* planet = galaxy.planets[id];
        if (planet != nullptr && planet->IsColonised() && galaxy.colonies[id] == nullptr) {
            DebugError("Saving: planet %zu is marked colonised but has no colony; the mark is cleared.", id);
            planet->SetColonised(0);
        }
    }

    WriteName(out, kPlanets);
    out.Int(CountPresent(galaxy.planets, planetCount));
    for (size_t id = 0; id < planetCount; ++id) {
        if (galaxy.planets[id] != nullptr) {
            galaxy.planets[id]->Save(buffer);
        }
    }

    WriteName(out, kStars);
    const size_t starCount = Below(galaxy.starCount, galaxy.stars.size());
    // The count is the galaxy's; the reader takes the images one per star index, so every
    // entry below it is written (an empty one as a bare star image would lose nothing, but the
    // tables never hold gaps there).
    out.Int(CountPresent(galaxy.stars, starCount));
    for (size_t id = 0; id < starCount; ++id) {
        if (galaxy.stars[id] != nullptr) {
            galaxy.stars[id]->Save(buffer);
        }
    }

    WriteName(out, kAnomalies);
    const uint32_t anomalyCountAt = Placeholder(out);
    out.Int(galaxy.anomalyCount);
    int32_t anomalies = 0;
    for (const classAnomaly* anomaly : galaxy.anomalies) {
        if (anomaly != nullptr && !anomaly->IsDestroyed()) {
            anomaly->Save(buffer);
            ++anomalies;
        }
    }
    Patch(buffer, anomalyCountAt, anomalies);

    WriteName(out, kResources);
    out.Int(CountPresent(galaxy.resources, galaxy.resources.size()));
    for (const classResource* resource : galaxy.resources) {
        if (resource != nullptr) {
            resource->Save(buffer);
        }
    }

    WriteName(out, kCrystals);
    const size_t crystalCount = Below(galaxy.crystalCount, galaxy.crystals.size());
    out.Int(static_cast<int32_t>(crystalCount));
    for (size_t i = 0; i < crystalCount; ++i) {
        if (galaxy.crystals[i] != nullptr) {
            galaxy.crystals[i]->Save(buffer);
        } else {
            out.Int(0);
        }
    }

    const size_t fieldCount = Below(galaxy.asteroidFieldCount, galaxy.asteroidFields.size());
    WriteName(out, kAsteroidFields);
    const int32_t fields = CountPresent(galaxy.asteroidFields, fieldCount);
    out.Int(fields);
    out.Int(galaxy.asteroidFieldCount);
    for (size_t i = 0; i < fieldCount; ++i) {
        if (galaxy.asteroidFields[i] != nullptr) {
            galaxy.asteroidFields[i]->Save(buffer);
        }
    }

    WriteName(out, kMiningBases);
    out.Int(CountPresent(galaxy.miningBases, fieldCount));
    out.Int(galaxy.miningBaseCount);
    for (size_t i = 0; i < fieldCount; ++i) {
        if (galaxy.miningBases[i] != nullptr) {
            galaxy.miningBases[i]->Save(buffer);
        }
    }

    WriteName(out, kCivs);
    out.Int(CountPresent(galaxy.civs, galaxy.civs.size()));
    for (const classCivilization* civ : galaxy.civs) {
        if (civ != nullptr) {
            civ->Save(buffer);
        }
    }

    SaveColoniesSection(buffer);

    WriteName(out, kRallyPoints);
    const int32_t rallyPoints = galaxy.rallyPointList ? galaxy.rallyPointList->Count() : 0;
    galaxy.rallyPointCount = rallyPoints;
    out.Int(rallyPoints);
    for (QVLinkedList* node = galaxy.rallyPointList; node != nullptr; node = node->GetNext()) {
        static_cast<const classRallyPoint*>(node)->Save(buffer);
    }

    if (!WriteShipSections(galaxy, buffer)) {
        return false;
    }

    // The turn event log's image, or an empty one when the galaxy has no log.
    WriteName(out, kTurnEventLog);
    if (galaxy.turnEventLog != nullptr) {
        galaxy.turnEventLog->Save(&buffer);
    } else {
        out.Int(0);
    }

    WriteTreaties(galaxy, out);
    return buffer.GetStatus() == kStatusOk;
}

} // namespace savegame
