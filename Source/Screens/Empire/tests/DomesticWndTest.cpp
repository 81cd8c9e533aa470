// The domestic policy screen over a seeded game, driven by window events: the economic page's
// rows against the model, its sliders and locks writing the civilization's budget, the story of a
// balanced budget, the blocked espionage tab, and a screenshot.
#include "EmpireTestSupport.h"

#include "Foundation/FormatString.h"

#include "Civs/Lease.h"
#include "Civs/Treaty.h"
#include "Galaxy/GalaxyModule.h"
#include "Screens/Empire/DomesticLeaseAndMaintWnd.h"
#include "Screens/Empire/DomesticLeaseEntry.h"
#include "Screens/Empire/DomesticMaintenanceEntry.h"
#include "Ships/StarShip.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Screens/Empire/EconomicEntryWnd.h"
#include "Screens/Empire/EconomicWnd.h"
#include "Galaxy/Planet.h"
#include "Shell/PropertyPageWnd.h"
#include "Turn/StoryGenerator.h"

#include "Window/CustomListBox.h"
#include "Window/PictureFrameWin.h"
#include "Window/TexturePainter.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the domestic policy screen with clicks and slider notices, and checks that its pages and
// the civilization's figures agree. The fixture opens the screen over a seeded game, refreshes it
// and keeps a borrowed pointer to the economic page; it closes the screen before the base
// teardown. Tests either act on a control and read the model, or write the model and bring the
// page up to date with a refresh or a new showing. Setting the tint pending and applying it stands
// for such a showing. The later tests move to the lease page, whose rows lead back to leases and
// planets.
class DomesticWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenDomestic());
        domestic->Refresh();
        economic = domestic->GetEconomicPage();
        ASSERT_NE(economic, nullptr);
    }
    void TearDown() override {
        CloseDomestic();
        EmpireScreenTest::TearDown();
    }
    // The slider moved as a drag reports it: its value set and its change sent to the page.
    void MoveSlider(int32_t slider, int32_t value) {
        SliderWin* control = economic->GetSlider(slider);
        ASSERT_NE(control, nullptr);
        // One call both sets the slider, through the SetValue flag, and tells the page of the
        // change. The page may still settle on another share than the one asked for, as when
        // military is sent 100 and stays at 60.
        control->Notify(control->GetId(), wchange::Released, notifyflag::SetValue, value);
    }
    std::vector<std::string> Labels(CCustomListBox* list) {
        std::vector<std::string> labels;
        // A null list gives no labels. The cast relies on the rows of the income and expense lists
        // being CEconomicEntryWnd objects.
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            labels.push_back(static_cast<CEconomicEntryWnd*>(list->GetEntry(i))->GetLabel());
        }
        return labels;
    }
    std::string Text(const char* control) const { return economic->GetFieldText(economic->GetObjId(control)); }

    CEconomicWnd* economic = nullptr;
};

TEST_F(DomesticWndTest, EveryShowingStartsOnTheEconomicPageWithRowsThatHoldMoney) {
    ExpectCleanLog();
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kEconomy);
    EXPECT_EQ(domestic->GetPropertyPage()->GetActivePage(), economic);
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kEconomy)->IsChecked(), 1);
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kTrade)->IsChecked(), 0);
    EXPECT_EQ(economic->IsHiddenInTree(), 0);

    // Each listed row holds money, the total is always last and equals the model's figure.
    for (CCustomListBox* list : {economic->GetIncomeList(), economic->GetExpenseList()}) {
        ASSERT_NE(list, nullptr);
        // The call to back() further down needs at least one label, so an empty list ends the test
        // here.
        ASSERT_GT(list->GetEntryCount(), 0);
        // Stops one row short, because the last row is the total and is checked by its label
        // instead.
        for (int32_t i = 0; i + 1 < list->GetEntryCount(); ++i) {
            EXPECT_GT(static_cast<CEconomicEntryWnd*>(list->GetEntry(i))->GetAmount(), 0);
        }
        EXPECT_EQ(Labels(list).back(), "Total");
    }
    // Rows are fetched here by a fixed number, whatever the list currently shows: 6 is the income
    // total and 14 the expense total.
    EXPECT_EQ(economic->GetIncomeRow(6)->GetAmount(), civ->grossIncome);
    EXPECT_EQ(economic->GetExpenseRow(14)->GetAmount(), civ->totalExpenses);
    // The net figure is gross income less total expenses and may be negative, hence the signed
    // format.
    EXPECT_EQ(Text("Economic_Net_Value"), FormatText("%ld %s", static_cast<long>(civ->grossIncome - civ->totalExpenses),
                                                     CreditsUnitText().c_str()));
    EXPECT_EQ(Text("Economic_GovIn_Value"), FormatText("%lu%%", static_cast<unsigned long>(civ->taxRate)));
    EXPECT_EQ(economic->GetSlider(CEconomicWnd::kTax)->GetValue(), civ->taxRate);
    EXPECT_EQ(economic->GetSlider(CEconomicWnd::kMilitary)->GetValue(), civ->militaryShare);

    WriteShot(*domestic, "DomesticWnd.png");
}

