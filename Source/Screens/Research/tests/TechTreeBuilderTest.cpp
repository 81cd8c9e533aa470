// The technology graph built from a small tech tree, without a window: categories under the root,
// groups as one node of several levels, technologies under their nearest placed prerequisite, the
// cached widths the chart lays out by, and the research time text.
#include "Screens/Research/ResearchTexts.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Screens/Research/TechTreeBuilder.h"
#include "Screens/Research/TechTreeNode.h"

#include "Core/GameTexts.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "TestSupport/CivTestSupport.h"

#include <filesystem>
#include <fstream>

namespace {

class TechTreeBuilderTest : public CivTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CivTest::SetUp());
        ResetTechCategoryColours();
    }
    void TearDown() override {
        if (builder.GetRoot() != nullptr) {
            builder.GetRoot()->DeleteSubtree();
        }
        builder.Clear();
        CivTest::TearDown();
    }
    // A technology of a category and group; the tree's entry is a copy, so both are set.
    int32_t Add(const std::string& name, const std::string& category, const std::string& group = "",
                std::vector<int32_t> prerequisites = {}) {
        classTech& tech = Tech(name, 100, 3, prerequisites);
        for (classTech* t : {&tech, static_cast<classTech*>(&Entry(tech.id))}) {
            t->SetRecordKind(category.c_str());
            t->SetGroup(group.c_str());
        }
        return tech.id;
    }
    classCivilization& Player() {
        classCivilization& civ = Civ(0);
        UseTree(civ);
        return civ;
    }
    void BuildAll() {
        for (int32_t id = 0; id < galaxy->techCount; ++id) {
            builder.AddTechnology(id);
        }
    }
    static std::vector<std::string> ChildNames(CTechTreeNode* node) {
        std::vector<std::string> names;
        for (int32_t i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
            names.push_back(node->GetChild(i)->GetName());
        }
        return names;
    }

    CTechTreeBuilder builder;
};

TEST_F(TechTreeBuilderTest, GroupsCategoriesAndPrerequisitesMakeOneConnectedTree) {
    Add("Basics", "");
    const int32_t laser1 = Add("Laser I", "Weapons", "Lasers");
    const int32_t laser2 = Add("Laser II", "Weapons", "Lasers");
    const int32_t laser3 = Add("Laser III", "Weapons", "Lasers");
    const int32_t farming = Add("Farming", "Biology");
    Add("Cloning", "Biology", "", {farming});
    const int32_t hidden = Add("Hidden Lore", "Biology", "", {farming});
    Add("Gene Craft", "Biology", "", {hidden});
    Add("Lone Gun", "Weapons", "Solo");
    Entry(hidden).researchable = 0; // needs the impossible technology
    Player();
    BuildAll();

    CTechTreeNode* root = builder.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, builder.FindCategory(""));
    EXPECT_EQ(root->GetTech(0), nullptr);
    // "Basics" sits in the empty category, the root itself: technology 0 opens the tree.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Basics", "Weapons", "Biology"}));
    CTechTreeNode* weapons = builder.FindCategory("Weapons");
    EXPECT_EQ(ChildNames(weapons), (std::vector<std::string>{"Lasers", "Lone Gun"}));
    CTechTreeNode* lasers = builder.FindGroup("Lasers");
    ASSERT_EQ(lasers->GetTechCount(), 3);
    EXPECT_EQ(lasers->GetTech(0)->id, laser1);
    EXPECT_EQ(lasers->GetTech(1)->id, laser2);
    EXPECT_EQ(lasers->GetTech(2)->id, laser3);
    EXPECT_EQ(lasers->GetParent(), weapons);
    EXPECT_EQ(lasers->GetColour(), 0xFFCE1010u);
    EXPECT_FLOAT_EQ(lasers->GetTechPosition(laser2), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(lasers->GetTechPosition(farming), 1.0f);
    // The unobtainable technology is left out; what needs it hangs under its nearest placed ancestor.
    CTechTreeNode* farm = root->FindNodeWithTech(farming);
    EXPECT_EQ(ChildNames(farm), (std::vector<std::string>{"Cloning", "Gene Craft"}));
    EXPECT_EQ(root->FindNodeWithTech(hidden), nullptr);
    // Placed already: the pointer is refreshed and nothing new is made.
    EXPECT_EQ(builder.AddTechnology(laser2), nullptr);
    EXPECT_EQ(builder.AddTechnology(farming), nullptr);
    EXPECT_EQ(builder.AddTechnology(hidden), nullptr);
    EXPECT_EQ(weapons->GetChildCount(), 2);
}

TEST_F(TechTreeBuilderTest, ACategoryMadeBeforeAnyRootGetsOneSoEveryCategoryIsReachable) {
    const int32_t gun = Add("Mass Driver", "Weapons");
    const int32_t drive = Add("Ion Drive", "Propulsion");
    Player();
    BuildAll();
    CTechTreeNode* root = builder.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Weapons", "Propulsion"}));
    EXPECT_NE(root->FindNodeWithTech(gun), nullptr);
    EXPECT_NE(root->FindNodeWithTech(drive), nullptr);
}

