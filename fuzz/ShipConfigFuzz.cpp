// Ship configuration files and the ship configuration cache's saved image. A first byte of 0xFF
// makes the rest an image (the second byte picks version 54, 57 or 58), anything else is a
// ".shipcfg" file. The reader never fails on the text; an image that loads saves and loads again
// to the same bytes.
#include "FuzzSupport.h"

#include "Graphics/ShipConfig.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"

#include <set>
#include <vector>

namespace {

std::vector<uint8_t> SavedCache() {
    MemBuffer out(&GetMemPool(MemPool::UIGame));
    SaveShipConfigCache(out);
    return std::vector<uint8_t>(out.GetDataPointer(), out.GetDataPointer() + out.GetPosition());
}

bool LoadCache(const std::vector<uint8_t>& bytes, int32_t version) {
    MemBuffer in(nullptr);
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    bool ok = LoadShipConfigCache(in, version);
    in.Detach();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    if (size >= 2 && data[0] == 0xFF) {
        const int32_t versions[] = {54, 57, 58};
        const int32_t version = versions[data[1] % 3];
        std::vector<uint8_t> image(data + 2, data + size);
        if (LoadCache(image, version)) {
            // What was read is written in the newest layout and reads back the same.
            std::vector<uint8_t> saved = SavedCache();
            FUZZ_CHECK(LoadCache(saved, 58));
            FUZZ_CHECK(SavedCache() == saved);
        }
        ClearShipConfigCache();
        return 0;
    }

    static const std::string path = fuzz::ScratchPath("Fuzz.shipcfg");
    if (!fuzz::WriteScratchFile(path, data, size)) {
        return 0;
    }
    ShipConfig config;
    gfx::Result result = LoadHardpointsFromPrefsFile(config, path, kBaseHullKey);
    FUZZ_CHECK(result == gfx::kOk || result == gfx::kFail);
    if (result == gfx::kOk) {
        FUZZ_CHECK(config.GetEntryCount() > 0);
        FUZZ_CHECK(config.GetPath() == path);
        for (int32_t i = 0; i < config.GetEntryCount(); ++i) {
            const ShipConfigEntry* entry = config.GetEntry(i);
            FUZZ_CHECK(entry != nullptr && !entry->hardpoint.empty());
            FUZZ_CHECK(entry->model.size() <= 999 && entry->component.size() <= 999);
        }
        FUZZ_CHECK(config.GetEntry(config.GetEntryCount()) == nullptr);
    } else {
        FUZZ_CHECK(config.GetEntryCount() == 0 && config.GetHullModel().empty());
    }
    return 0;
}
