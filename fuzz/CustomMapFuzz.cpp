// The custom map reader over a whole file: every record it keeps comes from an element of its kind
// that names it where the format asks for a name, and the map's races are the race table's.
#include "FuzzSupport.h"

#include "Saves/CustomMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    CustomMapDocument map;
    if (!ParseCustomMap(std::string(reinterpret_cast<const char*>(data), size), map)) {
        return 0;
    }
    for (int32_t player = 0; player < kMapRaceSlots; ++player) {
        const int32_t slot = CustomMapSlotOfPlayer(map, player);
        FUZZ_CHECK(slot == -1 || (slot >= 0 && slot < kMapRaceSlots) || slot == kKeshVarinCivSlot);
        if (!map.races[static_cast<size_t>(player)].empty()) {
            FUZZ_CHECK(CustomMapRaceIndex(map.races[static_cast<size_t>(player)]) >= 0);
        }
    }
    const std::string path = fuzz::ScratchPath("Fuzz.XR2Map");
    FUZZ_CHECK(fuzz::WriteScratchFile(path, data, size));
    int32_t sectors = 0;
    int32_t index = 0;
    if (ReadCustomMapSize(path, sectors, index)) {
        FUZZ_CHECK(sectors != -1);
        FUZZ_CHECK(index >= -1 && index < 7);
    }
    std::vector<std::pair<int32_t, int32_t>> positions;
    FUZZ_CHECK(ReadCustomMapShipPositions(path, positions) == static_cast<int32_t>(map.ships.size()));
    return 0;
}
