// Civilization records as a saved game holds them: an image of a chosen file version read into a
// fresh record. A record that reads is written again, and what it wrote must read back and write
// the same bytes once more.
#include "FuzzSupport.h"

#include "Civs/Civilization.h"
#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Model/ModelReset.h"

#include <vector>

namespace {

constexpr int32_t kNewestVersion = GetSaveVersion();

std::vector<uint8_t> Written(const classCivilization& civ) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    civ.Save(buffer);
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// Reads an image as Save wrote it (its length word first).
bool ReadBack(classCivilization& civ, const std::vector<uint8_t>& image) {
    uint32_t consumed = 0;
    return image.size() >= 4 &&
           civ.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, kNewestVersion) &&
           consumed == image.size() - 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    fuzz::Input input(data, size);
    const auto version = static_cast<int32_t>(input.InRange(1, kNewestVersion));
    const std::vector<uint8_t> image = input.RestBytes();

    ResetModelState();
    uint32_t consumed = 0;
    {
        classCivilization civ(0);
        if (!civ.Load(image.data(), static_cast<uint32_t>(image.size()), &consumed, version)) {
            ResetModelState();
            return 0;
        }
        FUZZ_CHECK(consumed <= image.size());
        const std::vector<uint8_t> first = Written(civ);
        classCivilization again(0);
        FUZZ_CHECK(ReadBack(again, first));
        FUZZ_CHECK(Written(again) == first);
    }
    ResetModelState();
    return 0;
}
