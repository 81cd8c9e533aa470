/*
 * Trims whichever side of the container is too long for a 2:1 grid and centres the rest: 300 x 100
 * gives 200 x 100 at x 50, y 0.
 */
#include "Screens/Planets/SurfaceGridFit.h"

SurfaceGridFit FitSurfaceGrid(int16_t width, int16_t height) {
    SurfaceGridFit fit;
    fit.width = width;
    fit.height = height;
    if (width / 2 > height) {
        fit.width = static_cast<int16_t>(2 * height);
    } else if (width / 2 < height) {
        fit.height = static_cast<int16_t>(width / 2);
    }
    fit.x = static_cast<int16_t>((width - fit.width) / 2);
    fit.y = static_cast<int16_t>((height - fit.height) / 2);
    return fit;
}
