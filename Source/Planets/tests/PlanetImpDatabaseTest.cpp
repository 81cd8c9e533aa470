// The planet-improvement database: records from the improvement files, keys, indexes, text
// overrides, trade goods and the saved image with its byte layout.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "LogCapture.h"
#include "Planets/PlanetImpDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
// Checks the improvement database from XML text to saved bytes. The tests build XML with the two
// helpers below, parse it with LoadFromText and then ask the database or its records for values.
// The image tests save through Image and hand the bytes back to Load without their leading length
// word. The fixture installs a galaxy with two technologies first, because the technology names in
// the XML are resolved against it.
std::string ImprovementsFile(const std::string& records) {
    return "<?xml version=\"1.0\"?><PlanetImprovements>" + records + "</PlanetImprovements>";
}

// The name and the fields are pasted in unescaped, so fields must be well-formed XML elements.
// Without fields the record carries nothing but its internal name.
std::string Improvement(const std::string& name, const std::string& fields = "") {
    return "<Improvement><S_InternalName>" + name + "</S_InternalName>" + fields + "</Improvement>";
}

// Gives the tests a current galaxy that knows the technologies Root and Farming; other technology
// names count as unknown.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        galaxy->FindOrAddTech("Root");
        galaxy->FindOrAddTech("Farming");
    }
    void TearDown() override {
        // KillGalaxy runs while the galaxy is still the current one. The global pointer is cleared
        // next, since the object itself is freed only when the fixture is destroyed.
        galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        EndModelTest();
    }

    // Members are constructed in this order and destroyed in reverse: hooks takes the path of
    // folder, so folder has to stand before it.
    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    std::unique_ptr<classGalaxy> galaxy;
};

// Copies the bytes out, so the result outlives the buffer. It includes the 4-byte length word,
// which is why callers pass data() + 4 and size() - 4 to Load.
std::vector<uint8_t> Image(const CPlanetImpDatabase& database) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    database.Save(buffer);
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}
} // namespace

TEST_F(DatabaseFixture, RecordsAreTypedByTheirNamesPrefix) {
    CPlanetImpDatabase database;
    // The start value of 100 holds only until a replacing load; the append-only database in the
    // next test still numbers from it.
    EXPECT_EQ(database.GetNextKey(), 100);
    // The false asks for a replacing load, and the result is the number of records taken. The
    // prefix decides how a field is stored: S_ as a string, F_ as a float, G_ as a GUID, and a
    // field without one as an integer.
    EXPECT_EQ(database.LoadFromText(
                  ImprovementsFile(Improvement("Farm", "<S_Name>Farm</S_Name><S_Type>normal</S_Type><Food>3</Food>"
                                                       "<F_Yield>1.5</F_Yield><s_Name>7</s_Name><Cost>abc</Cost>"
                                                       "<S_TechRequirement>Farming</S_TechRequirement>"
                                                       "<G_Factory>2842E675-AA49-46F4-86D6-54F95F15322A</G_Factory>"
                                                       "<PlacementLimit>2</PlacementLimit><S_Description/>"
                                                       "<S_UpgradeTarget>BigFarm</S_UpgradeTarget>") +
                                   Improvement("Wonder", "<S_Type>galactic</S_Type><S_TechRequirement>Nope"
                                                         "</S_TechRequirement>"))
                      .c_str(),
                  false),
              2);
    CPlanetImpDBRecord* farm = database.FindRecord("Farm");
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->GetKey(), 0); // a replacing load numbers from 0
    EXPECT_EQ(farm->GetInt("Food"), 3);
    // Text that is no number, here abc, reads as 0.
    EXPECT_EQ(farm->GetInt("Cost"), 0);
    EXPECT_EQ(farm->GetInt("s_Name"), 7); // a lower-case prefix is no string
    EXPECT_EQ(farm->GetString("S_Name"), "Farm");
    EXPECT_EQ(farm->GetType(), kImprovementNormal);
    EXPECT_EQ(farm->GetInt("SpecialID"), 0);
    // The id is derived from the name in S_TechRequirement. Farming exists in the fixture's
    // galaxy, while Wonder's Nope does not and gives -1 below.
    EXPECT_EQ(farm->GetInt("TechRequirementID"), galaxy->GetTechId("Farming", false));
    EXPECT_EQ(farm->GetGUID("G_Factory").data1, 0x2842E675u);
    // The empty element in the XML leaves no property behind on the record.
    EXPECT_FALSE(farm->HasOwnProperty("S_Description"));
    float yield = 0.0f;
    CCorePropertyValue value;
    farm->GetProperty(value, "F_Yield");
    yield = value.GetScalar<float>();
    EXPECT_FLOAT_EQ(yield, 1.5f);
    EXPECT_EQ(database.GetPlacementLimit("Farm"), 2);
    // Wonder names no limit, which reads as 0.
    EXPECT_EQ(database.GetPlacementLimit("Wonder"), 0);
    EXPECT_EQ(database.GetUpgradeTarget("Farm"), "BigFarm");
    // The lookup by internal name is case-sensitive.
    EXPECT_EQ(database.FindRecord("farm"), nullptr);
    EXPECT_TRUE(farm->MatchesName("Farm"));

    CPlanetImpDBRecord* wonder = database.GetRecord(1);
    EXPECT_EQ(wonder->GetType(), kImprovementGalacticAchievement);
    EXPECT_EQ(wonder->GetInt("TechRequirementID"), -1);
}

