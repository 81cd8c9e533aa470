// The "FOW Map" and "ZOC Map" sections: their byte layouts, a round trip through the readers, and
// images whose sizes or counts do not fit refused with a logged error and nothing changed.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Copies only what has been written, up to the buffer's position, so the image can outlive the
// buffer and has the exact size of the section.
std::vector<uint8_t> SectionBytes(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// Copies the four bytes out instead of casting the pointer, since an offset into the image need
// not be aligned for an int.
int32_t SectionIntAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

class SaveSectionsTest : public MapTest {
protected:
    std::vector<uint8_t> SaveFog() {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        const uint32_t length = mapper->SaveFogOfWar(buffer);
        std::vector<uint8_t> image = SectionBytes(buffer);
        // A section starts with a four-byte length that does not count itself. The saver returns
        // that same length, so the image is always 4 bytes longer.
        EXPECT_EQ(length, image.size() - 4);
        EXPECT_EQ(static_cast<uint32_t>(SectionIntAt(image, 0)), length);
        return image;
    }
    std::vector<uint8_t> SaveZoc() {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        const uint32_t length = mapper->SaveZoc(buffer);
        std::vector<uint8_t> image = SectionBytes(buffer);
        EXPECT_EQ(length, image.size() - 4);
        return image;
    }
    bool LoadFog(const std::vector<uint8_t>& image, int32_t version = 72) {
        uint32_t consumed = 0;
        // The reader is given the body behind the length word, and its size is taken from the
        // image as it is. An image cut short therefore reaches the reader with its true, smaller
        // size.
        return mapper->LoadFogOfWar(image.data() + 4, static_cast<uint32_t>(image.size() - 4), consumed, version);
    }
    bool LoadZoc(const std::vector<uint8_t>& image) {
        uint32_t consumed = 0;
        return mapper->LoadZoc(image.data() + 4, static_cast<uint32_t>(image.size() - 4), consumed);
    }
};
} // namespace

TEST_F(SaveSectionsTest, RevealAllFogIsSixteenBytesAndAnEmptyZocSixtyEight) {
    mapper->GetSensorGrid().SetRevealAll(1);
    std::vector<uint8_t> fog = SaveFog();
    // With everything revealed the section ends after four ints: width, height, sector size and
    // the reveal flag. Neither sources nor sector records follow.
    ASSERT_EQ(fog.size(), 4u + 16u);
    EXPECT_EQ(SectionIntAt(fog, 4), 45);
    EXPECT_EQ(SectionIntAt(fog, 8), 45);
    EXPECT_EQ(SectionIntAt(fog, 12), 15);
    EXPECT_EQ(SectionIntAt(fog, 16), 1);

    std::vector<uint8_t> zoc = SaveZoc();
    // The two sizes take 8 bytes and the remaining 60 are source counts of four bytes, one per
    // layer. They lie side by side only because every layer is empty; otherwise a layer's sources
    // follow its count.
    ASSERT_EQ(zoc.size(), 4u + 68u);
    EXPECT_EQ(SectionIntAt(zoc, 4), 45);
    EXPECT_EQ(SectionIntAt(zoc, 8), 45);
    for (int32_t layer = 0; layer < kZocLayers; ++layer) {
        EXPECT_EQ(SectionIntAt(zoc, 12 + 4 * static_cast<size_t>(layer)), 0) << layer;
    }
}

TEST_F(SaveSectionsTest, AnExploredSectorIsARecordOfItsExploredTiles) {
    CSensorGrid& grid = mapper->GetSensorGrid();
    // Column 16 / 15 = 1 and row 31 / 15 = 2 give the sector. The second tile has sensor count 0
    // but is explored, and must be saved all the same.
    grid.SetCell(16, 31, 2, 1); // sector (1, 2)
    grid.SetCell(17, 30, 0, 1);
    grid.SetSectorExplored(1, 2, true);
    const std::vector<uint8_t> fog = SaveFog();
    // Header, no sources, five empty sectors before (1, 2), its record, three after.
    ASSERT_EQ(fog.size(), 4u + 16 + 4 + 8 * 4 + (4 + 4 + 24));
    EXPECT_EQ(SectionIntAt(fog, 20), 0) << "source count";
    size_t record = 24 + 5 * 4;
    // The record length does not count itself: 4 bytes for the tile count and two tiles of 12
    // bytes make 28.
    EXPECT_EQ(SectionIntAt(fog, record), 28);
    EXPECT_EQ(SectionIntAt(fog, record + 4), 2);
    // Tiles by column, then row.
    for (int32_t value : {16, 31, 2, 17, 30, 0}) {
        record += 4;
        EXPECT_EQ(SectionIntAt(fog, record + 4), value);
    }
}