// The player's destabilization spending shows among the expenses, at what it costs a turn.
TEST_F(DomesticWndTest, TheDestabilizationRowShowsWhatTheSpendingCosts) {
    // The row can be read at 0 even though the list leaves out rows without money, which gives a
    // known starting point for the spending below.
    EXPECT_EQ(economic->GetExpenseRow(9)->GetAmount(), 0);
    ASSERT_NE(game->Galaxy().GetCivilization(1), nullptr);
    civ->SetDestabilization(20, 1);
    economic->Refresh();
    // A rate of 20 costs a fifth of the gross income, so an income of 100 would make it 20. The
    // cost is asked of the model and not worked out here, which leaves any rounding to the model.
    const int32_t cost = civ->GetDestabilizationCost(-1);
    ASSERT_GT(cost, 0) << "a fifth of a positive gross income";
    EXPECT_EQ(economic->GetExpenseRow(9)->GetAmount(), cost);
    const std::vector<std::string> labels = Labels(economic->GetExpenseList());
    // The row must also have joined the visible list, not merely hold an amount.
    EXPECT_NE(std::find(labels.begin(), labels.end(), GameString("EconomicWnd", "Destabilization")), labels.end());
    ExpectCleanLog();
}

TEST_F(DomesticWndTest, SlidersWriteTheBudgetAndTheLocksHoldTheirShares) {
    MoveSlider(CEconomicWnd::kTax, 45);
    EXPECT_EQ(civ->taxRate, 45);
    EXPECT_EQ(Text("Economic_GovIn_Value"), "45%");
    MoveSlider(CEconomicWnd::kSpend, 80);
    EXPECT_EQ(civ->spendingRate, 80);
    EXPECT_EQ(Text("Economic_GovOut_Value"), "80%");

    // Social locked at 40, military dragged to the far right: research gives way entirely.
    civ->militaryShare = 30;
    civ->socialShare = 40;
    civ->researchShare = 30;
    // The shares were written straight to the civilization and add up to 100. This showing lets
    // the sliders read them before one is dragged.
    economic->SetTintPending(1);
    economic->ApplyTint();
    EXPECT_EQ(Click(*economic, "Economic_Social_Value_Lock"), 1);
    // Locks go by number: 1 is social and 2 is research.
    EXPECT_EQ(economic->GetLock(1)->IsChecked(), 1);
    EXPECT_NE(economic->GetSlider(CEconomicWnd::kSocial)->IsDisabled(), 0) << "a locked share cannot be dragged";
    // Research dragged to 0 first: military takes what social leaves.
    MoveSlider(CEconomicWnd::kResearch, 0);
    // Research gives up its 30 and social is locked at 40, so military goes from 30 to 60 and the
    // three still add up to 100.
    EXPECT_EQ(civ->militaryShare, 60);
    EXPECT_EQ(civ->researchShare, 0);
    MoveSlider(CEconomicWnd::kMilitary, 100);
    // Military is held to 100 - 40 = 60, since research has nothing left to give and the locked
    // share is not touched.
    EXPECT_EQ(civ->militaryShare, 60);
    EXPECT_EQ(civ->socialShare, 40);
    EXPECT_EQ(civ->researchShare, 0);
    EXPECT_EQ(Text("Economic_Military_Value"), "60%");
    EXPECT_EQ(Text("Economic_Research_Value"), "0%");
    // Unlocked again, the slider can move; a new showing clears every lock.
    EXPECT_EQ(Click(*economic, "Economic_Social_Value_Lock"), 1);
    EXPECT_EQ(economic->GetSlider(CEconomicWnd::kSocial)->IsDisabled(), 0);
    // Locks research so that the new showing has a lock to clear.
    EXPECT_EQ(Click(*economic, "Economic_Research_Lock"), 1);
    domestic->SetTintPending(1);
    domestic->ApplyTint();
    EXPECT_EQ(economic->GetLock(2)->IsChecked(), 0);
    // The showing drops the locks but not the shares, so the slider still reads 60.
    EXPECT_EQ(economic->GetSlider(CEconomicWnd::kMilitary)->GetValue(), 60);

    // The espionage slider stops at 25 without the espionage super ability.
    MoveSlider(CEconomicWnd::kEspionage, 25);
    // 25 is the cap itself, so the value must arrive unchanged.
    EXPECT_EQ(civ->GetEspionageSpending(), 25);
    EXPECT_EQ(Text("Economic_Espionage_Value"),
              FormatText("%lu %s", static_cast<unsigned long>(civ->espionageCost), CreditsUnitText().c_str()));
}

