// Screenshots of the game's rendering.
#include "Graphics/ImageGeneration.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/TextureIO.h"

namespace XR2ImageGen {

// Fills one image surface from whichever source can be read, the front buffer first and then the
// back buffer, and hands that surface to the save, so the save need not know which one supplied
// the picture. A missing device is logged and answered with kOk, so the result alone doesn't tell
// a caller that a file was written.
gfx::Result CreateScreenShotImage(gfx::Device* device, const std::string& file, uint32_t width, uint32_t height,
                                  gfx::ImageFileFormat format) {
    if (device == nullptr) {
        DebugMessage("XR2ImageGen::CreateScreenShotImage FAILED because device is NULL");
        return gfx::kOk;
    }
    gfx::Ref<gfx::Surface> image;
    gfx::Result r =
        device->CreateOffscreenPlainSurface(width, height, gfx::Format::X8R8G8B8, gfx::Pool::Scratch, image.Out());
    if (gfx::Failed(r)) {
        DebugMessage("XR2ImageGen::CreateScreenShotImage FAILED to create image surface");
        return r;
    }
    r = device->GetFrontBufferData(image.Get());
    if (gfx::Failed(r)) {
        DebugMessage("XR2ImageGen::CreateScreenShotImage FAILED to copy front buffer data, attempting to copy back "
                     "buffer data");
        // From here r follows the back buffer attempt, and the front buffer's error survives only
        // in the log.
        gfx::Ref<gfx::Surface> back;
        r = device->GetBackBuffer(0, back.Out());
        if (gfx::Succeeded(r)) {
            // The back buffer is a render target: its pixels are read through a copy in memory.
            r = device->GetRenderTargetData(back.Get(), image.Get());
        }
        // Covers both steps above: when GetBackBuffer fails the copy is skipped and r still holds
        // its error.
        if (gfx::Failed(r)) {
            DebugMessage("XR2ImageGen::CreateScreenShotImage FAILED to copy back buffer data");
            return r;
        }
    }
    // The save writes a temporary file and renames it over the target once it is complete.
    r = gfx::SaveSurfaceToFile(file, format, image.Get(), nullptr);
    // A failed save is only logged here; its code still reaches the caller through the return
    // below.
    if (gfx::Failed(r)) {
        DebugMessage("XR2ImageGen::CreateScreenShotImage FAILED to save surface to file");
    }
    return r;
}

gfx::Result CreateScreenShotJPG(gfx::Device* device, const std::string& file, uint32_t width, uint32_t height) {
    return CreateScreenShotImage(device, file, width, height, gfx::ImageFileFormat::Jpg);
}

gfx::Result CreateScreenShotPNG(gfx::Device* device, const std::string& file, uint32_t width, uint32_t height) {
    return CreateScreenShotImage(device, file, width, height, gfx::ImageFileFormat::Png);
}

} // namespace XR2ImageGen
