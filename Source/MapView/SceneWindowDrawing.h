// Drawing shared by the windows that show a scene of their own.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"

class FontManager;
class IScene;
class MWin;

namespace gfx {
class Device;
} // namespace gfx

// Draws the scene, cleared, into the viewport given, then the window's children over it; the
// device's viewport is put back afterwards. The scene's result is answered.
gfx::Result RenderSceneWithChildren(MWin& window, IScene& scene, const gfx::Viewport& viewport, gfx::Device* device,
                                    FontManager* fonts);
