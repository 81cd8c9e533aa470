/*
 * Builds and draws one tile of a planet's ground as a textured quad with an outline, and can paint
 * a whole surface into one small texture for a sphere. Init works out where the tile stands, fills
 * the vertex and index buffers and asks for a texture, which is either a part of the planet's own
 * picture or texels made by GenerateTileTexels. That method marks where neighbouring terrain
 * reaches into the tile, then colours each texel from its height, polar cap, shadow and neighbour.
 * Tiles share one table of edge patterns and one random source, which is seeded anew for each
 * tile. Layout and border width are read by Init, so they have to be set before it.
 */
#include "Graphics/PlanetTerrainGraphic.h"

#include "Graphics/ReleaseDeviceObject.h"
#include "Graphics/GraphicsUtilities.h"

#include "Galaxy/HeightField.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetSurface.h"

#include "Foundation/CoreRandom.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/StaticDefaults.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kPatternKinds = 4;
constexpr int32_t kPatternSides = 4;
// The sides run clockwise from north, and the code leans on that order: the terrain arrays are
// listed the same way, and (i + 1) % 4 is the next side clockwise.
constexpr int32_t kSideNorth = 0, kSideEast = 1, kSideSouth = 2, kSideWest = 3;
// The floor for a cast shadow: however much higher the ground to the west, 0.4 of a texel's colour
// remains.
constexpr float kLeastShadow = 0.4f;
constexpr int32_t kSphereTextureWidth = 256, kSphereTextureHeight = 128;
constexpr uint32_t kPatternRegistryTag = 0;

// Registered pattern files and the images decoded from them, stored as patterns[kind - 1][side].
// While loaded is false the images may be out of step with the registry, and the next
// LoadTerrainPatterns call decodes them afresh.
struct TerrainPatternTable {
    FileRegistry registry;
    bool loaded = false;
    std::array<std::array<std::vector<gfx::ArgbImage>, kPatternSides>, kPatternKinds> patterns;
};

TerrainPatternTable& Patterns() {
    // A local static is built on first use, so the table is ready whichever caller comes first,
    // and all tiles share it.
    static TerrainPatternTable table;
    return table;
}

int32_t PatternSideOfLetter(char letter) {
    switch (letter) {
    case 'N':
    case 'n':
        return kSideNorth;
    case 'E':
    case 'e':
        return kSideEast;
    case 'S':
    case 's':
        return kSideSouth;
    case 'W':
    case 'w':
        return kSideWest;
    default:
        // The loader takes -1 as "no side" and skips the file.
        return -1;
    }
}

// Decodes the registered files into the table once. The call comes from BuildEdgeMask, when the
// first tile with a visible edge needs a pattern. The file "2SideE01.png", for example, has kind
// '2' at index 0 and side 'E' at index 5, so it goes to patterns[1][1].
void LoadTerrainPatterns() {
    TerrainPatternTable& table = Patterns();
    if (table.loaded) {
        return;
    }
    // The registry as it stands now: a reload of the game data registers its folders again.
    for (auto& kind : table.patterns) {
        for (auto& side : kind) {
            side.clear();
        }
    }
    auto [begin, end] = table.registry.BeginOfType(FileRegistry::kAllTypes);
    for (auto it = begin; it != end; ++it) {
        const std::string& path = it->second.path;
        size_t slash = path.find_last_of("/\\");
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        // "<kind>Side<side>...": a name too short to hold the side letter is skipped.
        if (file.size() < 6 || file[0] < '1' || file[0] > '4') {
            continue;
        }
        int32_t side = PatternSideOfLetter(file[5]);
        if (side < 0) {
            continue;
        }
        std::vector<uint8_t> bytes;
        gfx::DecodedImage image;
        // A file that cannot be read or decoded is passed over and the rest still load. An image
        // without width or height must stay out too, because BuildEdgeMask reads pixels from
        // whichever image it picks.
        if (gfx::Failed(gfx::ReadFileBytes(path, &bytes)) ||
            gfx::Failed(gfx::DecodeImage(bytes.data(), bytes.size(), &image)) || image.levels.empty() ||
            image.levels[0].width == 0 || image.levels[0].height == 0) {
            continue;
        }
        table.patterns[static_cast<size_t>(file[0] - '1')][static_cast<size_t>(side)].push_back(
            std::move(image.levels[0]));
    }
    // Set even when no file could be used, so that a missing folder is not searched again for each
    // tile.
    table.loaded = true;
}

// Brings an index into 0 to count - 1 from either side. The remainder of a negative number is
// negative in C++, so -1 with a count of 8 gives -1 and then 7. A count of 0 or less gives 0
// instead of dividing by zero.
int32_t TerrainWrapIndex(int32_t value, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    int32_t r = value % count;
    return r < 0 ? r + count : r;
}

// The cast cuts towards zero: 99.9 becomes 99 and -0.9 becomes 0. The colour steps share this one
// rounding, so changing it shifts terrain colours everywhere.
int32_t TruncTerrainChannel(float value) {
    return static_cast<int32_t>(value);
}

TerrainRgb RgbOf(const TerrainColorEntry& entry) {
    return {entry.red, entry.green, entry.blue};
}

// Mixes channel by channel: b = 0 gives c and b = 1 gives f. With 100, 200 and b = 0.25 the result
// is 75 + 50 = 125.
TerrainRgb BlendTerrainRgb(const TerrainRgb& c, const TerrainRgb& f, float b) {
    return {TruncTerrainChannel(static_cast<float>(c.r) * (1 - b) + static_cast<float>(f.r) * b),
            TruncTerrainChannel(static_cast<float>(c.g) * (1 - b) + static_cast<float>(f.g) * b),
            TruncTerrainChannel(static_cast<float>(c.b) * (1 - b) + static_cast<float>(f.b) * b)};
}

// An entry whose shadow flag is 0 is never darkened: its copy of the light gets a shadow of 1,
// which InterpolateTerrainColor skips. The neighbour and polar parts stay as they were.
TerrainTexelLight WithShadowOf(const TerrainTexelLight& light, int32_t shadowFlag) {
    TerrainTexelLight used = light;
    if (shadowFlag == 0) {
        used.shadow = 1;
    }
    return used;
}

// The height of a planet texel.
float TerrainTexelHeight(const IHeightField& field, int32_t px, int32_t py, float xs, float ys) {
    // The steps are height samples per planet texel, and the product is cut to a whole sample.
    // With a step of 0.5 the texels 0, 1, 2 and 3 read samples 0, 0, 1 and 1.
    return field.GetValue(static_cast<int32_t>(static_cast<float>(px) * xs),
                          static_cast<int32_t>(static_cast<float>(py) * ys));
}

