// The vertex layouts the library's and the hosts' geometry is drawn with. Their bytes are read by
// the device, so the layouts are fixed; each setter packs a float colour into 32-bit ARGB.
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstddef>
#include <cstdint>

// Packs channel by channel: 1 or more gives 255, 0 or less 0, otherwise channel * 255 + 0.5
// truncated; alpha in the top byte.
RENDRA_API uint32_t PackColor(const gfx::Color& color);

// Position, normal, colour and one texture coordinate pair; lit by the device.
struct RENDRA_API UNLITVERTEX {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    uint32_t color = 0;
    float u = 0, v = 0;

    static constexpr uint32_t FVF = gfx::fvf::Xyz | gfx::fvf::Normal | gfx::fvf::Diffuse | gfx::fvf::Tex1;
    void Set(const gfx::Vec3& position, const gfx::Vec3& normal, const gfx::Color& colour, const gfx::Vec2& uv);
};

// Position, colour and one texture coordinate pair; drawn unlit.
struct RENDRA_API LITVERTEX {
    float x = 0, y = 0, z = 0;
    uint32_t color = 0;
    float u = 0, v = 0;

    static constexpr uint32_t FVF = gfx::fvf::Xyz | gfx::fvf::Diffuse | gfx::fvf::Tex1;
    void Set(const gfx::Vec3& position, const gfx::Color& colour, const gfx::Vec2& uv);
};

// Position and colour: lines and untextured shapes.
struct RENDRA_API LITCOLOREDVERTEX {
    float x = 0, y = 0, z = 0;
    uint32_t color = 0;

    static constexpr uint32_t FVF = gfx::fvf::Xyz | gfx::fvf::Diffuse;
    void Set(const gfx::Vec3& position, const gfx::Color& colour);
};

// A screen-space vertex: pixel position, depth, reciprocal w, colour and one texture pair.
struct RENDRA_API VERTEX2D {
    float x = 0, y = 0, z = 0, rhw = 0;
    uint32_t color = 0;
    float u = 0, v = 0;

    static constexpr uint32_t FVF = gfx::fvf::XyzRhw | gfx::fvf::Diffuse | gfx::fvf::Tex1;
    // x and y from the position, z 0.
    void Set(const gfx::Vec2& position, float rhw, const gfx::Color& colour, const gfx::Vec2& uv);
    void Set(float x, float y, float z, float rhw, const gfx::Color& colour, float u, float v);
    void SetUV(const gfx::Vec2& uv);
};

static_assert(sizeof(UNLITVERTEX) == 36 && offsetof(UNLITVERTEX, color) == 24 && offsetof(UNLITVERTEX, u) == 28);
static_assert(sizeof(LITVERTEX) == 24 && offsetof(LITVERTEX, color) == 12 && offsetof(LITVERTEX, u) == 16);
static_assert(sizeof(LITCOLOREDVERTEX) == 16 && offsetof(LITCOLOREDVERTEX, color) == 12);
static_assert(sizeof(VERTEX2D) == 28 && offsetof(VERTEX2D, color) == 16 && offsetof(VERTEX2D, u) == 20);
static_assert(UNLITVERTEX::FVF == 0x152 && LITVERTEX::FVF == 0x142 && LITCOLOREDVERTEX::FVF == 0x42 &&
              VERTEX2D::FVF == 0x144);
