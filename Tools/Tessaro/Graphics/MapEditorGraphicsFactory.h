// The map editor's graphics factories: one free function per kind of map object, each returning the
// new node with one reference (the caller's) or null, placed at its tile centre inside its sector
// and named after its place. Stars, planets, rings and ascension crystals are made by the game's
// own factory functions (GraphicsFactory.h: CreateStarGraphic, CreatePlanetoidGraphicFromFile,
// CreateRingGraphic, CreateAscensionCrystalGraphic), which do what the editor asks of them; the
// functions here are the editor's where its calls differ.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>

class CMapEditorAsteroidFieldGraphic;
class COrbitingGraphic;
class CResourceGraphic;
class IScene;

// The ambient colour every lit node of the editor reports, (0.25, 0.25, 0.25, 1): the editor's frame
// switches the lit nodes' global ambient on with it once its scene exists.
inline constexpr float kMapEditorAmbient = 0.25f;
void SetMapEditorAmbient();

// A moon, not placed ("Orbiter_<tick>"), in the editor's order of arguments: its size, orbit speed
// and orbit radius first.
COrbitingGraphic* CreateOrbitingGraphic(IScene* scene, float size, float orbitSpeed, float orbitRadius,
                                        const char* texture, const gfx::Vec3& lightDirection,
                                        const gfx::Color& lightColor, float planetSize, float tiltX, float tiltZ);

// The resource type a node shows: 0-5 as given; any other reads row 0 ("Invalid"), logged.
int32_t MapEditorResourceRow(int32_t type);
// "Resource_<row>_sx.sy.tx.ty" of the row the type reads (see MapEditorResourceRow).
CResourceGraphic* CreateMapEditorResourceGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                 int32_t tileY, int32_t type);

// "AsteroidField_sx.sy.tx.ty": the editor's field, laid out from count and seed alone and lit from
// the star's tile (the field's own tile without a star: no light direction).
CMapEditorAsteroidFieldGraphic* CreateMapEditorAsteroidFieldGraphic(IScene* scene, int32_t sectorX, int32_t sectorY,
                                                                    int32_t tileX, int32_t tileY, int32_t starTileX,
                                                                    int32_t starTileY, int32_t count, int32_t seed);