// Fills the lower levels of an R5G6B5 texture, each texel the mean of the four below it (the box
// filter of the mip chain, without the general resampler's float images).
void BoxFilterTerrainMips(gfx::Texture* texture) {
    const uint32_t levels = texture->GetLevelCount();
    // Each level is made from the one just above it, so level 0 must be filled and unlocked before
    // the call, and the levels must be done in rising order. A failure ends the work and leaves
    // the remaining levels unfilled.
    for (uint32_t level = 1; level < levels; ++level) {
        gfx::SurfaceDesc above, below;
        gfx::LockedRect from, to;
        if (gfx::Failed(texture->GetLevelDesc(level - 1, &above)) ||
            gfx::Failed(texture->GetLevelDesc(level, &below)) ||
            gfx::Failed(texture->LockRect(level - 1, &from, nullptr, gfx::lock::ReadOnly))) {
            return;
        }
        if (gfx::Failed(texture->LockRect(level, &to, nullptr, 0))) {
            // The upper level is already locked at this point and has to be released before
            // leaving.
            texture->UnlockRect(level - 1);
            return;
        }
        for (uint32_t y = 0; y < below.height; ++y) {
            // The clamp matters once a side is down to one texel: from a 2 by 1 level, row 2 * 0 +
            // 1 does not exist, so row 0 is read twice.
            const uint32_t y0 = std::min(2 * y, above.height - 1), y1 = std::min(2 * y + 1, above.height - 1);
            const auto* row0 = reinterpret_cast<const uint16_t*>(
                static_cast<const uint8_t*>(from.bits) + static_cast<size_t>(y0) * static_cast<size_t>(from.pitch));
            const auto* row1 = reinterpret_cast<const uint16_t*>(
                static_cast<const uint8_t*>(from.bits) + static_cast<size_t>(y1) * static_cast<size_t>(from.pitch));
            auto* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(to.bits) +
                                                    static_cast<size_t>(y) * static_cast<size_t>(to.pitch));
            for (uint32_t x = 0; x < below.width; ++x) {
                const uint32_t x0 = std::min(2 * x, above.width - 1), x1 = std::min(2 * x + 1, above.width - 1);
                const uint16_t texels[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
                uint32_t r = 0, g = 0, b = 0;
                for (uint16_t t : texels) {
                    r += t >> 11;
                    g += (t >> 5) & 0x3F;
                    b += t & 0x1F;
                }
                // Adding 2 before dividing by 4 rounds to the nearest value: 1, 1, 2 and 2 add up
                // to 6 and give 2. A channel cannot spill into the next one, since four full reds
                // give (124 + 2) / 4 = 31.
                out[x] = static_cast<uint16_t>(((r + 2) / 4) << 11 | ((g + 2) / 4) << 5 | (b + 2) / 4);
            }
        }
        texture->UnlockRect(level);
        texture->UnlockRect(level - 1);
    }
}

} // namespace

// Finds the colour at height h between the lower colour at threshold a and the upper colour at
// threshold u, then applies the light. The fraction f is the share of the lower colour: with a =
// 0.25, u = 0.75 and h = 0.5 it is 0.5, so a channel going from 0 to 100 gives 100 - 50 = 50.
TerrainRgb InterpolateTerrainColor(const TerrainRgb& lower, float a, const TerrainRgb& upper, float u, float h,
                                   const TerrainTexelLight& light) {
    // Equal thresholds would divide by zero: the upper colour holds.
    const float f = u != a ? (u - h) / (u - a) : 0.0f;
    int32_t channels[3] = {upper.r + TruncTerrainChannel(static_cast<float>(lower.r - upper.r) * f),
                           upper.g + TruncTerrainChannel(static_cast<float>(lower.g - upper.g) * f),
                           upper.b + TruncTerrainChannel(static_cast<float>(lower.b - upper.b) * f)};
    const int32_t neighbour[3] = {light.neighbour.r, light.neighbour.g, light.neighbour.b};
    // The order counts: the neighbour's colour is mixed in first, then the polar cap whitens the
    // mixture, and the shadow darkens last, so that ice also shows shadows. A channel of 100 with
    // polar 0.5 becomes 100 + 77 = 177, and a shadow of 0.4 then leaves 70.
    for (int i = 0; i < 3; ++i) {
        int32_t& c = channels[i];
        if (light.weight > 0) {
            c = TruncTerrainChannel(static_cast<float>(c) * (1 - light.weight) +
                                    static_cast<float>(neighbour[i]) * light.weight);
        }
        if (light.polar > 0) {
            c += TruncTerrainChannel(static_cast<float>(255 - c) * light.polar);
        }
        if (light.shadow < 1) {
            c = TruncTerrainChannel(static_cast<float>(c) * light.shadow);
        }
    }
    return {channels[0], channels[1], channels[2]};
}

// Colours a height from the scheme's main ramp, with the terrain type's own ramp laid over the
// band from its lowest to its highest threshold. Around that band the colour fades back into the
// main ramp. Both lists must be in rising order of threshold, because the first entry above h is
// taken as the upper end and the one before it as the lower.
TerrainRgb SchemeTerrainColor(const TerrainColorScheme& scheme, int32_t type, float h, const TerrainTexelLight& light) {
    const std::vector<TerrainColorEntry>& main = scheme.mainColors;
    if (main.empty()) {
        return {};
    }
    // The comparison is strict, so a height exactly on a threshold takes that entry as its lower
    // end and gets its pure colour.
    auto upperIt = std::find_if(main.begin(), main.end(), [h](const TerrainColorEntry& e) { return e.threshold > h; });
    const bool hasUpper = upperIt != main.end();
    // Below the first entry the ramp starts from black at height 0.
    TerrainColorEntry lower;
    lower.red = lower.green = lower.blue = 0;
    lower.threshold = 0;
    if (upperIt != main.begin()) {
        lower = *(upperIt - 1);
    }
    const TerrainColorEntry& last = main.back();

    // The main ramp alone.
    auto mainOnly = [&]() -> TerrainRgb {
        if (hasUpper) {
            return InterpolateTerrainColor(RgbOf(lower), lower.threshold, RgbOf(*upperIt), upperIt->threshold, h,
                                           WithShadowOf(light, upperIt->shadow));
        }
        // Past the last threshold there is nothing to interpolate towards: the last colour holds,
        // darkened only if its entry takes shadows.
        const float s = last.shadow != 0 ? light.shadow : 1.0f;
        return {TruncTerrainChannel(static_cast<float>(last.red) * s),
                TruncTerrainChannel(static_cast<float>(last.green) * s),
                TruncTerrainChannel(static_cast<float>(last.blue) * s)};
    };

    // An unknown type, or one without colours of its own, uses the main ramp. The range test has
    // to come first, as the type indexes the array.
    if (type < 0 || type >= kTerrainTypeCount || scheme.types[static_cast<size_t>(type)].overrides.empty()) {
        return mainOnly();
    }
    const TerrainTypeColors& record = scheme.types[static_cast<size_t>(type)];
    const std::vector<TerrainColorEntry>& overrides = record.overrides;
    const float b = record.blendFactor, lo = record.lowestThreshold, hi = record.highestThreshold;

    // The main ramp's colour at h, before any light.
    const float upperThreshold = hasUpper ? upperIt->threshold : 1.0f;
    const TerrainRgb upperColour = hasUpper ? RgbOf(*upperIt) : RgbOf(last);
    // The main ramp's colour at h is what the override colours are blended with. Past the last
    // entry it is simply the last colour, with 1 standing in for the missing threshold.
    TerrainRgb c = upperColour;
    if (hasUpper) {
        c = InterpolateTerrainColor(RgbOf(lower), lower.threshold, upperColour, upperThreshold, h, TerrainTexelLight{});
    }

    // Inside the band the type's own entries bracket the height. Only the upper end is blended
    // with the main colour; the lower end is taken as it is, or as black at 0 before the first
    // override. Reading *f needs an override above h, so the highest threshold must not exceed
    // that of the last override.
    if (lo <= h && h < hi) {
        auto f = std::find_if(overrides.begin(), overrides.end(),
                              [h](const TerrainColorEntry& e) { return e.threshold > h; });
        TerrainColorEntry q;
        q.red = q.green = q.blue = 0;
        q.threshold = 0;
        if (f != overrides.begin()) {
            q = *(f - 1);
        }
        return InterpolateTerrainColor(RgbOf(q), q.threshold, BlendTerrainRgb(c, RgbOf(*f), b), f->threshold, h,
                                       WithShadowOf(light, f->shadow));
    }
    // Above the band the colour fades from the last override at hi to the main ramp's upper entry,
    // but only in the main segment that holds hi. With main thresholds 0.4 and 0.8 and a band from
    // 0.5 to 0.6, a height of 0.7 fades, while 0.9 has 0.8 as its lower entry and uses the main
    // ramp alone.
    if (h >= hi && lower.threshold <= hi) {
        const TerrainColorEntry& l = overrides.back();
        return InterpolateTerrainColor(BlendTerrainRgb(c, RgbOf(l), b), hi, upperColour, upperThreshold, h,
                                       WithShadowOf(light, l.shadow));
    }
    // The mirror case below the band. With the same figures a height of 0.45 fades towards the
    // first override at 0.5, while 0.3 has 0.4 as its upper entry, below the band, and stays on
    // the main ramp.
    if (h < lo && lo <= upperThreshold) {
        const TerrainColorEntry& first = overrides.front();
        return InterpolateTerrainColor(RgbOf(lower), lower.threshold, BlendTerrainRgb(c, RgbOf(first), b), lo, h,
                                       WithShadowOf(light, first.shadow));
    }
    return mainOnly();
}

