// The planet surface's record: defaults off the grid, terrain changes, the district bonus weight,
// and the surface image with its version gate, its shared queue entries and its damage checks.
#include "Foundation/SavedImage.h"
#include "TestSupport/PlanetTestSupport.h"

#include <gtest/gtest.h>

namespace {
class SurfaceTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        LoadImprovements(
            ImprovementXml("Farm", "<Cost>30</Cost><Food>3</Food>") +
            ImprovementXml("Lab", "<Cost>45</Cost><Research>3</Research><PlacementLimit>2</PlacementLimit>"));
    }

    // Loads an image (after its length word) into a new surface.
    bool LoadInto(CoreRef<CPlanetSurface>& surface, const std::vector<uint8_t>& image, int32_t version) {
        surface = CoreRef<CPlanetSurface>(new CPlanetSurface());
        uint32_t consumed = 0;
        const bool ok =
            surface->Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, version, nullptr);
        if (ok) {
            EXPECT_EQ(consumed, image.size() - 4);
        }
        return ok;
    }
};
} // namespace

TEST_F(SurfaceTest, PositionsOffTheGridAnswerTheDefaults) {
    CoreRef<CPlanetSurface> fresh(new CPlanetSurface());
    int32_t width = -1;
    int32_t height = -1;
    fresh->GetSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(fresh->IsGenerated());

    CoreRef<CPlanetSurface> surface = FlatSurface();
    EXPECT_TRUE(surface->IsGenerated());
    EXPECT_EQ(surface->GetTileLevel(-1, 0), -1);
    EXPECT_EQ(surface->GetTerrain(12, 0), kTerrainNone);
    EXPECT_EQ(surface->GetDistrictBonus(0, 6), 0);
    EXPECT_FLOAT_EQ(surface->GetDistrictBonusMultiplier(-3, 2), 1.0f);
    EXPECT_EQ(surface->GetImprovement(12, 5), nullptr);
    surface->SetTileLevel({12, 0}, 3); // nothing happens off the grid
    surface->SetTerrain(-1, 0, 4);
    EXPECT_EQ(surface->CountUsableTiles(), 72);
    EXPECT_EQ(surface->GetDistrictBonusWeight(0), 720);
}

TEST_F(SurfaceTest, SetTerrainClearsATileUnlessItBecomesUsable) {
    CoreRef<CPlanetSurface> surface = FlatSurface();
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->QueueImprovement({3, 2}, farm.Get());
    ASSERT_EQ(surface->GetImprovement(3, 2), farm.Get());

    surface->SetTerrain(3, 2, kTerrainPolarImprovable2);
    EXPECT_EQ(surface->GetImprovement(3, 2), nullptr);
    EXPECT_EQ(surface->GetQueueLength(), 0);
    EXPECT_EQ(surface->GetTerrain(3, 2), kTerrainPolarImprovable2);
    EXPECT_EQ(surface->GetTileLevel(3, 2), -1);

    surface->SetTileLevel({4, 2}, 2);
    surface->SetTerrain(4, 2, kTerrainUsable);
    EXPECT_EQ(surface->GetTileLevel(4, 2), 2); // only the terrain changes
}

TEST_F(SurfaceTest, ImageLayoutAndSaveLoadSave) {
    classPlanet* planet = AddPlanet(4, 5, 5);
    CoreRef<CPlanetSurface> surface = FlatSurface(planet);
    CoreRef<IPlanetImprovement> built = Make("Lab");
    surface->SetImprovementAt({0, 0}, built.Get(), kImprovementBuilt);
    CoreRef<IPlanetImprovement> queued = Make("Farm");
    surface->QueueImprovement({1, 0}, queued.Get());
    surface->SetFlipHorizontal(true);
    surface->SetTerrainTileOffset(3);

    const std::vector<uint8_t> image = SurfaceImage(surface.Get());
    EXPECT_EQ(ImageAt<uint32_t>(image, 0), image.size() - 4);
    EXPECT_EQ(ImageAt<int32_t>(image, 4), 12);
    EXPECT_EQ(ImageAt<int32_t>(image, 8), 6);
    // The first tile: its flag, the record key, then the improvement's own six-int chunk.
    EXPECT_EQ(ImageAt<int32_t>(image, 12), 1);
    EXPECT_EQ(ImageAt<int32_t>(image, 16), Record("Lab")->GetKey());
    EXPECT_EQ(ImageAt<uint32_t>(image, 20), 24u);
    EXPECT_EQ(ImageAt<int32_t>(image, 24 + 8), kImprovementBuilt);
    // The last three items: flip horizontal, flip vertical, tile offset.
    EXPECT_EQ(image[image.size() - 6], 1);
    EXPECT_EQ(image[image.size() - 5], 0);
    EXPECT_EQ(ImageAt<int32_t>(image, image.size() - 4), 3);

    CoreRef<CPlanetSurface> loaded;
    ASSERT_TRUE(LoadInto(loaded, image, 72));
    EXPECT_EQ(SurfaceImage(loaded.Get()), image);
    // The queue entry that is the tile's new building carries no image of its own: after loading
    // both are one object.
    ASSERT_EQ(loaded->GetQueueLength(), 1);
    EXPECT_EQ(loaded->GetCurrentConstruction(), loaded->GetImprovement(1, 0));
    EXPECT_EQ(loaded->GetImprovementCount("Lab"), 1);
    EXPECT_TRUE(loaded->GetFlipHorizontal());

    // Images before version 61 end with the height-map name.
    std::vector<uint8_t> old(image.begin(), image.end() - 6);
    const uint32_t length = static_cast<uint32_t>(old.size() - 4);
    std::memcpy(old.data(), &length, 4);
    ASSERT_TRUE(LoadInto(loaded, old, 60));
    EXPECT_FALSE(loaded->GetFlipHorizontal());
    EXPECT_EQ(loaded->GetTerrainTileOffset(), 0);
}

