// The running galaxy written as a custom map: its size, the playable races, the active stars,
// planets, resources and asteroid fields, and the playable civilizations' ships.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/XmlWriter.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Platform/Os/Paths.h"
#include "Rules/ResourceType.h"
#include "Rules/ShipTypes.h"
#include "Saves/CustomMapFile.h"
#include "Ships/StarShip.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
// Turns the galaxy in play into an XML map document and saves it under the user's game folder. The
// save runs in two passes: it first gathers the playable civilizations and the stars, planets,
// resources, fields and ships to be written into lists, then writes the document from those lists.
// The object counts in the Info block therefore agree with the elements that follow. Position in
// this race table is the map player index, so its order must stay in step with the owner numbers
// written for planets.
constexpr std::array<const char*, kMapRaceSlots> kWrittenRaceNames = {
    "Veduza", "Dividez", "Vodadoda", "Zeriru", "Zuzeza", "Ruv",    "Vodo",
    "Vorev",  "Redivo",  "Ravavuz",  "Zirude", "Zerar",  "Custom", "KeshVarins"};

// A playable civilization: a major one, or the KeshVarins.
bool IsPlayable(const classCivilization* civ) {
    // An empty slot counts as not playable, and the KeshVarins' slot qualifies whatever its
    // civType is.
    return civ != nullptr && (civ->civType == kCivTypeMajor || civ->slotIndex == kKeshVarinCivSlot);
}

// Turns a galaxy slot into the map player index: slot 23 becomes 13, and any other slot, such as
// 4, passes through unchanged.
int32_t MapOwner(int32_t slot) {
    return slot == kKeshVarinCivSlot ? kKeshVarinPlayer : slot;
}

void AddInt(pugi::xml_node parent, const char* name, int32_t value) {
    XmlAddElementInt(parent, name, value);
}

void AddReal(pugi::xml_node parent, const char* name, float value) {
    XmlAddElementFloat(parent, name, value);
}

void AddText(pugi::xml_node parent, const char* name, const std::string& text) {
    XmlAddElementText(parent, name, text.c_str());
}

// Every character that is not a letter or a digit becomes "_".
std::string MapFileName(const char* title) {
    // A null title is treated like an empty one.
    std::string name = title != nullptr ? title : "";
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes. "My Map 2" becomes "My_Map_2".
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    // Keeps the file from being named by its extension alone when there is no title.
    return name.empty() ? std::string("_") : name;
}
} // namespace

