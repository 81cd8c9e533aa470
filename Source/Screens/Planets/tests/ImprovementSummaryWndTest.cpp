// The improvement summary on its package: one row per built improvement and supplying mining base in
// title order, at most five value lines a row, an agent's tile in red brackets counting only its
// maintenance, the district bonus line, the good empire's free first colony, the totals list, and
// the colony screen's Summary button opening it.
#include "PlanetScreensTestSupport.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Screens/Planets/ImprovementSummaryWnd.h"
#include "Screens/Research/SummaryEntryWnd.h"
#include "Shell/ScreenCreation.h"

namespace {

// Fixture for the summary screen: the player's civilization, a second one with a single agent to
// place, and the window itself, made on first use. Rows and totals are read through the small
// helpers below.
class ImprovementSummaryTest : public PlanetScreenTest {
protected:
    void SetUp() override {
        PlanetScreenTest::SetUp();
        // Neutral, because a good empire's first colony can cost nothing, which would change the
        // maintenance the tests add up.
        civ->alignmentKind = kAlignmentNeutral;
        other = &PlaceCivilization(*galaxy, 1);
        other->agentsAvailable = 1;
    }
    void TearDown() override {
        // The window goes before the base fixture takes down the galaxy whose planet it shows.
        RemoveScreen(summary);
        PlanetScreenTest::TearDown();
    }
    // Repeated calls have to give the same window: the good empire test refreshes through one call
    // and reads the totals through the next.
    CImprovementSummaryWnd& Summary() { return EnsureScreen(summary, "CImprovementSummaryWnd", {.tint = true}); }
    // Colony 3: the first colony at (0, 0), the capital's record at (1, 0), a factory at (3, 2) with
    // a foreign agent and a factory at (5, 1) on a manufacturing district (x2).
    classPlanet* MakeColony() {
        classPlanet* planet = AddColony(3, 0);
        Build(planet, "CapitalCity", {1, 0});
        Build(planet, "Factory", {3, 2});
        // Uses up the one agent SetUp gave civilization 1; without that agent there would be no
        // stopped factory to test.
        EXPECT_TRUE(planet->GetSurfaceInterface()->PlaceAgent(3, 2, 1));
        planet->GetSurface()->SetDistrictBonus(5, 1, 3);
        Build(planet, "Factory", {5, 1});
        return planet;
    }
    static CSummaryEntryWnd* Row(CImprovementSummaryWnd& wnd, int32_t index) {
        // The cast is unchecked, so the index must name an existing row; the tests compare the row
        // count before they read rows.
        return static_cast<CSummaryEntryWnd*>(wnd.GetEntryList()->GetEntry(index));
    }
    static std::string Slot(CSummaryEntryWnd* row, int32_t slot) {
        return row->GetText(("Summary_Value_Slot_" + std::to_string(slot)).c_str());
    }
    static std::vector<std::string> TotalLines(CImprovementSummaryWnd& wnd) {
        std::vector<std::string> lines;
        CCustomListBox* list = wnd.GetTotalsList();
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            lines.push_back(static_cast<CSummaryTotalsEntryWnd*>(list->GetEntry(i))->GetTitle());
        }
        return lines;
    }
    std::string Unit(const char* key) { return GameString("PlanetWnd", key); }

    classCivilization* other = nullptr;
    std::unique_ptr<CImprovementSummaryWnd> summary;
};