// The colours used when no scheme is found. Below 0.45 the ground counts as water, which takes the
// polar cap but no shadow; from there up, fixed stops are interpolated with the full light.
TerrainRgb DefaultTerrainColor(float h, const TerrainTexelLight& light) {
    const float p = light.polar;
    if (h < 0.2f) {
        // The blue falls from 110 at height 0 towards 0 at 0.2. The polar share lifts all three
        // channels towards 255, so a polar factor of 1 gives white whatever the depth.
        const float f = (0.2f - h) / 0.2f;
        const int32_t deep = TruncTerrainChannel(110 * f);
        const int32_t white = TruncTerrainChannel(255 * p);
        return {white, white, TruncTerrainChannel(static_cast<float>(255 - deep) * p) + deep};
    }
    if (h < 0.45f) {
        // With a polar factor of 0.5 this gives 127, 127 and 100 + 77 = 177; with 0 it is plain
        // blue at 100.
        const int32_t white = TruncTerrainChannel(255 * p);
        return {white, white, 100 + TruncTerrainChannel(155 * p)};
    }
    struct Stop {
        float threshold;
        TerrainRgb colour;
    };
    static constexpr Stop kStops[] = {{0.45f, {0, 0, 100}},   {0.5f, {0, 40, 180}},    {0.55f, {185, 175, 70}},
                                      {0.6f, {55, 130, 25}},  {0.65f, {22, 66, 36}},   {0.7f, {55, 130, 25}},
                                      {0.8f, {110, 110, 10}}, {0.9f, {155, 185, 155}}, {0.95f, {255, 255, 255}}};
    // Heights below 0.45 have already returned, so h is at or above the first stop, and starting
    // at 1 means there is a stop before the one tested.
    for (size_t i = 1; i < std::size(kStops); ++i) {
        if (h < kStops[i].threshold) {
            return InterpolateTerrainColor(kStops[i - 1].colour, kStops[i - 1].threshold, kStops[i].colour,
                                           kStops[i].threshold, h, light);
        }
    }
    // From 0.95 up the ground is white already, so only the shadow can change it: a factor of 0.4
    // gives 102 in each channel.
    const int32_t grey = TruncTerrainChannel(255 * light.shadow);
    return {grey, grey, grey};
}

float TerrainShadowFactor(const IHeightField& field, int32_t sampleX, int32_t sampleY, float h, int32_t throwCount,
                          float hardness) {
    const int32_t width = field.GetWidth();
    for (int32_t k = 1; k <= throwCount; ++k) {
        // The search wraps round the planet, so the first column is shaded by the last one.
        float west = field.GetValue(TerrainWrapIndex(sampleX - k, width), sampleY);
        if (west > h) {
            return std::clamp(1 - (west - h) * hardness, kLeastShadow, 1.0f);
        }
    }
    return 1;
}

float TerrainPolarFactor(int32_t tileY, int32_t y, int32_t textureHeight, int32_t tilesDown, float extent) {
    const auto rowUnit = static_cast<float>(textureHeight + 1);
    const float r = static_cast<float>(tileY) * rowUnit + static_cast<float>(y);
    const float d = rowUnit * extent;
    // No extent means no cap, and the divisions by d below need it above 0.
    if (d <= 0) {
        return 0;
    }
    if (r < d) {
        return (d - r) / d;
    }
    const float southStart = rowUnit * (static_cast<float>(tilesDown) - extent);
    if (r >= southStart) {
        return (r - southStart) / d;
    }
    return 0;
}

