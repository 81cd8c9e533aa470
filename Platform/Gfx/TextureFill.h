// Textures filled by a function of the texel position: each texel of every level of a 2D, cube or
// volume texture gets the colour the function returns for the texel's centre. These functions take
// the place of compiled texture shaders: the effect files name them by their name.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/MathTypes.h"

#include <string_view>

namespace gfx {

class CubeTexture;
class Texture;
class VolumeTexture;

// The colour (r, g, b, a in x, y, z, w, each 0..1) at a position: for 2D textures (u, v, 0), for
// volumes (u, v, w), for cubes the unit direction of the texel; size is one texel's extent.
using TextureFunction = void (*)(Vec4* out, const Vec3* position, const Vec3* size, void* data);

Result FillTexture(Texture* texture, TextureFunction function, void* data);
Result FillCubeTexture(CubeTexture* texture, TextureFunction function, void* data);
Result FillVolumeTexture(VolumeTexture* texture, TextureFunction function, void* data);

// The built-in functions by name (matched without regard to case), null for an unknown name:
// "Noise" (smooth value noise in grey, opaque), "Glow" (white, alpha falling from 1 at the centre
// to 0 at the edge), "Gradient" (black at u = 0 to white at u = 1), "Checker" (8 x 8 squares of
// black and white), "Normalize" (for cubes: the direction packed as a colour).
TextureFunction FindTextureFunction(std::string_view name);

} // namespace gfx
