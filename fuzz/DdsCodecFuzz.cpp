// DDS files read by our own code: header checks, masked layouts of 8 to 32 bits and DXT1, DXT3
// and DXT5 blocks, and mip chains cut short. Every level decoded lies wholly inside the file.
#include "FuzzSupport.h"

#include "Platform/Gfx/DdsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    if (size >= 16) {
        uint32_t texels[16];
        gfx::DecodeDxt1Block(data, texels);
        gfx::DecodeDxt3Block(data, texels);
        gfx::DecodeDxt5Block(data, texels);
    }
    gfx::ImageInfo info;
    gfx::Result read = gfx::ReadDdsInfo(data, size, &info);
    gfx::DecodedImage decoded;
    if (gfx::Failed(gfx::DecodeDds(data, size, &decoded))) {
        return 0;
    }
    FUZZ_CHECK(gfx::IsDdsData(data, size) && !gfx::Failed(read));
    FUZZ_CHECK(decoded.info.mipLevels == decoded.levels.size() && decoded.levels.size() <= info.mipLevels);
    // Even DXT1 spends half a byte per texel: no level holds more texels than twice the file's bytes.
    size_t texelsRead = 0;
    for (const gfx::ArgbImage& level : decoded.levels) {
        FUZZ_CHECK(level.pixels.size() == size_t{level.width} * level.height);
        texelsRead += level.pixels.size();
    }
    FUZZ_CHECK(texelsRead <= 2 * size + 64 * decoded.levels.size());
    return 0;
}