uint16_t PackTerrainRgb565(const TerrainRgb& colour) {
    // Clamping comes before packing, since a channel outside 0 to 255 would run into its
    // neighbour's bits. The lowest bits are then dropped: {255, 128, 0} becomes 31, 32 and 0,
    // packed as 0xFC00.
    const auto r = static_cast<uint32_t>(std::clamp(colour.r, 0, 255));
    const auto g = static_cast<uint32_t>(std::clamp(colour.g, 0, 255));
    const auto b = static_cast<uint32_t>(std::clamp(colour.b, 0, 255));
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Adds sixteen file masks, one for each kind and side, such as "1SideN*.png". Nothing is decoded
// here. Clearing the flag makes the next tile that needs a pattern read the registry again,
// including the new folder.
void RegisterTerrainPatterns(const std::string& folder) {
    TerrainPatternTable& table = Patterns();
    for (int kind = 1; kind <= kPatternKinds; ++kind) {
        for (char side : {'N', 'E', 'S', 'W'}) {
            std::string mask = folder + "/" + std::to_string(kind) + "Side" + side + "*.png";
            table.registry.AddFiles(mask, true, kPatternRegistryTag);
        }
    }
    table.loaded = false;
}

// Frees the decoded images but keeps the registered files, so a tile that needs a pattern later
// loads them again.
void ReleaseTerrainPatterns() {
    TerrainPatternTable& table = Patterns();
    for (auto& kind : table.patterns) {
        for (auto& side : kind) {
            side.clear();
        }
    }
    table.loaded = false;
}

size_t CountTerrainPatternFiles() {
    return Patterns().registry.CountOfType(FileRegistry::kAllTypes);
}

// Counts decoded images rather than registered files. The count is 0 until a tile needs a pattern,
// and it stays below CountTerrainPatternFiles when files were skipped.
size_t CountLoadedTerrainPatterns() {
    size_t count = 0;
    for (const auto& kind : Patterns().patterns) {
        for (const auto& side : kind) {
            count += side.size();
        }
    }
    return count;
}

CPlanetTerrainGraphic::~CPlanetTerrainGraphic() {
    ReleaseResources();
}

namespace {

constexpr uint32_t kTerrainBorderColour = 0xFF808000u;
constexpr float kTerrainBorderHeight = 7.0f;
// Two triangles sharing the diagonal from corner 0 to corner 1. The numbers follow the corner
// order in WriteQuad, so the two have to change together.
constexpr uint32_t kTerrainQuadIndices[6] = {0, 2, 1, 0, 1, 3};
// Four separate lines, 0-2, 2-1, 1-3 and 3-0, which close the rectangle.
constexpr uint32_t kThinBorderIndices[8] = {0, 2, 2, 1, 1, 3, 3, 0};
// Eight triangles, two for each strip: the strip along x0, the one along x1, then those along z1
// and z0. The numbers refer to the twelve points listed in WriteBorder.
constexpr uint32_t kThickBorderIndices[24] = {0, 2,  1,  0, 3,  2, 4, 6, 5, 4, 7, 6,
                                              1, 10, 11, 1, 11, 6, 8, 0, 7, 8, 7, 9};

} // namespace

// Gives up what was made on the device but keeps the device, the surface, the tile and the scheme,
// which RestoreDeviceObjects needs to build it all again.
void CPlanetTerrainGraphic::ReleaseResources() {
    ReleaseDeviceObject(m_quadVertices);
    ReleaseDeviceObject(m_quadIndices);
    ReleaseDeviceObject(m_borderVertices);
    ReleaseDeviceObject(m_borderIndices);
    ReleaseDeviceObject(m_texture);
    m_borderReady = false;
    m_edgeMask.clear();
}

// Prepares the tile for drawing and may be called again for another tile. Bad sizes or null
// pointers are refused before any member changes. If all four buffers exist already, only their
// vertices and the texture are made anew; otherwise everything is released and created from the
// start.
gfx::Result CPlanetTerrainGraphic::Init(gfx::Device* device, IPlanetSurface* surface, int32_t tilesAcross,
                                        int32_t tilesDown, int32_t tileX, int32_t tileY, const std::string& scheme,
                                        uint32_t carried0, uint32_t carried1) {
    if (m_textureWidth < 1 || m_textureHeight < 1 || surface == nullptr || device == nullptr || tilesAcross < 1 ||
        tilesDown < 1) {
        return gfx::kFail;
    }
    // These values are stored as given because RestoreDeviceObjects passes them to Init again.
    m_device = device;
    m_surface = surface;
    m_tilesAcross = tilesAcross;
    m_tilesDown = tilesDown;
    m_tileX = tileX;
    m_tileY = tileY;
    m_scheme = scheme;
    m_carried[0] = carried0;
    m_carried[1] = carried1;
    m_flipX = surface->GetFlipHorizontal();
    m_flipY = surface->GetFlipVertical();
    const int32_t offset = surface->GetTerrainTileOffset();
    // Wrapped into the row whatever the offset's sign: a negative remainder would index before it.
    m_column = m_flipX ? TerrainWrapIndex(tilesAcross + offset - tileX - 1, tilesAcross)
                       : TerrainWrapIndex(tileX + offset, tilesAcross);
    // Rows have no offset and do not wrap; a flip only counts them from the other end.
    m_row = m_flipY ? tilesDown - tileY - 1 : tileY;
    // The planet's own picture: only a plain name or a relative path inside the data.
    m_ownPicture = false;
    m_ownPictureName.clear();
    if (classPlanet* planet = surface->GetPlanet()) {
        const char* file = planet->GetTextureFile();
        std::string folder, name;
        if (file != nullptr && file[0] != 0) {
            if (SplitContentPath(file, "./gfx/planets/", folder, name)) {
                m_ownPicture = true;
                m_ownPictureName = folder + name;
            } else {
                // A refused name is only logged. The own-picture flag stays false, so MakeTexture
                // generates the tile from the heights instead.
                os::DebugOutput(std::string("CPlanetTerrainGraphic: refused planet picture \"") + file + "\"\n");
            }
        }
    }

    if (m_quadVertices != nullptr && m_quadIndices != nullptr && m_borderVertices != nullptr &&
        m_borderIndices != nullptr) {
        // The index buffers are left alone, since they hold only corner numbers and do not depend
        // on where the tile stands.
        WriteQuad();
        WriteBorder();
        if (gfx::Succeeded(MakeTexture(device))) {
            return gfx::kOk;
        }
    }
    ReleaseResources();
    gfx::Result r = device->CreateVertexBuffer(4 * sizeof(LITVERTEX), gfx::usage::WriteOnly, LITVERTEX::FVF,
                                               gfx::Pool::Managed, &m_quadVertices);
    if (gfx::Failed(r)) {
        m_quadVertices = nullptr;
        return r;
    }
    r = device->CreateIndexBuffer(sizeof(kTerrainQuadIndices), gfx::usage::WriteOnly, gfx::Format::Index32,
                                  gfx::Pool::Managed, &m_quadIndices);
    if (gfx::Failed(r)) {
        m_quadIndices = nullptr;
        return r;
    }
    void* bits = nullptr;
    if (gfx::Succeeded(m_quadIndices->Lock(0, 0, &bits, 0))) {
        std::memcpy(bits, kTerrainQuadIndices, sizeof(kTerrainQuadIndices));
        m_quadIndices->Unlock();
    }
    WriteQuad();
    // The thick border is drawn as triangles over 12 points and the thin one as lines between 4,
    // so the flag decides the sizes of both buffers as well as the draw call in Render.
    const uint32_t borderVertices = m_thickBorder ? 12 : 4;
    const uint32_t borderIndexBytes = m_thickBorder ? sizeof(kThickBorderIndices) : sizeof(kThinBorderIndices);
    if (gfx::Succeeded(device->CreateVertexBuffer(borderVertices * sizeof(LITCOLOREDVERTEX), gfx::usage::WriteOnly,
                                                  LITCOLOREDVERTEX::FVF, gfx::Pool::Managed, &m_borderVertices)) &&
        gfx::Succeeded(device->CreateIndexBuffer(borderIndexBytes, gfx::usage::WriteOnly, gfx::Format::Index32,
                                                 gfx::Pool::Managed, &m_borderIndices))) {
        if (gfx::Succeeded(m_borderIndices->Lock(0, 0, &bits, 0))) {
            std::memcpy(bits, m_thickBorder ? kThickBorderIndices : kThinBorderIndices, borderIndexBytes);
            m_borderIndices->Unlock();
        }
        WriteBorder();
        m_borderReady = true;
        m_borderShown = true;
    } else {
        // The border is optional: if either buffer fails, both are dropped and the tile is drawn
        // without one. The quad's buffers, in contrast, end Init with an error.
        ReleaseDeviceObject(m_borderVertices);
        ReleaseDeviceObject(m_borderIndices);
        m_borderVertices = nullptr;
        m_borderIndices = nullptr;
        m_borderReady = false;
    }
    MakeTexture(device);
    return gfx::kOk;
}

// Writes the four corners on the ground plane. The place comes from m_column and m_row, which
// include flip and offset, while the picture's part comes from m_tileX and m_tileY, so a tile that
// moves on screen still shows its own ground.
gfx::Result CPlanetTerrainGraphic::WriteQuad() {
    void* bits = nullptr;
    gfx::Result r = m_quadVertices->Lock(0, 0, &bits, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    // A tile's side in world units is its texel count times the scale: 16 texels at a scale of 32
    // make 512 units.
    const auto tileW = static_cast<float>(m_scale * m_textureWidth),
               tileH = static_cast<float>(m_scale * m_textureHeight);
    const auto c = static_cast<float>(m_column), row = static_cast<float>(m_row);
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (m_ownPicture) {
        // A planet's own picture covers the whole surface, so the tile takes a cut of it. Tile 2
        // of 8 across runs from u = 0.25 to 0.375. The v values count from the other end: tile 1
        // of 4 down runs from 0.75 to 0.5. A generated texture holds just this tile and uses the
        // full 0 to 1.
        u0 = static_cast<float>(m_tileX) / static_cast<float>(m_tilesAcross);
        u1 = static_cast<float>(m_tileX + 1) / static_cast<float>(m_tilesAcross);
        v0 = 1 - static_cast<float>(m_tileY) / static_cast<float>(m_tilesDown);
        v1 = 1 - static_cast<float>(m_tileY + 1) / static_cast<float>(m_tilesDown);
    }
    // On a flipped surface the picture inside each tile has to be mirrored too, or neighbouring
    // tiles would not meet at their edges.
    if (m_flipX) {
        std::swap(u0, u1);
    }
    if (m_flipY) {
        std::swap(v0, v1);
    }
    // Corners (c, r + 1), (c + 1, r), (c, r), (c + 1, r + 1): u0 at column c, v0 at row r.
    const float corners[4][4] = {
        {c, row + 1, u0, v1}, {c + 1, row, u1, v0}, {c, row, u0, v0}, {c + 1, row + 1, u1, v1}};
    auto* v = static_cast<LITVERTEX*>(bits);
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i][0] * tileW;
        v[i].y = 0;
        v[i].z = corners[i][1] * tileH;
        // Render multiplies the picture by the vertex colour, so white leaves it unchanged.
        v[i].color = 0xFFFFFFFFu;
        v[i].u = corners[i][2];
        v[i].v = corners[i][3];
    }
    m_quadVertices->Unlock();
    return gfx::kOk;
}

