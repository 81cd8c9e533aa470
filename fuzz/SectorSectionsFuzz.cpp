// The sector map's saved sections: the current player's fog of war ("FOW Map") and the zones of
// control ("ZOC Map"), read into the sector map of a galaxy made once. The input's last byte picks
// the section, the byte before it the saved game's version, and the rest is the section after its
// length word. A reader stays inside the section and never reports more consumed than it was
// given; what it loaded saves, and that image loads again.
#include "FuzzSupport.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"

#include <vector>

namespace {

// A galaxy of three sectors across (45 x 45 tiles) and its sector map.
CSectorMapper* SectionsMapper() {
    static CSectorMapper* mapper = [] {
        static classGalaxy galaxy;
        SetGalaxy(&galaxy);
        galaxy.SetGalaxySize(3, 1);
        return GetGlobalSectorMapper();
    }();
    return mapper;
}

// Checks the size a section reader reports, saves the map's section and reads that back.
template <class Load, class Save>
void LoadSaveLoad(const std::vector<uint8_t>& image, const Load& load, const Save& save) {
    uint32_t consumed = 0;
    const uint32_t size = static_cast<uint32_t>(image.size());
    load(image.data(), size, consumed);
    FUZZ_CHECK(consumed <= size);

    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    const uint32_t length = save(buffer);
    FUZZ_CHECK(buffer.GetStatus() == 0);
    const uint32_t written = buffer.GetPosition();
    FUZZ_CHECK(written >= 4 && length == written - 4);
    uint32_t again = 0;
    // The writer's own section always reads back whole.
    FUZZ_CHECK(load(buffer.GetDataPointer() + 4, written - 4, again));
    FUZZ_CHECK(again == written - 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    CSectorMapper* mapper = SectionsMapper();
    fuzz::Input input(data, size);
    const bool zoc = input.Flag();
    const int32_t version = static_cast<int32_t>(input.Number<uint8_t>() % (GetSaveVersion() + 1));
    const std::vector<uint8_t> image = input.RestBytes();

    if (zoc) {
        LoadSaveLoad(
            image,
            [&](const uint8_t* bytes, uint32_t count, uint32_t& used) { return mapper->LoadZoc(bytes, count, used); },
            [&](MemBuffer& buffer) { return mapper->SaveZoc(buffer); });
    } else {
        // The section written now is read back as the current version writes it.
        int32_t readAs = version;
        LoadSaveLoad(
            image,
            [&](const uint8_t* bytes, uint32_t count, uint32_t& used) {
                const bool ok = mapper->LoadFogOfWar(bytes, count, used, readAs);
                readAs = GetSaveVersion();
                return ok;
            },
            [&](MemBuffer& buffer) { return mapper->SaveFogOfWar(buffer); });
    }
    return 0;
}