TEST_F(TechTreeBuilderTest, WidthsFollowTheResearchStatesAndTheShowAllSetting) {
    Add("Basics", "");
    const int32_t known = Add("Known", "Biology");
    const int32_t next = Add("Next", "Biology", "", {known});
    const int32_t far = Add("Far", "Biology", "", {next});
    const int32_t barred = Add("Barred", "Biology");
    classCivilization& civ = Player();
    civ.techProgress[static_cast<size_t>(known)] = -1;
    BuildAll();
    CTechTreeNode* root = builder.GetRoot();
    CTechTreeNode* farNode = root->FindNodeWithTech(far);
    CTechTreeNode* nextNode = root->FindNodeWithTech(next);
    ASSERT_NE(farNode, nullptr);
    // A leaf neither researchable now nor known: 0 columns, 1 when everything is shown.
    EXPECT_EQ(farNode->ComputeWidth(false), 0);
    EXPECT_EQ(farNode->ComputeWidth(true), 1);
    EXPECT_EQ(nextNode->ComputeWidth(false), 1);
    EXPECT_TRUE(nextNode->HasResearchableTech());
    EXPECT_TRUE(root->FindNodeWithTech(known)->IsAllKnown());
    // A fully known leaf takes its column.
    civ.techProgress[static_cast<size_t>(far)] = -1;
    farNode->Invalidate();
    EXPECT_EQ(farNode->ComputeWidth(false), 1);
    // An unavailable leaf takes none, whatever the setting.
    CTechTreeNode* barredNode = root->FindNodeWithTech(barred);
    Entry(barred).excluded = 1;
    barredNode->ResetSubtree();
    EXPECT_TRUE(barredNode->IsUnavailable());
    EXPECT_EQ(barredNode->ComputeWidth(true), 0);
    // Adding or removing a child drops the cached width.
    auto* spare = new CTechTreeNode;
    nextNode->AddChild(spare);
    EXPECT_EQ(nextNode->GetCachedWidth(), 0);
    EXPECT_EQ(nextNode->RemoveChild(spare), gfx::kOk);
    EXPECT_EQ(nextNode->RemoveChild(spare), gfx::kFail);
    delete spare;
}

TEST_F(TechTreeBuilderTest, ANewNodeHasNoCurrentTechnologyAndIgnoresLevelsPastItsList) {
    CTechTreeNode node;
    EXPECT_EQ(node.GetCurrentTech(), nullptr);
    EXPECT_EQ(node.GetTech(0), nullptr);
    EXPECT_EQ(node.GetTechAlignment(4), 0);
    EXPECT_EQ(node.GetFirstUnknownTech(), nullptr);
    // With no technology at all, none is unknown: the empty node counts as all known.
    Player();
    node.Invalidate();
    EXPECT_TRUE(node.IsAllKnown());
    EXPECT_EQ(node.GetKnownCount(), 0);
    node.ReplaceOrAddTech(nullptr);
    node.Invalidate();
    EXPECT_EQ(node.GetTechCount(), 1);
    node.SetCurrentLevel(3);
    EXPECT_EQ(node.GetCurrentLevel(), -1);
    // A category node, with its empty entry, is never all known and is searched no further.
    EXPECT_FALSE(node.IsAllKnown());
    EXPECT_TRUE(node.IsUnavailable());
}

TEST_F(TechTreeBuilderTest, ResearchTimeSaysNeverOrCountsWeeksWithTheSingularForZeroAndOne) {
    GameStrings().LoadFiles(HALVANE_CONTENT_DIR "/Data/English/*.str");
    Add("Basics", "");
    const int32_t tech = Add("Optics", "Computing");
    classCivilization& civ = Player();
    const std::string week = GameString("ResearchWnd", "WeekSingular");
    const std::string weeks = GameString("ResearchWnd", "WeekPlural");
    struct Case {
        int32_t points, paid;
        std::string text;
    };
    const int32_t cost = civ.GetResearchCost(&Entry(tech));
    ASSERT_GT(cost, 4);
    const Case cases[] = {{0, 0, GameString("ResearchWnd", "Never")},
                          {cost, 0, "1 " + week},
                          {1, cost, "0 " + week},
                          {cost / 4, 0, std::to_string((cost + cost / 4 - 1) / (cost / 4)) + " " + weeks}};
    for (const Case& c : cases) {
        civ.researchPoints = c.points;
        civ.techProgress[static_cast<size_t>(tech)] = c.paid;
        std::string text;
        FormatResearchTime(&civ, tech, text);
        EXPECT_EQ(text, c.text) << c.points << " " << c.paid;
    }
    GameStrings().Clear();
}

TEST_F(TechTreeBuilderTest, CategoryColoursAreWrittenWhenWeaponsIsMissingAndReadWhenItIsSet) {
    const std::string path = folder.Path() + "/Prefs.ini";
    {
        IniSettings prefs(path.c_str());
        ReconcileTechCategoryColours(prefs);
    }
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(text.find("Weapons=-3272688"), std::string::npos) << text;
    // A file that sets Weapons keeps every stored colour.
    std::ofstream(path) << "[TechCategoryColors]\nWeapons=-16776961\nBiology=255\n";
    ResetTechCategoryColours();
    IniSettings prefs(path.c_str());
    ReconcileTechCategoryColours(prefs);
    EXPECT_EQ(GetTechCategoryColour("Weapons"), 0xFF0000FFu);
    EXPECT_EQ(GetTechCategoryColour("Biology"), 255u);
    EXPECT_EQ(GetTechCategoryColour("Culture"), 0xFFE7DB18u);
    // An unknown category joins the table with colour 0.
    EXPECT_EQ(GetTechCategoryColour("Unheard"), 0u);
    EXPECT_EQ(TechCategoryColours().count("Unheard"), 1u);
}

} // namespace
