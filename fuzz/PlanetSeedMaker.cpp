// Writes the seeds of the planet_images fuzz target with the model's own writers: each seed is an
// image as its reader gets it, then the file version byte (0: the current one) and the byte that
// chooses the reader. Run it from the source root after one of these writers changes:
// fuzz_planet_seed_maker (built on demand from the test build) rewrites fuzz/corpus/planet_images/.
#include "PlanetImagesWorld.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/PlanetTypeRecord.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path g_folder;

std::vector<uint8_t> Bytes(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

MemBuffer NewBuffer() {
    return MemBuffer(&GetMemPool(MemPool::UIGame));
}

// A seed: the image, its version byte and the reader's byte. A record image loses its length word
// (its reader gets the bytes after it), a section keeps its name.
void Write(const char* name, std::vector<uint8_t> image, bool record, fuzz::PlanetImage kind, uint8_t version = 0) {
    if (record) {
        image.erase(image.begin(), image.begin() + 4);
    }
    image.push_back(version);
    image.push_back(static_cast<uint8_t>(kind));
    std::ofstream(g_folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

CoreRef<IPlanetImprovement> Make(fuzz::PlanetImagesWorld& world, const char* name) {
    IPlanetImprovement* made = nullptr;
    world.Database().FindRecord(name)->CreateImprovement(&made);
    return CoreRef<IPlanetImprovement>::Adopt(made);
}

void Surfaces(fuzz::PlanetImagesWorld& world) {
    CoreRef<CPlanetSurface> surface(new CPlanetSurface());
    surface->SetRandomSeed(7);
    surface->Initialize(nullptr, kSurfaceColumns, kSurfaceRows, 4);
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            surface->ClearDistrictBonus(x, y);
            surface->SetTileLevel({x, y}, y % 3);
            surface->SetTerrain(x, y, x == 0 ? kTerrainNone : kTerrainUsable);
        }
    }
    CoreRef<IPlanetImprovement> lab = Make(world, "ResearchLab");
    surface->SetImprovementAt({2, 0}, lab.Get(), kImprovementBuilt);
    CoreRef<IPlanetImprovement> farm = Make(world, "Farm");
    surface->QueueImprovement({3, 1}, farm.Get());
    surface->SetFlipHorizontal(true);
    surface->SetTerrainTileOffset(3);
    MemBuffer buffer = NewBuffer();
    surface->Save(buffer);
    std::vector<uint8_t> image = Bytes(buffer);
    Write("surface.bin", image, true, fuzz::PlanetImage::Surface);
    // Before version 61 the image ends before the flips and the tile offset.
    const std::vector<uint8_t> old(image.begin(), image.end() - 6);
    Write("surface-v60.bin", old, true, fuzz::PlanetImage::Surface, 60);
}

void Improvements(fuzz::PlanetImagesWorld& world) {
    CoreRef<IPlanetImprovement> farm = Make(world, "Farm");
    farm->Attach(nullptr, {3, 4}, kImprovementQueued);
    static_cast<CPlanetImprovement*>(farm.Get())->SetProgress(12);
    MemBuffer buffer = NewBuffer();
    farm->Save(buffer);
    Write("improvement.bin", Bytes(buffer), true, fuzz::PlanetImage::Improvement);
    // Up to version 31: the kind, ability type, eleven bonuses and the cache flag follow.
    std::vector<int32_t> v31 = {5, 40, 1, 0, 0, 0, 0, -1};
    for (int32_t i = 0; i < kImprovementBonusCount; ++i) {
        v31.push_back(100 + i);
    }
    v31.push_back(1);
    std::vector<uint8_t> old(v31.size() * 4 + 4);
    std::memcpy(old.data() + 4, v31.data(), v31.size() * 4);
    Write("improvement-v31.bin", old, true, fuzz::PlanetImage::Improvement, 31);
}

void Database(fuzz::PlanetImagesWorld& world) {
    MemBuffer buffer = NewBuffer();
    world.Database().Save(buffer);
    Write("database.bin", Bytes(buffer), true, fuzz::PlanetImage::Database);
}

void Colonies(fuzz::PlanetImagesWorld& world) {
    classGalaxy& galaxy = world.Galaxy();
    for (int32_t id : {0, 2, 5}) {
        auto* colony = new classColony();
        colony->planetId = id;
        colony->colonyId = id;
        colony->owner = id % 3;
        colony->population = static_cast<uint32_t>(1000 * (id + 1));
        CopyTextField(colony->shipDesignName, "Corvette");
        colony->acquiredTurn = 0x1234;
        colony->planTargets = {1, 2, 3, 4};
        colony->lastBuiltKind = classColony::LastBuilt::BuildName;
        galaxy.colonies[static_cast<size_t>(id)] = colony;
    }
    MemBuffer record = NewBuffer();
    galaxy.colonies[0]->Save(record);
    Write("colony.bin", Bytes(record), true, fuzz::PlanetImage::Colony);
    // Planet 4 is marked colonised without a record, planet 5 has a record without the mark.
    MemBuffer section = NewBuffer();
    SaveColoniesSection(section);
    Write("colonies-section.bin", Bytes(section), false, fuzz::PlanetImage::ColoniesSection);
    world.Reset();
}

void PlanetTypes() {
    std::vector<PlanetTypeRecord> records(2);
    CopyTextField(records[0].name, "Zeriru");
    CopyTextField(records[1].text4, "fourth");
    MemBuffer buffer = NewBuffer();
    SavePlanetTypesSection(buffer, records);
    Write("planet-types-section.bin", Bytes(buffer), false, fuzz::PlanetImage::PlanetTypesSection);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    if (!fs::is_directory(root / "fuzz" / "corpus")) {
        std::fprintf(stderr, "usage: fuzz_planet_seed_maker [source root]\n");
        return 1;
    }
    g_folder = root / "fuzz" / "corpus" / "planet_images";
    fs::create_directories(g_folder);
    fuzz::PlanetImagesWorld world;
    Surfaces(world);
    Improvements(world);
    Database(world);
    Colonies(world);
    PlanetTypes();
    std::printf("seeds written to %s\n", g_folder.c_str());
    return 0;
}
