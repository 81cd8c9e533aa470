// The scene node of each map object of the editor's document, as the editor's frame makes it: the
// object's absolute tile split into sector and tile by the map's tiles per sector, its values handed
// to the graphics factory of its kind, and the node named after the object. The texture tables by
// star Type and planet Quality live here too. Every function returns the node with one reference
// (the caller's), not yet added to a parent, or null.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>

class CAscensionCrystalGraphic;
class CMapEditorAsteroidFieldGraphic;
class CPlanetoidGraphic;
class CResourceGraphic;
class CStarGraphic;
class CXRAscensionCrystal;
class CXRAsteroidField;
class CXRMapObject;
class CXRPlanet;
class CXRResource;
class CXRStar;
class IScene;
class ISceneNode;

inline constexpr int32_t kMapEditorStarTypes = 7;
inline constexpr int32_t kMapEditorPlanetQualities = 27;

// The game's star types by star Type 0-6 (its data file's numbers, which the map file carries):
// the name the star dialog lists, the texture, its halo and the colour the star is drawn in.
// Another type reads row 0, logged.
const char* MapEditorStarTypeName(int32_t type);
const char* MapEditorStarTexture(int32_t type);
const char* MapEditorStarHalo(int32_t type);
gfx::Color MapEditorStarColour(int32_t type);
// The planet surface by Quality 0-26; another quality reads row 0, logged.
const char* MapEditorPlanetSurface(int32_t quality);

// An absolute tile as sector and tile inside it (quotient and remainder by the tiles per sector; a
// map without a size of sector counts 15).
struct MapEditorPlace {
    int32_t sectorX = 0, sectorY = 0, tileX = 0, tileY = 0;
};
MapEditorPlace SplitMapEditorPlace(int32_t x, int32_t y, int32_t tilesPerSector);
// The object's place by its map's tiles per sector.
MapEditorPlace MapObjectPlace(const CXRMapObject& object);

// Its RotationSpeed, Size, the textures of its Type, Pattern and Density as the noise seeds, quality
// 0.5 and the colour of its Type.
CStarGraphic* CreateStarNode(IScene* scene, const CXRStar& star);
// Lit from its star's tile (its own without a star), the surface of its Quality, population 0, its
// flips; with its moon ("M00.png") or ring ("R00.png") as a child, lit as the planet is.
CPlanetoidGraphic* CreatePlanetNode(IScene* scene, const CXRPlanet& planet);
// The moon or ring of a planet's satellite under the planet's node (its light read from there);
// kinds other than moon and ring get none. True when a satellite node was added.
bool AddSatelliteNode(IScene* scene, const CXRPlanet& planet, CPlanetoidGraphic* planetNode);
CResourceGraphic* CreateResourceNode(IScene* scene, const CXRResource& resource);
CMapEditorAsteroidFieldGraphic* CreateAsteroidFieldNode(IScene* scene, const CXRAsteroidField& field);
CAscensionCrystalGraphic* CreateAscensionCrystalNode(IScene* scene, const CXRAscensionCrystal& crystal);
// The node of any of the kinds above or of a ship (MapEditorShipGraphics.h); null for another kind.
ISceneNode* CreateMapObjectNode(IScene* scene, const CXRMapObject& object);
