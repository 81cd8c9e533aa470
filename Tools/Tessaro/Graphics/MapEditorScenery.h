// The scenery of the map editor's view: the sector grids of a map and the star box behind it, made
// by the game's own grid and star box (Graphics/Grid.h, Graphics/Starbox.h) with the editor's values.
#pragma once

#include "Graphics/Grid.h"

#include <cstdint>

class CStarbox;
class IScene;

inline constexpr int32_t kMapEditorStars = 2000;
inline constexpr int32_t kMapEditorNebulae = 10;

// One grid per sector of the map (tiles of 100 units), every line shown.
gfx::Result CreateMapEditorGrids(IScene* scene, int32_t sectorsAcross, int32_t sectorsDown, int32_t tilesPerSector,
                                 SectorGridTable& table);
// 2,000 stars and 10 nebulae below the galaxy plane, whatever the game's sky limits say; one
// reference for the caller.
CStarbox* CreateMapEditorStarbox(IScene* scene);
