// The map graphics' quality switches as the "Video" and "Display" preferences set them at start-up:
// the fixed-function path for every class, each class's untextured switch, no bump maps, no city
// lights, the specular factor, no point sprites and the level-of-detail distance; the ships' merged
// (enhanced) rendering and animated components.
#pragma once

struct MapGraphicsPreferences {
    bool forceTnL = false;
    bool noTexStars = false, noTexPlanets = false, noTexAnomalies = false, noTexRallyPoints = false;
    bool noTexResources = false, noTexAsteroidFields = false, noTexShips = false;
    // Battle effects: shock waves and damage bolts ("GfxForceNoTexDamage"), weapon shots and
    // defences ("GfxForceNoTexWeaponsDefenses").
    bool noTexDamage = false, noTexWeaponsDefenses = false;
    bool shipEnhancedRendering = true, shipAnimatedComponents = true;
    bool noBump = false, noCityLights = false, noPointSprites = false;
    // "SpecularIntensity" / 100.
    float specularIntensity = 1.0f;
    // The camera distance up to which detail animates (from "LevelOfDetailZoomLevel").
    float levelOfDetailDistance = 800.0f;
};

// Sets every map graphics class's switches from the preferences.
void ApplyMapGraphicsPreferences(const MapGraphicsPreferences& preferences);
// Whether the ship graphics draw on the fixed-function path (the frame-rate text names it).
bool IsShipTnLForced();
