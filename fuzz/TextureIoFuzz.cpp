// Textures and surfaces made from image files with the arguments callers pass: file or rounded
// sizes, mip chains made or taken from the file, formats, filters, colour keys and source
// rectangles; on the recording null device.
#include "FuzzSupport.h"

#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/TextureIO.h"

// Runs one input through the image loader twice, first into a new managed texture and then into a
// fixed 16 by 16 system-memory surface. The call's arguments are taken from the input first and
// what remains is the image, so the order of the picks decides what a stored input means. Both
// loads share the filter and the colour key. Either may fail; a texture that was made is checked,
// while the surface load's result is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    static gfx::NullDevice* device = [] {
        gfx::NullDevice* made = nullptr;
        gfx::PresentParams params;
        FUZZ_CHECK(gfx::NullDevice::Create(params, &made) == gfx::kOk);
        return made;
    }();
    fuzz::Input input(data, size);
    const uint32_t sizes[] = {gfx::kDefault, gfx::kDefaultNonPow2, gfx::kFromFile, 1, 7, 32};
    const uint32_t levels[] = {gfx::kDefault, gfx::kFromFile, 0, 1, 3};
    const gfx::Format formats[] = {gfx::Format::Unknown, gfx::Format::A8R8G8B8, gfx::Format::X8R8G8B8,
                                   gfx::Format::R5G6B5,  gfx::Format::A4R4G4B4, gfx::Format::A8,
                                   gfx::Format::L8,      gfx::Format::Dxt1};
    const uint32_t filters[] = {gfx::kDefault,           gfx::imagefilter::None,
                                gfx::imagefilter::Point, gfx::imagefilter::Linear,
                                gfx::imagefilter::Box,   77};
    // Declarators are initialised left to right, so width, height and mips come from the input in
    // that fixed order.
    uint32_t width = input.Pick(sizes), height = input.Pick(sizes), mips = input.Pick(levels);
    gfx::Format format = input.Pick(formats);
    uint32_t filter = input.Pick(filters), mipFilter = input.Pick(filters);
    uint32_t colorKey = input.Flag() ? 0xFF000000u : 0;
    // Nothing orders the corners: the third number can be below the first, such as 8 followed by
    // 3.
    gfx::Rect source{static_cast<int32_t>(input.InRange(0, 8)), static_cast<int32_t>(input.InRange(0, 8)),
                     static_cast<int32_t>(input.InRange(0, 40)), static_cast<int32_t>(input.InRange(0, 40))};
    bool withRect = input.Flag();
    std::vector<uint8_t> file = input.RestBytes();

    gfx::ImageInfo info;
    // The result is not looked at, so bytes that are no image still go on to both loaders.
    gfx::GetImageInfoFromFileInMemory(file.data(), file.size(), &info);
    gfx::Texture* texture = nullptr;
    gfx::Result made =
        gfx::CreateTextureFromFileInMemoryEx(device, file.data(), file.size(), width, height, mips, 0, format,
                                             gfx::Pool::Managed, filter, mipFilter, colorKey, &info, &texture);
    if (!gfx::Failed(made)) {
        FUZZ_CHECK(texture != nullptr && texture->GetLevelCount() >= 1);
        texture->Release();
    }

    gfx::Surface* surface = nullptr;
    if (device->CreateOffscreenPlainSurface(16, 16, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, &surface) ==
        gfx::kOk) {
        gfx::LoadSurfaceFromFileInMemory(surface, nullptr, file.data(), file.size(), withRect ? &source : nullptr,
                                         filter, colorKey, nullptr);
        // Released whether or not the load worked, because the surface was created before it.
        surface->Release();
    }
    return 0;
}
