// The map editor's graphics factories.
#include "MapEditorGraphicsFactory.h"

#include "MapEditorAsteroidFieldGraphic.h"

#include "Graphics/GraphicsFactory.h"
#include "Graphics/LitNode.h"
#include "Graphics/ResourceGraphic.h"

#include "Platform/Os/DebugOutput.h"

#include <new>
#include <string>

void SetMapEditorAmbient() {
    const gfx::Color ambient(kMapEditorAmbient, kMapEditorAmbient, kMapEditorAmbient, 1.0f);
    CLitNode::SetGlobalAmbient(&ambient);
}

COrbitingGraphic* CreateOrbitingGraphic(IScene* scene, float size, float orbitSpeed, float orbitRadius,
                                        const char* texture, const gfx::Vec3& lightDirection,
                                        const gfx::Color& lightColor, float planetSize, float tiltX, float tiltZ) {
    // Size and orbit speed change places here: the editor passes size first, the game's function
    // takes speed first. All of them are floats, so the compiler would accept a mix-up without a
    // word.
    return CreateOrbiterGraphic(scene, orbitSpeed, size, orbitRadius, planetSize, texture, lightDirection, lightColor,
                                tiltX, tiltZ);
}

int32_t MapEditorResourceRow(int32_t type) {
    // Both ends are checked, so -1 and the count itself fall to row 0 and the result can be used
    // as a row index.
    if (type >= 0 && type < kResourceTypeCount) {
        return type;
    }
    os::DebugOutput(("Map editor: resource type " + std::to_string(type) + " has no row; shown as Invalid\n").c_str());
    return 0;
}

CResourceGraphic* CreateMapEditorResourceGraphic(IScene* scene, int32_t sectorX, int32_t sectorY, int32_t tileX,
                                                 int32_t tileY, int32_t type) {
    // The type is mapped before the call, so a type without a row, say 99, is created entirely as
    // row 0.
    return CreateResourceGraphic(scene, sectorX, sectorY, tileX, tileY, MapEditorResourceRow(type));
}

CMapEditorAsteroidFieldGraphic* CreateMapEditorAsteroidFieldGraphic(IScene* scene, int32_t sectorX, int32_t sectorY,
                                                                    int32_t tileX, int32_t tileY, int32_t starTileX,
                                                                    int32_t starTileY, int32_t count, int32_t seed) {
    // When memory runs out this gives null instead of throwing. The null goes through
    // FinishAsteroidFieldGraphic as well and is returned to the caller, who has to check for it.
    auto* field = new (std::nothrow) CMapEditorAsteroidFieldGraphic();
    FinishAsteroidFieldGraphic(field, scene, sectorX, sectorY, tileX, tileY, starTileX, starTileY, count, seed);
    return field;
}
