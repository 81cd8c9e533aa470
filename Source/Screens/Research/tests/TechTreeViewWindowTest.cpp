// The chart's unlock icons over a seeded game: a row too long for its level ends in an ellipsis
// whose tooltip lists the rest, neighbouring levels with icons share one strip, and the hover
// finds the tooltip of the icon under the mouse.
#include "ResearchTestSupport.h"

#include "Foundation/PropertyBucket.h"
#include "Rules/ComponentDef.h"
#include "Rules/TechTree.h"
#include "Screens/Research/ResearchWnd.h"
#include "Screens/Research/TechTreeNode.h"
#include "Screens/Research/TechTreeViewWindow.h"
#include "Window/TestSupport/ScreenInput.h"

#include <set>

namespace {

class TechTreeViewWindowTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        screen->SetTintPending(1);
        screen->ApplyTint();
        screen->Show();
        ASSERT_NE(screen->GetTreeView(), nullptr);
    }
    void TearDown() override {
        DropWindow(screen);
        ResearchScreenTest::TearDown();
    }
    CTechTreeViewWindow& View() { return *screen->GetTreeView(); }
    static std::vector<TechUnlockIcon> Abilities(int32_t count) {
        std::vector<TechUnlockIcon> icons;
        for (int32_t i = 0; i < count; ++i) {
            TechUnlockIcon icon;
            icon.kind = TechUnlockIcon::Kind::Ability;
            icon.name = "Bonus" + std::to_string(i);
            icon.value = i;
            icon.amount = 10 + i;
            icons.push_back(icon);
        }
        return icons;
    }
    // A drawn single-level node with a technology.
    CTechTreeNode* DrawnLeaf() {
        View().LayOut(&fonts);
        return FirstChartNode(View().GetRoot(), [&](CTechTreeNode* child) {
            if (child->GetTechCount() != 1 || child->GetTech(0) == nullptr || !View().HasEntryRect(child)) {
                return false;
            }
            const WindowRect r = View().GetEntryRect(child);
            const WindowRect& area = View().GetScreenRect();
            return r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom;
        });
    }

    std::unique_ptr<CResearchWnd> screen;
};

TEST_F(TechTreeViewWindowTest, EightUnlocksOnALevelOf200UnitsEndInTheEllipsisListingTheRest) {
    CTechTreeNode* node = DrawnLeaf();
    ASSERT_NE(node, nullptr);
    const int32_t techId = node->GetTech(0)->id;
    View().SetUnlocks(techId, Abilities(8));
    const CTechTreeViewWindow::IconRow row = View().PlanIconRow(node, 0, 200);
    EXPECT_TRUE(row.ellipsis);
    EXPECT_TRUE(row.leftBracket);
    EXPECT_TRUE(row.rightBracket);
    EXPECT_EQ(row.shown, 5);
    EXPECT_EQ(row.width, 190);
    EXPECT_EQ(row.overflow, "+ Bonus5 (+15%)\n+ Bonus6 (+16%)\n+ Bonus7 (+17%)\n");
    // A wider level holds all eight.
    EXPECT_FALSE(View().PlanIconRow(node, 0, 300).ellipsis);
    // Drawn, a single level is as wide as the entry; the hover over its ellipsis shows the rest once
    // the chart is still.
    View().SetUnlocks(techId, Abilities(12));
    const CTechTreeViewWindow::IconRow drawn = View().PlanIconRow(node, 0, View().GetEntryWidth());
    ASSERT_TRUE(drawn.ellipsis);
    View().InvalidateNodeStates();
    View().LayOut(&fonts);
    const auto& spots = View().GetHotspots();
    auto ellipsis = std::find_if(spots.begin(), spots.end(), [&](auto& s) { return s.text == drawn.overflow; });
    if (View().GetScale() > 0.5f) {
        ASSERT_NE(ellipsis, spots.end());
        const WindowRect r = ellipsis->rect;
        View().SetOffsets(View().GetCurrentX(), View().GetCurrentY(), View().GetCurrentX(), View().GetCurrentY());
        // The mouse rests on the ellipsis where it shows on the screen.
        MoveMouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ASSERT_NE(View().GetToolTip(), nullptr);
        EXPECT_EQ(std::string(View().GetToolTip()), drawn.overflow);
    }
}

