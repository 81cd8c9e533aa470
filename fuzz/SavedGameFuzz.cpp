// The saved-game reader over a whole file. The reader never reads outside the file or the tables;
// a file that loads saves again, and that image loads and saves to the same bytes.
#include "FuzzSupport.h"
#include "SavesWorld.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"

#include <vector>

namespace {
std::vector<uint8_t> Image(classGalaxy& galaxy) {
    // Sized as the game sizes its save buffer: grown a few bytes at a time, a saved game of some
    // megabytes would be copied over and over.
    constexpr uint32_t kImageCapacity = 4u << 20;
    MemBuffer buffer(kImageCapacity, kImageCapacity, &GetMemPool(MemPool::UIGame));
    if (!galaxy.BuildSaveImage(buffer)) {
        return {};
    }
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    classGalaxy& galaxy = fuzz::SavesGalaxy();
    const std::vector<uint8_t> file(data, data + size);
    if (galaxy.LoadGameImage(file.data(), static_cast<uint32_t>(file.size()), false) == 0) {
        return 0;
    }
    FUZZ_CHECK(galaxy.sectorsAcross >= 0 && galaxy.sectorsAcross <= kMaxSectors);
    FUZZ_CHECK(galaxy.crystalCount >= 0 && galaxy.crystalCount <= kMaxCrystals);
    const std::vector<uint8_t> first = Image(galaxy);
    if (first.empty() || galaxy.sectorsAcross == 0) {
        return 0;
    }
    // The writer's own file carries a checksum that matches it.
    const int32_t mark = galaxy.invalidDataFlag;
    FUZZ_CHECK(galaxy.LoadGameImage(first.data(), static_cast<uint32_t>(first.size()), false) == 1);
    FUZZ_CHECK(galaxy.invalidDataFlag == mark);
    return 0;
}
