// The colony record: its saved image item by item and its version gates, the last built design's
// name, the rating, small accessors and the "Colonies" section when flags and records disagree.
#include "TestSupport/PlanetTestSupport.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

namespace {
std::vector<uint8_t> ColonyImage(const classColony& colony) {
    MemBuffer buffer = NewImageBuffer();
    colony.Save(buffer);
    return BytesOf(buffer);
}

// Offsets in the image (after its length word is at 0).
constexpr size_t kNameAt = 4 + 40;       // the 40-byte width of shipDesignName
constexpr size_t kMilitaryAt = 88 + 16;  // militarySpending
constexpr size_t kLastBuiltAt = 88 + 32; // lastBuiltDesign's width
} // namespace

TEST_F(PlanetTest, ColonyImageItemsAndRoundTrip) {
    AddPlanet(6, 3, 3);
    classColony colony;
    colony.population = 4200;
    colony.approval = 61;
    colony.reserved0 = 9;
    colony.planetId = 6;
    colony.owner = 2;
    colony.colonyId = 6;
    CopyTextField(colony.shipDesignName, "Corvette");
    colony.militaryBuildSpending = 12;
    colony.militarySpending = 15;
    colony.acquiredTurn = 0x1234;
    colony.acquiredHow = kAcquiredTrade;
    colony.turnFlag = 1;
    colony.abilityBonuses[kBonusPlanetQuality] = 3;
    colony.planTargets = {1, 2, 3, 4};
    colony.researchTotal = 57;
    colony.lastBuiltKind = classColony::LastBuilt::BuildName;

    const std::vector<uint8_t> image = ColonyImage(colony);
    EXPECT_EQ(ImageAt<uint32_t>(image, 0), image.size() - 4);
    EXPECT_EQ(ImageAt<uint32_t>(image, 4), 4200u);
    EXPECT_EQ(ImageAt<int32_t>(image, kNameAt), 40);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + kNameAt + 4), "Corvette");
    EXPECT_EQ(ImageAt<int32_t>(image, kMilitaryAt), 15);
    EXPECT_EQ(ImageAt<int32_t>(image, kLastBuiltAt), 40);
    const size_t acquiredAt = kLastBuiltAt + 44 + 8;
    EXPECT_EQ(ImageAt<uint16_t>(image, acquiredAt), 0x1234);
    EXPECT_EQ(ImageAt<int32_t>(image, acquiredAt + 2), kAcquiredTrade);
    // The end: abilityBonuses[12], the 16-byte plan targets with their width, then the research the
    // colony has paid over its life.
    EXPECT_EQ(ImageAt<int32_t>(image, image.size() - 28), 3);
    EXPECT_EQ(ImageAt<int32_t>(image, image.size() - 24), 16);
    EXPECT_EQ(ImageAt<int32_t>(image, image.size() - 8), 4);
    EXPECT_EQ(ImageAt<int32_t>(image, image.size() - 4), 57);

    classColony loaded;
    uint32_t status = 0;
    ASSERT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &status, 72));
    EXPECT_EQ(status, image.size() - 4);
    EXPECT_EQ(ColonyImage(loaded), image);
    EXPECT_EQ(loaded.loaded, 1);
    EXPECT_EQ(loaded.planet, galaxy->planets[6]);
    EXPECT_EQ(loaded.researchTotal, 57);
    EXPECT_STREQ(loaded.GetLastBuiltDesign(), "Corvette") << "an unknown design points at the build name";

    // Games saved while colonisation left every colony's id at 0 give it its planet's id back.
    classColony unnumbered;
    unnumbered.planetId = 6;
    const std::vector<uint8_t> old = ColonyImage(unnumbered);
    classColony renumbered;
    ASSERT_TRUE(renumbered.Load(old.data() + 4, static_cast<uint32_t>(old.size() - 4), nullptr, 72));
    EXPECT_EQ(renumbered.colonyId, 6);
}

TEST_F(PlanetTest, ColonyImageVersionGates) {
    classColony colony;
    colony.militaryBuildSpending = 12;
    colony.militarySpending = 15;
    colony.turnFlag = 1;
    const std::vector<uint8_t> image = ColonyImage(colony);
    // A version 8 image has no military spending of its own; a version 22 image no turn flag.
    std::vector<uint8_t> v8 = image;
    v8.erase(v8.begin() + kMilitaryAt, v8.begin() + kMilitaryAt + 4);
    const size_t turnFlagAt = image.size() - 32;
    ASSERT_EQ(ImageAt<int32_t>(image, turnFlagAt), 1);
    std::vector<uint8_t> v22 = image;
    v22.erase(v22.begin() + turnFlagAt, v22.begin() + turnFlagAt + 4);
    classColony a;
    ASSERT_TRUE(a.Load(v8.data() + 4, static_cast<uint32_t>(v8.size() - 4), nullptr, 8));
    EXPECT_EQ(a.militarySpending, 12);
    classColony b;
    ASSERT_TRUE(b.Load(v22.data() + 4, static_cast<uint32_t>(v22.size() - 4), nullptr, 22));
    EXPECT_EQ(b.turnFlag, 0);
    EXPECT_EQ(b.militarySpending, 15);

    // An image that ends before its plan targets loses the plan, one that ends before its research
    // total starts that at 0; one whose name claims more bytes than are left is refused.
    classColony shortImage;
    shortImage.planKind = 3;
    shortImage.researchTotal = 9;
    ASSERT_TRUE(shortImage.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4 - 24), nullptr, 72));
    EXPECT_EQ(shortImage.planKind, 0);
    EXPECT_EQ(shortImage.researchTotal, 0);
    std::vector<uint8_t> damaged = image;
    const int32_t huge = 1 << 30;
    std::memcpy(damaged.data() + kNameAt, &huge, 4);
    classColony refused;
    EXPECT_FALSE(refused.Load(damaged.data() + 4, static_cast<uint32_t>(damaged.size() - 4), nullptr, 72));
    EXPECT_TRUE(log.Contains("Colony image of planet"));
}