TEST_F(ImprovementSummaryTest, RowsListWhatEachImprovementGivesAndTheTotalsAddItUp) {
    classPlanet* planet = MakeColony();
    CImprovementSummaryWnd& wnd = Summary();
    wnd.SetPlanet(planet);
    wnd.Show();
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found"));
    // The capital, the colony and two factories. This is an ASSERT because the lines below index
    // the rows.
    ASSERT_EQ(wnd.GetEntryList()->GetEntryCount(), 4);
    // Title order, byte by byte.
    EXPECT_EQ(Row(wnd, 0)->GetName(), "Capital City");
    EXPECT_EQ(Row(wnd, 1)->GetName(), "Colony Settlement");
    EXPECT_EQ(Row(wnd, 2)->GetName(), "Factory");
    EXPECT_EQ(Row(wnd, 3)->GetName(), "Factory");

    // The capital's record has eight statistics: the first five are shown, all eight counted.
    CSummaryEntryWnd* capital = Row(wnd, 0);
    EXPECT_EQ(Slot(capital, 1), "+15 " + Unit("ManufacturingUnit"));
    EXPECT_EQ(Slot(capital, 2), "+8 " + Unit("ResearchUnit"));
    EXPECT_EQ(Slot(capital, 3), "+10 " + Unit("FoodProductionPointsUnit"));
    EXPECT_EQ(Slot(capital, 4), "+15" + Unit("Percent"));
    EXPECT_EQ(Slot(capital, 5), "+30" + Unit("Percent"));

    // The colony: maintenance first.
    EXPECT_EQ(Slot(Row(wnd, 1), 1), "+2 " + std::string(GameString("Common", "bc")));

    // The factories: one stopped by an agent, one on a manufacturing district.
    CSummaryEntryWnd* stopped = Slot(Row(wnd, 2), 2).front() == '(' ? Row(wnd, 2) : Row(wnd, 3);
    CSummaryEntryWnd* district = stopped == Row(wnd, 2) ? Row(wnd, 3) : Row(wnd, 2);
    EXPECT_EQ(Slot(stopped, 1), "+1 " + std::string(GameString("Common", "bc"))) << "maintenance is never marked";
    EXPECT_EQ(Slot(stopped, 2), "(+4 " + Unit("ManufacturingUnit") + ")");
    EXPECT_EQ(Slot(district, 2), "+4 " + Unit("ManufacturingUnit"));
    EXPECT_EQ(Slot(district, 3), "+4 " + Unit("ManufacturingUnit")) << "the district doubles the industry";

    const ImprovementSummaryTotals& totals = wnd.GetTotals();
    // Colony 2 and each factory 1; the capital's record adds no upkeep.
    EXPECT_EQ(totals.maintenance, 2 + 1 + 1) << "the stopped factory still costs its upkeep";
    // Colony 5, capital 15, and the district factory's 4 plus its bonus of 4, together 28, the
    // number the industry line shows below.
    EXPECT_EQ(totals.industry, 5 + 15 + 4 + 4) << "nothing from the stopped factory";
    EXPECT_EQ(totals.research, 2 + 8);
    EXPECT_EQ(totals.food, 5 + 10);
    EXPECT_EQ(totals.bonuses[1], 15) << "morale";
    EXPECT_EQ(totals.bonuses[2], 10 + 30) << "economy";
    // The capital shows only five value lines, so this sum proves that the totals are taken from
    // the statistics and not from the visible lines.
    EXPECT_EQ(totals.bonuses[3], 20) << "prestige, past the capital's fifth line";
    EXPECT_EQ(totals.bonuses[8], 25) << "resistance";

    const std::vector<std::string> lines = TotalLines(wnd);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), Unit("BuildMenuMaintLabel") + " 4 " + GameString("Common", "bc"));
    // Only the maintenance line's place is fixed, as the first; the others are searched for, so
    // their order may change without failing the test.
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), Unit("BuildMenuIndustryLabel") + " 28 " + Unit("ManufacturingUnit")),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), Unit("BuildMenuResistBonusLabel") + " 25" + Unit("Percent")),
              lines.end());
    WriteShot(wnd, "ImprovmentSummaryWnd.png");

    // Done hides it.
    EXPECT_EQ(Click(wnd, wnd.Id("Improvments_Done_Button")), 1);
    EXPECT_TRUE(wnd.IsHiddenInTree() != 0);
}

