// Filling textures from functions, and the built-in functions.
#include "Platform/Gfx/TextureFill.h"

#include "Platform/Gfx/CubeTexture.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Os/Paths.h"

#include <cmath>

namespace gfx {
namespace {

// Evaluates a colour function at the centre of each texel, level by level, and encodes the result
// in the texture's own format. The 2D and cube fills share one template and differ in how they
// turn (u, v) into the position they pass on; the volume fill has its own loop because it locks
// boxes made of slices. Each level is computed afresh from the function, not scaled down from the
// level above.
uint32_t Pack(const Vec4& c) {
    return Color(c.x, c.y, c.z, c.w).ToArgb();
}

// The unit direction through a texel of a cube face (u, v in 0..1, v down the face).
Vec3 CubeDirection(uint32_t face, float u, float v) {
    // Stretches 0..1 to -1..1 and flips v, so the top row gets y near +1. The middle of the
    // positive x face, (0.5, 0.5), gives x = y = 0 and the direction (1, 0, 0).
    float x = 2 * u - 1, y = 1 - 2 * v;
    Vec3 d;
    switch (static_cast<CubeFace>(face)) {
    case CubeFace::PositiveX:
        d = Vec3(1, y, -x);
        break;
    case CubeFace::NegativeX:
        d = Vec3(-1, y, x);
        break;
    case CubeFace::PositiveY:
        d = Vec3(x, 1, -y);
        break;
    case CubeFace::NegativeY:
        d = Vec3(x, -1, y);
        break;
    case CubeFace::PositiveZ:
        d = Vec3(x, y, 1);
        break;
    default:
        d = Vec3(-x, y, -1);
        break;
    }
    // One component is 1 or -1 on each face, so the length is at least 1 and there is no zero
    // vector to normalise.
    Vec3Normalize(&d, &d);
    return d;
}

// Gives the same value in 0..1 for the same lattice point each time, which lets neighbouring cells
// agree at the corners they share. The coordinates become unsigned before the multiplication, so
// negative ones and overflow wrap in a defined way.
float Hash(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise over a lattice of 8 cells per unit, in three octaves.
float ValueNoise(const Vec3& p) {
    float sum = 0, amplitude = 0.5f, scale = 8;
    for (int octave = 0; octave < 3; ++octave) {
        float x = p.x * scale, y = p.y * scale, z = p.z * scale;
        // Positions may be negative when they are cube directions, so the cell is found with floor
        // and not by a cast: -0.5 falls in cell -1 with fraction 0.5, where a cast would give cell
        // 0 and a negative fraction.
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
            iz = static_cast<int>(std::floor(z));
        float fx = Smooth(x - ix), fy = Smooth(y - iy), fz = Smooth(z - iz);
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        float c00 = lerp(Hash(ix, iy, iz), Hash(ix + 1, iy, iz), fx);
        float c10 = lerp(Hash(ix, iy + 1, iz), Hash(ix + 1, iy + 1, iz), fx);
        float c01 = lerp(Hash(ix, iy, iz + 1), Hash(ix + 1, iy, iz + 1), fx);
        float c11 = lerp(Hash(ix, iy + 1, iz + 1), Hash(ix + 1, iy + 1, iz + 1), fx);
        // Blends the eight corners of the cell along x, then y, then z. Each further octave has
        // half the weight and cells half the size.
        sum += amplitude * lerp(lerp(c00, c10, fy), lerp(c01, c11, fy), fz);
        amplitude *= 0.5f;
        scale *= 2;
    }
    // The three weights add up to 0.5 + 0.25 + 0.125 = 0.875; dividing by that brings the result
    // back to 0..1.
    return sum / 0.875f;
}

void Noise(Vec4* out, const Vec3* p, const Vec3*, void*) {
    float n = ValueNoise(*p);
    *out = Vec4(n, n, n, 1);
}

void Glow(Vec4* out, const Vec3* p, const Vec3*, void*) {
    float dx = p->x - 0.5f, dy = p->y - 0.5f;
    // Doubling the distance puts r = 1 at the middle of each side. The corners lie farther out, at
    // about 1.41, and get alpha 0; at r = 0.5 alpha is 0.25.
    float r = std::sqrt(dx * dx + dy * dy) * 2;
    float a = r >= 1 ? 0.0f : (1 - r) * (1 - r);
    *out = Vec4(1, 1, 1, a);
}

void Gradient(Vec4* out, const Vec3* p, const Vec3*, void*) {
    *out = Vec4(p->x, p->x, p->x, 1);
}

void Checker(Vec4* out, const Vec3* p, const Vec3*, void*) {
    // The parity of column plus row picks the colour: (0.3, 0.1) is column 2, row 0, even and
    // black; (0.3, 0.2) is column 2, row 1, odd and white.
    int cell = (static_cast<int>(p->x * 8) + static_cast<int>(p->y * 8)) & 1;
    float c = cell != 0 ? 1.0f : 0.0f;
    *out = Vec4(c, c, c, 1);
}

// Moves each component from -1..1 to 0..1, as a colour cannot hold negative values: -1 becomes 0
// and 0 becomes 0.5.
void NormalizeDirection(Vec4* out, const Vec3* p, const Vec3*, void*) {
    *out = Vec4(p->x * 0.5f + 0.5f, p->y * 0.5f + 0.5f, p->z * 0.5f + 0.5f, 1);
}

// Fills every level of a store from the function, with positions from pos(x, y, level).
template <class Position> Result FillStore(TexelStore& store, TextureFunction f, void* data, Position pos) {
    if (f == nullptr) {
        return kInvalidCall;
    }
    for (uint32_t level = 0; level < store.LevelCount(); ++level) {
        LockedRect locked;
        // Each texel of the level is written below, so its old contents need not be kept.
        Result r = store.Lock(level, &locked, nullptr, lock::Discard);
        if (Failed(r)) {
            return r;
        }
        const TexelLevel& l = store.Level(level);
        Vec3 size(1.0f / l.width, 1.0f / l.height, 0);
        uint32_t bpp = BytesPerPixel(store.GetFormat());
        for (uint32_t y = 0; y < l.height; ++y) {
            auto* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (uint32_t x = 0; x < l.width; ++x) {
                // The half texel moves the sample to the centre: a level 4 wide is sampled at u =
                // 0.125, 0.375, 0.625 and 0.875.
                Vec3 p = pos((x + 0.5f) * size.x, (y + 0.5f) * size.y);
                Vec4 c;
                f(&c, &p, &size, data);
                EncodePixel(store.GetFormat(), Pack(c), row + static_cast<size_t>(x) * bpp);
            }
        }
        store.Unlock(level);
    }
    return kOk;
}

} // namespace

Result FillTexture(Texture* texture, TextureFunction function, void* data) {
    if (texture == nullptr) {
        return kInvalidCall;
    }
    // The third coordinate is fixed at 0, so a function of space such as the noise shows its z = 0
    // plane.
    return FillStore(texture->Store(), function, data, [](float u, float v) { return Vec3(u, v, 0); });
}

Result FillCubeTexture(CubeTexture* texture, TextureFunction function, void* data) {
    if (texture == nullptr) {
        return kInvalidCall;
    }
    // The faces' stores are plain memory: the cube's device finishes what it gathered first.
    if (texture->OwnerHub() != nullptr) {
        texture->OwnerHub()->FlushPending();
    }
    for (uint32_t face = 0; face < kCubeFaces; ++face) {
        Result r = FillStore(texture->FaceStore(face), function, data,
                             [face](float u, float v) { return CubeDirection(face, u, v); });
        if (Failed(r)) {
            // Faces filled before a failure keep their new contents.
            return r;
        }
    }
    return kOk;
}

Result FillVolumeTexture(VolumeTexture* texture, TextureFunction function, void* data) {
    if (texture == nullptr || function == nullptr) {
        return kInvalidCall;
    }
    uint32_t bpp = BytesPerPixel(texture->GetFormat());
    for (uint32_t level = 0; level < texture->GetLevelCount(); ++level) {
        LockedBox box;
        Result r = texture->LockBox(level, &box, nullptr, 0);
        if (Failed(r)) {
            return r;
        }
        const VolumeTexture::Level& l = texture->LevelData(level);
        Vec3 size(1.0f / l.width, 1.0f / l.height, 1.0f / l.depth);
        for (uint32_t z = 0; z < l.depth; ++z) {
            for (uint32_t y = 0; y < l.height; ++y) {
                // Rows and slices are stepped by the pitches the lock reports, which need not
                // equal the width times the texel size.
                auto* row = static_cast<uint8_t*>(box.bits) + static_cast<size_t>(z) * box.slicePitch +
                            static_cast<size_t>(y) * box.rowPitch;
                for (uint32_t x = 0; x < l.width; ++x) {
                    Vec3 p((x + 0.5f) * size.x, (y + 0.5f) * size.y, (z + 0.5f) * size.z);
                    Vec4 c;
                    function(&c, &p, &size, data);
                    EncodePixel(texture->GetFormat(), Pack(c), row + static_cast<size_t>(x) * bpp);
                }
            }
        }
        texture->UnlockBox(level);
    }
    return kOk;
}

TextureFunction FindTextureFunction(std::string_view name) {
    static const struct {
        const char* name;
        TextureFunction function;
    } kFunctions[] = {{"Noise", Noise},
                      {"Glow", Glow},
                      {"Gradient", Gradient},
                      {"Checker", Checker},
                      {"Normalize", NormalizeDirection}};
    for (const auto& f : kFunctions) {
        if (os::EqualNoCase(name, f.name)) {
            return f.function;
        }
    }
    // A null result can be passed straight on: the fill functions answer it with kInvalidCall.
    return nullptr;
}

} // namespace gfx