gfx::Result CPlanetTerrainGraphic::WriteBorder() {
    void* bits = nullptr;
    if (m_borderVertices == nullptr || gfx::Failed(m_borderVertices->Lock(0, 0, &bits, 0))) {
        return gfx::kFail;
    }
    const auto tileW = static_cast<float>(m_scale * m_textureWidth),
               tileH = static_cast<float>(m_scale * m_textureHeight);
    const auto c = static_cast<float>(m_column), row = static_cast<float>(m_row);
    auto* v = static_cast<LITCOLOREDVERTEX*>(bits);
    auto put = [&v](int i, float x, float z) {
        v[i].x = x;
        v[i].y = kTerrainBorderHeight;
        v[i].z = z;
        v[i].color = kTerrainBorderColour;
    };
    if (!m_thickBorder) {
        // Each tile outlines the rectangle from the surface's corner to its own far corner.
        put(0, 0, (row + 1) * tileH);
        put(1, (c + 1) * tileW, 0);
        put(2, 0, 0);
        put(3, (c + 1) * tileW, (row + 1) * tileH);
    } else {
        const float x0 = c * tileW, x1 = (c + 1) * tileW, z0 = row * tileH, z1 = (row + 1) * tileH;
        // Each tile draws half the width inside its own edge, so two neighbours together make the
        // full border: a width of 6 gives 3 units on either side.
        const float half = m_borderWidth / 2;
        // The order of these points is fixed by kThickBorderIndices. The first eight are the ends
        // of the strips along x0 and x1, and the last four are the inner corners that complete the
        // strips along z0 and z1.
        const float points[12][2] = {
            {x0, z0}, {x0, z1}, {x0 + half, z1}, {x0 + half, z0}, {x1 - half, z0 + half}, {x1 - half, z1},
            {x1, z1}, {x1, z0}, {x0, z0 + half}, {x1, z0 + half}, {x0, z1 - half},        {x1, z1 - half}};
        for (int i = 0; i < 12; ++i) {
            put(i, points[i][0], points[i][1]);
        }
    }
    m_borderVertices->Unlock();
    return gfx::kOk;
}

// Replaces the tile's texture. The planet's own picture is tried first; if there is no resource
// manager or the picture does not load, the tile is generated from the height field like any
// other.
gfx::Result CPlanetTerrainGraphic::MakeTexture(gfx::Device* device) {
    ReleaseDeviceObject(m_texture);
    if (m_ownPicture) {
        if (IResManager* resources = rendra::GlobalResourceManager()) {
            // Splits the stored path after its last slash. Without a slash, npos + 1 wraps to 0,
            // which gives an empty folder and the whole text as the file name.
            std::string folder = m_ownPictureName.substr(0, m_ownPictureName.find_last_of('/') + 1);
            std::string file = m_ownPictureName.substr(folder.size());
            m_texture = resources->GetTexture(device, folder.c_str(), file.c_str(), ".dds", 1);
        }
        if (m_texture != nullptr) {
            return gfx::kOk;
        }
    }
    std::vector<uint16_t> texels;
    if (!GenerateTileTexels(m_surface, m_tilesAcross, m_tilesDown, m_tileX, m_tileY, m_scheme, texels)) {
        return gfx::kFail;
    }
    gfx::Ref<gfx::Texture> texture;
    const auto w = static_cast<uint32_t>(m_textureWidth), h = static_cast<uint32_t>(m_textureHeight);
    gfx::SurfaceDesc desc;
    gfx::LockedRect locked;
    // The level count of 0 asks for the full mip chain, which BoxFilterTerrainMips fills below.
    // The format is checked because the texels are copied as raw 16-bit values. On an early return
    // the Ref lets go of the texture.
    if (gfx::Failed(device->CreateTexture(w, h, 0, 0, gfx::Format::R5G6B5, gfx::Pool::Managed, texture.Out())) ||
        gfx::Failed(texture->GetLevelDesc(0, &desc)) || desc.format != gfx::Format::R5G6B5 ||
        gfx::Failed(texture->LockRect(0, &locked, nullptr, 0))) {
        return gfx::kFail;
    }
    for (uint32_t y = 0; y < h; ++y) {
        // Copied row by row, because the texture's pitch may be larger than the row's own w * 2
        // bytes.
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                    texels.data() + static_cast<size_t>(y) * w, w * sizeof(uint16_t));
    }
    // Level 0 must be unlocked first, since the mip filter locks it again for reading.
    texture->UnlockRect(0);
    BoxFilterTerrainMips(texture.Get());
    // Detach moves the reference into m_texture, which ReleaseDeviceObject gives up later.
    m_texture = texture.Detach();
    return gfx::kOk;
}

gfx::Result CPlanetTerrainGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    // The vertices carry their own colours, so lighting is off while the tile draws. PostRender
    // pops this entry, so the two calls have to come in pairs.
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    return CSceneNode::PreRender(scene);
}

gfx::Result CPlanetTerrainGraphic::PostRender(IScene* scene) {
    // Makes the same test as PreRender, so a state is popped only where one was pushed.
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    states->PopRenderState(gfx::RenderState::Lighting);
    return CSceneNode::PostRender(scene);
}

// Draws the quad and then the border, and puts back the states it changes for them. A tile that is
// not built yet is no error: it draws nothing and returns kOk.
gfx::Result CPlanetTerrainGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || m_quadVertices == nullptr || m_quadIndices == nullptr) {
        return gfx::kOk;
    }
    // With the depth test off, drawing order alone decides what is on top, so the border has to
    // come after the quad.
    states->PushRenderState(gfx::RenderState::ZEnable, 0);
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    uint32_t addressU = gfx::texaddress::Wrap, addressV = gfx::texaddress::Wrap;
    // The address modes are read first so that they can be restored after the quad. Clamping keeps
    // filtering at a tile's edge from taking in texels of the opposite edge, which would show as
    // seams between tiles.
    device->GetSamplerState(0, gfx::SamplerState::AddressU, &addressU);
    device->GetSamplerState(0, gfx::SamplerState::AddressV, &addressV);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::texaddress::Clamp);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::texaddress::Clamp);
    device->SetShaderProgram(nullptr);
    // Stage 0 modulates the picture by the vertex colour while the tile draws; its operation is put
    // back afterwards, so that the next object drawn finds the stage as it left it.
    uint32_t colorOp = gfx::texop::Modulate, colorArg1 = gfx::texarg::Texture, colorArg2 = gfx::texarg::Current;
    device->GetTextureStageState(0, gfx::TextureStageState::ColorOp, &colorOp);
    device->GetTextureStageState(0, gfx::TextureStageState::ColorArg1, &colorArg1);
    device->GetTextureStageState(0, gfx::TextureStageState::ColorArg2, &colorArg2);
    states->SetColorOperation(0, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse);
    device->SetTexture(0, m_texture);
    device->SetFVF(LITVERTEX::FVF);
    device->SetStreamSource(0, m_quadVertices, 0, sizeof(LITVERTEX));
    device->SetIndices(m_quadIndices);
    device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, addressU);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, addressV);
    if (m_borderReady && m_borderShown) {
        // The border vertices have no texture coordinates in use, so the picture is taken off the
        // stage before they are drawn.
        device->SetTexture(0, nullptr);
        device->SetFVF(LITCOLOREDVERTEX::FVF);
        device->SetStreamSource(0, m_borderVertices, 0, sizeof(LITCOLOREDVERTEX));
        device->SetIndices(m_borderIndices);
        // The counts are primitives, not indices: 24 indices make 8 triangles, and 8 indices make
        // 4 lines.
        if (m_thickBorder) {
            device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, 12, 0, 8);
        } else {
            device->DrawIndexedPrimitive(gfx::PrimitiveType::LineList, 0, 0, 4, 0, 4);
        }
    }
    device->SetTexture(0, nullptr);
    states->SetColorOperation(0, colorOp, colorArg1, colorArg2);
    states->PopRenderState(gfx::RenderState::CullMode);
    states->PopRenderState(gfx::RenderState::ZEnable);
    return gfx::kOk;
}