TEST_F(DatabaseFixture, AppendingContinuesTheKeysAndTradeGoodsAreUnique) {
    CPlanetImpDatabase database;
    database.LoadFromText(ImprovementsFile(Improvement("A") + Improvement("Good1", "<S_Type>Trade</S_Type><SpecialID>4"
                                                                                   "</SpecialID>"))
                              .c_str(),
                          false);
    // The single letter t is enough to make Good2 a trade good, so it collides with Good1 over
    // number 4. The keys run A 0, Good1 1, Good2 2 and B 3, and three records remain.
    database.LoadFromText(
        ImprovementsFile(Improvement("Good2", "<S_Type>t</S_Type><SpecialID>4</SpecialID>") + Improvement("B")).c_str(),
        true);
    EXPECT_EQ(database.GetCount(), 3);
    EXPECT_EQ(database.FindRecord("Good2"), nullptr); // its trade good number is taken
    EXPECT_EQ(database.FindRecord("B")->GetKey(), 3); // the refused record used up key 2
    EXPECT_EQ(database.FindRecord("Good1")->GetInt("SpecialID"), 4);

    // No replacing load has run on this database, so its numbering begins at the start value.
    CPlanetImpDatabase appendedOnly;
    appendedOnly.LoadFromText(ImprovementsFile(Improvement("C")).c_str(), true);
    EXPECT_EQ(appendedOnly.FindRecord("C")->GetKey(), 100);
}

TEST_F(DatabaseFixture, TextOverridesChangeOnlyTheTexts) {
    CPlanetImpDatabase database;
    database.LoadFromText(
        ImprovementsFile(
            Improvement("Farm", "<S_Name>Farm</S_Name><S_Description>Grows food.</S_Description><Food>3</Food>"))
            .c_str(),
        false);
    pugi::xml_document translation;
    translation.load_string(
        ImprovementsFile(Improvement("Farm", "<S_Name>Bauernhof</S_Name><Food>9</Food>") + Improvement("Ghost"))
            .c_str());
    // The result counts the entries of the translation, not the matches: Ghost has no record, is
    // still counted and is not added. Farm's Food of 9 is ignored because it is no text, and the
    // description missing here keeps its old wording.
    EXPECT_EQ(database.ApplyTextOverrides(translation), 2);
    CPlanetImpDBRecord* farm = database.FindRecord("Farm");
    EXPECT_EQ(farm->GetString("S_Name"), "Bauernhof");
    EXPECT_EQ(farm->GetString("S_Description"), "Grows food.");
    EXPECT_EQ(farm->GetInt("Food"), 3);
    EXPECT_EQ(database.GetCount(), 1);
}

