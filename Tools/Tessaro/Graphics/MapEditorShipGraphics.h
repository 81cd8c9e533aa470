// The map editor's ships: a ship graphic assembled from the configuration "<prefix>_<model>.shipcfg"
// (the style prefix "S<style>"), shared per configuration through the game's ship model caches
// (ShipModelCache.h: frames, hardpoint assignments, logo frames, merged buffers; a cached hierarchy
// is counted, so clearing the caches never frees frames a living ship still draws), placed at its
// tile centre inside its sector and named "Ship_<model>_<prefix>_<tick>".
#pragma once

#include <cstdint>
#include <string>

class CShipGraphic;
class CXRShip;
class IScene;
class ISceneNode;

// The configuration names hold at most this many bytes with the terminator.
inline constexpr size_t kMapEditorConfigNameCapacity = 260;

// "S<style>".
std::string MapEditorShipStylePrefix(int32_t style);
// "<prefix>_<model>.shipcfg" into out; false, and out empty, when it would not fit the capacity or
// when the prefix or the model is not a plain name (empty, ".", "..", a folder, a drive, a dot or a
// character no file name holds).
bool MapEditorShipConfigName(const char* stylePrefix, const char* model, std::string* out);

// The ship of a model in a style, through the caches; null for a refused name or a configuration
// that cannot be loaded (every time it is asked for). The sector is not used for the placement.
CShipGraphic* CreateMapEditorShipGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY,
                                         const char* model, const char* stylePrefix);
// Local transform Rz x Rx x Ry x T (a point turned about z, then x, then y, then moved); nothing
// for a null node.
void SetShipTransform(ISceneNode* node, float x, float y, float z, float rotationX, float rotationY, float rotationZ);
// The document's ship: its Model in its style, named after the ship.
CShipGraphic* CreateShipNode(IScene* scene, const CXRShip& ship);
// What the editor's frame does on closing: the frame, hardpoint and logo frame caches emptied.
void ClearMapEditorShipCaches();