TEST_F(ImprovementSummaryTest, AGoodEmpiresFirstColonyOnALargeWorldCostsNothing) {
    classPlanet* planet = AddColony(3, 0);
    // One planet and one window under both alignments: good pays 0, neutral the colony's usual 2.
    for (const int32_t alignment : {kAlignmentGood, kAlignmentNeutral}) {
        civ->alignmentKind = alignment;
        CImprovementSummaryWnd& wnd = Summary();
        wnd.SetPlanet(planet);
        wnd.Refresh();
        EXPECT_EQ(wnd.GetTotals().maintenance, alignment == kAlignmentGood ? 0 : 2) << alignment;
    }
    // Five larger colonies: no longer among the five largest, so it pays.
    for (int32_t id = 4; id < 9; ++id) {
        AddColony(id, 0, 9000);
    }
    civ->alignmentKind = kAlignmentGood;
    // The window still holds colony 3 from SetPlanet, so a refresh is enough to count again.
    Summary().Refresh();
    EXPECT_EQ(Summary().GetTotals().maintenance, 2);
}

TEST_F(ImprovementSummaryTest, AMiningBaseSupplyingThePlanetIsListedAndCounted) {
    classPlanet* planet = AddColony(3, 0);
    classPlanet* elsewhere = AddColony(4, 0);
    auto* field = new CAsteroidField;
    field->SetId(0);
    galaxy->asteroidFields[0] = field;
    auto* supplying = new CAsteroidFieldMiningBase;
    supplying->SetName("Aaron Mine");
    supplying->SetBonusKind(kMiningResearch);
    supplying->SetAsteroidField(field);
    supplying->SetTargetPlanet(planet);
    galaxy->miningBases[0] = supplying;
    auto* field2 = new CAsteroidField;
    field2->SetId(1);
    galaxy->asteroidFields[1] = field2;
    // The second base gives the same kind of bonus but supplies another planet, so a screen that
    // ignored the target would show three rows and a higher research total.
    auto* otherBase = new CAsteroidFieldMiningBase;
    otherBase->SetName("Another Mine");
    otherBase->SetBonusKind(kMiningResearch);
    otherBase->SetAsteroidField(field2);
    otherBase->SetTargetPlanet(elsewhere);
    galaxy->miningBases[1] = otherBase;
    galaxy->asteroidFieldCount = 2;

    CImprovementSummaryWnd& wnd = Summary();
    wnd.SetPlanet(planet);
    wnd.Refresh();
    ASSERT_EQ(wnd.GetEntryList()->GetEntryCount(), 2) << "the colony and the base supplying it";
    EXPECT_EQ(Row(wnd, 0)->GetName(), "Aaron Mine");
    // The expected bonus is asked of the base itself, so the test does not depend on the mining
    // rate. Unlike an improvement's values, the line carries no plus sign.
    const int32_t bonus = supplying->GetBonusForPlanet(planet, kMiningResearch, 1);
    EXPECT_EQ(Slot(Row(wnd, 0), 1), std::to_string(bonus) + " " + Unit("ResearchUnit"));
    // The colony's own research of 2 comes on top of the base's bonus.
    EXPECT_EQ(wnd.GetTotals().research, 2 + bonus);
}

TEST_F(ImprovementSummaryTest, TheColonyScreensSummaryButtonOpensItForItsPlanet) {
    classPlanet* planet = AddColony(3, 0);
    CImprovementSummaryWnd& wnd = Summary();
    // Hidden beforehand, so that finding it visible later proves the button opened it.
    wnd.Hide(1);
    CPlanetWnd& colony = Screen();
    colony.SetPlanet(planet);
    colony.Show();
    // The control that opens the summary carries the name Planet_Governor_Button in the layout.
    Click(colony, colony.GetObjId("Planet_Governor_Button"));
    EXPECT_EQ(wnd.GetPlanet(), planet);
    EXPECT_EQ(wnd.IsHiddenInTree(), 0);
    EXPECT_EQ(wnd.GetEntryList()->GetEntryCount(), 1);
}

// Zero counts as positive and gets a plus. Any unit other than the percent sign is set off by a
// blank, even an empty one, hence the trailing blank in the last case.
TEST_F(ImprovementSummaryTest, SignedValuesTakeNoBlankBeforeThePercentSign) {
    const std::string percent = GameString("PlanetWnd", "Percent");
    EXPECT_EQ(FormatSignedValue(5, percent.c_str()), "+5" + percent);
    EXPECT_EQ(FormatSignedValue(-3, "mp"), "-3 mp");
    EXPECT_EQ(FormatSignedValue(0, ""), "+0 ");
}

} // namespace