// A prerequisite line takes its entry's colour: grey for a technology not yet researchable, the
// category's colour once it can be researched or is known.
TEST_F(TechTreeViewWindowTest, APrerequisiteLineTakesItsEntrysColour) {
    View().SetShowUnavailable(true);
    View().LayOut(&fonts);
    ASSERT_GT(View().GetDrawCounts().lines, 0);
    // The colours a line may take: grey, or the category colour of a node lit up.
    std::set<uint32_t> lit;
    int32_t outOfReach = 0;
    ForEachChartNode(View().GetRoot(), [&](CTechTreeNode* node) {
        if (View().HasEntryRect(node) && node->GetTech(0) != nullptr) {
            if (node->IsAllKnown() || node->HasResearchableTech()) {
                lit.insert(node->GetColour() | 0xFF000000u);
            } else if (node->GetParent() != nullptr && node->GetParent()->GetTech(0) != nullptr) {
                ++outOfReach;
            }
        }
    });
    ASSERT_GT(outOfReach, 0) << "the seeded game shows technologies out of reach under others";
    const std::vector<uint32_t>& drawn = View().GetLineColours();
    ASSERT_EQ(drawn.size(), static_cast<size_t>(View().GetDrawCounts().lines));
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), 0xFF808080u), 0) << "the lines to out-of-reach entries are grey";
    for (uint32_t colour : drawn) {
        EXPECT_TRUE(colour == 0xFF808080u || lit.count(colour) != 0) << std::hex << colour;
    }
}

TEST_F(TechTreeViewWindowTest, NeighbouringLevelsWithIconsShareOneStrip) {
    CTechTree* tree = civ->GetTechTree();
    CTechTreeEntry* a = tree->GetEntry(1, false);
    CTechTreeEntry* b = tree->GetEntry(2, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    CTechTreeNode pair;
    pair.ReplaceOrAddTech(a);
    pair.AppendTech(b);
    View().SetUnlocks(a->id, Abilities(2));
    View().SetUnlocks(b->id, Abilities(1));
    const auto first = View().PlanIconRow(&pair, 0, 100);
    const auto second = View().PlanIconRow(&pair, 1, 100);
    EXPECT_TRUE(first.leftBracket);
    EXPECT_FALSE(first.rightBracket);
    EXPECT_FALSE(second.leftBracket);
    EXPECT_TRUE(second.rightBracket);
    // The first level's row ends at its right edge, the last one's starts at its left.
    EXPECT_EQ(first.x0, 100 + 23 - first.width);
    EXPECT_EQ(second.x0, 0);
    // A level without unlocks draws no row.
    View().SetUnlocks(b->id, {});
    EXPECT_EQ(View().PlanIconRow(&pair, 1, 100).shown, 0);
    EXPECT_TRUE(View().PlanIconRow(&pair, 0, 100).rightBracket);
}

TEST_F(TechTreeViewWindowTest, TheTablesBuiltFromTheRulesGiveTechnologyZeroNothingAndSkipShipComponents) {
    View().FreeUnlockTables();
    View().BuildUnlockTables();
    ASSERT_TRUE(View().HasUnlockTables());
    EXPECT_TRUE(View().UnlocksOf(0).empty());
    int32_t withIcons = 0;
    int32_t components = 0;
    int32_t componentPictures = 0;
    for (int32_t id = 1; id < game->Galaxy().techCount; ++id) {
        withIcons += View().UnlocksOf(id).empty() ? 0 : 1;
        for (const TechUnlockIcon& icon : View().UnlocksOf(id)) {
            EXPECT_FALSE(icon.name.empty()) << id;
            if (icon.kind == TechUnlockIcon::Kind::Component) {
                ++components;
                componentPictures += icon.texture ? 1 : 0;
            }
        }
    }
    EXPECT_GT(withIcons, 0);
    // The install ships no part pictures: the parts' thumbnails are drawn from their models (hulls
    // and structures only in the player's style, which not every one of them has).
    EXPECT_GT(components, 0);
    EXPECT_GT(componentPictures, components * 3 / 4);
}

// Technology 0 is known from the start, yet the parts that need it are shown in its row like any
// technology's; it never gets improvements, starbase modules or abilities.
TEST_F(TechTreeViewWindowTest, TechnologyZeroShowsThePartsThatNeedIt) {
    const CTechTreeEntry* zero = civ->GetTechTree()->FindEntryByID(0, true);
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(zero->source, nullptr);
    const CComponentDef* beam = FindComponentDef("LumenBeam");
    ASSERT_NE(beam, nullptr);
    CPropertyBucket part = *beam;
    part.SetString("Name", "FoundationBeam");
    part.SetString("DisplayName", "Foundation Beam");
    part.SetString("Tech_Requirement", zero->source->internalName);
    RegisterComponentDef(part);
    LinkComponentTechRequirements();
    View().FreeUnlockTables();
    View().BuildUnlockTables();
    bool shown = false;
    for (const TechUnlockIcon& icon : View().UnlocksOf(0)) {
        EXPECT_EQ(icon.kind, TechUnlockIcon::Kind::Component) << icon.name;
        shown = shown || icon.name == "Foundation Beam";
    }
    EXPECT_TRUE(shown) << "technology 0's part is in its row";
    RemoveComponentDef(FindComponentDef("FoundationBeam"));
    LinkComponentTechRequirements();
}

} // namespace
