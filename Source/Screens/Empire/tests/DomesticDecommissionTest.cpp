// Decommissioning from the leases page's upkeep list over a seeded game with starting ships: the
// marked rows raise the shell's question and nothing changes before the answer; "No" keeps every
// ship, "Yes" decommissions them and the list follows; a marked fleet is disbanded only on "Yes";
// improvements are torn down only on "Yes", a planet lost meanwhile keeps its own.
#include "EmpireTestSupport.h"

#include "Foundation/FormatString.h"

#include "Galaxy/Planet.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Empire/DecommissionImprovementPrompt.h"
#include "Screens/Empire/DomesticLeaseAndMaintWnd.h"
#include "Screens/Empire/DomesticMaintenanceEntry.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Window/CustomListBox.h"

namespace {

// Drives the upkeep list through marks, a raised question and an answer handed straight to that
// question, then checks ships, planets, treasury and rows. SetUp opens the page and gives the
// starting ships upkeep; a test then calls Mark, raises the question by the button or
// DecommissionMarked, fetches it with LastPrompt and answers through OnResult. The tests share the
// page, its list and a count of popups already seen, so LastPrompt has to follow each question
// before the next is raised. The state is changed between question and answer in places, to show
// that the answer acts on what exists at that moment.
class DomesticDecommissionTest : public EmpireScreenTest {
protected:
    bool GeneratedMajors() const override { return true; }
    void SetUp() override {
        // An ASSERT in a called function returns from that function alone, so the wrapper is what
        // stops SetUp here when the base set-up fails.
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        // The questions are read back from the popup queue, so one has to exist before the first
        // is raised.
        if (Shell().popups == nullptr) {
            Shell().popups = std::make_unique<PopupManager>();
        }
        ASSERT_NO_FATAL_FAILURE(OpenDomestic());
        ASSERT_EQ(Click(*domestic, "Domestic_Lease_Tab"), 1);
        page = dynamic_cast<CDomesticLeaseAndMaintWnd*>(domestic->GetPage(CDomesticWnd::kLeases));
        ASSERT_NE(page, nullptr);
        list = page->GetMaintenanceList();
        ASSERT_NE(list, nullptr);
        // The starting ships with some upkeep each (their designs may carry none), so that they list.
        int32_t upkeep = 3;
        // Fleets sit in the same list as ships and are passed over. The upkeep counts up from 3,
        // so three ships get 3, 4 and 5: no two are equal, and the order by upkeep is unambiguous.
        for (classStarShip* ship = game->Galaxy().GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == 0 && ship->IsDestroyed() == 0 && !ship->IsFleet()) {
                ship->SetActive(1);
                ship->nMaintenance = upkeep++;
            }
        }
        // The page was opened before the upkeep was assigned, so the list has to be filled again
        // to show these ships.
        page->RefreshMaintenance();
    }
    // Marks only the rows the predicate picks.
    template <class Pick> void Mark(Pick pick) {
        // Earlier marks are dropped first, including one the page set itself, so the predicate
        // alone decides what is marked. A predicate that is false for all rows leaves nothing
        // marked.
        list->ClearAllSelection();
        for (CCustomListBoxEntry* row : list->ShownEntries()) {
            if (pick(*static_cast<CDomesticMaintenanceEntry*>(row))) {
                list->SelectEntry(row, 0);
            }
        }
        // The marks are set from code rather than by a click, so the button state is brought up to
        // date explicitly.
        page->UpdateButtonState(list);
    }
    bool DecommissionEnabled() const {
        return page->GetField(page->GetObjId("Lease_Maintence_Decomission_Button"))->IsDisabled() == 0;
    }
    // The question the last click raised, or null.
    template <class Prompt> Prompt* LastPrompt() {
        PopupManager* popups = GetPopupManager();
        if (popups == nullptr || popups->Count() == m_seen) {
            return nullptr;
        }
        m_seen = popups->Count();
        return popups->KindAt(m_seen - 1) == kPopupMessageBox
                   ? dynamic_cast<Prompt*>(popups->RequestAt(m_seen - 1).Message)
                   : nullptr;
    }
    // Returns a count and not a yes or no, so a ship listed twice fails a check for exactly one
    // row.
    size_t RowsWithShip(int32_t id) const {
        size_t n = 0;
        for (CCustomListBoxEntry* row : list->ShownEntries()) {
            n += static_cast<CDomesticMaintenanceEntry*>(row)->GetShipId() == id ? 1 : 0;
        }
        return n;
    }
    // Uses the same conditions as SetUp plus active and upkeep above zero, in galaxy order. That
    // order is the reverse of the list's: the first ship here has upkeep 3 and so the smallest of
    // those assigned.
    std::vector<classStarShip*> OwnShips() {
        std::vector<classStarShip*> out;
        for (classStarShip* ship = game->Galaxy().GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == 0 && ship->IsDestroyed() == 0 && !ship->IsFleet() && ship->IsActive() &&
                ship->GetMaintenance() > 0) {
                out.push_back(ship);
            }
        }
        return out;
    }

    // Borrowed from the open domestic window and set in SetUp; they are null until then.
    CDomesticLeaseAndMaintWnd* page = nullptr;
    CCustomListBox* list = nullptr;