TEST_F(DatabaseFixture, UpgradeChainsEndOnALoop) {
    CPlanetImpDatabase database;
    // B names its target as a lower-case c, yet the chain has to reach C: targets are matched
    // without regard to case, unlike FindRecord.
    database.LoadFromText(ImprovementsFile(Improvement("A", "<S_UpgradeTarget>B</S_UpgradeTarget>") +
                                           Improvement("B", "<S_UpgradeTarget>c</S_UpgradeTarget>") + Improvement("C") +
                                           Improvement("X", "<S_UpgradeTarget>Y</S_UpgradeTarget>") +
                                           Improvement("Y", "<S_UpgradeTarget>X</S_UpgradeTarget>"))
                              .c_str(),
                          false);
    EXPECT_TRUE(database.FindRecord("A")->UpgradeChainReaches(database.FindRecord("C")));
    EXPECT_FALSE(database.FindRecord("C")->UpgradeChainReaches(database.FindRecord("A")));
    // X and Y point at each other and A is on neither side, so the walk can end only by noticing
    // the loop.
    EXPECT_FALSE(database.FindRecord("X")->UpgradeChainReaches(database.FindRecord("A")));
}

TEST_F(DatabaseFixture, SaveLoadSaveGivesTheSameBytes) {
    CPlanetImpDatabase database;
    database.LoadFromText(
        ImprovementsFile(Improvement("Farm", "<S_Name>Farm</S_Name><Food>3</Food><F_Yield>1.5</F_Yield>"
                                             "<G_Factory>2842E675-AA49-46F4-86D6-54F95F15322A</G_Factory>"
                                             "<PlacementLimit>2</PlacementLimit>") +
                         Improvement("Good", "<S_Type>Trade</S_Type><SpecialID>7</SpecialID>"))
            .c_str(),
        false);
    std::vector<uint8_t> image = Image(database);
    CPlanetImpDatabase loaded;
    uint32_t consumed = 0;
    EXPECT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72));
    EXPECT_EQ(consumed, image.size() - 4);
    EXPECT_EQ(Image(loaded), image);
    EXPECT_EQ(loaded.GetPlacementLimit("Farm"), 2);
    EXPECT_EQ(loaded.FindRecord("Good")->GetInt("SpecialID"), 7);
    // The two records took keys 0 and 1, and the next key travels in the image, so later additions
    // do not reuse them.
    EXPECT_EQ(loaded.GetNextKey(), 2);

    // Bytes 0 to 3 are the length word, so byte 4 is the low byte of the version word and
    // 0xDB000001 becomes 0xDB000000.
    image[4] = 0; // a wrong version word
    CPlanetImpDatabase refused;
    EXPECT_FALSE(refused.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72));
    EXPECT_EQ(refused.GetCount(), 0);
}

// A record image whose element count claims more than it holds is refused before anything is
// allocated for it; the properties before it are kept.
TEST_F(DatabaseFixture, ARecordClaimingMoreElementsThanItHoldsIsCutThere) {
    struct Case {
        const char* what;
        uint32_t type;
    };
    // One case for each of three element types, since the size of an element decides how many fit
    // in the bytes left.
    const Case cases[] = {
        {"buffer", CCorePropertyValue::kBuffer},
        {"GUID list", CCorePropertyValue::kGuid},
        {"integer array", CCorePropertyValue::kInt},
    };
    for (const Case& c : cases) {
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        image.WriteValue<int32_t>(7); // key
        image.WriteValue<int32_t>(2); // properties
        image.WriteString("S_Name");
        // For a string the element count is its length in bytes.
        image.WriteValue<int32_t>(4);
        image.WriteValue<uint32_t>(CCorePropertyValue::kString);
        image.Write("Farm", 4);
        image.WriteString("B_Data");
        // Only eight bytes follow. This count times 4 bytes for integers, or 16 for GUIDs, no
        // longer fits in 32 bits, so a check on a wrapped product could let it through.
        image.WriteValue<int32_t>(0x7fffffff);
        image.WriteValue<uint32_t>(c.type);
        // The escapes are octal, so \10 is the single byte 8 and the literal holds exactly eight
        // data bytes.
        image.Write("\1\2\3\4\5\6\7\10", 8);

        CPlanetImpDBRecord record(nullptr);
        uint32_t consumed = 0;
        record.Load(image.GetDataPointer(), image.GetPosition(), &consumed, 72);
        EXPECT_TRUE(record.HasProperty("S_Name")) << c.what;
        EXPECT_FALSE(record.HasProperty("B_Data")) << c.what;
        // A caller steps forward by consumed, so even a refused property must not push it past the
        // end.
        EXPECT_LE(consumed, image.GetPosition()) << c.what;
    }
}

