// Placed improvements and their factory: the six-int image with its version gates, completion by
// kind, the owner's cost, the record's values read through the improvement, the factory's
// building rights, the iterator, and the planet type records.
#include "TestSupport/PlanetTestSupport.h"
#include "Rules/PlanetTypeRecord.h"
#include "Rules/SuperAbilities.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// Checks placed improvements, the database records behind them and the planet type records, mostly
// by comparing saved bytes and loading altered ones. The fixture loads four improvements on top of
// PlanetTest's galaxy: Mill with bonuses and upkeep, Wreck as a demolition order, Relic as a super
// project and Gift with an ability. Make places an improvement from such a record, and Record
// finds the record itself. Version tests write images by hand as integer arrays and pass them to
// Load with the version they imitate. The section tests replace the galaxy's database, so pointers
// to it or its records must be fetched again afterwards.
class Improvements : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        LoadImprovements(ImprovementXml("Mill", "<Cost>40</Cost><Industry>6</Industry><MoraleBonus>5</MoraleBonus>"
                                                "<StarshipHPBonus>7</StarshipHPBonus><Maintenance>2</Maintenance>") +
                         ImprovementXml("Wreck", "<S_Type>Demolish</S_Type><Cost>30</Cost>") +
                         ImprovementXml("Relic", "<S_Type>Super</S_Type><Cost>90</Cost><AbilityAmount>4</AbilityAmount>"
                                                 "<ManualDestruction>1</ManualDestruction>") +
                         ImprovementXml("Gift",
                                        "<Cost>10</Cost><AbilityType>3</AbilityType><AbilityAmount>4</AbilityAmount>"
                                        "<F_AbilityFactor>0.25</F_AbilityFactor>"));
    }
};
} // namespace

TEST_F(Improvements, ImageSixIntsWithVersionGates) {
    CoreRef<IPlanetImprovement> mill = Make("Mill");
    mill->Attach(nullptr, {3, 4}, kImprovementQueued);
    static_cast<CPlanetImprovement*>(mill.Get())->SetProgress(12);
    MemBuffer buffer = NewImageBuffer();
    // Save returns the six integers' 24 bytes without the length word it writes before them, hence
    // the 4 added to the offsets below.
    EXPECT_EQ(mill->Save(buffer), 24u);
    const std::vector<uint8_t> image = BytesOf(buffer);
    // The order is progress, cost, state, the two position values and the record's key.
    const std::vector<int32_t> expected = {12, 40, 0, 3, 4, Record("Mill")->GetKey()};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ImageAt<int32_t>(image, 4 + 4 * i), expected[i]) << i;
    }

    // Version 6 carries no cost: the record's stays. Up to version 31 the kind, ability type,
    // eleven bonuses and the cache flag follow.
    std::vector<int32_t> v6 = {50, 1, 2, 2, 9, 0, -1};
    // The zeros stand for the bonuses and a cache flag that is not set, which makes 7 + 11 + 1 =
    // 19 integers.
    v6.resize(v6.size() + kImprovementBonusCount + 1, 0);
    CoreRef<IPlanetImprovement> old = Make("Mill");
    uint32_t consumed = 0;
    ASSERT_TRUE(
        old->Load(reinterpret_cast<const uint8_t*>(v6.data()), static_cast<uint32_t>(v6.size() * 4), &consumed, 6));
    EXPECT_EQ(old->GetCost(), 40);
    // The progress of 50 is measured against the record's cost of 40, and 39 leaves one unit to
    // pay, so loading alone does not finish the improvement.
    EXPECT_EQ(old->GetProgress(), 39) << "progress above the cost becomes cost - 1";
    EXPECT_EQ(old->GetPosition(), (SurfacePos{2, 2}));

    // An image with its own cost keeps a progress past it, as the running game holds it until the
    // improvement's completing step.
    const std::vector<int32_t> past = {55, 40, kImprovementQueued, 2, 2, -1};
    CoreRef<IPlanetImprovement> waiting = Make("Mill");
    ASSERT_TRUE(waiting->Load(reinterpret_cast<const uint8_t*>(past.data()), static_cast<uint32_t>(past.size() * 4),
                              &consumed, 40));
    EXPECT_EQ(waiting->GetProgress(), 55);
    MemBuffer again = NewImageBuffer();
    waiting->Save(again);
    EXPECT_EQ(ImageAt<int32_t>(BytesOf(again), 4), 55) << "saved again as it was read";

    // This version has the cost as its second integer; the last three before the bonuses are the
    // record's key, the kind and the ability type.
    std::vector<int32_t> v31 = {5, 40, 1, 0, 0, 0, 0, -1};
    for (int32_t i = 0; i < kImprovementBonusCount; ++i) {
        v31.push_back(100 + i);
    }
    // The cache flag is set, so the bonuses 100 to 110 from the image count in place of the
    // record's.
    v31.push_back(1);
    CoreRef<IPlanetImprovement> cached = Make("Mill");
    ASSERT_TRUE(cached->Load(reinterpret_cast<const uint8_t*>(v31.data()), static_cast<uint32_t>(v31.size() * 4),
                             &consumed, 31));
    // Index 10 is the last bonus, 100 + 10; Mill's record would have given 7.
    EXPECT_EQ(cached->GetBonus(10), 110);
    CoreRef<IPlanetImprovement> fresh = Make("Mill");
    // From version 32 the six integers are the whole image, and the bonuses come from the record
    // again: 5 for morale at index 1 and 7 for starship hit points at index 10. Index 11 is past
    // the end and gives 0.
    ASSERT_TRUE(fresh->Load(image.data() + 4, 24, &consumed, 32));
    EXPECT_EQ(fresh->GetBonus(1), 5);
    EXPECT_EQ(fresh->GetBonus(10), 7);
    EXPECT_EQ(fresh->GetBonus(11), 0);
    // Ten bytes hold two whole integers and half of the third.
    EXPECT_FALSE(fresh->Load(image.data() + 4, 10, &consumed, 72)) << "cut short";

    // A damaged image with the lowest cost there is below its progress: both are read as they stand,
    // with no arithmetic on the cost.
    const std::vector<int32_t> lowest = {5, std::numeric_limits<int32_t>::min(), 1, 0, 0, 0};
    CoreRef<IPlanetImprovement> damaged = Make("Mill");
    ASSERT_TRUE(damaged->Load(reinterpret_cast<const uint8_t*>(lowest.data()), 24, &consumed, 72));
    EXPECT_EQ(damaged->GetProgress(), 5);
    EXPECT_EQ(damaged->GetCost(), std::numeric_limits<int32_t>::min());
}

