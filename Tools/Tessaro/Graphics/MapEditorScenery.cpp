// The scenery of the map editor's view.
#include "MapEditorScenery.h"

#include "Graphics/Starbox.h"

gfx::Result CreateMapEditorGrids(IScene* scene, int32_t sectorsAcross, int32_t sectorsDown, int32_t tilesPerSector,
                                 SectorGridTable& table) {
    const gfx::Result result = CreateSectorGrids(scene, sectorsAcross, sectorsDown, tilesPerSector, 100, table);
    // The line mode is set on the class, not on one grid, and is set even when the creation
    // failed; the caller still gets the creation's own result.
    CGrid::SetLineMode(true, true);
    return result;
}

CStarbox* CreateMapEditorStarbox(IScene* scene) {
    return MakeStarbox(scene, kMapEditorStars, kMapEditorNebulae, true);
}
