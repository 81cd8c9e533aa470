/*
 * Holds one shared set of values for placing objects. The Take functions copy an existing object's
 * values into it, and the Apply functions write them onto another object, so what was taken last
 * is what gets applied next. Ship types need an extra step, KeepShipTemplateOnKnownDesign, which
 * swaps a type not among the named designs for one that is. RaceColour serves the ship values here
 * and the ship overlays as well.
 */
#include "PlacementTemplate.h"

#include "MapObjects.h"
#include "MapRaceList.h"

#include "Rules/ComponentDef.h"

#include <vector>

PlacementTemplate& GetPlacementTemplate() {
    // Built on the first call and kept until the program ends. Callers get a reference to the same
    // object, so a change made through one is seen by the others.
    static PlacementTemplate values;
    return values;
}

void TakeStarValues(const CXRStar& star, PlacementTemplate& values) {
    values.star.type = star.GetType();
    values.star.size = star.GetSize();
    values.star.rotationSpeed = star.GetRotationSpeed();
    values.star.pattern = star.GetPattern();
    values.star.density = star.GetDensity();
}

void TakePlanetValues(const CXRPlanet& planet, PlacementTemplate& values) {
    values.planet.size = planet.GetSize();
    values.planet.rotationSpeed = planet.GetRotationSpeed();
    values.planet.quality = planet.GetQuality();
    values.planet.type = planet.GetType();
    values.planet.terrainTileOffset = planet.GetTerrainTileOffset();
    // Flips are kept as 1 or 0 and turned back into booleans by ApplyPlanetTemplate.
    values.planet.flipTerrainHorz = planet.GetFlipTerrainHorz() ? 1 : 0;
    values.planet.flipTerrainVert = planet.GetFlipTerrainVert() ? 1 : 0;
}

void TakeResourceValues(const CXRResource& resource, PlacementTemplate& values) {
    values.resource.type = resource.GetType();
}

// Answers false and leaves out untouched when no race has the slot, so callers can set a fallback
// colour beforehand.
bool RaceColour(const CMapRaceList& races, int32_t slot, const char* valueName, gfx::Color* out) {
    const CPropertyBucket* race = races.FindBySlot(slot);
    if (race == nullptr) {
        return false;
    }
    // The top byte is forced to 255, so the colour is always opaque. A packed 0x00FF8000 becomes
    // red 1, green about 0.5, blue 0, alpha 1, and a value of 0 gives opaque black.
    const uint32_t packed = race->GetColor(valueName, 0) | 0xFF000000u;
    *out = gfx::Color(static_cast<float>((packed >> 16) & 0xFF) / 255.0f,
                      static_cast<float>((packed >> 8) & 0xFF) / 255.0f, static_cast<float>(packed & 0xFF) / 255.0f,
                      static_cast<float>(packed >> 24) / 255.0f);
    return true;
}

void TakeShipValues(CXRShip& ship, const CMapRaceList& races, PlacementTemplate& values) {
    values.ship.owner = ship.GetOwner();
    values.ship.shipStyle = ship.GetShipStyle();
    // The three colours are looked up from the owner's race, not read from the ship. For an owner
    // without a race they keep what the template held before.
    RaceColour(races, ship.GetOwner(), "BaseColor", &values.ship.baseColour);
    RaceColour(races, ship.GetOwner(), "TrimColor", &values.ship.trimColour);
    RaceColour(races, ship.GetOwner(), "EngineColor", &values.ship.engineColour);
    values.ship.type = ship.GetType();
    values.ship.model = ship.GetModel();
    values.ship.shipCfgPath = ship.GetShipCfgPath();
    values.ship.vornOrielShipCfgPath = ship.GetVornOrielShipCfgPath();
    values.ship.velmoraShipCfgPath = ship.GetVelmoraShipCfgPath();
}

void ApplyStarTemplate(const PlacementTemplate& values, CXRStar& star) {
    star.SetSize(values.star.size);
    star.SetRotationSpeed(values.star.rotationSpeed);
    star.SetType(values.star.type);
    star.SetPattern(values.star.pattern);
    star.SetDensity(values.star.density);
}

void ApplyPlanetTemplate(const PlacementTemplate& values, CXRPlanet& planet) {
    planet.SetSize(values.planet.size);
    planet.SetRotationSpeed(values.planet.rotationSpeed);
    planet.SetQuality(values.planet.quality);
    planet.SetType(values.planet.type);
    planet.SetFlipTerrainHorz(values.planet.flipTerrainHorz != 0);
    planet.SetFlipTerrainVert(values.planet.flipTerrainVert != 0);
    planet.SetTerrainTileOffset(values.planet.terrainTileOffset);
}

void ApplyResourceTemplate(const PlacementTemplate& values, CXRResource& resource) {
    resource.SetType(values.resource.type);
}

// Answers true when the template's type is a named design, either already or after being replaced,
// and false with the template unchanged when there is no named design at all.
bool KeepShipTemplateOnKnownDesign(PlacementTemplate& values) {
    std::vector<CComponentDef*> designs;
    GetComponentsOfClass(kComponentShip, designs);
    CComponentDef* first = nullptr;
    for (CComponentDef* design : designs) {
        // Designs without a display name are passed over before the type is compared, so a
        // template holding such a type is moved to another design.
        if (*design->GetString("DisplayName", "") == '\0') {
            continue;
        }
        if (design->GetName() == values.ship.type) {
            return true;
        }
        // Remembers the first named design as the replacement but keeps looking, since the
        // template's own type may come later in the list.
        if (first == nullptr) {
            first = design;
        }
    }
    if (first == nullptr) {
        return false;
    }
    // Type and model change together because ApplyShipTemplate writes both. Owner, style, colours
    // and configuration paths stay as they were.
    values.ship.type = first->GetName();
    values.ship.model = first->GetString("Model", "");
    return true;
}

// Writes type, owner, style and model. The template's colours and configuration paths are not
// passed to the ship here.
void ApplyShipTemplate(const PlacementTemplate& values, CXRShip& ship) {
    ship.SetType(values.ship.type);
    ship.SetOwner(values.ship.owner);
    ship.SetShipStyle(values.ship.shipStyle);
    ship.SetModel(values.ship.model);
}
