// The galaxy's time and size: the calendar and its weekly step, month and date texts, the galaxy
// size with the star and planet counts it gives, the sizing of the sector map and tile distance
// table, and the table of star names.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "Foundation/ParseBuffer.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Galaxy/SectorMapper.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Turns week numbers into dates, derives what depends on the galaxy's size, and reads star names
// from a text file. SetGalaxySize drives the sizing: it sets the sector count, from which the size
// bonus, tile and world sizes, star and planet counts, distance table and sector mapper follow.
// The star and planet frequencies feed the counts too, so they must hold their values before that
// call. The bonus and the mapper are global rather than part of a galaxy object.
int32_t g_galaxySizeBonus = 0;

namespace {
constexpr const char* kMonthKeys[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int32_t kFirstYear = 2227;
constexpr int32_t kMaxStarCount = 320;
constexpr int32_t kMinStarCount = 13;
} // namespace

// Zero stands for the galaxy's current month. A number outside 1 to 12 gives null, which callers
// must handle as FormatWeekDate does.
const char* classGalaxy::GetMonthName(int32_t whichMonth) const {
    const int32_t m = whichMonth == 0 ? month : whichMonth;
    if (m < 1 || m > 12) {
        return nullptr;
    }
    return GameString("Months", kMonthKeys[m - 1]);
}

// Weeks count from 0, four to a month and 48 to a year, so the day is 1, 8, 15 or 22. Week 53
// gives day 1 * 7 + 1 = 8, month 13 % 12 + 1 = 2 and year 2227 + 1 = 2228.
void classGalaxy::FormatWeekDate(int32_t weekIndex, std::string& out) const {
    const uint32_t w = static_cast<uint32_t>(weekIndex);
    const uint32_t day = (w % 4) * 7 + 1;
    const int32_t monthOfYear = static_cast<int32_t>((w / 4) % 12 + 1);
    const uint32_t yearOfWeek = w / 48 + kFirstYear;
    const char* name = GetMonthName(monthOfYear);
    char text[128];
    std::snprintf(text, sizeof text, "%2lu %s %lu", static_cast<unsigned long>(day), name ? name : "",
                  static_cast<unsigned long>(yearOfWeek));
    out = text;
}

namespace {
} // namespace

// The size is an index into kStandardGalaxySizes, 0 to 6, or with sizeIsSectors the sector count
// itself, 1 to 6. Returns 0 on success and 1 for a refused size.
int32_t classGalaxy::SetGalaxySize(int32_t size, int32_t sizeIsSectors) {
    if (size >= 7) {
        DebugError("Invalid galaxy size passed to classGalaxy::SetGalaxySize");
        return 1;
    }
    if (size < 0 || (sizeIsSectors && size == 0)) {
        // A size the map cannot have leaves every size field unchanged.
        DebugError("Invalid galaxy size passed to classGalaxy::SetGalaxySize");
        return 1;
    }
    sectorsAcross = sizeIsSectors ? size : kStandardGalaxySizes[size];
    UpdateGalaxySizeBonus();
    tilesAcross = 15 * sectorsAcross;
    worldSize = 1500 * sectorsAcross;
    // The planet count is a multiple of starCount, so the stars must be counted first.
    CalcStarCount();
    CalcPlanetCount();
    tileDistances.Build(static_cast<uint32_t>(tilesAcross), static_cast<uint32_t>(tilesAcross));

    // The mapper is created and given its path settings once; later calls only repeat Init with
    // the new sector count. The 15 and 100 passed there agree with the 15 tiles and 1500 units per
    // sector above, so change them together.
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        mapper = new CSectorMapper;
        SetGlobalSectorMapper(mapper);
        mapper->SetPathFinderWeights(1, 1, 2, 2, 3);
        mapper->SetPathFinderParams(0, 0, 0, 1, 65535, 0);
    }
    mapper->Init(100, 100, 15, 15, static_cast<uint32_t>(sectorsAcross), static_cast<uint32_t>(sectorsAcross));
    return 0;
}