TEST_F(SurfaceTest, ATileStoredWithLevelZeroIsUsable) {
    CoreRef<CPlanetSurface> surface = FlatSurface();
    std::vector<uint8_t> image = SurfaceImage(surface.Get());
    // The first tile's terrain (after the flag, code and multiplier, level) is rewritten as 5.
    const int32_t terrain = kTerrainPolarImprovable3;
    std::memcpy(image.data() + 4 + 8 + 16, &terrain, 4);
    CoreRef<CPlanetSurface> loaded;
    ASSERT_TRUE(LoadInto(loaded, image, 72));
    EXPECT_EQ(loaded->GetTerrain(0, 0), kTerrainUsable);
}

TEST_F(SurfaceTest, AnUnknownRecordKeyIsSkippedByItsLength) {
    CoreRef<CPlanetSurface> surface = FlatSurface();
    CoreRef<IPlanetImprovement> lab = Make("Lab");
    surface->SetImprovementAt({0, 0}, lab.Get(), kImprovementBuilt);
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->SetImprovementAt({5, 5}, farm.Get(), kImprovementBuilt);
    surface->SetTerrainTileOffset(9);
    std::vector<uint8_t> image = SurfaceImage(surface.Get());
    const int32_t unknownKey = 4242;
    std::memcpy(image.data() + 16, &unknownKey, 4);

    CoreRef<CPlanetSurface> loaded;
    ASSERT_TRUE(LoadInto(loaded, image, 72));
    EXPECT_EQ(loaded->GetImprovement(0, 0), nullptr);
    ASSERT_NE(loaded->GetImprovement(5, 5), nullptr);
    EXPECT_EQ(loaded->GetImprovement(5, 5)->GetRecord(), Record("Farm"));
    EXPECT_EQ(loaded->GetTerrainTileOffset(), 9);
    EXPECT_TRUE(log.Contains("no improvement record with key 4242"));
}

TEST_F(SurfaceTest, ADamagedImageIsRefused) {
    CoreRef<CPlanetSurface> surface = FlatSurface();
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->QueueImprovement({2, 2}, farm.Get());
    const std::vector<uint8_t> image = SurfaceImage(surface.Get());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut(image.begin(), image.end() - 10);
    std::vector<uint8_t> hugeGrid = image;
    const int32_t width = 1000;
    std::memcpy(hugeGrid.data() + 4, &width, 4);
    std::vector<uint8_t> hugeQueue = image;
    // The queue length follows the 72 tiles (the one at (2, 2) carries its improvement) and the
    // legacy construction flag.
    const size_t queueOffset = 4 + 8 + 72 * 25 + 32 + 4;
    ASSERT_EQ(ImageAt<int32_t>(image, queueOffset), 1);
    const int32_t manyEntries = 1 << 28;
    std::memcpy(hugeQueue.data() + queueOffset, &manyEntries, 4);
    for (const Case& c : {Case{"cut short", cut}, Case{"grid wider than the image", hugeGrid},
                          Case{"queue longer than the image", hugeQueue}}) {
        CoreRef<CPlanetSurface> loaded;
        EXPECT_FALSE(LoadInto(loaded, c.bytes, 72)) << c.what;
    }
    EXPECT_TRUE(log.Contains("Surface image"));
}