TEST_F(Improvements, CompletionByKindAndTheOwnersCost) {
    CoreRef<IPlanetImprovement> wreck = Make("Wreck");
    EXPECT_TRUE(wreck->AddProduction(nullptr, 1, true)) << "a demolition order completes at once";
    CoreRef<IPlanetImprovement> mill = Make("Mill");
    EXPECT_FALSE(mill->AddProduction(nullptr, 39, true));
    // The payment brings the progress to 39 + 5 = 44, past the cost of 40, but with false as the
    // last argument the improvement is not completed.
    EXPECT_FALSE(mill->AddProduction(nullptr, 5, false));
    // Nothing more is paid here: the 44 already collected are enough once completion is allowed.
    EXPECT_TRUE(mill->AddProduction(nullptr, 0, true));
    EXPECT_EQ(mill->GetState(), kImprovementBuilt);
    EXPECT_FALSE(mill->AddProduction(nullptr, 10, true)) << "built improvements take nothing";

    CoreRef<IPlanetImprovement> queued = Make("Mill");
    static_cast<CPlanetImprovement*>(queued.Get())->SetProgress(15);
    // The result is what is left to pay of the cost passed in, after the progress of 15. With a
    // cost of 10 that would be -5, where the fixed 50 takes over.
    EXPECT_EQ(queued->UpdateCostForOwner(70, nullptr, true), 70 - 15);
    EXPECT_EQ(queued->UpdateCostForOwner(20, nullptr, true), 20 - 15);
    EXPECT_EQ(queued->UpdateCostForOwner(10, nullptr, true), 50) << "50 when nothing would be left";
    classCivilization* hive = AddCiv(4);
    hive->superAbility = kSuperAbilityHive;
    // The result still follows the 100 passed in, while the stored cost is a quarter of 40; a
    // quarter of 100 would be 25.
    EXPECT_EQ(queued->UpdateCostForOwner(100, hive, true), 100 - 15);
    EXPECT_EQ(queued->GetCost(), 10) << "a quarter of 40 for an industry improvement";

    CoreRef<IPlanetImprovement> relic = Make("Relic");
    EXPECT_FALSE(relic->IsProtected()) << "protection starts when built";
    relic->SetState(kImprovementBuilt);
    EXPECT_TRUE(relic->IsProtected());
    EXPECT_TRUE(relic->CanDestroyManually());
    // Relic has an amount but no ability type. Argument 1 makes the type a condition and gives 0,
    // argument 0 returns the amount of 4 regardless; Gift has a type and passes with 1.
    EXPECT_EQ(relic->GetAbilityAmount(1), 0) << "no ability type";
    EXPECT_EQ(relic->GetAbilityAmount(0), 4);
    CoreRef<IPlanetImprovement> gift = Make("Gift");
    EXPECT_EQ(gift->GetAbilityAmount(1), 4);
    const float none = 0.0f;
    EXPECT_FLOAT_EQ(gift->GetFloat("F_AbilityFactor", &none), 0.25f);
    EXPECT_EQ(gift->GetMaintenance(), 0);
    EXPECT_EQ(mill->GetMaintenance(), 2);
    const int32_t fallback = -7;
    // A property the record lacks yields the value behind the pointer.
    EXPECT_EQ(gift->GetInt("Nothing", &fallback), -7);
    EXPECT_EQ(gift->GetStringByName("S_Name", ""), "Gift Name");
}

