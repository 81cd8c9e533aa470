// The scene nodes of the map editor's map objects.
#include "MapObjectGraphics.h"

#include "MapEditorAsteroidFieldGraphic.h"
#include "MapEditorGraphicsFactory.h"
#include "MapEditorShipGraphics.h"

#include "MapDocument.h"
#include "MapObjects.h"

#include "Graphics/AscensionCrystalGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/StarGraphic.h"

#include "Platform/Os/DebugOutput.h"

#include <string>

namespace {

// The game's star types by their number, as the game's data file StarTypes.xml defines them: the
// name, and the texture, halo and colour the game draws a star of that type with. A star's "Type"
// in the custom map file is this number, which the game's reader takes as its star type, so the
// editor offers and draws the same seven.
struct EditorStarType {
    // Shown to the user as text; the drawing code takes only the other three fields.
    const char* name;
    const char* texture;
    const char* halo;
    // Red, green, blue and alpha, in the order in which MapEditorStarColour hands them to
    // gfx::Color.
    float colour[4];
};
// The row's position is the star type's number, so rows must not be reordered or removed: a saved
// type would then draw as another star. If the count grew without a new row here, the last row
// would hold null names.
constexpr EditorStarType kEditorStarTypes[kMapEditorStarTypes] = {
    {"Red Dwarf", "RedDwarf.png", "RedDwarf_Halo.png", {1.0f, 0.45f, 0.3f, 1.0f}},
    {"Orange Dwarf", "OrangeDwarf.png", "OrangeDwarf_Halo.png", {1.0f, 0.7f, 0.35f, 1.0f}},
    {"Yellow Star", "YellowStar.png", "YellowStar_Halo.png", {1.0f, 0.95f, 0.7f, 1.0f}},
    {"White Dwarf", "WhiteDwarf.png", "WhiteDwarf_Halo.png", {0.9f, 0.95f, 1.0f, 1.0f}},
    {"Blue Giant", "BlueGiant.png", "BlueGiant_Halo.png", {0.55f, 0.7f, 1.0f, 1.0f}},
    {"Golden Giant", "GoldenGiant.png", "GoldenGiant_Halo.png", {1.0f, 0.85f, 0.4f, 1.0f}},
    {"Crimson Giant", "CrimsonGiant.png", "CrimsonGiant_Halo.png", {0.9f, 0.25f, 0.2f, 1.0f}},
};
// Indexed directly by planet quality, which is why the same file stands in several rows: each
// quality needs its own entry, even where it looks like its neighbour. Merging the repeats would
// shift every later quality to a wrong surface.
constexpr const char* kEditorPlanetSurfaces[kMapEditorPlanetQualities] = {
    "C02.png",      "C00.png",      "C05.png",      "C07.png",      "Crimson.png",  "Azure.png",    "Umber.png",
    "Ochre.png",    "Verdant.png",  "Class_20.png", "earth.png",    "Class_27.png", "Class_27.png", "Class_27.png",
    "class_14.png", "Azure.png",    "Azure.png",    "Azure.png",    "Azure.png",    "Azure.png",    "Azure.png",
    "class_20.png", "class_20.png", "class_20.png", "class_20.png", "class_20.png", "class_27.png"};
// Used where no usable sector size is known: an object without a map, or a size of zero or less.
constexpr int32_t kDefaultTilesPerSector = 15;

// Turns a number from the document into an index that is inside the table. A negative or too large
// one, such as -1, is reported and becomes row 0, so a bad value still draws something. The report
// comes with each lookup: one star of an unknown type causes three lines in CreateStarNode, for
// texture, halo and colour.
int32_t EditorTableRow(int32_t index, int32_t rows, const char* what) {
    if (index >= 0 && index < rows) {
        return index;
    }
    os::DebugOutput("Map editor: " + std::string(what) + " " + std::to_string(index) + " has no texture; row 0 used\n");
    return 0;
}

// Integer division in C++ cuts towards zero, which would put -1 and 1 in the same sector. This
// rounds down instead: -1 by 15 gives 0 with a remainder, so -1; -15 by 15 has no remainder and
// stays -1. The correction looks only at the value's sign, so the divisor must be positive.
int32_t FloorDivide(int32_t value, int32_t by) {
    int32_t q = value / by;
    return (value % by != 0 && value < 0) ? q - 1 : q;
}

} // namespace