gfx::Result CPlanetTerrainGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseResources();
    return gfx::kOk;
}

gfx::Result CPlanetTerrainGraphic::RestoreDeviceObjects(IScene*) {
    // Everything is released first, so Init cannot take its shortcut of reusing old buffers. A
    // tile that never went through Init has no device or surface and is left as it is.
    ReleaseResources();
    if (m_device == nullptr || m_surface == nullptr) {
        return gfx::kOk;
    }
    return Init(m_device, m_surface, m_tilesAcross, m_tilesDown, m_tileX, m_tileY, m_scheme, m_carried[0],
                m_carried[1]);
}

void CPlanetTerrainGraphic::SetLayout(int32_t textureWidth, int32_t textureHeight, int32_t scale) {
    m_textureWidth = textureWidth;
    m_textureHeight = textureHeight;
    m_scale = scale;
}

void CPlanetTerrainGraphic::SetTexelRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_texelRect[0] = left, m_texelRect[1] = top, m_texelRect[2] = right, m_texelRect[3] = bottom;
}

// A width under 0.00001 selects the thin line outline, and its stored width is 0. The flag sets
// the size of the border buffers, so the width belongs before the Init that creates them.
void CPlanetTerrainGraphic::SetBorderWidth(float width) {
    m_thickBorder = width >= 0.00001f;
    m_borderWidth = m_thickBorder ? width : 0;
}

// Fills m_edgeMask with how strongly a neighbour's terrain shows at each texel, from 0 for none to
// 255 for full. First it finds the sides where another terrain reaches in, then it covers them
// with as few patterns as possible: kind 1 for a single side, 2 for two adjacent sides, 3 for
// three and 4 for all.
void CPlanetTerrainGraphic::BuildEdgeMask(IPlanetSurface* surface, int32_t tilesAcross, int32_t tilesDown,
                                          int32_t tileX, int32_t tileY, float xs, float ys) {
    const int32_t w = m_textureWidth, h = m_textureHeight;
    m_edgeMask.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    IHeightField& field = *surface->GetHeightField();
    const int32_t own = surface->GetTerrain(tileX, tileY);
    const int32_t northY = TerrainWrapIndex(tileY - 1, tilesDown), southY = TerrainWrapIndex(tileY + 1, tilesDown);
    const int32_t eastX = TerrainWrapIndex(tileX + 1, tilesAcross), westX = TerrainWrapIndex(tileX - 1, tilesAcross);
    int32_t types[4] = {surface->GetTerrain(tileX, northY), surface->GetTerrain(eastX, tileY),
                        surface->GetTerrain(tileX, southY), surface->GetTerrain(westX, tileY)};
    const int32_t midX = tileX * w + w / 2, midY = tileY * h + h / 2;
    // The heights at the middle of each shared edge: this tile's side against the neighbour's.
    const float ownEdge[4] = {
        TerrainTexelHeight(field, midX, tileY * h, xs, ys), TerrainTexelHeight(field, tileX * w + w - 1, midY, xs, ys),
        TerrainTexelHeight(field, midX, tileY * h + h - 1, xs, ys), TerrainTexelHeight(field, tileX * w, midY, xs, ys)};
    const float otherEdge[4] = {TerrainTexelHeight(field, midX, northY * h + h - 1, xs, ys),
                                TerrainTexelHeight(field, eastX * w, midY, xs, ys),
                                TerrainTexelHeight(field, midX, southY * h, xs, ys),
                                TerrainTexelHeight(field, westX * w + w - 1, midY, xs, ys)};
    for (int side = 0; side < 4; ++side) {
        const bool northOrEast = side == kSideNorth || side == kSideEast;
        // The higher side of an edge keeps its terrain, and the lower tile shows the blend. At
        // equal heights north and east keep their own, while south and west do not, so just one of
        // the two tiles blends. Giving a side the tile's own type means that no pattern is drawn
        // there.
        if (northOrEast ? ownEdge[side] >= otherEdge[side] : ownEdge[side] > otherEdge[side]) {
            types[side] = own;
        }
    }
    // With no foreign side the mask stays 0, and neither the patterns nor the random source are
    // touched.
    if (types[0] == own && types[1] == own && types[2] == own && types[3] == own) {
        return;
    }
    LoadTerrainPatterns();
    CCoreRandomSimple& random = GetTerrainRandom();
    // Picks one of the patterns for a kind and side at random, stretches it over the tile and
    // merges it into the mask. The side may be -1 or 4 when the caller steps past either end, so
    // it is wrapped. With no pattern loaded for it, that edge stays hard.
    auto addPattern = [&](int32_t kind, int32_t side) {
        const std::vector<gfx::ArgbImage>& list =
            Patterns().patterns[static_cast<size_t>(kind - 1)][static_cast<size_t>(TerrainWrapIndex(side, 4))];
        if (list.empty()) {
            return;
        }
        const gfx::ArgbImage& pattern = list[random.Below(static_cast<uint32_t>(list.size()))];
        for (int32_t y = 0; y < h; ++y) {
            // Nearest-texel scaling: with a pattern 64 high on a tile of 16 rows, row 3 reads
            // pattern row 12.
            const uint32_t py = static_cast<uint32_t>(y) * pattern.height / static_cast<uint32_t>(h);
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t px = static_cast<uint32_t>(x) * pattern.width / static_cast<uint32_t>(w);
                const uint32_t texel = pattern.pixels[static_cast<size_t>(py) * pattern.width + px];
                if ((texel & 0x00FFFFFFu) == 0) {
                    continue;
                }
                uint8_t& m = m_edgeMask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                // The low byte of the pixel is the weight. Taking the larger value lets patterns
                // overlap at corners without one weakening the other.
                m = std::max(m, static_cast<uint8_t>(texel & 0xFF));
            }
        }
    };
    if (types[0] != own && types[0] == types[1] && types[0] == types[2] && types[0] == types[3]) {
        // All four neighbours share one terrain, so no side stands out and the pattern's side is
        // drawn at random.
        addPattern(4, static_cast<int32_t>(random.Below(4)));
        return;
    }
    int32_t handled = 0;
    // Walks the sides clockwise and groups equal neighbours; handled counts the sides already
    // covered. A pattern for two sides is named by the first of them clockwise, one for three
    // sides by the middle one. If only north and west share a foreign type, north calls
    // addPattern(2, -1), which wraps to west. East and south then bring handled to 4, and the loop
    // ends before west would be drawn a second time.
    for (int32_t i = 0; i < 4 && handled <= 3;) {
        const int32_t type = types[i], next = types[(i + 1) % 4], previous = types[(i + 3) % 4];
        if (type == own) {
            ++handled;
            ++i;
        } else if (next == type) {
            if (previous == type) {
                addPattern(3, i);
                handled += 3;
                i += 2;
            } else if (types[(i + 2) % 4] == type) {
                addPattern(3, i + 1);
                handled += 3;
                i += 3;
            } else {
                addPattern(2, i);
                handled += 2;
                i += 2;
            }
        } else if (previous == type) {
            addPattern(2, i - 1);
            handled += 2;
            ++i;
        } else {
            addPattern(1, i);
            ++handled;
            ++i;
        }
    }
}

