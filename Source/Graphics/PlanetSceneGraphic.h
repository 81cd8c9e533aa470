// A planet and its star as the galaxy map draws them, made on a scene of a screen's own (a model or
// scene view): the screens that show one planet build it here, with or without a galaxy map view.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <string>

class CShipGraphic;
class CStarGraphic;
class IScene;
class ISceneNode;
class classPlanet;
class classShipTypes;
class classStar;
class classStarShip;

// How a screen's scene shows the planet.
struct PlanetSceneLook {
    // The sphere's radius in the scene's units; the map draws every planet at 30.
    float radius = 30.0f;
    // Its moon or ring as a child of the sphere.
    bool moonAndRing = true;
    // The direction the planet, and its moon or ring, are lit from.
    gfx::Vec3 lightDirection{1.0f, -1.0f, -1.0f};
};

// The map's pictures of planets by quality, "Class_0.png" to "Class_36.png": one for every quality
// a planet reaches (36 at most).
inline constexpr int32_t kPlanetClassPictures = 37;

// The picture the planet's sphere shows: its own when it names one inside the game's folders, else
// the map's picture for its quality (a quality past the last picture shows the last); empty when
// its own names something else.
std::string PlanetSceneTextureName(const classPlanet& planet);
// As the map colours it: an owned planet in its owner's colour, a rich unowned one tinted red,
// another white.
gfx::Color PlanetSceneColour(const classPlanet& planet);

// The planet's sphere (surface, population lights, clouds by quality) in its colour, lit from the
// look's direction in its star's light colour, standing still at the origin, with its moon or ring.
// One reference for the caller; null without a scene or a usable surface picture.
ISceneNode* CreatePlanetSceneGraphic(IScene* scene, const classPlanet& planet, const PlanetSceneLook& look = {});

// The star at the origin of the scene, at the size given, with its flame speed, textures and
// appearance figures and the colour given. One reference for the caller; null without a scene or
// without the star's textures.
CStarGraphic* CreatePlanetSceneStar(IScene* scene, const classStar& star, float size, const gfx::Color& colour);

// The design a ship is drawn from, as on the map: its own, a fleet's first shown member's, else the
// galaxy's design of its design name; null when none is known.
const classShipTypes* PlanetSceneShipDesign(classStarShip& ship);

// The ship as the map draws it, without its map icon and place: its design's parts in its owner's
// ship style and colour at the origin (a fleet fitted to the map's fleet size and centred). One
// reference for the caller; null without a scene, a design or a model.
CShipGraphic* CreatePlanetSceneShip(IScene* scene, classStarShip& ship);