const char* MapEditorStarTypeName(int32_t type) {
    return kEditorStarTypes[EditorTableRow(type, kMapEditorStarTypes, "star type")].name;
}

const char* MapEditorStarTexture(int32_t type) {
    return kEditorStarTypes[EditorTableRow(type, kMapEditorStarTypes, "star type")].texture;
}

const char* MapEditorStarHalo(int32_t type) {
    return kEditorStarTypes[EditorTableRow(type, kMapEditorStarTypes, "star type")].halo;
}

gfx::Color MapEditorStarColour(int32_t type) {
    const float* c = kEditorStarTypes[EditorTableRow(type, kMapEditorStarTypes, "star type")].colour;
    return gfx::Color(c[0], c[1], c[2], c[3]);
}

const char* MapEditorPlanetSurface(int32_t quality) {
    return kEditorPlanetSurfaces[EditorTableRow(quality, kMapEditorPlanetQualities, "planet quality")];
}

// Splits a map-wide position into a sector and a tile inside it. As the sector is rounded down,
// the tile lies between 0 and n - 1 even left of or above the origin: with 15 tiles, x = 32 gives
// sector 2, tile 2, and x = -1 gives sector -1, tile 14.
MapEditorPlace SplitMapEditorPlace(int32_t x, int32_t y, int32_t tilesPerSector) {
    // Also keeps the divisions below from dividing by zero.
    const int32_t n = tilesPerSector > 0 ? tilesPerSector : kDefaultTilesPerSector;
    MapEditorPlace place;
    place.sectorX = FloorDivide(x, n);
    place.sectorY = FloorDivide(y, n);
    place.tileX = x - place.sectorX * n;
    place.tileY = y - place.sectorY * n;
    return place;
}

MapEditorPlace MapObjectPlace(const CXRMapObject& object) {
    const CXRMap* map = object.GetMap();
    return SplitMapEditorPlace(object.GetX(), object.GetY(),
                               map != nullptr ? map->GetTilesPerSector() : kDefaultTilesPerSector);
}

// The type is looked up in the table three times, so texture, halo and colour come from the same
// row. The node goes to the caller with the reference it was created with, or as null when the
// creation failed.
CStarGraphic* CreateStarNode(IScene* scene, const CXRStar& star) {
    const MapEditorPlace at = MapObjectPlace(star);
    CStarGraphic* node =
        CreateStarGraphic(scene, at.sectorX, at.sectorY, at.tileX, at.tileY, star.GetRotationSpeed(), star.GetSize(),
                          MapEditorStarTexture(star.GetType()), MapEditorStarHalo(star.GetType()), star.GetPattern(),
                          star.GetDensity(), 0.5f, 0.01f, MapEditorStarColour(star.GetType()));
    if (node != nullptr) {
        node->SetName(star.GetName().c_str());
    }
    return node;
}

// Hangs the planet's moon or ring under the planet's node. False covers a planet that has no
// satellite as well as a failed creation, so it is not an error by itself.
bool AddSatelliteNode(IScene* scene, const CXRPlanet& planet, CPlanetoidGraphic* planetNode) {
    const CXRSatellite* satellite = planet.GetSatellite();
    if (satellite == nullptr || planetNode == nullptr) {
        return false;
    }
    gfx::Vec3 light;
    gfx::Color colour;
    // The satellite is lit with the planet's own light, so the planet's node must be complete
    // before this runs.
    planetNode->GetLightDirection(&light);
    planetNode->GetLightColor(&colour);
    // The planet's spin is added to the satellite's own speed: 0.25 and 0.5 give 0.75.
    const float speed = planet.GetRotationSpeed() + satellite->GetOrbitSpeed();
    ISceneNode* node = nullptr;
    if (satellite->GetSatelliteKind() == CXRSatellite::kMoon) {
        node = CreateOrbitingGraphic(scene, satellite->GetSatelliteSize(), speed, satellite->GetOrbit(), "M00.png",
                                     light, colour, planet.GetSize(), satellite->GetTilt1(), satellite->GetTilt2());
    } else if (satellite->GetSatelliteKind() == CXRSatellite::kRing) {
        // The ring begins at the orbit and is as wide as the satellite's size: orbit 150 and size
        // 40 give 150 and 190.
        node = CreateRingGraphic(scene, satellite->GetOrbit(), satellite->GetOrbit() + satellite->GetSatelliteSize(),
                                 speed, satellite->GetOrbit(), "R00.png", light, colour, planet.GetSize(),
                                 satellite->GetTilt1(), satellite->GetTilt2());
    }
    // A kind that is neither moon nor ring ends here too, as no branch made a node.
    if (node == nullptr) {
        return false;
    }
    planetNode->AddChild(node);
    // Gives back the creation's reference, leaving the planet as the owner. It must follow
    // AddChild: released first, the node could be gone before the planet takes it.
    node->Release();
    return true;
}

