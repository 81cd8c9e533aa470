// Images from the game's rendering: a screenshot of the screen saved to a file (written to a
// temporary file and renamed over the target, so a failed write never leaves half a picture).
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/ImageCodec.h"

#include <cstdint>
#include <string>

namespace XR2ImageGen {

// The screen as it was last shown (the back buffer when the front buffer cannot be read) in the
// format; 0 without a device, else the result of the save.
gfx::Result CreateScreenShotImage(gfx::Device* device, const std::string& file, uint32_t width, uint32_t height,
                                  gfx::ImageFileFormat format);
gfx::Result CreateScreenShotJPG(gfx::Device* device, const std::string& file, uint32_t width, uint32_t height);
gfx::Result CreateScreenShotPNG(gfx::Device* device, const std::string& file, uint32_t width, uint32_t height);

} // namespace XR2ImageGen
