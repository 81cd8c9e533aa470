// Names of the device's state keys, formats and primitive kinds.
#include "Platform/Gfx/GfxTypes.h"

namespace gfx {
namespace {

// Turns the device's enum values into fixed text for recordings and log lines. State keys count up
// from zero without gaps, so their functions index a table; formats and primitive kinds have
// scattered or one-based numbers and go through a switch. Each table must follow its enum's order
// exactly, because nothing but position ties a name to a key. A missing entry would leave a null
// pointer at the end and shift the names after the gap. The returned strings are literals, so
// callers may keep the pointers and must not free them.
const char* const kRenderStateNames[kRenderStateCount] = {
    "ZEnable",
    "FillMode",
    "ShadeMode",
    "ZWriteEnable",
    "AlphaTestEnable",
    "LastPixel",
    "SrcBlend",
    "DestBlend",
    "CullMode",
    "ZFunc",
    "AlphaRef",
    "AlphaFunc",
    "DitherEnable",
    "AlphaBlendEnable",
    "FogEnable",
    "SpecularEnable",
    "FogColor",
    "TextureFactor",
    "Lighting",
    "Ambient",
    "ColorVertex",
    "LocalViewer",
    "NormalizeNormals",
    "DiffuseMaterialSource",
    "SpecularMaterialSource",
    "AmbientMaterialSource",
    "EmissiveMaterialSource",
    "PointSize",
    "PointSizeMin",
    "PointSpriteEnable",
    "PointScaleEnable",
    "PointScaleA",
    "PointScaleB",
    "PointScaleC",
    "MultisampleAntialias",
    "PointSizeMax",
    "ColorWriteEnable",
    "BlendOp",
    "ScissorTestEnable",
    "StencilEnable",
};

// Indexed by TextureStageState: TexCoordIndex is 6 and its name is the seventh entry.
const char* const kStageStateNames[kTextureStageStateCount] = {
    "ColorOp",   "ColorArg1", "ColorArg2",     "AlphaOp",
    "AlphaArg1", "AlphaArg2", "TexCoordIndex", "TextureTransformFlags",
    "ColorArg0", "AlphaArg0", "ResultArg",
};

const char* const kSamplerStateNames[kSamplerStateCount] = {
    "AddressU",  "AddressV",  "AddressW",      "BorderColor", "MagFilter",
    "MinFilter", "MipFilter", "MipMapLodBias", "MaxMipLevel", "MaxAnisotropy",
};

} // namespace

// The bound check covers Count itself and numbers cast from outside the enum: ZWriteEnable is 3
// and gives the fourth name, while 40, the value of Count, gives the fallback instead of reading
// past the table.
const char* RenderStateName(RenderState s) {
    uint32_t i = static_cast<uint32_t>(s);
    return i < kRenderStateCount ? kRenderStateNames[i] : "UnknownRenderState";
}

const char* TextureStageStateName(TextureStageState s) {
    uint32_t i = static_cast<uint32_t>(s);
    return i < kTextureStageStateCount ? kStageStateNames[i] : "UnknownStageState";
}

const char* SamplerStateName(SamplerState s) {
    uint32_t i = static_cast<uint32_t>(s);
    return i < kSamplerStateCount ? kSamplerStateNames[i] : "UnknownSamplerState";
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// format added without a name. The DXT names are spelled in capitals, unlike their enumerators.
const char* FormatName(Format f) {
    switch (f) {
    case Format::Unknown:
        return "Unknown";
    case Format::R8G8B8:
        return "R8G8B8";
    case Format::A8R8G8B8:
        return "A8R8G8B8";
    case Format::X8R8G8B8:
        return "X8R8G8B8";
    case Format::R5G6B5:
        return "R5G6B5";
    case Format::X1R5G5B5:
        return "X1R5G5B5";
    case Format::A1R5G5B5:
        return "A1R5G5B5";
    case Format::A4R4G4B4:
        return "A4R4G4B4";
    case Format::A8:
        return "A8";
    case Format::L8:
        return "L8";
    case Format::D24S8:
        return "D24S8";
    case Format::D24X8:
        return "D24X8";
    case Format::D16:
        return "D16";
    case Format::Index16:
        return "Index16";
    case Format::Index32:
        return "Index32";
    case Format::Dxt1:
        return "DXT1";
    case Format::Dxt3:
        return "DXT3";
    case Format::Dxt5:
        return "DXT5";
    }
    // Reached by a number that matches no enumerator, which an enum with a fixed underlying type
    // may legally hold.
    return "UnknownFormat";
}

const char* PrimitiveTypeName(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::PointList:
        return "PointList";
    case PrimitiveType::LineList:
        return "LineList";
    case PrimitiveType::LineStrip:
        return "LineStrip";
    case PrimitiveType::TriangleList:
        return "TriangleList";
    case PrimitiveType::TriangleStrip:
        return "TriangleStrip";
    case PrimitiveType::TriangleFan:
        return "TriangleFan";
    }
    return "UnknownPrimitive";
}

} // namespace gfx
