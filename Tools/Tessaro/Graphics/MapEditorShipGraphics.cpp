// The map editor's ships.
#include "MapEditorShipGraphics.h"

#include "MapObjectGraphics.h"
#include "MapObjects.h"

#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"
#include "Graphics/ShipModelCache.h"

#include "Foundation/Helpers.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"

std::string MapEditorShipStylePrefix(int32_t style) {
    return "S" + std::to_string(style);
}

bool MapEditorShipConfigName(const char* stylePrefix, const char* model, std::string* out) {
    if (out == nullptr) {
        return false;
    }
    out->clear();
    // Each part one name without a dot: no folder, drive, parent step or second extension.
    if (!IsValidFileName(stylePrefix) || !IsValidFileName(model)) {
        return false;
    }
    std::string name = std::string(stylePrefix) + "_" + model + ".shipcfg";
    // The added one counts the terminator: with a capacity of 260, a name of 259 characters passes
    // and one of 260 is refused.
    if (name.size() + 1 > kMapEditorConfigNameCapacity) {
        return false;
    }
    *out = std::move(name);
    return true;
}

CShipGraphic* CreateMapEditorShipGraphic(IScene* scene, int32_t /*sectorX*/, int32_t /*sectorY*/, int32_t tileX,
                                         int32_t tileY, const char* model, const char* stylePrefix) {
    std::string config;
    // The built name serves only as a check here: a refused pair stops before any load, and the
    // factory below is handed the model and the prefix themselves.
    if (!MapEditorShipConfigName(stylePrefix, model, &config)) {
        // Both pointers may be null at this point, as null is one of the reasons for refusal, and
        // building a string from a null pointer is undefined; an empty text stands in.
        os::DebugOutput("Map editor: ship configuration of model \"" + std::string(model != nullptr ? model : "") +
                        "\" in style \"" + (stylePrefix != nullptr ? stylePrefix : "") + "\" refused\n");
        return nullptr;
    }
    ShipGraphicFlags flags;
    flags.cache = true;
    flags.exactConfig = true;
    CShipGraphic* ship = CreateShipGraphicFromConfig(scene, tileX, tileY, model, stylePrefix, flags);
    if (ship != nullptr) {
        // The tile's y becomes the world's z, and the half moves the point from the tile's corner
        // to its centre: tile (3, 0) gives x = 350, z = 50. No sector offset is added, so the
        // position counts from the sector's own origin.
        const gfx::Vec3 at((static_cast<float>(tileX) + 0.5f) * 100.0f, 0.0f,
                           (static_cast<float>(tileY) + 0.5f) * 100.0f);
        SetShipTransform(ship, at.x, at.y, at.z, 0, 0, 0);
    }
    return ship;
}

void SetShipTransform(ISceneNode* node, float x, float y, float z, float rotationX, float rotationY, float rotationZ) {
    if (node == nullptr) {
        return;
    }
    gfx::Matrix rx, ry, rz, t, xy, zxy, local;
    gfx::MatrixRotationX(&rx, rotationX);
    gfx::MatrixRotationY(&ry, rotationY);
    gfx::MatrixRotationZ(&rz, rotationZ);
    gfx::MatrixTranslation(&t, x, y, z);
    // Matrix products depend on their order, so these three calls can't be swapped. The
    // translation comes last, which leaves x, y and z as the final position; multiplied in
    // earlier, it would be turned along with the shape.
    gfx::MatrixMultiply(&xy, &rx, &ry);
    gfx::MatrixMultiply(&zxy, &rz, &xy);
    gfx::MatrixMultiply(&local, &zxy, &t);
    node->SetLocalTransform(&local);
}

CShipGraphic* CreateShipNode(IScene* scene, const CXRShip& ship) {
    const MapEditorPlace at = MapObjectPlace(ship);
    const std::string prefix = MapEditorShipStylePrefix(ship.GetShipStyle());
    CShipGraphic* node = CreateMapEditorShipGraphic(scene, at.sectorX, at.sectorY, at.tileX, at.tileY,
                                                    ship.GetModel().c_str(), prefix.c_str());
    if (node != nullptr) {
        // Set after the creation, so the document's name replaces any name the node already had.
        node->SetName(ship.GetName().c_str());
    }
    return node;
}

void ClearMapEditorShipCaches() {
    FlushShipFrames();
    FlushHardpointAssignments();
    FlushFrameList();
}
