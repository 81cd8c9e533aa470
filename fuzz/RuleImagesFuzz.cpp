// Saved images of the rules' definition families, read the way a saved game's sections read them:
// the input's last byte picks the family, the byte before it the saved game's version, and the
// rest is the image after its length word. A reader stays inside the image and never reports more
// consumed than it was given; what it loaded saves, and that image loads again.
#include "FuzzSupport.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Galaxy.h"
#include "Model/ModelReset.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/AnomalyType.h"
#include "Rules/ComponentDef.h"
#include "Rules/DVIssue.h"
#include "Rules/InvasionTactic.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/ResourceType.h"
#include "Rules/SenateRecord.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarType.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using Loader = std::function<bool(const uint8_t*, uint32_t, uint32_t*, int32_t)>;
using Saver = std::function<void(MemBuffer&)>;

// Loads the bytes, checks the size reported, saves what was loaded and loads that image (after
// its length word) once more.
void Exercise(const std::vector<uint8_t>& image, int32_t version, const Loader& load, const Saver& save,
              const Loader& reload) {
    uint32_t consumed = 0;
    const uint32_t size = static_cast<uint32_t>(image.size());
    load(image.data(), size, &consumed, version);
    FUZZ_CHECK(consumed <= size);
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    save(buffer);
    const uint32_t written = buffer.GetPosition();
    FUZZ_CHECK(buffer.GetStatus() == 0);
    if (written >= 4) {
        uint32_t again = 0;
        reload(buffer.GetDataPointer() + 4, written - 4, &again, GetSaveVersion());
        FUZZ_CHECK(again <= written - 4);
    }
}

// A family whose records are made without arguments and read with the common signature.
template <class T> void Family(const std::vector<uint8_t>& image, int32_t version, std::function<T*()> make) {
    std::unique_ptr<T> object(make());
    std::unique_ptr<T> copy(make());
    Exercise(
        image, version,
        [&](const uint8_t* d, uint32_t n, uint32_t* used, int32_t v) { return object->Load(d, n, used, v); },
        [&](MemBuffer& buffer) { object->Save(buffer); },
        [&](const uint8_t* d, uint32_t n, uint32_t* used, int32_t v) { return copy->Load(d, n, used, v); });
}
template <class T> void Family(const std::vector<uint8_t>& image, int32_t version) {
    Family<T>(image, version, [] { return new T(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    fuzz::Input input(data, size);
    const uint32_t family = input.Number<uint8_t>() % 19;
    const int32_t version = static_cast<int32_t>(input.Number<uint8_t>() % (GetSaveVersion() + 1));
    const std::vector<uint8_t> image = input.RestBytes();

    // The tech trees make their entries in the galaxy and the component definitions go to their
    // registry: both start and end empty.
    static classGalaxy* galaxy = [] {
        auto* made = new classGalaxy();
        SetGalaxy(made);
        return made;
    }();
    switch (family) {
    case 0:
        Family<classTech>(image, version);
        break;
    case 1:
        Family<CTechTreeEntry>(image, version);
        break;
    case 2:
        Family<CTechTree>(image, version);
        break;
    case 3:
        Family<classRandomEvent>(image, version);
        break;
    case 4:
        Family<AnomalyType>(image, version);
        break;
    case 5:
        Family<classResourceType>(image, version);
        break;
    case 6:
        Family<classStarType>(image, version);
        break;
    case 7:
        Family<classStarbaseModule>(image, version);
        break;
    case 8:
        Family<CAsteroidFieldMiningBaseModule>(image, version);
        break;
    case 9:
        Family<classInvasionTactic>(image, version);
        break;
    case 10:
        Family<classPoliticalPartyType>(image, version);
        break;
    case 11:
        Family<classDVIssue>(image, version);
        break;
    case 12:
        Family<classShipTypes>(image, version);
        break;
    case 13:
        Family<CShipStyle>(image, version);
        break;
    case 14:
        Family<CComponentDef>(image, version);
        break;
    case 15: {
        auto load = [](const uint8_t* d, uint32_t n, uint32_t* used, int32_t v) {
            return LoadComponentDefs(d, n, used, v);
        };
        Exercise(
            image, version, load, [](MemBuffer& buffer) { SaveComponentDefs(buffer); }, load);
        ClearComponentDefs();
        break;
    }
    case 16: {
        SenateRecord senate;
        SenateRecord copy;
        Exercise(
            image, version,
            [&](const uint8_t* d, uint32_t n, uint32_t* used, int32_t) { return senate.Load(d, n, used); },
            [&](MemBuffer& buffer) { senate.Save(buffer); },
            [&](const uint8_t* d, uint32_t n, uint32_t* used, int32_t) { return copy.Load(d, n, used); });
        break;
    }
    case 17: {
        CPlanetImpDatabase database;
        Family<CPlanetImpDBRecord>(image, version, [&] { return new CPlanetImpDBRecord(&database); });
        break;
    }
    default:
        Family<CPlanetImpDatabase>(image, version);
        break;
    }
    galaxy->DeleteGameTreeTechs();
    return 0;
}