TEST_F(Improvements, FactoriesAndBuildingRights) {
    galaxy->FindOrAddTech("Root");
    // A cost, so that nothing paid yet leaves it unknown.
    galaxy->FindOrAddTech("Milling")->cost = 100;
    // This load replaces the fixture's four records, so the iterator further down meets only these
    // three.
    LoadImprovements(ImprovementXml("Mill", "<Cost>40</Cost><S_TechRequirement>Milling</S_TechRequirement>") +
                     ImprovementXml("Odd", "<G_Factory>11111111-2222-3333-4444-555555555555</G_Factory>") +
                     ImprovementXml("Lost", "<S_TechRequirement>NoSuchTech</S_TechRequirement>"));
    EXPECT_NE(Make("Odd").Get(), nullptr) << "an unknown factory falls back to the default";

    classCivilization* civ = AddCiv(0);
    civ->techTree = galaxy->FindOrAddGameTechTree("Tree_0");
    const int32_t milling = galaxy->GetTechId("Milling", false);
    AddTechTreeIfMissing(civ->techTree, milling);
    civ->techCount = 2;
    // An entry of -1 marks a technology as known, while 0 means that nothing has been paid for it
    // yet.
    civ->techProgress = {-1, 0};
    // One flag per improvement record, in database order, so index 0 below is Mill.
    civ->obsoleteImprovements.assign(3, 0);
    classPlanet* planet = AddSurfacePlanet(3, 5, 0);
    EXPECT_FALSE(Record("Mill")->CanBuild(planet, 0)) << "the technology is not known";
    civ->techProgress[static_cast<size_t>(milling)] = -1;
    EXPECT_TRUE(Record("Mill")->CanBuild(planet, 0));
    EXPECT_FALSE(Record("Mill")->CanBuild(nullptr, 0)) << "no planet";
    EXPECT_FALSE(Record("Mill")->CanBuild(planet, -1));
    EXPECT_FALSE(Record("Lost")->CanBuild(planet, 0)) << "a technology that does not exist";
    // The technology stays known, so this flag alone turns the answer from true to false.
    civ->obsoleteImprovements[0] = 1;
    EXPECT_FALSE(Record("Mill")->CanBuild(planet, 0)) << "replaced for this civilization";

    CPlanetImpDBIterator* iterator = nullptr;
    ASSERT_TRUE(galaxy->improvementDb->CreateIterator(&iterator));
    // held takes over the reference CreateIterator handed out, so no release by hand follows.
    CoreRef<CPlanetImpDBIterator> held = CoreRef<CPlanetImpDBIterator>::Adopt(iterator);
    EXPECT_EQ(held->First(), Record("Mill"));
    EXPECT_EQ(held->Next(), Record("Odd"));
    EXPECT_EQ(held->Next(), Record("Lost"));
    EXPECT_EQ(held->Next(), nullptr);
    // Past the end the iterator stays there; a further Next does not start over.
    EXPECT_EQ(held->Next(), nullptr);
    EXPECT_EQ(held->Current(), nullptr);
}

TEST_F(Improvements, ADatabaseImageCutShortIsRefused) {
    MemBuffer buffer = NewImageBuffer();
    galaxy->improvementDb->Save(buffer);
    const std::vector<uint8_t> image = BytesOf(buffer);
    CPlanetImpDatabase loaded;
    uint32_t consumed = 0;
    EXPECT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72));
    // The whole image is size() - 4 bytes long, so this drops its last 16 while the record count
    // in front still promises them.
    EXPECT_FALSE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 20), &consumed, 72));
    EXPECT_TRUE(log.Contains("Improvement database image"));
}

