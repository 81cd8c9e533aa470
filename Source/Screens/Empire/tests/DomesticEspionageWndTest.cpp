// The domestic screen's espionage page over a seeded game: the pool and the place button, the
// spending slider and its cap, the next-agent text, the agent lists sorted by planet, and
// recovering and eliminating agents through the planet surface; a screenshot.
#include "EmpireTestSupport.h"

#include "Foundation/FormatString.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Planets/Agent.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Empire/DomesticEspionageWnd.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Screens/Empire/EspionageAgentListEntry.h"
#include "Shell/PropertyPageWnd.h"

#include "Window/CustomListBox.h"
#include "Window/PictoGraph.h"
#include "Window/SliderWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <tuple>

namespace {

class DomesticEspionageWndTest : public EmpireScreenTest {
protected:
    bool GeneratedMajors() const override { return true; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        game->Galaxy().disableEspionage = 0;
        ASSERT_NO_FATAL_FAILURE(OpenDomestic());
        page = dynamic_cast<CDomesticEspionageWnd*>(domestic->GetPage(CDomesticWnd::kEspionage));
        ASSERT_NE(page, nullptr);
    }
    void ShowPage() {
        domestic->SelectTab(CDomesticWnd::kEspionage);
        page->Refresh();
    }
    std::string Text(const char* control) const { return page->GetFieldText(page->GetObjId(control)); }
    // A colonised planet of the slot with a surface, other than the one given.
    classPlanet* PlanetOf(int32_t slot, const classPlanet* besides = nullptr) {
        classGalaxy& galaxy = game->Galaxy();
        for (int32_t i = 0; i < galaxy.planetCount; ++i) {
            classPlanet* planet = galaxy.GetPlanet(i);
            if (planet != nullptr && planet != besides && planet->IsColonised() != 0 && planet->GetOwner() == slot &&
                planet->GetSurface() != nullptr) {
                return planet;
            }
        }
        return nullptr;
    }
    // An agent of the slot placed on the first tile of the planet that takes one.
    bool PlaceAgent(int32_t slot, classPlanet* planet) {
        classCivilization* spy = game->Galaxy().GetCivilization(slot);
        if (spy == nullptr || planet == nullptr) {
            return false;
        }
        spy->agentsAvailable += 1;
        for (int32_t x = 0; x < 40; ++x) {
            for (int32_t y = 0; y < 40; ++y) {
                if (planet->GetSurface()->PlaceAgent(x, y, slot)) {
                    return true;
                }
            }
        }
        spy->agentsAvailable -= 1;
        return false;
    }
    // A player's click on the control, through the input path at its place on the screen.
    void Click(const char* control) { ClickControl(*page, control); }

    CDomesticEspionageWnd* page = nullptr;
};

TEST_F(DomesticEspionageWndTest, AnEmptyPoolOffersToFindAgentsAndShowsNoIcon) {
    civ->agentsAvailable = 0;
    civ->SetEspionageSpending(0);
    ShowPage();
    EXPECT_EQ(domestic->GetPropertyPage()->GetActivePage(), page);
    EXPECT_EQ(Text("Espionage_Place_Button"), GameString("DomesticEspionageWnd", "RemoveAgentBtn"));
    EXPECT_EQ(Text("Espionage_Agents_Value"), "0");
    auto* graph = dynamic_cast<PictoGraph*>(page->GetField(page->GetObjId("Espionage_Agents_Pictorgraph")));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetValue(), 0);
    EXPECT_EQ(graph->GetIconCount(), 0);
    // Nothing spent: no agent will come.
    EXPECT_EQ(Text("Espionage_Race_Agents_Value"), "Never");

    civ->agentsAvailable = 3;
    page->Refresh();
    EXPECT_EQ(Text("Espionage_Place_Button"), GameString("DomesticEspionageWnd", "PlaceAgentBtn"));
    EXPECT_EQ(Text("Espionage_Agents_Value"), "3");
    EXPECT_EQ(graph->GetValue(), 3);
}

TEST_F(DomesticEspionageWndTest, TheSliderSetsTheSpendingUpToItsCap) {
    // Super abilities are in play.
    game->Galaxy().gameOptions[3] = 1;
    ShowPage();
    SliderWin* slider = page->GetSlider();
    ASSERT_NE(slider, nullptr);
    for (const auto& [ability, asked, kept] : {std::tuple{0, 20, 20}, {0, 35, 25}, {11, 35, 35}}) {
        SCOPED_TRACE(ability);
        civ->SetSuperAbility(ability);
        page->Refresh();
        slider->Notify(slider->GetId(), wchange::Released, notifyflag::SetValue, asked);
        page->OnEvent(nullptr, EventCode(wevent::FieldChanged, page->GetObjId("Espionage_Slider_Back")), 0,
                      static_cast<EventParam>(asked));
        EXPECT_EQ(civ->GetEspionageSpending(), kept);
        EXPECT_EQ(Text("Espionage_Slider_Value"), FormatText("%lu%%", static_cast<unsigned long>(kept)));
    }
    civ->SetSuperAbility(0);
}