TEST_F(DomesticWndTest, WithoutAResearchShareThePageSaysWhyUntilTheResearchSliderGivesItMoney) {
    // A new player's budget: everything to the military.
    civ->militaryShare = 100;
    civ->socialShare = 0;
    civ->researchShare = 0;
    // Brings the page in line with the shares written above; with research at 0 the hint is due.
    economic->ApplyTint();
    economic->Refresh();
    MWin* hint = economic->GetField(economic->GetObjId("Economic_Research_Hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->IsHiddenInTree(), 0);
    EXPECT_EQ(Text("Economic_Research_Hint"), GameString("EconomicWnd", "NoResearchHint"));
    WriteShot(*domestic, "DomesticWnd_NoResearch.png");
    // A click on the research slider's track, right of its thumb, gives research a share.
    MWin* slider = economic->GetSlider(CEconomicWnd::kResearch);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(ClickWindow(*slider));
    // Where the click lands on the track decides the size of the share, so the test asks only for
    // more than 0. The hint then goes without a Refresh from the test: the slider's own change has
    // to update it.
    EXPECT_GT(civ->researchShare, 0);
    EXPECT_NE(hint->IsHiddenInTree(), 0);
    WriteShot(*domestic, "DomesticWnd_ResearchShare.png");
    ExpectCleanLog();
}

TEST_F(DomesticWndTest, ADeficitTurnedIntoASurplusTellsItsStoryOncePerShowing) {
    ASSERT_NE(game->Galaxy().storyGenerator, nullptr) << "the game keeps its story from its start";
    // The count also serves as the index of the next event, since events are numbered from 0.
    const int32_t before = game->Galaxy().storyGenerator->GetEventCount();
    civ->grossIncome = 10;
    civ->totalExpenses = 50;
    // Starts a new showing while the budget stands at 10 - 50 = -40. The showing from SetUp began
    // before these figures were set.
    economic->Hide(0);
    economic->Show();
    civ->grossIncome = 120;
    civ->totalExpenses = 50;
    civ->spendingRate = 55;
    // At closing the budget stands at 120 - 50 = 70. The story needs both ends: a deficit when the
    // page was shown and a surplus when it is closed.
    economic->Close();
    ASSERT_EQ(game->Galaxy().storyGenerator->GetEventCount(), before + 1);
    const CStoryEvent* event = game->Galaxy().storyGenerator->GetEvent(before);
    EXPECT_EQ(event->GetStoryId(), 13);
    EXPECT_TRUE(economic->IsHiddenInTree() != 0);
    economic->Close();
    EXPECT_EQ(game->Galaxy().storyGenerator->GetEventCount(), before + 1) << "closed again without a showing";

    // A surplus all along tells nothing.
    economic->Show();
    // The budget is at 70 at both ends of this showing, so there is no turn from deficit to
    // surplus to tell of.
    economic->Close();
    EXPECT_EQ(game->Galaxy().storyGenerator->GetEventCount(), before + 1);
}

TEST_F(DomesticWndTest, TheEspionageTabIsRefusedWhileTheGalaxyForbidsEspionage) {
    game->Galaxy().disableEspionage = 1;
    // The click returns 1 as handled although the tab does not change, so the refusal has to be
    // read from the selected tab and the button's latch.
    EXPECT_EQ(Click(*domestic, "Domestic_Espionage_Tab"), 1);
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kEconomy);
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kEspionage)->IsChecked(), 0);
    economic->Refresh();
    EXPECT_NE(economic->GetSlider(CEconomicWnd::kEspionage)->IsDisabled(), 0);
    const int32_t spending = civ->GetEspionageSpending();
    // Calls the page's handler directly, past the disabled slider. The added 5 makes the requested
    // value differ from the present one, so a change that got through would show.
    economic->OnSliderChanged(economic->GetObjId("Economic_Espionage_Slider"), spending + 5);
    EXPECT_EQ(civ->GetEspionageSpending(), spending) << "an inert slider changes nothing";
    // With the flag cleared, the two other tabs show that an accepted click moves the selection
    // and the latch together.
    game->Galaxy().disableEspionage = 0;
    EXPECT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kLeases);
    EXPECT_EQ(Click(*domestic, "Domestic_Trade_Tab"), 1);
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kTrade);
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kTrade)->IsChecked(), 1);
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kEconomy)->IsChecked(), 0);
}

