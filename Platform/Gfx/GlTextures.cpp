// Uploading and reading back image mirrors.
#include "Platform/Gfx/GlTextures.h"

#include "Platform/Gfx/CubeTexture.h"

#include <epoxy/gl.h>

namespace gfx {

// Keeps OpenGL textures in step with images held in CPU memory. The Ensure functions look up the
// image's format here, create fixed storage on first use, and upload what its dirty flags mark as
// changed; the readback fetches texels with the same format and type, so bytes return in the
// layout they were sent in. The GL name and the dirty flags live on the image objects, not here.
// Textures are addressed by name, so no binding is disturbed, but the pixel alignment settings are
// changed and left that way.
GlFormat GlFormatOf(Format f) {
    GlFormat g;
    switch (f) {
    case Format::A8R8G8B8:
        // The packed type reads each texel as one 32-bit word with alpha on top: 0xFF112233 gives
        // alpha FF, red 11, green 22, blue 33.
        g = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {}, false};
        break;
    case Format::X8R8G8B8:
        // Same transfer as above, but the top byte carries no meaning, so the swizzle makes alpha
        // sample as one whatever that byte holds.
        g = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {0, 0, 0, GL_ONE}, false};
        break;
    case Format::R5G6B5:
        g = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {}, false};
        break;
    case Format::X1R5G5B5:
        g = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {0, 0, 0, GL_ONE}, false};
        break;
    case Format::A1R5G5B5:
        g = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {}, false};
        break;
    case Format::A4R4G4B4:
        g = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {}, false};
        break;
    case Format::A8:
        g = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false};
        break;
    case Format::L8:
        // The single stored channel feeds red, green and blue, so a byte of 0x80 samples as about
        // (0.5, 0.5, 0.5, 1).
        g = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false};
        break;
    case Format::D24S8:
    case Format::D24X8:
        g = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {}, true};
        break;
    case Format::D16:
        g = {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {}, true};
        break;
    default:
        // Unlisted formats keep internalFormat at 0, which the Ensure functions turn into a false
        // return.
        break;
    }
    return g;
}

namespace {

// A GL texture of a target with its level count and channel swizzle set.
GLuint MakeTexture(GLenum target, const GlFormat& g, uint32_t levels) {
    GLuint name = 0;
    glCreateTextures(target, 1, &name);
    // Three levels give a maximum level of 2. The count must be at least 1, as zero would give -1.
    glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    const GLenum channels[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
    for (int i = 0; i < 4; ++i) {
        if (g.swizzle[i] != 0) {
            glTextureParameteri(name, channels[i], g.swizzle[i]);
        }
    }
    return name;
}

} // namespace

bool EnsureGlTexture(TexelStore& store, int32_t wholeLevel) {
    GlFormat g = GlFormatOf(store.GetFormat());
    if (g.internalFormat == 0) {
        return false;
    }
    if (store.gpuName == 0) {
        GLuint name = MakeTexture(GL_TEXTURE_2D, g, store.LevelCount());
        // This storage is immutable: size, format and level count stay fixed for the life of the
        // name, and only the texels can change.
        glTextureStorage2D(name, static_cast<GLsizei>(store.LevelCount()), g.internalFormat,
                           static_cast<GLsizei>(store.Level(0).width), static_cast<GLsizei>(store.Level(0).height));
        store.gpuName = name;
        // New storage has undefined contents, so the loop below must fill it even when the CPU
        // copy has not changed.
        store.cpuDirty = true;
    }
    // Depth images get storage but no texel transfer, and their dirty flag is still cleared below.
    if (store.cpuDirty && !g.depth) {
        // Rows are sent without padding. At GL's default alignment of 4, a three-texel R5G6B5 row
        // of 6 bytes would be read as if it took 8, skewing the rows after it.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (uint32_t i = 0; i < store.LevelCount(); ++i) {
            const TexelLevel& l = store.Level(i);
            if (store.HoldsCpuCopy()) {
                glTextureSubImage2D(store.gpuName, static_cast<GLint>(i), 0, 0, static_cast<GLsizei>(l.width),
                                    static_cast<GLsizei>(l.height), g.format, g.type, l.bytes.data());
            } else if (static_cast<int32_t>(i) != wholeLevel) {
                // A render target without a copy starts as the zeroed image a copy would have held;
                // a level the caller is about to clear whole needs no zeroes first.
                glClearTexImage(store.gpuName, static_cast<GLint>(i), g.format, g.type, nullptr);
            }
        }
    }
    store.cpuDirty = false;
    // Must follow the upload, which reads the level bytes that this call may release.
    store.LetCpuCopyGo();
    return true;
}

