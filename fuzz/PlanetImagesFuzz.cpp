// The saved images of planets and colonies as a saved game hands them over: the surface image, one
// placed improvement, the improvement database, the colony record, the "Colonies" section and the
// "Planet Types" section. The input's last byte chooses the reader and the byte before it the file
// version (0 for the current one). Each reader stays inside its bytes; an image it accepts is
// written again, and reading that back at the current version and writing it gives the same bytes.
#include "FuzzSupport.h"
#include "PlanetImagesWorld.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/PlanetTypeRecord.h"

#include <vector>

namespace {

std::vector<uint8_t> Bytes(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// Reads the bytes into a new object of the kind; false when the reader refused them. The image
// written from what was read goes to written.
template <class Make, class Read>
bool ReadAndWrite(const uint8_t* data, size_t size, int32_t version, Make make, Read read,
                  std::vector<uint8_t>& written) {
    auto object = make();
    uint32_t consumed = 0;
    const bool ok = read(object.operator->(), data, static_cast<uint32_t>(size), &consumed, version);
    FUZZ_CHECK(consumed <= size);
    if (ok) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        object->Save(buffer);
        written = Bytes(buffer);
    }
    return ok;
}

// An image the reader accepted, written again: its body (after the length word) reads back at the
// current version and is written as the same bytes.
template <class Make, class Read>
void CheckRoundTrip(const uint8_t* data, size_t size, int32_t version, Make make, Read read) {
    std::vector<uint8_t> first;
    if (!ReadAndWrite(data, size, version, make, read, first)) {
        return;
    }
    FUZZ_CHECK(first.size() >= 4);
    std::vector<uint8_t> second;
    FUZZ_CHECK(ReadAndWrite(first.data() + 4, first.size() - 4, GetSaveVersion(), make, read, second));
    FUZZ_CHECK(second == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::PlanetImagesWorld world;
    if (size > 1u << 18) {
        return 0;
    }
    fuzz::Input input(data, size);
    const auto kind =
        static_cast<fuzz::PlanetImage>(input.Number<uint8_t>() % static_cast<uint8_t>(fuzz::PlanetImage::Count));
    const uint8_t versionByte = input.Number<uint8_t>();
    const int32_t version = versionByte == 0 ? GetSaveVersion() : versionByte;
    const std::vector<uint8_t> bytes = input.RestBytes();
    world.Reset();

    uint32_t consumed = 0;
    switch (kind) {
    case fuzz::PlanetImage::Surface:
        CheckRoundTrip(
            bytes.data(), bytes.size(), version, [] { return CoreRef<CPlanetSurface>(new CPlanetSurface()); },
            [](CPlanetSurface* surface, const uint8_t* d, uint32_t n, uint32_t* used, int32_t v) {
                return surface->Load(d, n, used, v, nullptr);
            });
        break;
    case fuzz::PlanetImage::Improvement:
        CheckRoundTrip(
            bytes.data(), bytes.size(), version,
            [] {
                IPlanetImprovement* made = nullptr;
                FUZZ_CHECK(world.Database().FindRecord("Farm")->CreateImprovement(&made));
                return CoreRef<IPlanetImprovement>::Adopt(made);
            },
            [](IPlanetImprovement* improvement, const uint8_t* d, uint32_t n, uint32_t* used, int32_t v) {
                return improvement->Load(d, n, used, v);
            });
        break;
    case fuzz::PlanetImage::Database:
        CheckRoundTrip(
            bytes.data(), bytes.size(), version, [] { return std::make_unique<CPlanetImpDatabase>(); },
            [](CPlanetImpDatabase* database, const uint8_t* d, uint32_t n, uint32_t* used, int32_t v) {
                return database->Load(d, n, used, v);
            });
        break;
    case fuzz::PlanetImage::Colony:
        CheckRoundTrip(
            bytes.data(), bytes.size(), version, [] { return std::make_unique<classColony>(); },
            [](classColony* colony, const uint8_t* d, uint32_t n, uint32_t* used, int32_t v) {
                return colony->Load(d, n, used, v);
            });
        break;
    case fuzz::PlanetImage::ColoniesSection:
        LoadColoniesSection(bytes.data(), static_cast<uint32_t>(bytes.size()), &consumed, version);
        FUZZ_CHECK(consumed <= bytes.size());
        for (int32_t id = 0; id < fuzz::kPlanetImagePlanets; ++id) {
            // A record is kept only for a planet marked colonised.
            FUZZ_CHECK(world.Galaxy().colonies[static_cast<size_t>(id)] == nullptr ||
                       world.Galaxy().planets[static_cast<size_t>(id)]->IsColonised());
        }
        break;
    case fuzz::PlanetImage::PlanetTypesSection: {
        std::vector<PlanetTypeRecord> records;
        if (LoadPlanetTypesSection(bytes.data(), static_cast<uint32_t>(bytes.size()), &consumed, version, records)) {
            FUZZ_CHECK(consumed <= bytes.size());
            MemBuffer buffer(&GetMemPool(MemPool::UIGame));
            SavePlanetTypesSection(buffer, records);
            const std::vector<uint8_t> first = Bytes(buffer);
            std::vector<PlanetTypeRecord> again;
            FUZZ_CHECK(LoadPlanetTypesSection(first.data(), static_cast<uint32_t>(first.size()), &consumed,
                                              GetSaveVersion(), again));
            MemBuffer rewritten(&GetMemPool(MemPool::UIGame));
            SavePlanetTypesSection(rewritten, again);
            FUZZ_CHECK(Bytes(rewritten) == first);
        }
        break;
    }
    case fuzz::PlanetImage::Count:
        break;
    }
    world.Reset();
    return 0;
}
