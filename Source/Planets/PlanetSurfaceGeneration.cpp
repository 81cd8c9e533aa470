// Surface generation: a planet description is chosen, a height field built or loaded, every tile
// classified from its heights into usable, enhanceable and unusable terrain, chosen tiles
// smoothed, and the planet's district bonuses scattered over the usable tiles.
//
// Every random choice comes from the surface's seed, never from a clock or a shared stream, so a
// surface is the same whenever and on whichever thread it is built, and a loaded surface is made
// again exactly as it was.
#include "Planets/PlanetSurface.h"

#include "Foundation/CoreRandom.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/HeightField.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetDescriptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// The size of a pregenerated height map whose name does not carry it, and of a random one.
constexpr int32_t kPregeneratedWidth = 384;
constexpr int32_t kPregeneratedHeight = 192;
constexpr int32_t kRandomFieldWidth = 512;
constexpr int32_t kRandomFieldHeight = 256;
// Every fourth height sample of a tile is looked at when the tile is classified.
constexpr int32_t kClassifyStep = 4;
constexpr float kUsableSmoothing = 5.0f;
constexpr float kUnusableSmoothing = 4.0f;
// More copies of one bonus code than this are never placed on a grid; a damaged count cannot make
// the list huge.
constexpr int32_t kMaxBonusCopies = 1024;

struct TileSample {
    int32_t score = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t above = 0;
    int32_t below = 0;
    int32_t n = 0;
    float minimum = 1.0f;
    float maximum = 0.0f;
    float average = 0.0f;
};

// The generators the surface draws from, each from its own spread of the seed.
uint32_t StreamSeed(uint32_t seed, uint32_t stream) {
    uint32_t x = seed + stream * 0x9E3779B9u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    return x;
}

const char* MissingDescriptionError(int32_t type) {
    switch (type) {
    case kPlanetHeavyGravity:
        return "No planet description found for heavy gravity world";
    case kPlanetToxic:
        return "No planet description found for toxic world";
    case kPlanetRadioactive:
        return "No planet description found for Radioactive world";
    default:
        return nullptr;
    }
}

const char* DescriptionNameOfType(int32_t type) {
    switch (type) {
    case kPlanetHeavyGravity:
        return "HeavyGravity";
    case kPlanetOceanic:
        return "Aquatic";
    case kPlanetToxic:
        return "Toxic";
    case kPlanetBarren:
        return "Barren";
    case kPlanetRadioactive:
        return "Radioactive";
    default:
        return nullptr;
    }
}

// The description a planet of that quality and type gets; a planet may name its own.
const PlanetDescription* ChooseDescription(const std::string* named, int32_t quality, int32_t type,
                                           CCoreRandomSimple& random) {
    if (named != nullptr) {
        if (const PlanetDescription* description = FindPlanetDescription(*named)) {
            return description;
        }
    }
    const auto [first, last] = PlanetRules().descriptionsByClass.equal_range(quality);
    const auto n = static_cast<int32_t>(std::distance(first, last));
    if (n < 1) {
        return nullptr;
    }
    if (const char* wanted = DescriptionNameOfType(type)) {
        for (auto it = first; it != last; ++it) {
            if (it->second.name == wanted) {
                return &it->second;
            }
        }
        if (const char* error = MissingDescriptionError(type)) {
            DebugError("%s", error);
        }
        return nullptr;
    }
    auto chosen = std::next(first, random.RangeInt(0, n - 1));
    if (chosen->second.reserved != 1) {
        return &chosen->second;
    }
    for (auto it = first; it != last; ++it) {
        if (it->second.reserved != 1) {
            return &it->second;
        }
    }
    return &first->second;
}

// Three digits after a marker of the file name ("_w512"), or the default.
int32_t SizeFromName(const std::string& stem, const char* marker, int32_t fallback) {
    const size_t at = stem.find(marker);
    if (at == std::string::npos) {
        return fallback;
    }
    return std::atoi(stem.substr(at + 2, 3).c_str());
}
} // namespace

