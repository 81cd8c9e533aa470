// The technology details popup and the summary rows over a seeded game: the description's
// untradeable note and details tokens, the ability rows, the unlock rows, the component texts;
// the summary rows' groups and value slots; the effect list's lines.
#include "ResearchTestSupport.h"

#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ResearchTexts.h"
#include "Screens/Research/SummaryEntryWnd.h"
#include "Screens/Research/TechDetailsWnd.h"

#include "Foundation/FormatString.h"
#include "Window/CustomListBox.h"
#include "Window/TextureCache.h"

namespace {

class TechDetailsWndTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(popup));
    }
    void TearDown() override {
        DropWindow(popup);
        ResearchScreenTest::TearDown();
    }
    // The first technology of the tree that the player does not know and that leads to another.
    CTechTreeEntry* UnknownTechWithFollowers() {
        CTechTree* tree = civ->GetTechTree();
        for (CTechTreeEntry* tech : tree->entries) {
            if (tech->excluded != 0 || civ->HasTech(tech->id)) {
                continue;
            }
            for (CTechTreeEntry* other : tree->entries) {
                if (other->prerequisites[0] == tech->id && civ->IsTechIDAllowed(other->id)) {
                    return tech;
                }
            }
        }
        return nullptr;
    }
    std::vector<std::string> BonusTitles() {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < popup->GetBonusList()->GetEntryCount(); ++i) {
            titles.push_back(dynamic_cast<CSummaryTotalsEntryWnd*>(popup->GetBonusList()->GetEntry(i))->GetTitle());
        }
        return titles;
    }

    std::unique_ptr<CTechDetailsWnd> popup;
};

TEST_F(TechDetailsWndTest, AnUntradeableTechnologyStartsWithTheNoteAndAnUnknownOneKeepsItsTokens) {
    CTechTreeEntry* tech = UnknownTechWithFollowers();
    ASSERT_NE(tech, nullptr);
    tech->canBeTraded = 0;
    tech->details = "Made by [YOUREMPIRENAME].";
    popup->SetTechnology(tech);
    popup->SetPopup(1);
    popup->Show();
    const std::string note = std::string(GameString("TechDetailsWnd", "CannotTrade")) + "\n\n";
    EXPECT_EQ(popup->GetDescriptionText(), note + tech->description + "\n\n");
    EXPECT_EQ(popup->GetFieldText(popup->Id("Tech_Details_Name_Title")), tech->displayName);
    // The unlock list holds a row for every follower, with its tooltip.
    ASSERT_GT(popup->GetUnlockList()->GetEntryCount(), 0);
    auto* row = dynamic_cast<CSummaryEntryWnd*>(popup->GetUnlockList()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetShownGroup(), CSummaryEntryWnd::Group::ItemAndDescription);
    ExpectCleanLog();
    WriteShot(*popup, "TechDetailsWnd.png");
    // Known: the tokens of the details text are filled.
    civ->techProgress[static_cast<size_t>(tech->id)] = -1;
    tech->canBeTraded = 1;
    popup->Refresh();
    EXPECT_EQ(popup->GetDescriptionText(), tech->description + "\n\nMade by " + civ->displayName + ".\n");
}

TEST_F(TechDetailsWndTest, AbilityRowsShowEnvironmentsByNameAndOthersWithTheirValue) {
    CTechTreeEntry* tech = UnknownTechWithFollowers();
    ASSERT_NE(tech, nullptr);
    tech->abilities.fill(0);
    tech->abilities[5] = 10;
    tech->abilities[33] = 1;
    tech->abilities[14] = -2;
    popup->SetTechnology(tech);
    popup->Show();
    const std::vector<std::string> titles = BonusTitles();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], std::string(GameString("Abilities", "Ability5")) + " +10%");
    EXPECT_EQ(titles[1],
              std::string(GameString("Abilities", "Ability14")) + " -2 " + GameString("PlanetWnd", "SensorUnit"));
    EXPECT_EQ(titles[2], GameString("Abilities", "Ability33"));
}

TEST_F(TechDetailsWndTest, ComponentTextsNameTheirFirstBonusAndWarnWithoutOne) {
    CComponentDef atlas;
    atlas.AddProperty("Name", "TestAtlas");
    atlas.AddInt("ComponentClass", 10);
    atlas.AddInt("Cost", 12);
    atlas.AddInt("AtlasDefenseStrength", 25);
    const std::string text = popup->GetComponentText(&atlas);
    EXPECT_EQ(text.rfind(std::string(GameString("SDesignEntryWnd", "Cost")) + ": 12", 0), 0u) << text;
    EXPECT_NE(text.find(std::string(GameString("SDesignEntryWnd", "AtlasDefense")) + ": 25%"), std::string::npos);
    EXPECT_EQ(text.find(GameString("SDesignEntryWnd", "AtlasAttack")), std::string::npos);
    CComponentDef empty;
    empty.AddInt("ComponentClass", 10);
    empty.AddInt("Cost", 3);
    EXPECT_EQ(popup->GetComponentText(&empty), std::string(GameString("SDesignEntryWnd", "Cost")) + ": 3");
    EXPECT_TRUE(capture->Contains("does not have any valid bonuses"));
    EXPECT_EQ(popup->GetComponentText(nullptr), "");
    EXPECT_TRUE(capture->Contains("Component is NULL"));
}