private:
    // Popups counted at the last LastPrompt call that found a new one.
    size_t m_seen = 0;
};

TEST_F(DomesticDecommissionTest, MarkedShipsGoOnlyWhenThePlayerSaysYes) {
    std::vector<classStarShip*> ships = OwnShips();
    ASSERT_GE(ships.size(), 2u) << "the seeded game's starting ships";
    // The page has to list the same ships that OwnShips selects, one row for each.
    ASSERT_EQ(list->GetEntryCount(), static_cast<int32_t>(ships.size()));
    // Largest upkeep first, the first row marked: the button is enabled.
    for (int32_t i = 1; i < list->GetEntryCount(); ++i) {
        EXPECT_GE(static_cast<CDomesticMaintenanceEntry*>(list->GetEntry(i - 1))->GetUpkeep(),
                  static_cast<CDomesticMaintenanceEntry*>(list->GetEntry(i))->GetUpkeep());
    }
    EXPECT_TRUE(DecommissionEnabled());
    WriteShot(*domestic, "EconomicLeaseWnd_Upkeep.png");
    // With nothing marked the button is disabled, and calling the action directly reports false as
    // well.
    Mark([](const CDomesticMaintenanceEntry&) { return false; });
    EXPECT_FALSE(DecommissionEnabled());
    EXPECT_FALSE(page->DecommissionMarked());

    // One ship: the single-ship question; "No" keeps it.
    classStarShip* first = ships[0];
    const int32_t firstId = first->GetId();
    Mark([&](const CDomesticMaintenanceEntry& row) { return row.GetShipId() == firstId; });
    EXPECT_TRUE(DecommissionEnabled());
    EXPECT_EQ(Click(*page, "Lease_Maintence_Decomission_Button"), 1);
    auto* prompt = LastPrompt<CDecommissionShip>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(prompt->text.find(first->GetName()), std::string::npos) << prompt->text;
    EXPECT_EQ(prompt->yesNo, 1);
    // The answer codes run against their names here: kAnswerOk is the "No" that keeps the ship,
    // and kAnswerCancel further down is the "Yes" that decommissions.
    prompt->OnResult("", kAnswerOk);
    EXPECT_EQ(first->IsDestroyed(), 0);
    EXPECT_EQ(RowsWithShip(firstId), 1u);

    // Two ships, the first gone meanwhile: "Yes" decommissions only what is still there, refunds a
    // quarter of the cost and the list follows.
    classStarShip* second = ships[1];
    const int32_t secondId = second->GetId();
    Mark([&](const CDomesticMaintenanceEntry& row) {
        return row.GetShipId() == firstId || row.GetShipId() == secondId;
    });
    EXPECT_EQ(page->MarkedRows().size(), 2u);
    EXPECT_TRUE(page->DecommissionMarked());
    prompt = LastPrompt<CDecommissionShip>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(prompt->text.find(second->GetName()), std::string::npos) << prompt->text;
    // The question already covers both ships when the first is destroyed, so the answer has to
    // cope with a ship that has gone since.
    first->Destroy(0);
    // Read after the first ship's destruction, so the difference measured below comes from the
    // answer alone.
    const int64_t treasury = civ->treasury;
    // Worked out while the second ship still stands. The treasury must then grow by exactly this
    // amount, which also shows that nothing is paid for the first ship.
    const int32_t refund = CDecommissionShip::Refund(second);
    prompt->OnResult("", kAnswerCancel);
    EXPECT_NE(second->IsDestroyed(), 0);
    EXPECT_EQ(civ->treasury, treasury + refund);
    EXPECT_EQ(RowsWithShip(secondId), 0u);
    EXPECT_EQ(RowsWithShip(firstId), 0u);
    ExpectCleanLog();
}