void CPlanetSurface::GetUsableElevationRange(float& low, float& high) const {
    if (const PlanetDescription* description = FindPlanetDescription(m_descriptionName)) {
        low = description->usableElevationLow;
        high = description->usableElevationHigh;
        return;
    }
    low = 0.0f;
    high = 1.0f;
}

void CPlanetSurface::TakeGenerationSource() {
    m_source = GenerationSource{};
    m_source.width = m_width;
    m_source.height = m_height;
    m_source.samplesPerTile = m_samplesPerTile;
    if (m_planet == nullptr) {
        return;
    }
    m_source.fromPlanet = true;
    m_source.quality = m_planet->GetQuality();
    m_source.type = m_planet->GetType();
    m_source.textured = m_planet->GetTextureFile()[0] != '\0';
    m_source.terrainFile = m_planet->GetTerrainFile();
    m_source.secondTerrainFile = m_planet->GetSecondTerrainFile();
}

IHeightField* CPlanetSurface::GetHeightField() {
    std::lock_guard<std::mutex> lock(m_heightFieldLock);
    if (!m_heightField && m_heightFieldDeferred) {
        m_heightFieldDeferred = false;
        // Generation on a scratch surface of the first grid: its tiles and names are thrown away
        // (the image's stand), the heights with their smoothing are kept.
        CoreRef<CPlanetSurface> scratch(new CPlanetSurface);
        scratch->m_seed = m_seed;
        scratch->m_samplesPerTile = m_source.samplesPerTile;
        scratch->ResizeGrid(m_source.width, m_source.height);
        scratch->ClearAllTiles(true);
        scratch->m_source = m_source;
        scratch->Generate();
        m_heightField = std::move(scratch->m_heightField);
    }
    return m_heightField.get();
}

void CPlanetSurface::MakeHeightField(float low, float high) {
    (void)low;
    (void)high;
    const std::string& name = m_source.terrainFile;
    if (!name.empty()) {
        int32_t width = kPregeneratedWidth;
        int32_t height = kPregeneratedHeight;
        std::string path;
        if (const char* full = HeightMapRegistry().FindPath(name, 0)) {
            path = full;
            std::string stem = path.substr(path.find_last_of("\\/") + 1);
            stem = stem.substr(0, stem.rfind('.'));
            if (stem.find("_w") != std::string::npos && stem.find("_h") != std::string::npos) {
                width = SizeFromName(stem, "_w", width);
                height = SizeFromName(stem, "_h", height);
            }
        } else {
            path = PlanetRules().heightMapFolder + name;
        }
        auto field = std::make_unique<CPregeneratedFileHF>();
        const bool loaded = field->LoadFile(path, width, height) != 0;
        m_heightField = std::move(field);
        m_heightMapName = path;
        if (loaded) {
            return;
        }
    }
    // The band the tiles are classified by does not shape a random field: its heights span 0 to 1.
    auto field = std::make_unique<CMidpointDisplacementHF>();
    field->Generate(kRandomFieldWidth, kRandomFieldHeight, static_cast<float>(m_source.quality) / 100.0f + 0.55f,
                    m_seed, true, true);
    m_heightField = std::move(field);
    FormatString(m_heightMapName, "RandomHtMap_%d", static_cast<int32_t>(m_seed));
}

