// The device's vocabulary: render, texture-stage and sampler state keys with their value sets,
// formats, pools, vertex format bits, primitive kinds and the small records the device exchanges.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>

namespace gfx {

// Render states. Every value is 32 bits; float states carry the float's bits (FloatBits, BitsFloat).
enum class RenderState : uint32_t {
    ZEnable,
    FillMode,
    ShadeMode,
    ZWriteEnable,
    AlphaTestEnable,
    LastPixel,
    SrcBlend,
    DestBlend,
    CullMode,
    ZFunc,
    AlphaRef,
    AlphaFunc,
    DitherEnable,
    AlphaBlendEnable,
    FogEnable,
    SpecularEnable,
    FogColor,
    TextureFactor,
    Lighting,
    Ambient,
    ColorVertex,
    LocalViewer,
    NormalizeNormals,
    DiffuseMaterialSource,
    SpecularMaterialSource,
    AmbientMaterialSource,
    EmissiveMaterialSource,
    PointSize,
    PointSizeMin,
    PointSpriteEnable,
    PointScaleEnable,
    PointScaleA,
    PointScaleB,
    PointScaleC,
    MultisampleAntialias,
    PointSizeMax,
    ColorWriteEnable,
    BlendOp,
    ScissorTestEnable,
    StencilEnable,
    Count
};
constexpr uint32_t kRenderStateCount = static_cast<uint32_t>(RenderState::Count);

// Transform slots; the numbers are the ones callers store and compare.
enum class TransformState : uint32_t { View = 2, Projection = 3, Texture0 = 16, World = 256 };

enum class TextureStageState : uint32_t {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    TextureTransformFlags,
    ColorArg0,
    AlphaArg0,
    ResultArg,
    Count
};
constexpr uint32_t kTextureStageStateCount = static_cast<uint32_t>(TextureStageState::Count);

enum class SamplerState : uint32_t {
    AddressU,
    AddressV,
    AddressW,
    BorderColor,
    MagFilter,
    MinFilter,
    MipFilter,
    MipMapLodBias,
    MaxMipLevel,
    MaxAnisotropy,
    Count
};
constexpr uint32_t kSamplerStateCount = static_cast<uint32_t>(SamplerState::Count);

constexpr uint32_t kMaxTextureStages = 8;
constexpr uint32_t kMaxLights = 8;

// Value sets of the states above.
namespace zbuffer {
enum : uint32_t { False = 0, True = 1 };
}
namespace fill {
enum : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
}
namespace shade {
enum : uint32_t { Flat = 1, Gouraud = 2 };
}
namespace blend {
enum : uint32_t {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat
};
}
namespace blendop {
enum : uint32_t { Add = 1, Subtract, RevSubtract, Min, Max };
}
namespace cmp {
enum : uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
}
namespace cull {
enum : uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
}
namespace mcs {
enum : uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
}
namespace texop {
enum : uint32_t {
    Disable = 1,
    SelectArg1,
    SelectArg2,
    Modulate,
    Modulate2x,
    Modulate4x,
    Add,
    AddSigned,
    AddSigned2x,
    Subtract,
    AddSmooth,
    BlendDiffuseAlpha,
    BlendTextureAlpha,
    BlendFactorAlpha,
    BlendTextureAlphaPM,
    BlendCurrentAlpha,
    Last = BlendCurrentAlpha
};
}
namespace texarg {
enum : uint32_t {
    Diffuse = 0,
    Current = 1,
    Texture = 2,
    TFactor = 3,
    Specular = 4,
    Temp = 5,
    SelectMask = 0x0F,
    Complement = 0x10,
    AlphaReplicate = 0x20
};
}
namespace texfilter {
enum : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
}
namespace texaddress {
enum : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
}
namespace colorwrite {
enum : uint32_t { Red = 1, Green = 2, Blue = 4, Alpha = 8, All = 15 };
}

enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    L8 = 50,
    D24S8 = 75,
    D24X8 = 77,
    D16 = 80,
    Index16 = 101,
    Index32 = 102,
    Dxt1 = 0x31545844,
    Dxt3 = 0x33545844,
    Dxt5 = 0x35545844,
};

enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

namespace usage {
enum : uint32_t {
    RenderTarget = 0x1,
    DepthStencil = 0x2,
    WriteOnly = 0x8,
    SoftwareProcessing = 0x10,
    Points = 0x40,
    Dynamic = 0x200,
    AutoGenMipMap = 0x400
};
}

