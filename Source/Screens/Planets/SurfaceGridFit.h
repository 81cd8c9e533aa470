// Where the colony screen and the agent placement dialog draw a planet's surface grid.
#pragma once

#include <cstdint>

// The surface grid's size inside a container of width x height: 2:1, as large as fits, centred.
struct SurfaceGridFit {
    int16_t x = 0, y = 0, width = 0, height = 0;
};
SurfaceGridFit FitSurfaceGrid(int16_t width, int16_t height);
