// The scenario readers: the scenario image of saved games (last byte 0, the byte before it the
// saved game's version) and the scenario INI file (last byte 1). An image that loads saves to an
// image that loads to the same bytes; a file's events and lookups stay inside their tables.
#include "FuzzSupport.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Saves/Scenario.h"

#include <vector>

namespace {
std::vector<uint8_t> Image(const CScenario& scenario) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    scenario.Save(buffer);
    return std::vector<uint8_t>(buffer.GetDataPointer() + 4, buffer.GetDataPointer() + buffer.GetPosition());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const bool file = input.Flag();
    const int32_t version = input.Pick({GetSaveVersion(), 73, 48, 47});
    const std::vector<uint8_t> bytes = input.RestBytes();
    auto* scenario = new CScenario;
    scenario->AddRef();
    if (file) {
        const std::string path = fuzz::ScratchPath("Fuzz.xr2scenario");
        FUZZ_CHECK(fuzz::WriteScratchFile(path, bytes.data(), bytes.size()));
        scenario->LoadDefinition(path);
        // The language copy of a file is read over the scenario the file made.
        scenario->LoadTexts(path.c_str());
        FUZZ_CHECK(scenario->GetPlayerRace() >= 0 && scenario->GetPlayerRace() < kScenarioSlots);
        for (int32_t i = 0; i < scenario->GetEventCount(); ++i) {
            FUZZ_CHECK(scenario->GetEvent(i) != nullptr);
            FUZZ_CHECK(!scenario->GetEvent(i)->Describe().empty());
        }
    } else {
        uint32_t used = 0;
        if (scenario->Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &used, version)) {
            FUZZ_CHECK(used <= bytes.size());
            const std::vector<uint8_t> first = Image(*scenario);
            CScenario copy;
            FUZZ_CHECK(copy.Load(first.data(), static_cast<uint32_t>(first.size()), &used, GetSaveVersion()));
            FUZZ_CHECK(Image(copy) == first);
        }
    }
    scenario->Release();
    return 0;
}
