// The icon overlays of the map editor's object nodes: planets, resources, ships, asteroid fields
// and ascension crystals are drawn inside an overlay wrapper that shows an icon while the view is
// zoomed out. A planet's icon tells its owner (the owner's logo, large on a homeworld) or, unowned,
// its quality; a ship's icon takes its owner's race colour. Stars have none.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <string>

class CMapRaceList;
class CXRMap;
class CXRMapObject;
class CXRPlanet;
class IScene;
class ISceneNode;

// The race names shown on planet overlays by owner slot 0-13; null outside.
const char* MapOverlayRaceName(int32_t slot);
// The owner logo of a slot 0-13 (the logo folder's file), empty outside.
std::string PlanetOwnerIcon(int32_t slot);
// The quality icon of an unowned planet.
const char* PlanetQualityIcon(int32_t quality);

struct PlanetOverlayLook {
    std::string mainIcon;
    float mainSize = 16.0f;
    std::string positionIcon; // icon 4
    std::string text;
};
// What the planet's overlay shows, by its owner, homeworld slot and quality.
PlanetOverlayLook PlanetOverlay(const CXRPlanet& planet, const CXRMap& map);

// The object's graphic made by its factory, wrapped in its overlay (stars: the graphic itself);
// one reference for the caller, null when the graphic cannot be made. A planet's map icons and
// text are those of marked when given (a dialog's preview looks like its working values but keeps
// the planet's own icons until OK), else the object's own.
ISceneNode* CreateEditorObjectNode(IScene* scene, const CXRMapObject& object, const CXRMap& map,
                                   const CMapRaceList& races, const CXRMapObject* marked = nullptr);
