// The values new map objects take: the object selected last writes its values here, the object
// dialogs write theirs, and each placement mode reads its kind's part. Lives for the whole run;
// New and Open leave it alone.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <string>

class CMapRaceList;
class CXRPlanet;
class CXRResource;
class CXRShip;
class CXRStar;

struct PlacementTemplate {
    struct Star {
        int32_t type = 3;
        float size = 75.0f;
        float rotationSpeed = 0.02f;
        float pattern = 0.5f;
        float density = 0.5f;
    } star;
    struct Planet {
        float size = 25.0f;
        float rotationSpeed = 0.0f;
        int32_t quality = 10;
        int32_t type = 0;
        int32_t terrainTileOffset = 0;
        int32_t flipTerrainHorz = 0;
        int32_t flipTerrainVert = 0;
    } planet;
    struct Resource {
        int32_t type = 1;
    } resource;
    struct Ship {
        int32_t owner = 0;
        int32_t shipStyle = 0;
        gfx::Color baseColour{1, 1, 1, 1};
        gfx::Color trimColour{1, 1, 1, 1};
        gfx::Color engineColour{1, 1, 1, 1};
        std::string type = "Avatar";
        std::string model = "Avatar";
        std::string shipCfgPath;
        std::string vornOrielShipCfgPath;
        std::string velmoraShipCfgPath;
    } ship;
};

// The one template of the program.
PlacementTemplate& GetPlacementTemplate();

// A selected object's values into the template.
void TakeStarValues(const CXRStar& star, PlacementTemplate& values);
void TakePlanetValues(const CXRPlanet& planet, PlacementTemplate& values);
void TakeResourceValues(const CXRResource& resource, PlacementTemplate& values);
// Owner and style; the three colours from the owner's race (left as they were when the race is not
// in the list); type, model and the configuration paths.
void TakeShipValues(CXRShip& ship, const CMapRaceList& races, PlacementTemplate& values);

// Keeps the template's ship on a design of the rules: when its type names none (the start value
// names one our rules lack, so a placed ship had no model to show and the game no design to
// make), the template takes the first design the ship dialog lists, its name and model. False
// when the rules hold no design with a display name.
bool KeepShipTemplateOnKnownDesign(PlacementTemplate& values);

// The template's values into a newly placed object.
void ApplyStarTemplate(const PlacementTemplate& values, CXRStar& star);
void ApplyPlanetTemplate(const PlacementTemplate& values, CXRPlanet& planet);
void ApplyResourceTemplate(const PlacementTemplate& values, CXRResource& resource);
void ApplyShipTemplate(const PlacementTemplate& values, CXRShip& ship);

// A race record's colour value ("r,g,b" packed as 0xRRGGBB) as a colour of opaque floats; false, and
// out untouched, when the slot has no race in the list. Slots outside 0-13 have none.
bool RaceColour(const CMapRaceList& races, int32_t slot, const char* valueName, gfx::Color* out);
