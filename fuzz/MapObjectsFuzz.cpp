// Saved images of the map objects beside stars and planets: anomalies, resources, rally points,
// asteroid fields, mining bases and ascension crystals, each read into an object filed in a galaxy's
// sector map the way a saved game's loader does. The input's last byte picks the kind, the byte
// before it the saved game's version, and the rest is the image after its length word. A reader
// stays inside the image and never reports more consumed than it was given; what it loaded saves,
// that image loads again, and the object leaves the sector map when it goes.
#include "FuzzSupport.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"

#include <cstring>
#include <vector>

namespace {

// A galaxy of three sectors across with the definitions the seeds name, made once: an anomaly type,
// a resource type, two mining base modules and a planet a mining base may serve.
CSectorMapper* MapObjectsGalaxy() {
    static CSectorMapper* mapper = [] {
        static classGalaxy galaxy;
        SetGalaxy(&galaxy);
        galaxy.SetGalaxySize(3, 1);
        for (const char* name : {"Drifter", "Nebula"}) {
            AnomalyType* type = galaxy.FindOrCreateAnomalyType(name);
            std::strcpy(type->model, "2");
        }
        galaxy.FindOrAddResourceType("Crysium", 4)->type = 7;
        galaxy.AddMiningModule("PopulationMiningBase00", "Habitat I", "PopulationMiningBase01", 4, 10, 100, "", "",
                               "Rock0", "./gfx/thumbnails/hab0.png");
        galaxy.AddMiningModule("PopulationMiningBase01", "Habitat II", "", 6, 5, 60, "", "", "Rock1",
                               "./gfx/thumbnails/hab1.png");
        static classPlanet planet;
        planet.SetId(12);
        galaxy.planets[12] = &planet;
        galaxy.planetCount = 13;
        return GetGlobalSectorMapper();
    }();
    return mapper;
}

// Loads the image into an object filed in the map, checks the size reported, saves the object and
// loads that image (after its length word) into a second one.
template <class T> void LoadSaveLoad(const std::vector<uint8_t>& image, int32_t version, CSectorMapper* mapper) {
    T object;
    object.SetSectorMapper(mapper);
    uint32_t consumed = 0;
    const uint32_t size = static_cast<uint32_t>(image.size());
    object.Load(image.data(), size, consumed, version);
    FUZZ_CHECK(consumed <= size);

    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    const uint32_t length = object.Save(buffer);
    FUZZ_CHECK(buffer.GetStatus() == 0);
    const uint32_t written = buffer.GetPosition();
    FUZZ_CHECK(written >= 4 && length == written - 4);
    T copy;
    copy.SetSectorMapper(mapper);
    uint32_t again = 0;
    const bool reloaded = copy.Load(buffer.GetDataPointer() + 4, written - 4, again, GetSaveVersion());
    // The writer's own image always reads back whole.
    FUZZ_CHECK(reloaded);
    FUZZ_CHECK(again == written - 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    CSectorMapper* mapper = MapObjectsGalaxy();
    fuzz::Input input(data, size);
    const uint32_t kind = input.Number<uint8_t>() % 6;
    const int32_t version = static_cast<int32_t>(input.Number<uint8_t>() % (GetSaveVersion() + 1));
    const std::vector<uint8_t> image = input.RestBytes();

    switch (kind) {
    case 0:
        LoadSaveLoad<classAnomaly>(image, version, mapper);
        break;
    case 1:
        LoadSaveLoad<classResource>(image, version, mapper);
        break;
    case 2:
        LoadSaveLoad<classRallyPoint>(image, version, mapper);
        break;
    case 3:
        LoadSaveLoad<CAsteroidField>(image, version, mapper);
        break;
    case 4:
        LoadSaveLoad<CAsteroidFieldMiningBase>(image, version, mapper);
        break;
    default:
        LoadSaveLoad<CAscensionCrystal>(image, version, mapper);
        break;
    }
    return 0;
}