TEST_F(DomesticDecommissionTest, AMarkedFleetIsDisbandedOnlyOnYes) {
    std::vector<classStarShip*> ships = OwnShips();
    ASSERT_GE(ships.size(), 3u);
    auto* fleet = new CFleet;
    fleet->SetOwner(0);
    // Rows refer to ships by id and Mark matches on it, so this must differ from the id of any
    // starting ship.
    fleet->SetId(90001);
    fleet->nAbilities = kShipAbilityFleet;
    fleet->SetActive(1);
    // The fleet joins the galaxy's ship list before ships are added, as the row carries just its
    // id and not a pointer.
    fleet->AddToList(game->Galaxy().shipList);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(fleet->AddShip(ships[i], 1, 1), 1);
    }
    ASSERT_TRUE(fleet->IsFleet());
    // A row for the fleet itself, marked alone.
    auto* row = new CDomesticMaintenanceEntry(list, nullptr);
    row->SetShip("Fleet", fleet->GetId(), 30);
    list->AppendEntry(row, 0, 0);
    Mark([&](const CDomesticMaintenanceEntry& r) { return r.GetShipId() == fleet->GetId(); });
    ASSERT_TRUE(page->DecommissionMarked());
    auto* prompt = LastPrompt<CDecommissionShip>();
    ASSERT_NE(prompt, nullptr);
    // The question names the member ships, not just the fleet, so the player sees what would be
    // lost.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(prompt->text.find(ships[i]->GetName()), std::string::npos) << prompt->text;
    }
    // Asked, and answered "No": the fleet keeps its three ships.
    EXPECT_EQ(fleet->GetMemberCount(), 3u);
    prompt->OnResult("", kAnswerOk);
    EXPECT_EQ(fleet->GetMemberCount(), 3u);
    EXPECT_EQ(fleet->IsDestroyed(), 0);
    // Asked again and answered "Yes": the fleet is disbanded and its ships decommissioned.
    row = new CDomesticMaintenanceEntry(list, nullptr);
    row->SetShip("Fleet", fleet->GetId(), 30);
    list->AppendEntry(row, 0, 0);
    Mark([&](const CDomesticMaintenanceEntry& r) { return r.GetShipId() == fleet->GetId(); });
    ASSERT_TRUE(page->DecommissionMarked());
    prompt = LastPrompt<CDecommissionShip>();
    ASSERT_NE(prompt, nullptr);
    prompt->OnResult("", kAnswerCancel);
    EXPECT_EQ(fleet->GetMemberCount(), 0u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(ships[i]->IsDestroyed(), 0) << i;
    }
}

