// The graphics factory: one free function per kind of map object that makes the object's scene node,
// hands it its settings, initialises it on the scene, stands it at its tile centre and names it after
// what it shows. Each returns the node with one reference, which belongs to the caller, or null.
// The functions take no lock: a caller that may run while a frame renders holds the render lock.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CAnomalyGraphic;
class CAscensionCrystalGraphic;
class CAsteroidFieldGraphic;
class CFleetGraphic;
class COrbitingGraphic;
class CPlanetoidGraphic;
class CRallyPointGraphic;
class CResourceGraphic;
class CRingGraphic;
class CShipGraphic;
class CShockwaveGraphic;
class CStarGraphic;
class IScene;
class ISceneNode;
class classShipTypes;

namespace gfx {
class Texture;
} // namespace gfx

// The width of one map tile in world units, and the height of the galaxy plane.
inline constexpr int32_t kMapTileSize = 100;
inline constexpr float kMapPlaneHeight = 0.0f;
// Node names are bounded to this many bytes with the terminator; longer names are cut.
inline constexpr size_t kNodeNameCapacity = 260;

// The world position of the centre of tile (x, y): map x along world x, map y along world z.
gfx::Vec3 TileCentre(int32_t tileX, int32_t tileY);
// The unit vector in the map plane from the star's tile centre to the object's; zero on one tile.
gfx::Vec3 LightDirectionFromStar(int32_t starTileX, int32_t starTileY, int32_t tileX, int32_t tileY);

// Sets the node's local matrix to Rx * Ry * Rz followed by the translation (angles in radians);
// nothing for a null node.
void SetNodeTransform(ISceneNode* node, float x, float y, float z, float rotationX = 0, float rotationY = 0,
                      float rotationZ = 0);

// Writes "Exp_NN.png" with NN from 01 to 13 drawn from the graphics stream; nothing without a
// buffer or with one too small for the name.
void RandomExplosionTextureName(char* buffer, size_t capacity);

// "Sector x.y, tile x.y" as the map nodes print it: "%d.%d.%d.%d".
std::string FormatTilePlace(int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY);

// The names of the ship and fleet nodes, cut to kNodeNameCapacity - 1 bytes. A missing member or
// text is printed as "(null)".
std::string FormatShipNodeName(const char* stylePrefix, int32_t number, uint32_t tick);
// "Ship_<model>_<prefix>_<tick>", the name of a ship made from its model files.
std::string FormatShipModelNodeName(const char* modelName, const char* stylePrefix, uint32_t tick);
std::string FormatFleetNodeName(ISceneNode* const members[3], const char* fleetText, uint32_t tick);

// "Star_sx.sy.tx.ty". The turbulence is one draw of the graphics stream, (r mod 25) x 0.01; a 0
// leaves the star's own default, which it draws at Init.
CStarGraphic* CreateStarGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                float flameSpeed, float starSize, const char* starTexture, const char* glowTexture,
                                float noiseSeed0, float noiseSeed1, float quality, float unused,
                                const gfx::Color& colour);

// "Planetoid_sx.sy.tx.ty_HS[stx.sty]", lit white from the star's tile.
CPlanetoidGraphic* CreatePlanetoidGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                          float rotationSpeed, float diameter, gfx::Texture* texture, int32_t starTileX,
                                          int32_t starTileY, float population, int32_t cloudLevel, int32_t mirrorX,
                                          int32_t mirrorY);
CPlanetoidGraphic* CreatePlanetoidGraphicFromFile(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                  int32_t tileY, float rotationSpeed, float diameter,
                                                  const char* textureFile, int32_t starTileX, int32_t starTileY,
                                                  float population, int32_t cloudLevel, int32_t mirrorX,
                                                  int32_t mirrorY);

// A satellite, not placed: "Orbiter_<tick>" (the map view names and places it).
COrbitingGraphic* CreateOrbiterGraphic(IScene* scene, float speed, float size, float orbitRadius, float planetSize,
                                       const char* texture, const gfx::Vec3& lightDirection,
                                       const gfx::Color& lightColor, float tiltX, float tiltZ);
// A ring, not placed: "Ring_<tick>".
CRingGraphic* CreateRingGraphic(IScene* scene, float innerRadius, float outerRadius, float speed, float orbit,
                                const char* texture, const gfx::Vec3& lightDirection, const gfx::Color& lightColor,
                                float planetSize, float tilt1, float tilt2);

// "Resource_k_sx.sy.tx.ty"; a kind outside 0-5 still makes the node, which draws nothing.
CResourceGraphic* CreateResourceGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                        int32_t kind);
// "AscensionCrystalk_sx.sy.tx.ty".
CAscensionCrystalGraphic* CreateAscensionCrystalGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                        int32_t tileY, int32_t kind);
// The kind is the text's leading decimal digits (0 without any); the node carries the text as its
// name while it loads its model (a text of two or more characters names the model), then
// "Anomaly_sx.sy.tx.ty".
CAnomalyGraphic* CreateAnomalyGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                      const char* anomalyText);
// "RallyPoint_sx.sy.tx.ty".
CRallyPointGraphic* CreateRallyPointGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                            int32_t tileY, int32_t kind);
// "AsteroidField_sx.sy.tx.ty", laid out from count and seed, lit from the star's tile.
CAsteroidFieldGraphic* CreateAsteroidFieldGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                  int32_t tileY, int32_t starTileX, int32_t starTileY, int32_t count,
                                                  int32_t seed);
// The same steps for a field the caller allocated (a class derived from the field graphic); a field
// that could not be allocated (null) gives null.
CAsteroidFieldGraphic* FinishAsteroidFieldGraphic(CAsteroidFieldGraphic* field, IScene* scene, int32_t sectorX,
                                                  int32_t sectorY, int32_t tileX, int32_t tileY, int32_t starTileX,
                                                  int32_t starTileY, int32_t count, int32_t seed);

// A ship assembled from a design's components in the style (the hull from the design's hull
// component, not from a configuration), at the tile's centre with no rotation, flickering when
// damaged: "Ship_<prefix>_<number>_<tick>". A null design gives a ship with no model.
CShipGraphic* CreateShipGraphicFromDesign(IScene* scene, int32_t tileX, int32_t tileY, const classShipTypes* design,
                                          const char* stylePrefix, int32_t number, bool damagedFlicker);
// A ship of the hull model "<prefix>_<model>.x" at the origin with the civilisation's logo
// folder/name+suffix, on its own copy of the frames: "Ship_<model>_<prefix>_<tick>". Null when
// the hull cannot be loaded.
CShipGraphic* CreateShipGraphicFromModelFiles(IScene* scene, const char* modelName, const char* stylePrefix,
                                              const char* logoFolder, const char* logoName, const char* logoSuffix);
// A shock wave made and initialised by CreateShockwaveGraphic, named with its model file name
// (cut to the name buffer; "(null)" without one). Null when none could be made.
CShockwaveGraphic* CreateNamedShockwaveGraphic(IScene* scene, const char* model, const char* texture, float speed);
// A fleet of up to three member ship graphics (each may be null) in its formation at the tile's
// centre with no rotation: "Fleet_<member 1>_<member 2>_<member 3>_<text>_<tick>".
CFleetGraphic* CreateFleetGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                  ISceneNode* first, ISceneNode* second, ISceneNode* third, const char* fleetText);