// A component without a picture file gets its thumbnail drawn from its model (the install ships no
// component pictures), so the unlock row shows it.
// A part with no picture file has its model drawn; a style with no model of its own for the part
// draws the base style's, as the design screen shows it, and names no missing model.
TEST_F(TechDetailsWndTest, AComponentWithoutAPictureFileHasItsThumbnailDrawn) {
    const struct {
        const char* component;
        int32_t style;
    } cases[] = {{"LumenBeam", civ->GetShipStyleID()}, {"ClosedLoopHabitat", 3}, {"LumenBeam", 99}};
    for (const auto& c : cases) {
        const CComponentDef* part = FindComponentDef(c.component);
        ASSERT_NE(part, nullptr) << c.component;
        std::string path;
        testing::internal::CaptureStderr();
        const bool loaded = popup->LoadComponentThumbnail(part, FormatText("S%ld", c.style).c_str(), c.style, path);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded) << c.component << " S" << c.style;
        EXPECT_TRUE(IsTextureCached(path.c_str())) << path;
        EXPECT_EQ(said.find("is missing or damaged"), std::string::npos) << said;
        ReleaseCachedTexture(path.c_str());
    }
}

TEST_F(TechDetailsWndTest, SummaryRowsShowOneGroupAndKeepTheTextsOfTheOthers) {
    CCustomListBox* list = popup->GetUnlockList();
    popup->Create();
    list = popup->GetUnlockList();
    ASSERT_NE(list, nullptr);
    std::vector<EditFieldDef> cache;
    auto* row = new CSummaryEntryWnd(list, &cache);
    list->AppendEntry(row, 1, 0);
    row->ShowImprovement("Farm", nullptr);
    row->SetValueSlot(0, nullptr, "12", "Food", true);
    row->SetValueSlot(5, nullptr, "99", "Nothing", false);
    EXPECT_EQ(row->GetText("Summary_Value_Slot_1"), "(12)");
    EXPECT_EQ(row->GetField(row->GetObjId("Summary_Value_Slot_1"))->GetTextColor(), 0xFFFF0000u);
    row->ShowShip("Scout", nullptr);
    row->SetShipValues(1, 2, 3, 4, 5, 6, 70);
    EXPECT_EQ(row->GetShownGroup(), CSummaryEntryWnd::Group::Ship);
    EXPECT_TRUE(row->GetField(row->GetObjId("Summary_Entry_Improvment_Back"))->IsHiddenInTree());
    EXPECT_EQ(row->GetText("Summary_Ship_Missile_Value"), "2");
    EXPECT_EQ(row->GetText("Summary_Ship_HP_Title"), std::string(GameString("ShipDataWin", "HP")) + " 70");
    row->ShowImprovement("Farm II", nullptr);
    EXPECT_EQ(row->GetText("Summary_Ship_Entry_Title"), "Scout");
    EXPECT_EQ(row->GetName(), "Farm II");
    ExpectCleanLog();
}

TEST_F(TechDetailsWndTest, EffectLinesShowAbilitiesAndADesignNeedingTwoOtherTechnologies) {
    CTechTreeEntry* tech = UnknownTechWithFollowers();
    ASSERT_NE(tech, nullptr);
    tech->abilities.fill(0);
    tech->abilities[33] = 1;
    tech->abilities[30] = 1;
    // A design of the player's that this technology and two others are needed for; one of them is
    // missing from the player's tree.
    // The seeded game's designs belong to no one yet: one is lent to the player for the test.
    classShipTypes* design = nullptr;
    int32_t savedOwner = 0;
    for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr && design == nullptr; node = node->GetNext()) {
        auto* d = static_cast<classShipTypes*>(node);
        savedOwner = d->ownerKey;
        d->ownerKey = static_cast<int32_t>(civ->GetNameHash());
        if (d->GetOwnerIndex() == 0 && !IsShipDesignSuperseded(d) && civ->CanBuildShipType(d) &&
            d->IsImpossible() == 0) {
            design = d;
        } else {
            d->ownerKey = savedOwner;
        }
    }
    ASSERT_NE(design, nullptr);
    const std::vector<int32_t> saved = design->requiredTechs;
    const int32_t other = TreeEntry(0)->id;
    design->requiredTechs = {tech->id, other, 100000};
    std::vector<std::string> lines;
    ComposeTechEffectLines(tech, lines);
    design->requiredTechs = saved;
    design->ownerKey = savedOwner;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], GameString("ResearchScrStrings", "Ability"));
    EXPECT_EQ(lines[1], std::string(GameString("Abilities", "Ability30")) + ": +1");
    EXPECT_EQ(lines[2], std::string(GameString("Abilities", "Ability33")) + ": +50%");
    const std::string item =
        std::string(design->GetDisplayName()) + " (2 " + GameString("ResearchScrStrings", "OtherTechsReq") + ")";
    auto at = std::find(lines.begin(), lines.end(), item);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at - 1), GameString("ResearchScrStrings", "NewShips"));
    EXPECT_EQ(*(at - 2), "\n");
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), " -" + TreeEntry(other)->displayName);
    EXPECT_TRUE(at + 2 == lines.end() || (at + 2)->rfind(" -", 0) != 0);
    // A technology that grants and unlocks nothing leaves the list empty.
    CTechTreeEntry bare;
    bare.id = 99999;
    bare.internalName = "NoSuchTechnology";
    bare.displayName = "Nothing";
    ComposeTechEffectLines(&bare, lines);
    EXPECT_TRUE(lines.empty());
}

} // namespace