// The image byte by byte: the version word, the next key and the count, then each record's key and
// its properties in ascending byte order of their names, a GUID with its first three parts
// little-endian.
TEST_F(DatabaseFixture, ImageLayoutWithSortedPropertiesAndGuidParts) {
    CPlanetImpDatabase database;
    database.LoadFromText(ImprovementsFile(Improvement("Farm", "<Food>3</Food><G_Factory>2842E675-AA49-46F4-86D6-"
                                                               "54F95F15322A</G_Factory><F_Yield>1.5</F_Yield>"))
                              .c_str(),
                          false);
    const std::vector<uint8_t> image = Image(database);
    size_t at = 0;
    // Reads the next word and moves at past it. The calls depend on their order, and memcpy avoids
    // an unaligned read after names of odd length.
    auto word = [&image, &at] {
        uint32_t value = 0;
        std::memcpy(&value, image.data() + at, 4);
        at += 4;
        return value;
    };
    EXPECT_EQ(word(), image.size() - 4);
    EXPECT_EQ(word(), 0xDB000001u);
    EXPECT_EQ(word(), 1u) << "the next key";
    EXPECT_EQ(word(), 1u) << "one record";
    // Five words of 4 bytes come before the record's content: the image length, the version, the
    // next key, the count and this length.
    EXPECT_EQ(word(), image.size() - 20) << "the record's length";
    EXPECT_EQ(word(), 0u) << "the first record's key";
    const uint32_t properties = word();
    std::vector<std::string> names;
    // Each known branch must move at by exactly the size of its value, or the next name is read
    // from the wrong place; the comparison with image.size() after the loop confirms the sum.
    for (uint32_t i = 0; i < properties; ++i) {
        const uint32_t length = word();
        names.emplace_back(reinterpret_cast<const char*>(image.data() + at), length);
        at += length;
        const uint32_t count = word();
        const uint32_t code = word();
        const std::string& name = names.back();
        if (name == "Food") {
            EXPECT_EQ(count, 1u);
            EXPECT_EQ(code, 8u);
            EXPECT_EQ(word(), 3u);
        } else if (name == "G_Factory") {
            EXPECT_EQ(code, 13u);
            const std::vector<uint8_t> guid(image.begin() + static_cast<ptrdiff_t>(at),
                                            image.begin() + static_cast<ptrdiff_t>(at + 16));
            // 2842E675 is stored as 75 E6 42 28, AA49 as 49 AA and 46F4 as F4 46; the last eight
            // bytes stand as written.
            EXPECT_EQ(guid, (std::vector<uint8_t>{0x75, 0xE6, 0x42, 0x28, 0x49, 0xAA, 0xF4, 0x46, 0x86, 0xD6, 0x54,
                                                  0xF9, 0x5F, 0x15, 0x32, 0x2A}));
            at += 16;
        } else if (name == "S_InternalName") {
            EXPECT_EQ(code, 15u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + at), count), "Farm");
            at += count;
        } else if (name == "SpecialID") {
            EXPECT_EQ(code, 8u) << "assigned by the database";
            at += 4;
        } else if (name == "F_Yield") {
            EXPECT_EQ(code, 11u);
            float value = 0;
            std::memcpy(&value, image.data() + at, 4);
            EXPECT_FLOAT_EQ(value, 1.5f);
            at += 4;
        } else {
            // The size of an unknown value is not known here, so the walk cannot go on.
            ADD_FAILURE() << "unexpected property " << name;
            return;
        }
    }
    EXPECT_EQ(at, image.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "F_Yield before Food: '_' sorts before 'o'";
    EXPECT_EQ(names.front(), "F_Yield");
    // S_InternalName comes before SpecialID because '_' (0x5F) is below 'p' (0x70).
    EXPECT_EQ(names.back(), "SpecialID");
}