// Dragging the spending slider shows at once what the new percentage costs a turn.
TEST_F(DomesticEspionageWndTest, DraggingTheSliderShowsTheCostOfTheNewSpending) {
    civ->SetEspionageSpending(0);
    civ->CalcGrossIncome(0);
    civ->CalcEspionageCost();
    ASSERT_GT(civ->grossIncome, 0);
    ShowPage();
    SliderWin* slider = page->GetSlider();
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(WhyNotClickable(*slider), "");
    const auto shownCost = [this] { return Text("Espionage_Spending_Value"); };
    EXPECT_EQ(shownCost(), FormatText("%lu %s", 0UL, CreditsUnitText().c_str()));
    int32_t start = 0, end = 0;
    slider->GetThumbGrabSpan(&start, &end);
    const WindowRect& r = slider->GetHitRect();
    const int32_t y = (r.top + r.bottom) / 2;
    DragTo(r.left + (start + end) / 2, y, r.left + slider->GetTrackLength() + 8, y);
    ASSERT_GT(civ->GetEspionageSpending(), 0);
    const int32_t cost = civ->CalcEspionageCost();
    ASSERT_GT(cost, 0);
    EXPECT_EQ(shownCost(), FormatText("%lu %s", static_cast<unsigned long>(cost), CreditsUnitText().c_str()));
}

TEST_F(DomesticEspionageWndTest, AgentsAreListedByPlanetAndRecoveredOrEliminated) {
    classPlanet* home = PlanetOf(0);
    classPlanet* abroad = PlanetOf(1);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(abroad, nullptr);
    ASSERT_TRUE(PlaceAgent(1, home));
    ASSERT_TRUE(PlaceAgent(0, abroad));
    ASSERT_TRUE(PlaceAgent(0, abroad));
    civ->agentsAvailable = 0;
    ShowPage();
    CCustomListBox* foreign = page->GetForeignList();
    CCustomListBox* own = page->GetOwnList();
    ASSERT_NE(foreign, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(foreign->GetEntryCount(), 1);
    ASSERT_EQ(own->GetEntryCount(), 2);
    EXPECT_EQ(Text("Espionage_Foreign_Agents_Value"), "1");
    EXPECT_EQ(Text("Espionage_Our_Agents_Value"), "2");
    const auto* row = static_cast<CEspionageAgentListEntry*>(foreign->GetEntry(0));
    EXPECT_EQ(row->GetPlanet(), home);
    EXPECT_EQ(row->GetFieldText(row->GetObjId("Espionage_Agents_Planit_Title")), home->GetName());
    WriteShot(*domestic, "EspionageManagerWnd.png");

    // Eliminating with an empty pool changes nothing.
    foreign->SelectEntry(foreign->GetEntry(0), 0);
    Click("Espionage_Eliminate_Button");
    EXPECT_EQ(civ->hostileAgents.size(), 1u);
    // With an agent to spend the foreign agent goes, and the agent with it.
    civ->agentsAvailable = 1;
    page->Refresh();
    foreign->SelectEntry(foreign->GetEntry(0), 0);
    Click("Espionage_Eliminate_Button");
    EXPECT_EQ(civ->hostileAgents.size(), 0u);
    EXPECT_EQ(civ->agentsAvailable, 0);
    EXPECT_EQ(foreign->GetEntryCount(), 0);

    // Recovering an own agent brings it back to the pool.
    own->SelectEntry(own->GetEntry(0), 0);
    Click("Espionage_Recover_Button");
    EXPECT_EQ(civ->placedAgents.size(), 1u);
    EXPECT_EQ(civ->agentsAvailable, 1);
    EXPECT_EQ(own->GetEntryCount(), 1);
    // Without a selection nothing happens.
    Click("Espionage_Recover_Button");
    EXPECT_EQ(civ->placedAgents.size(), 1u);
}

TEST_F(DomesticEspionageWndTest, RowsAreSortedByPlanetNameAndADoubleClickRecovers) {
    classPlanet* first = PlanetOf(1);
    classPlanet* second = PlanetOf(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->GetName(), second->GetName());
    if (second->GetName() < first->GetName()) {
        std::swap(first, second);
    }
    // Placed in the other order.
    ASSERT_TRUE(PlaceAgent(0, second));
    ASSERT_TRUE(PlaceAgent(0, first));
    ShowPage();
    CCustomListBox* own = page->GetOwnList();
    ASSERT_EQ(own->GetEntryCount(), 2);
    EXPECT_EQ(static_cast<CEspionageAgentListEntry*>(own->GetEntry(0))->GetPlanet(), first);
    EXPECT_EQ(static_cast<CEspionageAgentListEntry*>(own->GetEntry(1))->GetPlanet(), second);
    EXPECT_LT(CompareAgentEntries(*own->GetEntry(0), *own->GetEntry(1)), 0);

    // A double click on an own agent's row recovers that agent.
    const int32_t pool = civ->agentsAvailable;
    own->ScrollToEntry(own->GetEntry(1));
    ASSERT_TRUE(DoubleClickWindow(*own->GetEntry(1)));
    ASSERT_EQ(civ->placedAgents.size(), 1u);
    EXPECT_EQ(civ->placedAgents[0]->GetPlanet(), first);
    EXPECT_EQ(civ->agentsAvailable, pool + 1);
    EXPECT_EQ(own->GetEntryCount(), 1);
}

} // namespace