TEST_F(SaveSectionsTest, SaveLoadSaveGivesTheSameSections) {
    CSensorGrid& grid = mapper->GetSensorGrid();
    grid.AddSensorSource(5, 6, 3.0f);
    grid.AddSensorSource(40, 2, 2.5f);
    const std::vector<uint8_t> fog = SaveFog();

    CZocMap& zoc = mapper->GetZocMap();
    zoc.AddSource(10, 12, 0, 16.0f, 8.0f);
    zoc.AddSource(30, 30, 4, 6.0f, 2.0f);
    zoc.AddSource(31, 30, 4, 2.5f, 2.0f);
    const std::vector<uint8_t> zocImage = SaveZoc();
    // Each source adds 12 bytes to the empty section: its tile, strength and radius.
    ASSERT_EQ(zocImage.size(), 4u + 68u + 3 * 12u);

    // Both maps are emptied first, so whatever the checks below find must have come from the
    // images.
    grid.Init(45, 45, 15);
    zoc.Clear();
    ASSERT_TRUE(LoadFog(fog));
    ASSERT_TRUE(LoadZoc(zocImage));
    EXPECT_EQ(SaveFog(), fog);
    EXPECT_EQ(SaveZoc(), zocImage);
    EXPECT_TRUE(grid.IsExplored(5, 8));
    // A count of 1 shows that the tile was not counted a second time when its source was loaded.
    EXPECT_EQ(grid.GetCell(5, 6).sensorCount, 1);
    EXPECT_EQ(zoc.GetOwner(10, 12), 0);
    EXPECT_FLOAT_EQ(zoc.GetSourceStrength(31, 30), 2.5f);
}

TEST_F(SaveSectionsTest, SectionsWhoseSizesDoNotFitAreRefused) {
    CSensorGrid& grid = mapper->GetSensorGrid();
    grid.AddSensorSource(5, 6, 3.0f);
    const std::vector<uint8_t> fog = SaveFog();
    mapper->GetZocMap().AddSource(10, 12, 0, 16.0f, 8.0f);
    const std::vector<uint8_t> zoc = SaveZoc();

    struct Case {
        const char* what;
        bool fogImage;
        size_t offset; // the word changed (from the start of the image), or 0 to cut the image short
        int32_t value;
        const char* logged;
    };
    // Offsets into the fog image: sizes at 4 and 8, sector size at 12, reveal flag at 16, source
    // count at 20, the one source at 24 to 35 with its radius at 32, then the first sector's
    // record length at 36 and tile count at 40. In the zone image the count of layer 0 is at 12,
    // and its source has its tile at 16, strength at 20 and radius at 24.
    const Case cases[] = {
        {"a fog grid of another size", true, 4, 30, "FOW Map section: a grid of 30 x 45 tiles does not fit"},
        {"a fog grid of no size", true, 8, 0, "FOW Map section: a grid of 45 x 0 tiles is no map's size"},
        {"a huge fog grid", true, 4, 1 << 20, "no map's size"},
        {"a sector size larger than the grid", true, 12, 46, "a sector of 46 tiles does not fit"},
        {"sectors other than the map's", true, 12, 5, "sectors of 5 tiles do not fit the map's sectors of 15"},
        {"more sources than the image holds", true, 20, 1000000, "more sensor sources claimed"},
        {"a sector record holding more tiles than its length", true, 40, 9, "does not hold its tiles"},
        {"a fog image cut short", true, 0, 0, "FOW Map section"},
        {"a sensor radius that is no number", true, 32, 0x7fc00000, "sensor source at (5, 6) has no finite radius"},
        {"an endless sensor radius", true, 32, 0x7f800000, "has no finite radius"},
        {"a zone map of another size", false, 8, 44, "ZOC Map section: a grid of 45 x 44 tiles does not fit"},
        {"a layer claiming more sources than the image holds", false, 12, 1000000, "layer 0 claims more sources"},
        {"a zone image cut short", false, 0, 0, "ZOC Map section"},
        {"a source strength that is no number", false, 20, 0x7fc00000,
         "source of layer 0 at (10, 12) has no finite strength or radius"},
        {"an endless source radius", false, 24, 0x7f800000, "has no finite strength or radius"},
    };
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so its length is noted here and only the text
        // added after it is searched. A message from an earlier case could otherwise satisfy this
        // one.
        const size_t logged = log.Text().size();
        std::vector<uint8_t> image = c.fogImage ? fog : zoc;
        if (c.offset == 0) {
            // Six bytes take away one whole word and half of the next, so the image also ends in
            // the middle of a value.
            image.resize(image.size() - 6);
        } else {
            PutInt(image, c.offset, c.value);
        }
        // The sector record of sector (0, 0) starts after the header and the one source.
        EXPECT_FALSE(c.fogImage ? LoadFog(image) : LoadZoc(image)) << c.what;
        const std::string text = log.Text().substr(logged);
        EXPECT_NE(text.find(std::string("Debug Error:  ") + (c.fogImage ? "FOW Map" : "ZOC Map")), std::string::npos)
            << c.what;
        EXPECT_NE(text.find(c.logged), std::string::npos) << c.what << "\n" << text;
        // Nothing read is kept.
        EXPECT_EQ(grid.GetSources().size(), 1u) << c.what;
        EXPECT_EQ(mapper->GetZocMap().GetOwner(10, 12), 0) << c.what;
    }
}