CPlanetoidGraphic* CreatePlanetNode(IScene* scene, const CXRPlanet& planet) {
    const MapEditorPlace at = MapObjectPlace(planet);
    // A planet without a star passes its own tile as the star's.
    const MapEditorPlace star = planet.GetStar() != nullptr ? MapObjectPlace(*planet.GetStar()) : at;
    CPlanetoidGraphic* node = CreatePlanetoidGraphicFromFile(
        scene, at.sectorX, at.sectorY, at.tileX, at.tileY, planet.GetRotationSpeed(), planet.GetSize(),
        MapEditorPlanetSurface(planet.GetQuality()), star.tileX, star.tileY, 0.0f, planet.GetQuality(),
        planet.GetFlipTerrainHorz() ? 1 : 0, planet.GetFlipTerrainVert() ? 1 : 0);
    if (node == nullptr) {
        return nullptr;
    }
    node->SetName(planet.GetName().c_str());
    // The result is ignored on purpose of the return value: a planet is returned whether or not it
    // got a satellite.
    AddSatelliteNode(scene, planet, node);
    return node;
}

CResourceGraphic* CreateResourceNode(IScene* scene, const CXRResource& resource) {
    const MapEditorPlace at = MapObjectPlace(resource);
    CResourceGraphic* node =
        CreateMapEditorResourceGraphic(scene, at.sectorX, at.sectorY, at.tileX, at.tileY, resource.GetType());
    if (node != nullptr) {
        node->SetName(resource.GetName().c_str());
    }
    return node;
}

CMapEditorAsteroidFieldGraphic* CreateAsteroidFieldNode(IScene* scene, const CXRAsteroidField& field) {
    const MapEditorPlace at = MapObjectPlace(field);
    // As with planets, a field without a star passes its own tile as the star's.
    const MapEditorPlace star = field.GetStar() != nullptr ? MapObjectPlace(*field.GetStar()) : at;
    CMapEditorAsteroidFieldGraphic* node =
        CreateMapEditorAsteroidFieldGraphic(scene, at.sectorX, at.sectorY, at.tileX, at.tileY, star.tileX, star.tileY,
                                            field.GetNumAsteroids(), field.GetRandomSeed());
    if (node != nullptr) {
        node->SetName(field.GetName().c_str());
    }
    return node;
}

CAscensionCrystalGraphic* CreateAscensionCrystalNode(IScene* scene, const CXRAscensionCrystal& crystal) {
    const MapEditorPlace at = MapObjectPlace(crystal);
    CAscensionCrystalGraphic* node =
        CreateAscensionCrystalGraphic(scene, at.sectorX, at.sectorY, at.tileX, at.tileY, 0);
    if (node != nullptr) {
        node->SetName(crystal.GetName().c_str());
    }
    return node;
}

// Picks the creator by the object's runtime type; the first cast that fits decides, so a class
// derived from one of these must be tested before its base. An object of no listed type gives
// null, the same answer as a failed creation. Satellites have no branch, as CreatePlanetNode adds
// them to their planet.
ISceneNode* CreateMapObjectNode(IScene* scene, const CXRMapObject& object) {
    if (const auto* star = dynamic_cast<const CXRStar*>(&object)) {
        return CreateStarNode(scene, *star);
    }
    if (const auto* planet = dynamic_cast<const CXRPlanet*>(&object)) {
        return CreatePlanetNode(scene, *planet);
    }
    if (const auto* resource = dynamic_cast<const CXRResource*>(&object)) {
        return CreateResourceNode(scene, *resource);
    }
    if (const auto* field = dynamic_cast<const CXRAsteroidField*>(&object)) {
        return CreateAsteroidFieldNode(scene, *field);
    }
    if (const auto* crystal = dynamic_cast<const CXRAscensionCrystal*>(&object)) {
        return CreateAscensionCrystalNode(scene, *crystal);
    }
    if (const auto* ship = dynamic_cast<const CXRShip*>(&object)) {
        return CreateShipNode(scene, *ship);
    }
    return nullptr;
}