// The kinds of resource, numbered as resource trackers report them.
enum class ResourceType : uint32_t {
    Surface = 1,
    Volume = 2,
    Texture = 3,
    VolumeTexture = 4,
    CubeTexture = 5,
    VertexBuffer = 6,
    IndexBuffer = 7
};

// The faces of a cube texture.
enum class CubeFace : uint32_t { PositiveX = 0, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };
constexpr uint32_t kCubeFaces = 6;

namespace lock {
enum : uint32_t { ReadOnly = 0x10, NoOverwrite = 0x1000, Discard = 0x2000, NoDirtyUpdate = 0x8000 };
}
namespace clear {
enum : uint32_t { Target = 1, ZBuffer = 2, Stencil = 4 };
}

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6
};

// Flexible vertex format bits: which elements a vertex holds, in this order in memory.
namespace fvf {
enum : uint32_t {
    Xyz = 0x002,
    XyzRhw = 0x004,
    PositionMask = 0x00E,
    Normal = 0x010,
    PSize = 0x020,
    Diffuse = 0x040,
    Specular = 0x080,
    TexCountMask = 0xF00,
    TexCountShift = 8,
    Tex0 = 0x000,
    Tex1 = 0x100,
    Tex2 = 0x200,
    Tex3 = 0x300,
    Tex4 = 0x400,
};
// Size code of texture coordinate set i: bits 16 + 2i (0 two floats, 1 three, 2 four, 3 one).
constexpr uint32_t TexCoordSize3(uint32_t set) {
    return 1u << (set * 2 + 16);
}
constexpr uint32_t TexCoordSize4(uint32_t set) {
    return 2u << (set * 2 + 16);
}
constexpr uint32_t TexCoordSize1(uint32_t set) {
    return 3u << (set * 2 + 16);
}
} // namespace fvf

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int32_t x = 0, y = 0;
};

// A box of texels of a volume: [left, right) x [top, bottom) x [front, back).
struct Box {
    uint32_t left = 0, top = 0, right = 0, bottom = 0, front = 0, back = 0;
};

struct LockedBox {
    int32_t rowPitch = 0, slicePitch = 0;
    void* bits = nullptr;
};

// A 128-bit identifier under which objects are attached to resources.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0, data3 = 0;
    uint8_t data4[8] = {};
    bool operator==(const Guid&) const = default;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
};

struct Material {
    Color diffuse, ambient, specular, emissive;
    float power = 0.0f;
    bool operator==(const Material&) const = default;
};

struct Light {
    LightType type = LightType::Directional;
    Color diffuse, specular, ambient;
    Vec3 position;
    Vec3 direction;
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
    bool operator==(const Light&) const = default;
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t width = 0, height = 0;
};

struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0;
    Format format = Format::Unknown;
};

// What a device is created with and reset to.
struct PresentParams {
    uint32_t backBufferWidth = 640, backBufferHeight = 480;
    Format backBufferFormat = Format::X8R8G8B8;
    bool windowed = true;
    bool autoDepthStencil = true;
    Format depthStencilFormat = Format::D24S8;
    uint32_t presentInterval = 0; // 0 presents at once, 1 waits for the vertical blank
    // Samples per pixel of the back buffer (2 to 16); 0 draws without multisampling, 1 with the
    // fewest samples the device offers.
    uint32_t multisampleType = 0;
    uint32_t multisampleQuality = 0;
};

struct DeviceCaps {
    uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
    uint32_t maxTextureBlendStages = 0, maxSimultaneousTextures = 0;
    uint32_t maxActiveLights = 0;
    float maxPointSize = 0;
    bool nonPow2Textures = false;
    bool pointSprites = false;
};

inline uint32_t FloatBits(float f) {
    uint32_t u;
    __builtin_memcpy(&u, &f, 4);
    return u;
}
inline float BitsFloat(uint32_t u) {
    float f;
    __builtin_memcpy(&f, &u, 4);
    return f;
}

// Names for recordings and log lines.
const char* RenderStateName(RenderState s);
const char* TextureStageStateName(TextureStageState s);
const char* SamplerStateName(SamplerState s);
const char* FormatName(Format f);
const char* PrimitiveTypeName(PrimitiveType t);

} // namespace gfx