TEST(PlanetTypeRecord, ImageLayoutAndWideLengths) {
    PlanetTypeRecord record;
    CopyTextField(record.name, "Ice");
    record.value2 = 7;
    record.value3 = 8;
    MemBuffer buffer = NewImageBuffer();
    const uint32_t length = record.Save(buffer);
    const std::vector<uint8_t> image = BytesOf(buffer);
    // The name has a width word and 50 bytes; the four texts share one width word and take 260
    // bytes each; four integers close the block. That makes 54 + 1044 + 16 = 1114.
    EXPECT_EQ(length, 4u + 50 + 4 + 4 * 260 + 16);
    EXPECT_EQ(ImageAt<int32_t>(image, 4), 50);
    EXPECT_EQ(ImageAt<int32_t>(image, 4 + 54), 260);
    // The texts begin at 4 + 58, so another 260 leads to the second one, which a new record fills
    // with a default.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 4 + 58 + 260), "Planet");
    const size_t values = image.size() - 16;
    EXPECT_EQ(ImageAt<int32_t>(image, values), 15);
    EXPECT_EQ(ImageAt<int32_t>(image, values + 4), 8) << "value 3 comes before value 2";
    EXPECT_EQ(ImageAt<int32_t>(image, values + 8), 7);

    PlanetTypeRecord loaded;
    // Starts at 1 so that the 0 expected below must have been written by Load.
    uint32_t status = 1;
    loaded.Load(image.data() + 4, length, &status, 72);
    EXPECT_EQ(status, 0u);
    MemBuffer again = NewImageBuffer();
    loaded.Save(again);
    EXPECT_EQ(BytesOf(again), image);

    // A stored name longer than its field fills the field and the rest is skipped.
    MemBuffer wide = NewImageBuffer();
    // This block is written without a length word in front, so Load gets it from its first byte.
    wide.WriteValue<int32_t>(60);
    wide.Write(std::string(60, 'n').data(), 60);
    wide.WriteValue<int32_t>(300);
    for (int32_t i = 0; i < 4; ++i) {
        wide.Write(std::string(300, 't').data(), 300);
    }
    // The numbers are in stored order: value 1, value 3, value 2, value 4. That is why value3 ends
    // up as 2.
    for (int32_t value : {1, 2, 3, 4}) {
        wide.WriteValue<int32_t>(value);
    }
    PlanetTypeRecord widened;
    widened.Load(wide.GetDataPointer(), wide.GetPosition(), &status, 72);
    EXPECT_EQ(status, 0u);
    // A name that fills its field leaves no room for a terminating zero, so the comparison needs
    // the explicit length.
    EXPECT_EQ(std::string(widened.name, 50), std::string(50, 'n'));
    EXPECT_EQ(std::string(widened.text4, 260), std::string(260, 't'));
    EXPECT_EQ(widened.value3, 2);
    EXPECT_EQ(widened.value4, 4);

    // A block that ends early leaves every field from that point zero, the defaults included.
    struct Cut {
        uint32_t bytes;
        bool nameKept;
        bool textsKept;
        int32_t value1;
    };
    // The name block takes 64 bytes and the width of the texts 4. A cut at 100 leaves 32 of the
    // first text's 300 bytes, so no text survives; at 30 the name itself is incomplete. Losing the
    // last 8 bytes costs value 2 and value 4, while value 1 and value 3 were already read.
    for (const Cut& cut :
         {Cut{100, true, false, 0}, Cut{30, false, false, 0}, Cut{wide.GetPosition() - 8, true, true, 1}}) {
        SCOPED_TRACE(cut.bytes);
        PlanetTypeRecord shortened;
        shortened.Load(wide.GetDataPointer(), cut.bytes, &status, 72);
        EXPECT_EQ(status, 1202u);
        EXPECT_EQ(shortened.name[0], cut.nameKept ? 'n' : 0);
        EXPECT_EQ(shortened.text2[0], cut.textsKept ? 't' : 0);
        EXPECT_EQ(shortened.value1, cut.value1);
        EXPECT_EQ(shortened.value2, 0);
        EXPECT_EQ(shortened.value3, cut.textsKept ? 2 : 0);
        EXPECT_EQ(shortened.value4, 0);
    }
}