// Returns kXmlWriteFailed at once when there is no user folder, before anything is gathered;
// otherwise the result is whatever the writer's Save reports. The galaxy's objects are only read,
// through const pointers that the lists borrow and do not own.
int32_t classGalaxy::SaveCustomMap(const char* title, const char* description) {
    const std::string folder = GameFolders().GetUserGameFolder();
    if (folder.empty()) {
        return kXmlWriteFailed;
    }
    std::vector<const classCivilization*> playable;
    int32_t homeless = 0;
    for (const classCivilization* civ : civs) {
        if (IsPlayable(civ)) {
            playable.push_back(civ);
            // A civilization for which no colony planet is found adds one to the homeless tally.
            homeless += civ->GetRandomColonyPlanet() == nullptr ? 1 : 0;
        }
    }
    // An owner equal to kMaxCivs stands for the observed player, so it is resolved before the
    // range test, which would otherwise reject it. Negative owners fail that test before civs is
    // indexed.
    auto ownerIsPlayable = [&](int32_t slot) {
        if (slot == kMaxCivs) {
            slot = g_observedPlayer;
        }
        return slot >= 0 && slot < kMaxCivs && IsPlayable(civs[static_cast<size_t>(slot)]);
    };

    std::vector<const classStar*> activeStars;
    std::vector<const classPlanet*> activePlanets;
    std::vector<const classResource*> activeResources;
    std::vector<const CAsteroidField*> activeFields;
    // The smaller of the count and the limit bounds the index, and empty or inactive entries are
    // passed over.
    for (int32_t i = 0; i < std::min(starCount, kMaxStars); ++i) {
        if (stars[static_cast<size_t>(i)] != nullptr && stars[static_cast<size_t>(i)]->IsActive()) {
            activeStars.push_back(stars[static_cast<size_t>(i)]);
        }
    }
    for (int32_t i = 0; i < std::min(planetCount, kMaxPlanets); ++i) {
        if (planets[static_cast<size_t>(i)] != nullptr && planets[static_cast<size_t>(i)]->IsActive()) {
            activePlanets.push_back(planets[static_cast<size_t>(i)]);
        }
    }
    for (const classResource* resource : resources) {
        if (resource != nullptr && resource->IsActive()) {
            activeResources.push_back(resource);
        }
    }
    for (const CAsteroidField* field : asteroidFields) {
        if (field != nullptr && field->IsActive()) {
            activeFields.push_back(field);
        }
    }
    // Keeps the tile a ship will be written at beside the ship, since that tile may belong to its
    // fleet or planet.
    struct MapShip {
        const classStarShip* ship;
        int32_t x;
        int32_t y;
    };
    std::vector<MapShip> mapShips;
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        // Fleets themselves are dropped, but their member ships are separate entries in the list
        // and are kept, each at the fleet's tile.
        if (ship->IsDestroyed() || ship->IsOnTradeRoute() || ship->IsFleet() || ship->IsStarbase() ||
            !ownerIsPlayable(ship->GetOwner())) {
            continue;
        }
        // A ship off the map (in a fleet, in orbit) stands where its fleet or the object it is at
        // stands; one with neither has no place on the map.
        const XRObject* at = ship;
        // The fleet is asked first and the orbited planet second, so an inactive ship whose fleet
        // stands at (12, 30) is written at (12, 30). The cast gives both branches a common pointer
        // type.
        if (!ship->IsActive()) {
            at = ship->GetFleet() != nullptr ? static_cast<const XRObject*>(ship->GetFleet()) : ship->pOrbitPlanet;
        }
        if (at != nullptr) {
            mapShips.push_back({ship, at->GetTileX(), at->GetTileY()});
        }
    }

    XmlDocumentWriter writer("XR2Map", "ISO-8859-1");
    pugi::xml_node root = writer.GetRoot();
    pugi::xml_node checksum = writer.AppendElement(root, "DataChecksum");
    checksum.append_attribute("NoParse") = 1;
    AddText(checksum, "Ignore", "Title,DisplayName,CustomName,Description");
    AddText(checksum, "Translate", "Title,DisplayName,Description");

    pugi::xml_node info = writer.AppendElement(root, "Info");
    AddText(info, "Title", title != nullptr ? title : "");
    AddText(info, "Description", description != nullptr ? description : "");
    AddInt(info, "NumPlayers", static_cast<int32_t>(playable.size()));
    // The map is square, so one number serves as both width and height.
    AddInt(info, "Width", sectorsAcross);
    AddInt(info, "Height", sectorsAcross);
    // Size is the position of the width in the standard table. A width that is not in the table
    // gives 0, the same as the first entry, while Width and Height still hold the real number.
    const auto* size = std::find(std::begin(kStandardGalaxySizes), std::end(kStandardGalaxySizes), sectorsAcross);
    AddInt(info, "Size",
           size == std::end(kStandardGalaxySizes) ? 0 : static_cast<int32_t>(size - kStandardGalaxySizes));
    AddInt(info, "Stars", static_cast<int32_t>(activeStars.size()));
    AddInt(info, "Planets", static_cast<int32_t>(activePlanets.size()));
    AddInt(info, "Resources", static_cast<int32_t>(activeResources.size()));
    AddInt(info, "Ships", static_cast<int32_t>(mapShips.size()));
    AddInt(info, "AsteroidFields", static_cast<int32_t>(activeFields.size()));
    // Read as a flag (may start homeless): every playable civilization here owns its planets or is counted.
    AddInt(info, "HomelessPlayers", homeless);
    AddInt(info, "VornOrielMap", 1);

    pugi::xml_node race = writer.AppendElement(root, "Race");
    // All the names are written with their index, from Veduza as 0 to KeshVarins as 13, whether or
    // not the race is in this game.
    for (size_t i = 0; i < kWrittenRaceNames.size(); ++i) {
        AddInt(race, kWrittenRaceNames[i], static_cast<int32_t>(i));
    }
    for (const classStar* star : activeStars) {
        pugi::xml_node element = writer.AppendElement(root, "Star");
        element.append_attribute("Name") = star->GetName().c_str();
        AddInt(element, "CustomName", 1);
        AddInt(element, "X", star->GetTileX());
        AddInt(element, "Y", star->GetTileY());
        AddReal(element, "Size", star->GetSize());
        AddReal(element, "RotationSpeed", star->GetRotationSpeed());
        AddReal(element, "Pattern", star->GetPattern());
        AddReal(element, "Density", star->GetDensity());
        AddInt(element, "Type", star->GetStarType());
    }
    for (const classPlanet* planet : activePlanets) {
        pugi::xml_node element = writer.AppendElement(root, "Planet");
        element.append_attribute("Name") = planet->GetName().c_str();
        AddInt(element, "CustomName", 1);
        if (planet->IsHomeworld()) {
            AddInt(element, "Homeworld", 1);
        }
        AddInt(element, "X", planet->GetTileX());
        AddInt(element, "Y", planet->GetTileY());
        // A planet without a playable owner gets no Owner element at all; the map's planet record
        // starts with owner -1.
        if (ownerIsPlayable(planet->GetOwner())) {
            AddInt(element, "Owner", MapOwner(planet->GetOwner()));
        }
        AddInt(element, "Quality", planet->GetQuality());
        AddInt(element, "Type", planet->GetType());
        AddReal(element, "RotationSpeed", 0.17f);
        AddInt(element, "Influence", planet->GetBaseInfluence());
        const classStar* star = GetStar(planet->GetStarId());
        // The planet refers to its star by name, the same text as the star's Name attribute, and
        // the text is empty when it has no star.
        AddText(element, "Star", star != nullptr ? star->GetName() : std::string());
        // The ring is tested first, so a planet with both a ring and a moon is written with the
        // ring only.
        if (planet->HasRing()) {
            pugi::xml_node ring = writer.AppendElement(element, "Ring");
            AddReal(ring, "SatelliteSize", 5.0f);
            // The ring's orbit: its inner edge (the planet's orbit around its star is not the ring's).
            AddReal(ring, "Orbit", planet->GetRingValue(2));
            AddReal(ring, "OrbitSpeed", 0.5f);
            AddReal(ring, "Tilt1", 0.0f);
            AddReal(ring, "Tilt2", 0.0f);
        } else if (planet->HasMoon()) {
            pugi::xml_node moon = writer.AppendElement(element, "Moon");
            AddReal(moon, "SatelliteSize", 5.0f);
            AddReal(moon, "Orbit", 46.0f);
            AddReal(moon, "OrbitSpeed", 0.6f);
            AddReal(moon, "Tilt1", 0.0f);
            AddReal(moon, "Tilt2", 0.0f);
        }
    }
    for (const classResource* resource : activeResources) {
        pugi::xml_node element = writer.AppendElement(root, "Resource");
        AddInt(element, "X", resource->GetTileX());
        AddInt(element, "Y", resource->GetTileY());
        // A resource without a type is written as type 0.
        AddInt(element, "Type", resource->GetResourceType() != nullptr ? resource->GetResourceType()->id : 0);
    }
    for (const CAsteroidField* field : activeFields) {
        pugi::xml_node element = writer.AppendElement(root, "AsteroidField");
        // A field's name goes into a DisplayName element, not a Name attribute as for stars and
        // planets.
        AddText(element, "DisplayName", field->GetName());
        AddInt(element, "CustomName", 1);
        AddInt(element, "X", field->GetTileX());
        AddInt(element, "Y", field->GetTileY());
        AddInt(element, "NumAsteroids", field->GetAsteroidCount());
        AddInt(element, "RandomSeed", field->GetSeed());
        const classStar* star = GetStar(field->GetStarId());
        AddText(element, "Star", star != nullptr ? star->GetName() : std::string());
    }
    // The position comes from the gathered entry, not from the ship, because an inactive ship
    // takes the tile of its fleet or planet.
    for (const auto& [ship, x, y] : mapShips) {
        pugi::xml_node element = writer.AppendElement(root, "Ship");
        element.append_attribute("Name") = ship->GetName().c_str();
        // LoadCustomMapShips prefers the display name over Name when it names the ship it makes.
        AddText(element, "DisplayName", ship->GetName());
        AddInt(element, "CustomName", 1);
        AddInt(element, "X", x);
        AddInt(element, "Y", y);
        AddText(element, "Type", ship->GetDesign() != nullptr ? ship->GetDesign()->name : std::string());
        // The slot is written as it is, without MapOwner, so a KeshVarin ship carries 23 while
        // their planets carry 13. LoadCustomMapShips accepts either number for them.
        AddInt(element, "Owner", ship->GetOwner());
        // With a planet named, LoadCustomMapShips looks it up and puts the ship in its orbit;
        // without one, the ship stays active on its tile.
        if (ship->pOrbitPlanet != nullptr) {
            AddText(element, "Planet", ship->pOrbitPlanet->GetName());
        }
    }
    // The folder has to exist before Save can create a file in it.
    os::CreateFolders(folder + "\\CustomMaps");
    return writer.Save((folder + "\\CustomMaps\\" + MapFileName(title) + ".XR2Map").c_str());
}