// Closed on another tab, the screen opens again on the economic page, its sliders read from the
// budget as it stands now.
TEST_F(DomesticWndTest, ReopeningStartsOnTheEconomicPageWithTheBudgetsShares) {
    EXPECT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
    ASSERT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kLeases);
    EXPECT_EQ(Click(*domestic, "Domestic_Done_Button"), 1);
    ASSERT_NE(domestic->IsHiddenInTree(), 0);
    // The shares change while the screen is closed, so a research slider at 50 shows that the new
    // showing read the budget again.
    civ->militaryShare = 20;
    civ->socialShare = 30;
    civ->researchShare = 50;
    domestic->Show();
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kEconomy);
    EXPECT_EQ(domestic->GetPropertyPage()->GetActivePage(), economic);
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kEconomy)->IsChecked(), 1);
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kLeases)->IsChecked(), 0);
    EXPECT_EQ(economic->IsHiddenInTree(), 0);
    EXPECT_EQ(economic->GetSlider(CEconomicWnd::kResearch)->GetValue(), 50);
}

TEST_F(DomesticWndTest, ACivilizationWithoutColoniesShowsNoApproval) {
    // Recounts first, so that colonyCount is current and the approval shown can be compared with
    // the model's.
    civ->CountColonies();
    economic->Refresh();
    ASSERT_GT(civ->colonyCount, 0);
    EXPECT_EQ(Text("Economic_Approval_Value"),
              FormatText("%lu%%", static_cast<unsigned long>(civ->GetAverageApproval())));
    const int32_t colonies = civ->colonyCount;
    // Only the stored count is set to zero; the planets stay as they are. Refresh goes by that
    // count, which is enough to bring up the not-applicable text, and the true count is put back
    // afterwards.
    civ->colonyCount = 0;
    economic->Refresh();
    EXPECT_EQ(Text("Economic_Approval_Value"), GameString("Common", "NotApplicable"));
    civ->colonyCount = colonies;
}

// A lease's row shows the picture of what was bought with it; a lease that names none shows none.
TEST_F(DomesticWndTest, ALeasesRowShowsThePictureOfWhatWasBought) {
    const std::string bought = "Gfx/Improvements/Icons/AdvancedFactory_Icon.png";
    civ->StartLease(2, 400, bought.c_str());
    civ->StartLease(3, 300, "");
    EXPECT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
    auto* page = static_cast<CDomesticLeaseAndMaintWnd*>(domestic->GetPage(CDomesticWnd::kLeases));
    ASSERT_NE(page, nullptr);
    CCustomListBox* leases = page->GetLeaseList();
    ASSERT_NE(leases, nullptr);
    // Exactly two rows are expected, so the civilization must have no other listed lease when this
    // test starts.
    ASSERT_EQ(leases->GetEntryCount(), 2);
    for (int32_t i = 0; i < leases->GetEntryCount(); ++i) {
        auto* entry = static_cast<CDomesticLeaseEntry*>(leases->GetEntry(i));
        auto* icon = dynamic_cast<PictureFrameWin*>(entry->GetField(entry->GetObjId("Lease_Entry_Icon")));
        ASSERT_NE(icon, nullptr);
        // Goes by the lease's own item name and not by the row number, because the list has an
        // order of its own.
        if (entry->GetLease()->itemName.empty()) {
            EXPECT_EQ(icon->GetImageName(), "");
        } else {
            EXPECT_NE(icon->GetImageName().find("AdvancedFactory_Icon.png"), std::string::npos) << icon->GetImageName();
            // A name in the control is not enough: the path must also resolve to a resource file.
            EXPECT_FALSE(ResolveResourceFile(icon->GetImageName().c_str()).empty()) << "the shipped picture";
        }
    }
    ExpectCleanLog();
    WriteShot(*domestic, "EconomicLeaseWnd_Pictures.png");
}

