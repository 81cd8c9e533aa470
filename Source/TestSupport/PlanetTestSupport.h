// A galaxy with the game's improvement records, planet descriptions and height maps, and helpers
// that make civilizations, planets, surfaces and colonies for the planet and colony tests.
#pragma once

#include "Civs/Civilization.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "TestSupport/MapTestSupport.h"
#include "Planets/Colony.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/TechTree.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ContentFile(const std::string& relative) {
    std::ifstream in(std::string(HALVANE_CONTENT_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<uint8_t> BytesOf(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// Reads a little-endian value out of an image.
template <class T> T ImageAt(const std::vector<uint8_t>& image, size_t offset) {
    T value{};
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

inline MemBuffer NewImageBuffer() {
    return MemBuffer(&GetMemPool(MemPool::UIGame));
}

// Improvement records written inline.
inline std::string ImprovementsXml(const std::string& records) {
    return "<?xml version=\"1.0\"?><PlanetImprovements>" + records + "</PlanetImprovements>";
}
inline std::string ImprovementXml(const std::string& name, const std::string& fields = "") {
    return "<Improvement><S_InternalName>" + name + "</S_InternalName><S_Name>" + name + " Name</S_Name>" + fields +
           "</Improvement>";
}

class PlanetTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        galaxy->improvementDb = new CPlanetImpDatabase();
    }
    void TearDown() override {
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        MapTest::TearDown();
    }

    // The game's own improvement records.
    void LoadContentImprovements() {
        galaxy->improvementDb->LoadFromText(ContentFile("Data/English/PlanetImprovements.xml").c_str(), false);
    }
    void LoadImprovements(const std::string& records) {
        galaxy->improvementDb->LoadFromText(ImprovementsXml(records).c_str(), false);
    }
    // The game's planet descriptions and height maps.
    static void LoadSurfaceData() {
        pugi::xml_document document;
        document.load_string(ContentFile("Data/English/PlanetDescriptions.xml").c_str());
        ReadPlanetDescriptions(document);
        ScanHeightMaps(std::string(HALVANE_CONTENT_DIR) + "/Data/HeightMaps", true);
    }

    CPlanetImpDBRecord* Record(const char* name) { return galaxy->improvementDb->FindRecord(name); }

    // A new improvement of the record, held by the returned reference.
    CoreRef<IPlanetImprovement> Make(const char* name) {
        IPlanetImprovement* made = nullptr;
        EXPECT_TRUE(Record(name) && Record(name)->CreateImprovement(&made)) << name;
        return CoreRef<IPlanetImprovement>::Adopt(made);
    }

    // The colony builds the improvement of the record as a player buys it: queued on its best tile
    // and paid for at once.
    void BuyImprovement(classColony* colony, const char* name) {
        CPlanetSurface* surface = colony->GetSurface();
        CoreRef<IPlanetImprovement> improvement = Make(name);
        ASSERT_NE(improvement.Get(), nullptr);
        surface->QueueImprovement(surface->FindBestTile(Record(name)), improvement.Get());
        colony->PurchaseImprovement(100000);
        ASSERT_EQ(improvement->GetState(), kImprovementBuilt) << name;
    }

    // A civilization in the slot (owned by the galaxy).
    classCivilization* AddCiv(int32_t slot) {
        classCivilization* civ = &PlaceCivilization(*galaxy, slot);
        civ->taxRate = 50;
        civ->spendingRate = 100;
        return civ;
    }

    // A planet of the quality with a generated surface; with an owner also a colony.
    classPlanet* AddSurfacePlanet(int32_t id, int32_t quality, int32_t owner = -1) {
        classPlanet* planet = AddPlanet(id, 2 + id % 20, 2 + id / 20);
        planet->SetActive(1);
        planet->SetQuality(quality);
        planet->SetOwner(owner);
        if (owner >= 0) {
            planet->SetColonised(1);
            auto* colony = new classColony();
            colony->colonyId = id;
            colony->SetPlanet(id);
            colony->owner = owner;
            galaxy->colonies[static_cast<size_t>(id)] = colony;
        }
        planet->BuildSurface();
        return planet;
    }

    // A colony of the owner on a new planet of the quality, with the people given and its first
    // structures placed.
    classColony* SettledColony(int32_t id, int32_t quality, int32_t owner, uint32_t population = 5000) {
        classPlanet* planet = AddSurfacePlanet(id, quality, owner);
        classColony* colony = planet->GetColony();
        colony->population = population;
        planet->BuildInitialImprovements(0);
        return colony;
    }

    // A surface of the standard grid whose tiles are all usable and plain.
    CoreRef<CPlanetSurface> FlatSurface(classPlanet* planet = nullptr) {
        CoreRef<CPlanetSurface> surface(new CPlanetSurface());
        surface->SetRandomSeed(7);
        surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, 4);
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                surface->ClearDistrictBonus(x, y);
                surface->SetTileLevel({x, y}, 0);
                surface->SetTerrain(x, y, kTerrainUsable);
            }
        }
        return surface;
    }

    std::vector<uint8_t> SurfaceImage(CPlanetSurface* surface) {
        MemBuffer buffer = NewImageBuffer();
        surface->Save(buffer);
        return BytesOf(buffer);
    }
};