TEST_F(SaveSectionsTest, ImagesBeforeSectorRecordsHoldTheTileCountAlone) {
    // Version 33: each sector is its tile count followed by the tiles, without a record length.
    std::vector<uint8_t> image(4, 0);
    auto put = [&image](int32_t value) {
        const size_t at = image.size();
        image.resize(at + 4);
        std::memcpy(image.data() + at, &value, 4);
    };
    // The header of a 45 x 45 map with sectors of 15, not revealed, and then a source count of 0.
    for (int32_t value : {45, 45, 15, 0, 0}) {
        put(value);
    }
    for (int32_t sector = 0; sector < 9; ++sector) {
        if (sector == 4) {
            // Sector 4 of 9 is the middle one, (1, 1), which holds tile (20, 21). Its count of 1
            // is followed by column, row and sensor count. With no source in the image, the 3
            // checked below can only come from this tile.
            for (int32_t value : {1, 20, 21, 3}) {
                put(value);
            }
        } else {
            put(0);
        }
    }
    ASSERT_TRUE(LoadFog(image, 33));
    EXPECT_TRUE(mapper->GetSensorGrid().IsExplored(20, 21));
    EXPECT_TRUE(mapper->GetSensorGrid().IsSectorExplored(1, 1));
    EXPECT_EQ(mapper->GetSensorGrid().GetCell(20, 21).sensorCount, 3);
}

TEST_F(SaveSectionsTest, ARadiusWiderThanTheMapReachesAcrossItAtOnce) {
    // Sources whose radius is far beyond any map cover the grid without walking past it.
    CSensorGrid& grid = mapper->GetSensorGrid();
    grid.AddSensorSource(5, 6, 1.0f);
    std::vector<uint8_t> fog = SaveFog();
    const float wide = 1.0e10f;
    // The radius is written into the saved image, at the radius word of the single source, so the
    // huge value reaches the grid through the reader.
    std::memcpy(fog.data() + 32, &wide, 4);
    ASSERT_TRUE(LoadFog(fog));
    EXPECT_TRUE(grid.IsExplored(44, 44));
    EXPECT_TRUE(grid.IsExplored(0, 0));
    // The far corner is counted once, just like a tile within an ordinary radius.
    EXPECT_EQ(grid.GetCell(44, 0).sensorCount, 1);

    mapper->GetZocMap().AddSource(10, 12, 0, 16.0f, 2.0f);
    std::vector<uint8_t> zoc = SaveZoc();
    std::memcpy(zoc.data() + 24, &wide, 4);
    ASSERT_TRUE(LoadZoc(zoc));
    EXPECT_EQ(mapper->GetZocMap().GetOwner(44, 44), 0);
    EXPECT_EQ(mapper->GetZocMap().GetOwner(0, 0), 0);
    // Tile (44, 44) is about 47 tiles from the source, which is nothing against a radius of
    // 1.0e10. The influence has not fallen off there, and strength 16 gives the full 64.
    EXPECT_FLOAT_EQ(mapper->GetZocMap().GetInfluence(44, 44, 0), 64.0f);
}