TEST_F(DomesticDecommissionTest, ImprovementsAreTornDownOnlyOnYesAndOnlyOnThePlayersPlanets) {
    EXPECT_EQ(Click(*page, "Lease_Improvement_Ships_Button"), 1);
    ASSERT_GT(list->GetEntryCount(), 0) << "the home planet's improvements with upkeep";
    // A row whose improvement the player may tear down.
    CDomesticMaintenanceEntry* row = nullptr;
    // Finds the first listed improvement that still stands on its tile and may be removed by hand.
    // A protected one is skipped unless it allows manual destruction: protected 1 with manual 0 is
    // refused, while 1 with 1, or protected 0, is accepted. It is run again before each question
    // because an answer or refresh may replace the rows.
    auto pick = [&]() -> CDomesticMaintenanceEntry* {
        for (CCustomListBoxEntry* candidate : list->ShownEntries()) {
            auto* entry = static_cast<CDomesticMaintenanceEntry*>(candidate);
            classPlanet* on = game->Galaxy().GetPlanet(entry->GetPlanetId());
            IPlanetImprovement* standing =
                on != nullptr
                    ? on->GetSurface()->GetImprovement(SurfacePos{entry->GetTileColumn(), entry->GetTileRow()})
                    : nullptr;
            if (standing != nullptr && !(standing->IsProtected() && !standing->CanDestroyManually())) {
                return entry;
            }
        }
        return nullptr;
    };
    row = pick();
    // Collected purely for the failure message below; -1 stands for a tile with no improvement,
    // where neither flag can be read.
    std::string rows;
    for (CCustomListBoxEntry* candidate : list->ShownEntries()) {
        auto* entry = static_cast<CDomesticMaintenanceEntry*>(candidate);
        classPlanet* on = game->Galaxy().GetPlanet(entry->GetPlanetId());
        IPlanetImprovement* standing =
            on != nullptr ? on->GetSurface()->GetImprovement(SurfacePos{entry->GetTileColumn(), entry->GetTileRow()})
                          : nullptr;
        rows += FormatText("%s at %d,%d: %s %d %d\n", entry->GetImprovementName().c_str(), entry->GetTileColumn(),
                           entry->GetTileRow(), standing != nullptr ? "found" : "none",
                           standing != nullptr ? static_cast<int>(standing->IsProtected()) : -1,
                           standing != nullptr ? static_cast<int>(standing->CanDestroyManually()) : -1);
    }
    ASSERT_NE(row, nullptr) << rows;
    classPlanet* planet = game->Galaxy().GetPlanet(row->GetPlanetId());
    ASSERT_NE(planet, nullptr);
    // Tile and name are copied out of the row, since they are needed after the list has changed.
    const SurfacePos tile{row->GetTileColumn(), row->GetTileRow()};
    const std::string name = row->GetImprovementName();
    ASSERT_NE(planet->GetSurface()->GetImprovement(tile), nullptr);
    // Matched by address, so exactly one row is marked even if another improvement has the same
    // name.
    Mark([&](const CDomesticMaintenanceEntry& r) { return &r == row; });
    ASSERT_TRUE(page->DecommissionMarked());
    auto* prompt = LastPrompt<CDecommissionImprovement>();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->GetItems().size(), 1u);
    EXPECT_NE(prompt->text.find(row->GetImprovementName() + " (" + planet->GetName() + ")"), std::string::npos)
        << prompt->text;
    prompt->OnResult("", kAnswerOk);
    EXPECT_NE(planet->GetSurface()->GetImprovement(tile), nullptr);

    // Asked again; the planet passes to another civilization before the answer: nothing is removed.
    row = pick();
    ASSERT_NE(row, nullptr);
    Mark([&](const CDomesticMaintenanceEntry& r) { return &r == row; });
    ASSERT_TRUE(page->DecommissionMarked());
    prompt = LastPrompt<CDecommissionImprovement>();
    ASSERT_NE(prompt, nullptr);
    const CDecommissionImprovement::Item item = prompt->GetItems().front();
    // The owner changes after the question was raised, so even a "Yes" must leave the improvement
    // standing.
    planet->SetOwner(1);
    prompt->OnResult("", kAnswerCancel);
    EXPECT_NE(planet->GetSurface()->GetImprovement(tile), nullptr);
    // Ownership is handed back and the list refilled, so that the last round can pick the
    // improvement again.
    planet->SetOwner(0);
    page->RefreshMaintenance();

    // Asked again and answered "Yes": torn down, and the row leaves the list.
    row = pick();
    ASSERT_NE(row, nullptr);
    Mark([&](const CDomesticMaintenanceEntry& r) { return &r == row; });
    const int32_t rowsBefore = list->GetEntryCount();
    ASSERT_TRUE(page->DecommissionMarked());
    prompt = LastPrompt<CDecommissionImprovement>();
    ASSERT_NE(prompt, nullptr);
    // Confirms by name that the pick matches the first round's, as the check below looks at the
    // tile saved then.
    ASSERT_EQ(prompt->GetItems().front().name, name);
    prompt->OnResult("", kAnswerCancel);
    EXPECT_EQ(planet->GetSurface()->GetImprovement(tile), nullptr);
    EXPECT_EQ(list->GetEntryCount(), rowsBefore - 1);
    (void)item;
    ExpectCleanLog();
}

} // namespace