TEST_F(DomesticWndTest, ALeaseIsPaidOffOnlyWhenTheTreasuryHoldsItsRest) {
    // 10 a turn for 12 turns leaves 120 to pay, the figure the pay-off title shows and the
    // treasury is tried against with 119 and then 120. AddLease hands the object to the
    // civilization, so the test does not delete it.
    auto* lease = new classLease();
    lease->paymentPerTurn = 10;
    lease->turnsLeft = 12;
    lease->initialCost = 120;
    civ->AddLease(lease);
    auto* free = new classLease();
    // Turns left do not earn a row by themselves: this lease stays with the civilization but out
    // of the list.
    free->paymentPerTurn = 0;
    free->turnsLeft = 5;
    civ->AddLease(free);
    EXPECT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
    auto* page = static_cast<CDomesticLeaseAndMaintWnd*>(domestic->GetPage(CDomesticWnd::kLeases));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(domestic->GetPropertyPage()->GetActivePage(), page);
    ExpectCleanLog();
    CCustomListBox* leases = page->GetLeaseList();
    ASSERT_NE(leases, nullptr);
    // Only leases with a payment are listed; the largest payment first and selected.
    int32_t listed = 0;
    const CDomesticLeaseEntry* shown = nullptr;
    for (int32_t i = 0; i < leases->GetEntryCount(); ++i) {
        auto* entry = static_cast<const CDomesticLeaseEntry*>(leases->GetEntry(i));
        EXPECT_NE(entry->GetLease(), free);
        EXPECT_GT(entry->GetPayment(), 0);
        if (i > 0) {
            // Compares each row with the one above it; equal payments may follow one another.
            EXPECT_LE(entry->GetPayment(),
                      static_cast<const CDomesticLeaseEntry*>(leases->GetEntry(i - 1))->GetPayment());
        }
        if (entry->GetLease() == lease) {
            shown = entry;
        }
        // Counts the rows actually there, so the later checks hold whatever other leases the
        // civilization has.
        ++listed;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetFieldText(shown->GetObjId("Lease_Entry_Payoff_Title")),
              FormatText(GameString("DomesticLeaseEntryWnd", "Payoff"), 120L));
    // Paying acts on the selected row, so the lease's row is picked first. The cast only drops the
    // const added by the search above.
    leases->SelectEntry(const_cast<CDomesticLeaseEntry*>(shown), 0);
    WriteShot(*domestic, "EconomicLeaseWnd.png");
    civ->treasury = 119;
    // The treasury is one short of the 120 due, so neither the money nor the number of rows may
    // change. The pointer in shown is not used after this call, as its row may have been replaced.
    page->PaySelectedLease();
    EXPECT_EQ(civ->treasury, 119) << "the pay-off is refused";
    EXPECT_EQ(leases->GetEntryCount(), listed);
    // Refreshed, the list holds new rows: select the lease's row again and pay with enough money.
    for (int32_t i = 0; i < leases->GetEntryCount(); ++i) {
        // Finds the row by its lease, which remains the same object while the rows around it are
        // made anew.
        if (static_cast<const CDomesticLeaseEntry*>(leases->GetEntry(i))->GetLease() == lease) {
            leases->SelectEntry(leases->GetEntry(i), 0);
        }
    }
    civ->treasury = 120;
    EXPECT_EQ(Click(*page, "Lease_Lease_Pay_Button"), 1);
    // The whole rest is taken at once, 120 - 120 = 0, and the lease's row goes with it.
    EXPECT_EQ(civ->treasury, 0);
    EXPECT_EQ(leases->GetEntryCount(), listed - 1);
    // Compares addresses only, so the paid lease is not read after the payment.
    for (QVLinkedList* node = civ->GetLeases(); node != nullptr; node = node->GetNext()) {
        EXPECT_NE(node, static_cast<QVLinkedList*>(lease)) << "the paid lease left the civilization";
    }
}