// All faces share one GL texture, but each face has its own dirty flag, so changing one face sends
// only that face's levels. Depth formats are refused.
bool EnsureGlCubeTexture(CubeTexture& cube) {
    GlFormat g = GlFormatOf(cube.GetFormat());
    if (g.internalFormat == 0 || g.depth) {
        return false;
    }
    uint32_t levels = cube.GetLevelCount();
    // Taken before the name is assigned, because a new texture needs every face uploaded, even
    // those not marked dirty.
    bool fresh = cube.gpuName == 0;
    if (fresh) {
        cube.gpuName = MakeTexture(GL_TEXTURE_CUBE_MAP, g, levels);
        glTextureStorage2D(cube.gpuName, static_cast<GLsizei>(levels), g.internalFormat,
                           static_cast<GLsizei>(cube.Edge()), static_cast<GLsizei>(cube.Edge()));
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t f = 0; f < kCubeFaces; ++f) {
        TexelStore& face = cube.FaceStore(f);
        if (!fresh && !face.cpuDirty) {
            continue;
        }
        for (uint32_t i = 0; i < levels; ++i) {
            const TexelLevel& l = face.Level(i);
            // A cube's faces are the layers of the texture, in the order +x, -x, +y, -y, +z, -z.
            glTextureSubImage3D(cube.gpuName, static_cast<GLint>(i), 0, 0, static_cast<GLint>(f),
                                static_cast<GLsizei>(l.width), static_cast<GLsizei>(l.height), 1, g.format, g.type,
                                l.bytes.data());
        }
        face.cpuDirty = false;
    }
    return true;
}

// One flag covers the whole volume, so a change to any part sends every level again. Depth formats
// are refused.
bool EnsureGlVolumeTexture(VolumeTexture& volume) {
    GlFormat g = GlFormatOf(volume.GetFormat());
    if (g.internalFormat == 0 || g.depth) {
        return false;
    }
    uint32_t levels = volume.GetLevelCount();
    if (volume.gpuName == 0) {
        const VolumeTexture::Level& top = volume.LevelData(0);
        volume.gpuName = MakeTexture(GL_TEXTURE_3D, g, levels);
        // GL derives the smaller levels by halving all three dimensions, down to 1: 64 x 32 x 8 is
        // followed by 32 x 16 x 4. The sizes uploaded below have to fit these.
        glTextureStorage3D(volume.gpuName, static_cast<GLsizei>(levels), g.internalFormat,
                           static_cast<GLsizei>(top.width), static_cast<GLsizei>(top.height),
                           static_cast<GLsizei>(top.depth));
        volume.cpuDirty = true;
    }
    if (volume.cpuDirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (uint32_t i = 0; i < levels; ++i) {
            const VolumeTexture::Level& l = volume.LevelData(i);
            glTextureSubImage3D(volume.gpuName, static_cast<GLint>(i), 0, 0, 0, static_cast<GLsizei>(l.width),
                                static_cast<GLsizei>(l.height), static_cast<GLsizei>(l.depth), g.format, g.type,
                                l.bytes.data());
        }
        volume.cpuDirty = false;
    }
    return true;
}

void ReadBackGlTexture(TexelStore& store) {
    // A store whose copy went is read back whatever drew it last: the mirror is its only image.
    if ((!store.gpuNewer && store.HoldsCpuCopy()) || store.gpuName == 0) {
        return;
    }
    // Comes before the loop so that each level has bytes to be written into.
    store.MakeCpuCopy();
    GlFormat g = GlFormatOf(store.GetFormat());
    if (!g.depth && g.internalFormat != 0) {
        // Matches the unpadded rows of the upload. Padding could make a level need more than the
        // buffer size passed below, and GL would then refuse the read.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (uint32_t i = 0; i < store.LevelCount(); ++i) {
            TexelLevel& l = store.Level(i);
            glGetTextureImage(store.gpuName, static_cast<GLint>(i), g.format, g.type,
                              static_cast<GLsizei>(l.bytes.size()), l.bytes.data());
        }
    }
    store.gpuNewer = false;
}

// Takes the name by value, so an owner that lives on must reset its own gpuName. Zero is ignored.
void DeleteGlTexture(uint32_t name) {
    GLuint n = name;
    if (n != 0) {
        glDeleteTextures(1, &n);
    }
}

} // namespace gfx