// Works out the tile's R5G6B5 texels, row by row, without needing a device. The optional column
// and row lists, with an entry for each column and row of the tile, name the texels wanted; the
// rest stay 0. False means bad sizes, no height field or a tile outside the surface, and then
// texels is left as it was.
bool CPlanetTerrainGraphic::GenerateTileTexels(IPlanetSurface* surface, int32_t tilesAcross, int32_t tilesDown,
                                               int32_t tileX, int32_t tileY, const std::string& scheme,
                                               std::vector<uint16_t>& texels, const std::vector<uint8_t>* neededColumns,
                                               const std::vector<uint8_t>* neededRows) {
    const int32_t w = m_textureWidth, h = m_textureHeight;
    IHeightField* field = surface != nullptr ? surface->GetHeightField() : nullptr;
    if (w < 1 || h < 1 || field == nullptr || tilesAcross < 1 || tilesDown < 1 || tileX < 0 || tileY < 0 ||
        tileX >= tilesAcross || tileY >= tilesDown) {
        return false;
    }
    // Kept so that GetTerrainName and GetQueryPicture can answer for this tile even when Init was
    // not called.
    m_surface = surface;
    m_tileX = tileX;
    m_tileY = tileY;
    m_scheme = scheme;
    const TerrainColorScheme* found = FindTerrainColorScheme(scheme);
    float xs = 0, ys = 0;
    // The steps are based on the texel count of the whole surface, so neighbouring tiles sample
    // one continuous field.
    field->GetSampleSteps(xs, ys, tilesAcross * w, tilesDown * h);
    // The tile's pattern choice depends only on the height at its first texel.
    GetTerrainRandom().m_state =
        static_cast<uint32_t>(static_cast<int32_t>(1000.0f * TerrainTexelHeight(*field, tileX * w, tileY * h, xs, ys)));
    // Has to follow the seeding above, because it draws from that random source. A tile generated
    // again from the same heights therefore gets the same patterns.
    BuildEdgeMask(surface, tilesAcross, tilesDown, tileX, tileY, xs, ys);

    // Without a scheme the caps reach half a tile, and the shadow figures below depend only on
    // whether the terrain is kHighAltUnusableTerrain. A known scheme replaces them with its own.
    const float polarExtent = found != nullptr ? found->polarCapExtent : 0.5f;
    const int32_t type = surface->GetTerrain(tileX, tileY);
    int32_t throwCount = type == kHighAltUnusableTerrain ? 2 : 1;
    float hardness = type == kHighAltUnusableTerrain ? 15.0f : 10.0f;
    if (found != nullptr && type >= 0 && type < kTerrainTypeCount) {
        throwCount = found->types[static_cast<size_t>(type)].shadowThrow;
        hardness = found->types[static_cast<size_t>(type)].shadowHardness;
    }
    const int32_t northY = TerrainWrapIndex(tileY - 1, tilesDown), southY = TerrainWrapIndex(tileY + 1, tilesDown);
    const int32_t eastX = TerrainWrapIndex(tileX + 1, tilesAcross), westX = TerrainWrapIndex(tileX - 1, tilesAcross);
    // These are the real neighbouring types, in the same clockwise order as the side constants;
    // the ones BuildEdgeMask replaced with the tile's own were only its local copies.
    const int32_t neighbours[4] = {surface->GetTerrain(tileX, northY), surface->GetTerrain(eastX, tileY),
                                   surface->GetTerrain(tileX, southY), surface->GetTerrain(westX, tileY)};

    texels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int32_t y = 0; y < h; ++y) {
        if (neededRows != nullptr && (*neededRows)[static_cast<size_t>(y)] == 0) {
            continue;
        }
        const int32_t py = tileY * h + y;
        const auto sampleY = static_cast<int32_t>(static_cast<float>(py) * ys);
        // The cap depends only on the row, so it is worked out once for all the texels in it.
        const float polar = TerrainPolarFactor(tileY, y, h, tilesDown, polarExtent);
        for (int32_t x = 0; x < w; ++x) {
            if (neededColumns != nullptr && (*neededColumns)[static_cast<size_t>(x)] == 0) {
                continue;
            }
            const int32_t px = tileX * w + x;
            const auto sampleX = static_cast<int32_t>(static_cast<float>(px) * xs);
            const float height = field->GetValue(sampleX, sampleY);
            TerrainTexelLight light;
            light.shadow = TerrainShadowFactor(*field, sampleX, sampleY, height, throwCount, hardness);
            light.polar = polar;
            const uint8_t mask = m_edgeMask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (mask != 0 && found != nullptr) {
                // The tile's diagonals split it into four triangles, and the one a texel lies in
                // names the neighbour to blend with; east is what remains. On a 16 by 16 tile, x =
                // 8, y = 2 is north, x = 2, y = 8 is west and x = 14, y = 8 is east.
                int32_t side = kSideEast;
                if (y < h / 2 && y <= x && x <= w - y) {
                    side = kSideNorth;
                } else if (y >= h / 2 && h - y < x && x < y) {
                    side = kSideSouth;
                } else if (x < w / 2 && x <= y && y <= h - x) {
                    side = kSideWest;
                }
                // The neighbour's colour is taken at the same height but without this texel's
                // light. The cap and the shadow are applied once, after the mix, inside the colour
                // call below.
                light.neighbour = SchemeTerrainColor(*found, neighbours[side], height, TerrainTexelLight{});
                // A mask of 255 gives the neighbour's colour full weight, and 51 gives 0.2.
                light.weight = static_cast<float>(mask) / 255.0f;
            }
            const TerrainRgb colour =
                found != nullptr ? SchemeTerrainColor(*found, type, height, light) : DefaultTerrainColor(height, light);
            texels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                PackTerrainRgb565(colour);
        }
    }
    return true;
}

// Makes the tile's picture as a separate texture with a single level in the scratch pool, without
// touching the buffers or m_texture. The layout must be set, but Init is not needed. On success
// the caller owns the reference; on failure *out is null.
gfx::Result CPlanetTerrainGraphic::GenerateTileTexture(gfx::Device* device, IPlanetSurface* surface,
                                                       int32_t tilesAcross, int32_t tilesDown, int32_t tileX,
                                                       int32_t tileY, const std::string& scheme, gfx::Texture** out) {
    if (out == nullptr) {
        return gfx::kInvalidArg;
    }
    *out = nullptr;
    std::vector<uint16_t> texels;
    if (device == nullptr || !GenerateTileTexels(surface, tilesAcross, tilesDown, tileX, tileY, scheme, texels)) {
        return gfx::kFail;
    }
    gfx::Ref<gfx::Texture> texture;
    const auto w = static_cast<uint32_t>(m_textureWidth), h = static_cast<uint32_t>(m_textureHeight);
    if (gfx::Failed(device->CreateTexture(w, h, 1, 0, gfx::Format::R5G6B5, gfx::Pool::Scratch, texture.Out()))) {
        return gfx::kFail;
    }
    gfx::SurfaceDesc desc;
    gfx::LockedRect locked;
    if (gfx::Failed(texture->GetLevelDesc(0, &desc)) || desc.format != gfx::Format::R5G6B5 ||
        gfx::Failed(texture->LockRect(0, &locked, nullptr, 0))) {
        return gfx::kFail;
    }
    for (uint32_t y = 0; y < h; ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                    texels.data() + static_cast<size_t>(y) * w, w * sizeof(uint16_t));
    }
    texture->UnlockRect(0);
    *out = texture.Detach();
    return gfx::kOk;
}