TEST_F(DomesticWndTest, TheUpkeepListShowsThePlayersShipsOrImprovements) {
    EXPECT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
    auto* page = static_cast<CDomesticLeaseAndMaintWnd*>(domestic->GetPage(CDomesticWnd::kLeases));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetMode(), CDomesticLeaseAndMaintWnd::kShips);
    // Works out the total from the galaxy's ships, apart from the page: ships of slot 0 that are
    // active, not destroyed, not a fleet and have a positive maintenance.
    int32_t expected = 0;
    for (classStarShip* ship = game->Galaxy().GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == 0 && ship->IsDestroyed() == 0 && !ship->IsFleet() && ship->IsActive() &&
            ship->GetMaintenance() > 0) {
            expected += ship->GetMaintenance();
        }
    }
    EXPECT_EQ(page->GetMaintenanceTotal(), expected);
    EXPECT_EQ(Click(*page, "Lease_Improvement_Ships_Button"), 1);
    EXPECT_EQ(page->GetMode(), CDomesticLeaseAndMaintWnd::kImprovements);
    // The two mode buttons work as a pair, so checking one must release the other.
    EXPECT_EQ(page->IsFieldChecked(page->GetObjId("Lease_Maintence_Ships_Button")), 0);
    EXPECT_EQ(page->IsFieldChecked(page->GetObjId("Lease_Improvement_Ships_Button")), 1);
    CCustomListBox* upkeep = page->GetMaintenanceList();
    ASSERT_NE(upkeep, nullptr);
    // Here the total is checked against the page's own rows. A row may have any upkeep but 0, and
    // an empty list would have to give a total of 0.
    int32_t sum = 0;
    for (int32_t i = 0; i < upkeep->GetEntryCount(); ++i) {
        auto* entry = static_cast<const CDomesticMaintenanceEntry*>(upkeep->GetEntry(i));
        EXPECT_NE(entry->GetUpkeep(), 0);
        classPlanet* planet = game->Galaxy().GetPlanet(entry->GetPlanetId());
        ASSERT_NE(planet, nullptr);
        EXPECT_EQ(planet->GetOwner(), 0) << "only the player's own planets";
        sum += entry->GetUpkeep();
    }
    EXPECT_EQ(page->GetMaintenanceTotal(), sum);
    // A new showing returns to the ships.
    domestic->SetTintPending(1);
    // Applied to the whole screen and not to the lease page, so the reset of the mode has to reach
    // the page from there.
    domestic->ApplyTint();
    EXPECT_EQ(page->GetMode(), CDomesticLeaseAndMaintWnd::kShips);
}

// Closed on the improvements, the upkeep list opens again on the ships, and its mode buttons say so.
TEST_F(DomesticWndTest, ReopenedTheUpkeepListShowsTheShipsWithTheShipsButtonChecked) {
    EXPECT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
    auto* page = static_cast<CDomesticLeaseAndMaintWnd*>(domestic->GetPage(CDomesticWnd::kLeases));
    ASSERT_NE(page, nullptr);
    // Leaves the ships first, since a page still showing them could not prove that reopening
    // resets the mode.
    EXPECT_EQ(Click(*page, "Lease_Improvement_Ships_Button"), 1);
    ASSERT_EQ(page->GetMode(), CDomesticLeaseAndMaintWnd::kImprovements);
    EXPECT_EQ(Click(*domestic, "Domestic_Done_Button"), 1);
    domestic->Show();
    // Reopening lands on the economic page, so the lease tab is clicked again before the mode is
    // read. The page object is still the one fetched before closing.
    EXPECT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
    EXPECT_EQ(page->GetMode(), CDomesticLeaseAndMaintWnd::kShips);
    // The mode and the latches are read separately, because a reset of the mode alone could leave
    // the improvements button checked.
    EXPECT_EQ(page->IsFieldChecked(page->GetObjId("Lease_Maintence_Ships_Button")), 1);
    EXPECT_EQ(page->IsFieldChecked(page->GetObjId("Lease_Improvement_Ships_Button")), 0);
}

} // namespace
