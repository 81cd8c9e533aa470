// The map editor's readers over a whole file: the custom map reader places only what the
// document's rules allow, and what it wrote reads back to the same file; the race list reader
// keeps its lookups consistent.
#include "FuzzSupport.h"

#include "MapDocument.h"
#include "MapRaceList.h"
#include "MapSerializer.h"

#include <cmath>
#include <string>

namespace {
bool StandsInsideTheEdgeBand(const CXRMap& map, const CXRMapObject& object) {
    return object.GetX() >= 3 && object.GetY() >= 3 && object.GetX() < map.GetTileColumns() - 3 &&
           object.GetY() < map.GetTileRows() - 3;
}

void CheckMapRules(const CXRMap& map) {
    FUZZ_CHECK(map.GetStarCount() <= CXRMap::kMaxStars);
    FUZZ_CHECK(map.GetResourceCount() <= CXRMap::kMaxResources);
    FUZZ_CHECK(map.GetAsteroidFieldCount() <= CXRMap::kMaxAsteroidFields);
    FUZZ_CHECK(map.GetAscensionCrystalCount() <= CXRMap::kMaxAscensionCrystals);
    for (const auto& star : map.GetStars()) {
        FUZZ_CHECK(StandsInsideTheEdgeBand(map, *star));
        FUZZ_CHECK(star->GetPlanetCount() <= CXRStar::kMaxPlanets);
        FUZZ_CHECK(star->GetType() >= 0 && star->GetType() <= 6);
    }
    for (const auto& planet : map.GetPlanets()) {
        FUZZ_CHECK(StandsInsideTheEdgeBand(map, *planet));
        FUZZ_CHECK(planet->GetStar() != nullptr);
        FUZZ_CHECK(planet->GetType() >= 0 && planet->GetType() <= 6);
        FUZZ_CHECK(planet->GetQuality() >= 0);
    }
    for (int32_t slot = 0; slot < kMapRaceCount; ++slot) {
        if (const CXRPlanet* home = map.GetHomeworld(slot)) {
            FUZZ_CHECK(home->GetOwner() == slot);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    CMapRaceList races;
    races.ReadRaces(text.data(), text.size(), -1);
    for (int32_t slot = -1; slot <= kMapRaceCount; ++slot) {
        const CPropertyBucket* race = races.FindBySlot(slot);
        FUZZ_CHECK(race == nullptr || (slot >= 0 && slot < kMapRaceCount));
    }

    CXRMapSerializer serializer;
    CXRMap map;
    map.SetMapStyle(2);
    if (serializer.LoadText(map, text) == 0) {
        FUZZ_CHECK(map.GetStarCount() == 0 && map.GetPlanetCount() == 0);
        return 0;
    }
    CheckMapRules(map);
    // What the editor wrote reads back to the same objects, and so to the same file once the
    // reals have been rounded to four decimals.
    CXRMap once;
    once.SetMapStyle(2);
    FUZZ_CHECK(serializer.LoadText(once, serializer.WriteText(map)) == 1);
    FUZZ_CHECK(once.GetStarCount() == map.GetStarCount());
    FUZZ_CHECK(once.GetPlanetCount() == map.GetPlanetCount());
    const std::string written = serializer.WriteText(once);
    CXRMap twice;
    twice.SetMapStyle(2);
    FUZZ_CHECK(serializer.LoadText(twice, written) == 1);
    FUZZ_CHECK(serializer.WriteText(twice) == written);
    return 0;
}