TEST(PlanetTypeRecord, SectionOfANewGameAndRoundTrip) {
    std::vector<PlanetTypeRecord> records;
    MemBuffer empty = NewImageBuffer();
    SavePlanetTypesSection(empty, records);
    const std::vector<uint8_t> emptyImage = BytesOf(empty);
    // The head with the section's name takes 20 bytes, and the record count follows at offset 20.
    ASSERT_EQ(emptyImage.size(), 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(emptyImage.data())), "Planet Types");
    EXPECT_EQ(ImageAt<int32_t>(emptyImage, 20), 0);

    records.resize(2);
    // The last text of the last record is right only if the first record was stepped over by its
    // exact length.
    CopyTextField(records[1].text4, "fourth");
    MemBuffer buffer = NewImageBuffer();
    SavePlanetTypesSection(buffer, records);
    std::vector<PlanetTypeRecord> loaded;
    uint32_t consumed = 0;
    const std::vector<uint8_t> image = BytesOf(buffer);
    ASSERT_TRUE(LoadPlanetTypesSection(image.data(), static_cast<uint32_t>(image.size()), &consumed, 72, loaded));
    EXPECT_EQ(consumed, image.size());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_STREQ(loaded[1].text4, "fourth");
    // A record's block that runs past the sub-section is damage the reader cannot step over.
    EXPECT_FALSE(LoadPlanetTypesSection(image.data(), static_cast<uint32_t>(image.size() - 30), &consumed, 72, loaded));
}

TEST_F(Improvements, TheSavedGamesDatabaseSubSection) {
    MemBuffer buffer = NewImageBuffer();
    SaveImprovementDatabaseSection(buffer, galaxy->improvementDb);
    const std::vector<uint8_t> section = BytesOf(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(section.data())), "ImprovementDB");
    // The length at offset 20 covers the database image alone, without the 20-byte head and the
    // length word itself.
    EXPECT_EQ(ImageAt<uint32_t>(section, 20), section.size() - 24);
    EXPECT_EQ(ImageAt<uint32_t>(section, 24), CPlanetImpDatabase::kVersionWord);

    const CPlanetImpDatabase* before = galaxy->improvementDb;
    uint32_t consumed = 0;
    ASSERT_TRUE(LoadImprovementDatabaseSection(section.data(), static_cast<uint32_t>(section.size()), &consumed, 72));
    EXPECT_EQ(consumed, section.size());
    // A load puts a new database object in place of the old one, so before must not be followed
    // any more.
    EXPECT_NE(galaxy->improvementDb, before);
    EXPECT_NE(Record("Mill"), nullptr);

    // A length of 0 keeps the database; a refused image is reported and the game goes on with an
    // empty database, the sub-section read whole.
    MemBuffer none = NewImageBuffer();
    // A missing database is saved as a length of 0.
    SaveImprovementDatabaseSection(none, nullptr);
    const CPlanetImpDatabase* kept = galaxy->improvementDb;
    EXPECT_TRUE(LoadImprovementDatabaseSection(none.GetDataPointer(), none.GetPosition(), &consumed, 72));
    EXPECT_EQ(galaxy->improvementDb, kept);
    std::vector<uint8_t> wrongVersion = section;
    // Offset 24 is the low byte of the version word; flipping its bits is certain to change it.
    wrongVersion[24] ^= 0xFF;
    EXPECT_TRUE(
        LoadImprovementDatabaseSection(wrongVersion.data(), static_cast<uint32_t>(wrongVersion.size()), &consumed, 72));
    EXPECT_EQ(consumed, section.size());
    EXPECT_EQ(galaxy->improvementDb->GetCount(), 0);
    EXPECT_TRUE(log.Contains("ImprovementDB: the improvement database of the saved game could not be read"));
    // A record count beyond the records: the records read so far are not kept either.
    std::vector<uint8_t> tooMany = section;
    // The version word is at 24, the next key at 28 and the count at 32, so the count claims 255
    // records where the fixture loaded four.
    tooMany[32] = 0xFF;
    EXPECT_TRUE(LoadImprovementDatabaseSection(tooMany.data(), static_cast<uint32_t>(tooMany.size()), &consumed, 72));
    EXPECT_EQ(consumed, section.size());
    EXPECT_EQ(galaxy->improvementDb->GetCount(), 0);
    // Mill was in the intact part of the image, so its absence shows that a failed load leaves no
    // partial database behind.
    EXPECT_EQ(Record("Mill"), nullptr);
}
