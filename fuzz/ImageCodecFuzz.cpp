// Image files of every kind the game reads (PNG, JPEG, BMP, TGA, DDS): the header's size and kind,
// and the decoded levels, which agree with the header; a small decoded image written as PNG and as
// DDS reads back to the same pixels.
#include "FuzzSupport.h"

#include "Platform/Gfx/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    gfx::ImageInfo info;
    gfx::Result read = gfx::ReadImageInfo(data, size, &info);
    gfx::DecodedImage decoded;
    if (gfx::Failed(gfx::DecodeImage(data, size, &decoded))) {
        return 0;
    }
    FUZZ_CHECK(!gfx::Failed(read));
    FUZZ_CHECK(!decoded.levels.empty() && decoded.levels.size() <= info.mipLevels);
    const gfx::ArgbImage& top = decoded.levels.front();
    FUZZ_CHECK(top.width == info.width && top.height == info.height);
    for (const gfx::ArgbImage& level : decoded.levels) {
        FUZZ_CHECK(level.width >= 1 && level.height >= 1 && level.width <= gfx::kMaxImageSize &&
                   level.height <= gfx::kMaxImageSize);
        FUZZ_CHECK(level.pixels.size() == size_t{level.width} * level.height);
    }

    if (size_t{top.width} * top.height <= 4096) {
        for (gfx::ImageFileFormat format : {gfx::ImageFileFormat::Png, gfx::ImageFileFormat::Dds}) {
            std::vector<uint8_t> encoded;
            FUZZ_CHECK(gfx::EncodeImage(format, top, true, &encoded) == gfx::kOk);
            gfx::DecodedImage back;
            FUZZ_CHECK(gfx::DecodeImage(encoded.data(), encoded.size(), &back) == gfx::kOk);
            FUZZ_CHECK(back.levels.size() == 1 && back.levels[0].pixels == top.pixels);
        }
    }
    return 0;
}