void CPlanetSurface::SmoothTile(int32_t x, int32_t y, float sx, float sy, float weight) {
    IHeightField* field = m_heightField.get();
    // A field that cannot be written (a shared height map file) would only be read for nothing.
    if (field == nullptr || field->GetWidth() <= 0 || field->GetHeight() <= 0 || !field->IsWritable()) {
        return;
    }
    const int32_t fw = field->GetWidth();
    const int32_t fh = field->GetHeight();
    const float s = static_cast<float>(m_samplesPerTile);
    auto wrap = [](int32_t v, int32_t n) { return v < 0 ? ((v % n) + n) % n : v < n ? v : v % n; };
    const auto i0 = static_cast<int32_t>(static_cast<float>(x) * s * sx);
    const auto i1 = static_cast<int32_t>(static_cast<float>(x + 1) * s * sx);
    const auto j0 = static_cast<int32_t>(static_cast<float>(y) * s * sy);
    const auto j1 = static_cast<int32_t>(static_cast<float>(y + 1) * s * sy);
    if (auto* plain = dynamic_cast<CHeightField*>(field); plain != nullptr && plain->WritableValues() != nullptr) {
        // The same walk on the values themselves: outside the field reads 0 and writes nothing.
        float* values = plain->WritableValues();
        const auto value = [values, fw, fh](int32_t i, int32_t j) {
            return i >= 0 && j >= 0 && i < fw && j < fh
                       ? values[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(fw)]
                       : 0.0f;
        };
        const auto row = static_cast<size_t>(fw);
        if (i0 >= 1 && j0 >= 1 && i1 <= fw - 2 && j1 <= fh - 2) {
            // Inside the field with a margin: no neighbour wraps or falls outside, so the sums
            // below read the values directly.
            const float divisor = weight + 4.0f;
            for (int32_t j = j0; j <= j1; ++j) {
                float* line = values + static_cast<size_t>(j) * row;
                const float* above = line - row;
                const float* below = line + row;
                for (int32_t i = i0; i <= i1; ++i) {
                    line[i] = (weight * line[i] + line[i - 1] + line[i + 1] + above[i] + below[i]) / divisor;
                }
            }
            return;
        }
        // Row by row, along the values' rows. Each point reads its left and upper neighbours as
        // already smoothed and its right and lower ones as not yet, as the column-by-column walk
        // below does (also across a wrapped edge): the same values, in the same sums.
        for (int32_t j = j0; j <= j1; ++j) {
            for (int32_t i = i0; i <= i1; ++i) {
                const float h = (weight * value(i, j) + value(wrap(i - 1, fw), j) + value(wrap(i + 1, fw), j) +
                                 value(i, wrap(j - 1, fh)) + value(i, wrap(j + 1, fh))) /
                                (weight + 4.0f);
                if (i >= 0 && j >= 0 && i < fw && j < fh) {
                    values[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(fw)] = h;
                }
            }
        }
        return;
    }
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            const float h = (weight * field->GetValue(i, j) + field->GetValue(wrap(i - 1, fw), j) +
                             field->GetValue(wrap(i + 1, fw), j) + field->GetValue(i, wrap(j - 1, fh)) +
                             field->GetValue(i, wrap(j + 1, fh))) /
                            (weight + 4.0f);
            field->SetValue(i, j, h);
        }
    }
}