// With starFrequency 2 and 5 sectors across, 3^1.2 * 25^0.7 is about 35.6 and truncates to 35. One
// sector at frequency 0 gives 1, which the clamp raises to 13, while starCountUncapped keeps the
// 1.
void classGalaxy::CalcStarCount() {
    const float frequencyTerm = std::pow(static_cast<float>(starFrequency + 1), 1.2f);
    const float areaTerm = std::pow(static_cast<float>(sectorsAcross * sectorsAcross), 0.7f);
    const int32_t raw = static_cast<int32_t>(frequencyTerm * areaTerm);
    starCountUncapped = raw;
    starCount = std::clamp(raw, kMinStarCount, kMaxStarCount);
    DebugMessage("Star Frequency: %lu  Max Num Stars: %lu", static_cast<unsigned long>(starFrequency),
                 static_cast<unsigned long>(starCount));
}

// Works from the clamped star count: 13 stars at planetFrequency 0 give 10.4, cut to 10. The
// result never exceeds kMaxPlanets.
void classGalaxy::CalcPlanetCount() {
    const int32_t raw = static_cast<int32_t>(static_cast<double>(planetFrequency + 1) * starCount * 0.8);
    planetCount = raw > kMaxPlanets ? kMaxPlanets - 1 : raw;
    DebugMessage("Planet Frequency: %lu  Max Num Planets: %lu", static_cast<unsigned long>(planetFrequency),
                 static_cast<unsigned long>(planetCount));
}

// Adds one to a third of the sector count for each threshold passed: 6 sectors give 2, plus 3 for
// passing 3, 4 and 5, so 5.
void classGalaxy::UpdateGalaxySizeBonus() {
    int32_t bonus = sectorsAcross / 3;
    for (int32_t threshold : {3, 4, 5, 6, 8, 10, 12}) {
        if (sectorsAcross > threshold) {
            ++bonus;
        }
    }
    g_galaxySizeBonus = bonus;
}

int32_t classGalaxy::GetRangeLimit() const {
    return std::min(2 * sectorsAcross, 30);
}

float classGalaxy::GetTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    return tileDistances.Distance(x1, y1, x2, y2);
}

// The table is indexed by absolute offsets, so the direction of dx and dy makes no difference.
// Returns -1 when there is no galaxy.
int32_t classGalaxy::GetTileDistanceAtOffset(int32_t dx, int32_t dy) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return -1;
    }
    return static_cast<int32_t>(
        galaxy->tileDistances.Get(static_cast<uint32_t>(std::abs(dx)), static_cast<uint32_t>(std::abs(dy))));
}

// Returns 1 if the file cannot be opened, held in memory or read in full; starNames is untouched
// in those cases. A shorter list replaces only the first entries.
int32_t classGalaxy::ReadStarNames(const char* path) {
    FILE* file = path ? os::OpenFile(path, "rb") : nullptr;
    if (file == nullptr) {
        DebugMessage("Warning: no star names file %s; stars keep the names they have.", path ? path : "(null)");
        return 1;
    }
    DebugMessage("Reading Star Names");
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    MemManager& pool = GetMemPool(MemPool::Parse);
    char* text = nullptr;
    const uint32_t length = size > 0 ? static_cast<uint32_t>(size) : 0;
    if (pool.Allocate(&text, length + 1, "Source/galaxy", __LINE__) != kStatusOk || text == nullptr) {
        DebugError("Memory allocation error in classGalaxy::ReadStarNames");
        std::fclose(file);
        return 1;
    }
    if (std::fread(text, 1, length, file) != length) {
        DebugError("Error reading in file %s", path);
        pool.Free(&text);
        std::fclose(file);
        return 1;
    }
    std::fclose(file);
    text[length] = '\0';

    ParseBuffer parser;
    parser.Attach(text, length);
    // The first line is passed over before any name is taken.
    parser.NextLine();
    int32_t stored = 0;
    while (stored < kMaxStarNames && parser.NextContentLine() == 0) {
        const int32_t start = static_cast<int32_t>(parser.GetPosition());
        // One byte of the entry stays for the terminator, so a name keeps at most 254 characters.
        const int32_t characters = std::min(parser.GetLineEnd() - start, kStarNameSize - 1);
        auto& entry = starNames[static_cast<size_t>(stored)];
        entry.fill('\0');
        std::memcpy(entry.data(), parser.GetBuffer() + start, static_cast<size_t>(characters));
        ++stored;
        parser.NextLine();
    }
    // The parser works on this text, so it lets go before the memory returns to the pool.
    parser.Release();
    pool.Free(&text);
    DebugMessage("Reading Star Names... Done");
    return 0;
}