TEST_F(PlanetTest, ALastBuiltDesignShorterThanItsFieldIsNotReadPast) {
    auto* design = new classShipTypes();
    design->name = "Scout";
    design->AddToList(galaxy->shipTypes);
    classColony colony;
    colony.lastBuiltKind = classColony::LastBuilt::DesignName;
    colony.lastBuiltDesignName = "Scout";
    const std::vector<uint8_t> image = ColonyImage(colony);
    const std::vector<uint8_t> name(image.begin() + kLastBuiltAt + 4, image.begin() + kLastBuiltAt + 44);
    std::vector<uint8_t> expected(40, 0);
    std::memcpy(expected.data(), "Scout", 5);
    EXPECT_EQ(name, expected);

    classColony loaded;
    ASSERT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), nullptr, 72));
    EXPECT_EQ(loaded.lastBuiltKind, classColony::LastBuilt::DesignName);
    EXPECT_STREQ(loaded.GetLastBuiltDesign(), "Scout");
}

// A launch leaves the last built design following the build name, and the next order changes both.
// A loaded colony whose design of that name exists keeps following its build name, so the next order
// saves the same bytes as in the game that was never saved.
TEST_F(PlanetTest, ALastBuiltDesignFollowingTheBuildNameStillFollowsItAfterALoad) {
    auto* design = new classShipTypes();
    design->name = "Lancer M3";
    design->AddToList(galaxy->shipTypes);
    classColony colony;
    CopyTextField(colony.shipDesignName, "Lancer M3");
    colony.lastBuiltKind = classColony::LastBuilt::BuildName;
    classColony loaded;
    const std::vector<uint8_t> image = ColonyImage(colony);
    ASSERT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), nullptr, 72));
    EXPECT_EQ(loaded.lastBuiltKind, classColony::LastBuilt::BuildName);
    CopyTextField(colony.shipDesignName, "Lancer M4");
    CopyTextField(loaded.shipDesignName, "Lancer M4");
    EXPECT_STREQ(loaded.GetLastBuiltDesign(), "Lancer M4");
    EXPECT_EQ(ColonyImage(loaded), ColonyImage(colony));
}

TEST_F(PlanetTest, ColonySmallRules) {
    classColony colony;
    for (auto [turn, year] : {std::pair{0, 2227}, {47, 2227}, {48, 2228}}) {
        colony.SetAcquisition(turn, kAcquiredColonised, -1);
        EXPECT_EQ(colony.GetAcquisitionYear(), year) << turn;
    }
    // The rating flips bit 1 of the approval.
    for (auto [approval, rating] : {std::pair{50, 48 + 12}, {49, 51 + 12}}) {
        colony.population = 1200;
        colony.industry = 0;
        colony.approval = approval;
        colony.UpdateRating();
        EXPECT_EQ(colony.rating, rating) << approval;
    }
    colony.SetRallyPointById(77);
    EXPECT_EQ(colony.rallyTargetId, -1);
    EXPECT_EQ(colony.rallyTarget, nullptr);
    colony.ToggleFocus(kFocusSocial);
    EXPECT_EQ(colony.focus, kFocusSocial);
    colony.ToggleFocus(kFocusSocial);
    EXPECT_EQ(colony.focus, kFocusNone);
}

TEST_F(PlanetTest, ColoniesSectionWhenFlagsAndRecordsDisagree) {
    for (int32_t id = 0; id < 4; ++id) {
        classPlanet* planet = AddPlanet(id, 3 + id, 3);
        planet->SetColonised(id != 1 ? 1 : 0);
        if (id != 2) {
            auto* colony = new classColony();
            colony->planetId = id;
            colony->population = static_cast<uint32_t>(100 * (id + 1));
            galaxy->colonies[static_cast<size_t>(id)] = colony;
        }
    }
    // Planet 1 has a record but no flag (left out); planet 2 a flag but no record.
    MemBuffer buffer = NewImageBuffer();
    SaveColoniesSection(buffer);
    const std::vector<uint8_t> section = BytesOf(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(section.data())), "Colonies");
    EXPECT_EQ(ImageAt<int32_t>(section, 20), galaxy->planetCount);
    for (classColony*& colony : galaxy->colonies) {
        delete colony;
        colony = nullptr;
    }

    uint32_t consumed = 0;
    ASSERT_TRUE(LoadColoniesSection(section.data(), static_cast<uint32_t>(section.size()), &consumed, 72));
    EXPECT_EQ(consumed, section.size());
    ASSERT_NE(galaxy->colonies[0], nullptr);
    EXPECT_EQ(galaxy->colonies[0]->population, 100u);
    EXPECT_EQ(galaxy->colonies[1], nullptr);
    EXPECT_EQ(galaxy->colonies[2], nullptr);
    EXPECT_EQ(galaxy->planets[2]->IsColonised(), 0) << "the flag without a record is cleared";
    ASSERT_NE(galaxy->colonies[3], nullptr);
    EXPECT_EQ(galaxy->colonies[3]->population, 400u);
    EXPECT_TRUE(log.Contains("planet 2 is marked colonised but has no image"));

    std::vector<uint8_t> cut(section.begin(), section.end() - 8);
    EXPECT_FALSE(LoadColoniesSection(cut.data(), static_cast<uint32_t>(cut.size()), &consumed, 72));
}