void CPlanetSurface::Generate(bool smoothHeights) {
    float low = 0.3f;
    float high = 0.8f;
    float potential = 0.0f;
    const int32_t quality = m_source.quality;
    CCoreRandomSimple random(StreamSeed(m_seed, 1));

    if (const PlanetDescription* description = ChooseDescription(
            m_source.fromPlanet ? &m_source.secondTerrainFile : nullptr, quality, m_source.type, random)) {
        low = description->usableElevationLow;
        high = description->usableElevationHigh;
        potential = description->enhancementPotential;
        m_descriptionName = description->name;
    }
    if (m_source.textured) {
        low = 0.1f;
        high = 1.0f;
    }
    m_heightField.reset();
    MakeHeightField(low, high);
    if (!m_heightField) {
        DebugError("Failed to create height field for planet %s", m_planet ? m_planet->GetName().c_str() : "");
        return;
    }

    const int32_t w = m_width;
    const int32_t h = m_height;
    const int32_t halfHeight = h / 2;
    float sx = 1.0f;
    float sy = 1.0f;
    m_heightField->GetSampleSteps(sx, sy, w * m_samplesPerTile, h * m_samplesPerTile);
    const float s = static_cast<float>(m_samplesPerTile);

    std::vector<TileSample> samples;
    samples.reserve(m_tiles.size());
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            TileSample sample;
            sample.x = x;
            sample.y = y;
            float sum = 0.0f;
            const auto i1 = static_cast<int32_t>(static_cast<float>(x + 1) * s * sx);
            const auto j1 = static_cast<int32_t>(static_cast<float>(y + 1) * s * sy);
            for (auto i = static_cast<int32_t>(static_cast<float>(x) * s * sx); i <= i1; i += kClassifyStep) {
                for (auto j = static_cast<int32_t>(static_cast<float>(y) * s * sy); j <= j1; j += kClassifyStep) {
                    const float value = m_heightField->GetValue(i, j);
                    ++sample.n;
                    sum += value;
                    if (value < low) {
                        ++sample.below;
                    } else if (value > high) {
                        ++sample.above;
                    }
                    sample.minimum = std::min(sample.minimum, value);
                    sample.maximum = std::max(sample.maximum, value);
                }
            }
            if (sample.n > 0) {
                sample.average = sum / static_cast<float>(sample.n);
                sample.score = 100 * (sample.above + sample.below) / sample.n;
            }
            if (halfHeight > 0) {
                sample.score += 40 * std::abs(y - halfHeight) / halfHeight;
            }
            samples.push_back(sample);
        }
    }
    std::stable_sort(samples.begin(), samples.end(),
                     [](const TileSample& a, const TileSample& b) { return a.score < b.score; });

    int32_t usable = quality;
    if (quality < 5) {
        potential += 0.2f;
    }
    const int32_t k =
        quality == 0 ? 0
                     : static_cast<int32_t>(std::max(static_cast<float>(std::max(12 - quality, 1)) * potential, 1.0f));
    int32_t enhanceable[3] = {k, k, k};
    std::vector<SurfacePos> usableTiles;
    const int32_t third = h / 3;
    const int32_t twoThirds = 2 * h / 3;
    for (const TileSample& sample : samples) {
        PlanetTile& tile = *Tile(sample.x, sample.y);
        const bool equatorial = sample.y >= third && sample.y <= twoThirds;
        if (usable > 0) {
            tile.level = 0;
            tile.terrain = kTerrainUsable;
            usableTiles.push_back({sample.x, sample.y});
            if (smoothHeights) {
                SmoothTile(sample.x, sample.y, sx, sy, kUsableSmoothing);
            }
            --usable;
            continue;
        }
        bool placed = false;
        for (int32_t level = 1; level <= 3 && !placed; ++level) {
            int32_t& left = enhanceable[level - 1];
            if (left > 0) {
                tile.level = level;
                tile.terrain = 2 * level - (equatorial ? 0 : 1);
                --left;
                placed = true;
            }
        }
        if (placed) {
            continue;
        }
        tile.level = -1;
        if (sample.above > sample.n / 2) {
            tile.terrain = kTerrainHighAltUnusable;
        } else if (sample.below > sample.n / 2) {
            tile.terrain = kTerrainLowAltUnusable;
        } else if (sample.y < third - 1 || sample.y > twoThirds) {
            tile.terrain = kTerrainPolarUnusable;
        } else {
            tile.terrain = kTerrainEquatorialUnusable;
            if (smoothHeights) {
                SmoothTile(sample.x, sample.y, sx, sy, kUnusableSmoothing);
            }
        }
    }

    if (m_planet == nullptr) {
        return;
    }
    std::vector<int32_t> bonuses;
    for (int32_t code = 0; code < kDistrictBonusCount; ++code) {
        bonuses.insert(bonuses.end(),
                       static_cast<size_t>(std::clamp(m_planet->GetTerrainMix(code), 0, kMaxBonusCopies)), code);
    }
    RuntimeRandom shuffle(StreamSeed(m_seed, 2));
    for (size_t i = bonuses.size(); i > 1; --i) {
        std::swap(bonuses[i - 1], bonuses[static_cast<size_t>(shuffle.Next()) % i]);
    }
    while (!usableTiles.empty() && !bonuses.empty()) {
        const int32_t code = bonuses.back();
        bonuses.pop_back();
        const auto i = static_cast<size_t>(random.Below(static_cast<uint32_t>(usableTiles.size())));
        PlanetTile& tile = *Tile(usableTiles[i].x, usableTiles[i].y);
        tile.bonusCode = code;
        tile.bonusMultiplier = kDistrictBonusMultipliers[code];
        usableTiles.erase(usableTiles.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
