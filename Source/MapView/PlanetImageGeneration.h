// Pictures of the game's planets drawn away from the screen: the planet as the galaxy map view makes
// its graphic, rendered into a texture a screen then shows (the planet side panel, the starport).
#pragma once

#include "Platform/Gfx/GfxResult.h"

class classPlanet;

namespace gfx {
class Texture;
} // namespace gfx

namespace XR2ImageGen {

// Draws the planet (without moon or ring, standing alone, not turning) into the caller's square
// render-target texture at its width. kInvalidArg without a planet; kFail without the galaxy map
// view, a device or a graphic for the planet (each logged), else the rendering's result.
gfx::Result CreatePlanetImageTexture(classPlanet* planet, gfx::Texture* texture);

} // namespace XR2ImageGen