std::string CPlanetTerrainGraphic::GetQueryPicture() {
    // The first answer that is not empty is kept; an empty one is looked up again at the next
    // call.
    if (m_queryPicture.empty()) {
        m_queryPicture = GetTerrainQueryPicture(m_surface, m_tileX, m_tileY, m_scheme);
    }
    return m_queryPicture;
}

std::string CPlanetTerrainGraphic::GetTerrainName() {
    if (m_terrainName.empty()) {
        const TerrainColorScheme* scheme = FindTerrainColorScheme(m_scheme);
        const int32_t type = m_surface != nullptr ? m_surface->GetTerrain(m_tileX, m_tileY) : kLowAltUnusableTerrain;
        if (scheme != nullptr && type >= 0 && type < kTerrainTypeCount) {
            m_terrainName = scheme->types[static_cast<size_t>(type)].terrainName;
        }
    }
    return m_terrainName;
}

std::string GetTerrainQueryPicture(IPlanetSurface* surface, int32_t tileX, int32_t tileY, const std::string& scheme) {
    const int32_t type = surface != nullptr ? surface->GetTerrain(tileX, tileY) : kLowAltUnusableTerrain;
    std::string picture;
    FindTerrainQueryPicture(scheme, type, picture);
    return picture;
}

// Paints the whole surface into one 256 by 128 texture. A temporary tile object generates the
// texels of each surface tile in turn, and these are written to their scaled-down place in the
// locked texture. On success the caller owns the texture; a failure leaves *out null.
gfx::Result RenderPlanetSurfaceTexture(gfx::Device* device, IPlanetSurface* surface, gfx::Texture** out) {
    if (out == nullptr) {
        return gfx::kInvalidArg;
    }
    *out = nullptr;
    if (device == nullptr || surface == nullptr || surface->GetHeightField() == nullptr) {
        return gfx::kFail;
    }
    const int32_t s = surface->GetSamplesPerTile();
    int32_t columns = 0, rows = 0;
    surface->GetSize(columns, rows);
    // A tile size or a surface of 0 would divide by zero.
    if (s < 1 || columns < 1 || rows < 1) {
        return gfx::kFail;
    }
    // Pixels per planet texel: 16 columns of 32 samples are 512 texels across, so sx is 0.5 and
    // two texels share a pixel.
    const float sx = static_cast<float>(kSphereTextureWidth) / static_cast<float>(columns * s);
    const float sy = static_cast<float>(kSphereTextureHeight) / static_cast<float>(rows * s);
    gfx::Ref<gfx::Texture> texture;
    gfx::Result r = device->CreateTexture(kSphereTextureWidth, kSphereTextureHeight, 0, 0, gfx::Format::R5G6B5,
                                          gfx::Pool::Managed, texture.Out());
    if (gfx::Failed(r)) {
        return r;
    }
    gfx::SurfaceDesc desc;
    gfx::LockedRect locked;
    // A texture that is not R5G6B5 or cannot be locked is released, not handed out half made.
    if (gfx::Failed(texture->GetLevelDesc(0, &desc)) || desc.format != gfx::Format::R5G6B5 ||
        gfx::Failed(texture->LockRect(0, &locked, nullptr, 0))) {
        return gfx::kFail;
    }
    // The helper tile is reference counted, so it is held with AddRef and ends with the Release
    // below. No early return may come between the two.
    auto* tile = new CPlanetTerrainGraphic();
    tile->AddRef();
    // The tile's texel size has to equal s, because the loops below index texels with s as the row
    // length. The scale only affects vertices, and none are made here.
    tile->SetLayout(s, s, 32);
    const std::string scheme = surface->GetColorSchemeName();
    std::vector<uint16_t> texels;
    // Several texels fall on one pixel and the last written stays: the one of the largest x and the
    // largest y of the pixel. Only those are worked out.
    auto destColumnOf = [&](int32_t x) {
        // The clamp guards the last column in case rounding of the float product reaches 256.
        return std::min(static_cast<int32_t>(static_cast<float>(x) * sx), kSphereTextureWidth - 1);
    };
    auto destRowOf = [&](int32_t y) {
        // Rows are turned upside down: y = 0 lands at the bottom of the texture and the last texel
        // row at the top.
        return std::min(static_cast<int32_t>(static_cast<float>(rows * s - y - 1) * sy), kSphereTextureHeight - 1);
    };
    std::vector<uint8_t> neededColumns(static_cast<size_t>(s)), neededRows(static_cast<size_t>(s));
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t u = 0; u < s; ++u) {
            const int32_t x = c * s + u;
            // A texel is needed when the next one falls on another pixel, or when it is the last
            // of all. With sx = 0.5, texels 0 and 1 both fall on pixel 0, and only texel 1 is
            // worked out.
            neededColumns[static_cast<size_t>(u)] = x + 1 == columns * s || destColumnOf(x + 1) != destColumnOf(x);
        }
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t v = 0; v < s; ++v) {
                const int32_t y = row * s + v;
                // The same test for rows. It is repeated for each tile because the pixel limits
                // may fall differently in each one.
                neededRows[static_cast<size_t>(v)] = y + 1 == rows * s || destRowOf(y + 1) != destRowOf(y);
            }
            tile->SetTexelRect(c * s, row * s, c * s + s - 1, row * s + s - 1);
            if (!tile->GenerateTileTexels(surface, columns, rows, c, row, scheme, texels, &neededColumns,
                                          &neededRows)) {
                continue;
            }
            for (int32_t v = 0; v < s; ++v) {
                if (neededRows[static_cast<size_t>(v)] == 0) {
                    continue;
                }
                const int32_t y = row * s + v;
                const int32_t destRow =
                    std::min(static_cast<int32_t>(static_cast<float>(rows * s - y - 1) * sy), kSphereTextureHeight - 1);
                // The pitch is in bytes, so the row offset is added to a byte pointer before the
                // cast to 16-bit texels.
                auto* line =
                    reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.bits) +
                                                static_cast<size_t>(destRow) * static_cast<size_t>(locked.pitch));
                for (int32_t u = 0; u < s; ++u) {
                    // Skipped texels hold 0, and copying one would put black over a pixel or be
                    // overwritten later, so the same lists guide both the generating and the
                    // copying.
                    if (neededColumns[static_cast<size_t>(u)] == 0) {
                        continue;
                    }
                    const int32_t x = c * s + u;
                    const int32_t destColumn =
                        std::min(static_cast<int32_t>(static_cast<float>(x) * sx), kSphereTextureWidth - 1);
                    line[destColumn] = texels[static_cast<size_t>(v) * static_cast<size_t>(s) + static_cast<size_t>(u)];
                }
            }
        }
    }
    // The lock on level 0 ends before the mip filter runs, which locks that level itself.
    texture->UnlockRect(0);
    tile->Release();
    BoxFilterTerrainMips(texture.Get());
    *out = texture.Detach();
    return gfx::kOk;
}
