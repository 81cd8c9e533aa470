// The OpenGL mirror of an image's CPU copy: which GL format holds each of the layer's formats, and
// uploading, reading back and freeing the mirror. Needs the device's current context.
#pragma once

#include "Platform/Gfx/Resource.h"

#include <cstdint>

namespace gfx {

class CubeTexture;
class VolumeTexture;

struct GlFormat {
    uint32_t internalFormat = 0; // 0 when the format has no GL form
    uint32_t format = 0, type = 0;
    int32_t swizzle[4] = {0, 0, 0, 0}; // 0 keeps the channel
    bool depth = false;
};

GlFormat GlFormatOf(Format f);

// Makes the GL texture when there is none and uploads the CPU copy when it changed (a store without
// a copy starts zeroed, but for the level the caller is about to clear whole: wholeLevel, -1 for
// none); then lets the copy go where the store's kind allows it. False when the store's format has
// no GL form.
bool EnsureGlTexture(TexelStore& store, int32_t wholeLevel = -1);
// The same for the other kinds of texture, read only by shader programs.
bool EnsureGlCubeTexture(CubeTexture& cube);
bool EnsureGlVolumeTexture(VolumeTexture& volume);
// Copies what the GPU drew into the CPU copy when it is newer, or the whole mirror into a copy
// made again when the store's copy went.
void ReadBackGlTexture(TexelStore& store);
void DeleteGlTexture(uint32_t name);

} // namespace gfx
