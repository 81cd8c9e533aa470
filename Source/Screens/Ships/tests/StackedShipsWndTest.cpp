// The stacked ships list on its package over a small seeded galaxy: rows for the ships on one tile
// (own and alien), the marked ship shown in the detail area, a row click choosing a ship, ships
// that left the tile or were destroyed and freed dropped without being read, fleet forming (a
// fleet of one refused, a freighter dropped, a ship joining a chosen fleet), and the context page.
#include "ShipScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Screens/Ships/ShipScreens.h"
#include "Screens/Ships/StackedEntryWnd.h"
#include "Screens/Ships/StackedShipsWnd.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/ContextPages.h"
#include "Turn/StoryGenerator.h"
#include "Window/CustomListBox.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>

namespace {

constexpr int32_t kStackedTestColumn = 4;
constexpr int32_t kStackedTestRow = 4;

class StackedShipsWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        g_currentPlayer = 0;
        beam = Component(kComponentWeapon, "Lumen Beam", {{"Damage", 6}, {"Class", 1}});
        hull = Component(kComponentHull, "Medium Hull", {});
        design = Design("Lancer", {hull, beam});
        design->logistics = 4;
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(panel));
        panel->Show();
    }
    void TearDown() override {
        DropWindow(panel);
        ShipScreenTest::TearDown();
    }
    classStarShip* Here(int32_t owner, const char* name) {
        return AddShip(owner, kStackedTestColumn, kStackedTestRow, design, name);
    }
    void ShowTile() {
        panel->SetTile(TileCentre(kStackedTestColumn, kStackedTestRow));
        panel->Refresh();
    }
    int32_t Rows() const { return panel->GetList() != nullptr ? panel->GetList()->GetEntryCount() : -1; }
    CStackedEntryWnd* RowOf(const classStarShip* ship) const {
        CCustomListBox* list = panel->GetList();
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CStackedEntryWnd*>(list->GetEntry(i));
            if (row != nullptr && row->GetShip() == ship) {
                return row;
            }
        }
        return nullptr;
    }
    // The player's click in the middle of a row (on its name), through the input path: the list
    // hands it to the row's frame, which passes it to the row.
    void ClickRow(const classStarShip* ship) {
        CStackedEntryWnd* row = RowOf(ship);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(ClickWindow(*row));
    }
    // The ship is destroyed and freed: out of the galaxy's list, the map and the fixture.
    void DestroyAndFree(classStarShip* ship) {
        ship->RemoveFromList(galaxy->shipList);
        mapper->RemoveShip(ship);
        ships.erase(std::remove(ships.begin(), ships.end(), ship), ships.end());
        delete ship;
    }
    // A fleet the galaxy made while forming joins the fixture, which frees it.
    void AdoptNewShips() {
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (std::find(ships.begin(), ships.end(), ship) == ships.end()) {
                ships.push_back(ship);
                if (auto* fleet = dynamic_cast<CFleet*>(ship)) {
                    fleets.push_back(fleet);
                }
            }
        }
    }
    static std::string Key(const char* key) { return GameString("StackedShipsWnd", key); }

    CComponentDef* beam = nullptr;
    CComponentDef* hull = nullptr;
    classShipTypes* design = nullptr;
    std::unique_ptr<CStackedShipsWnd> panel;
};

TEST_F(StackedShipsWndTest, ATileOfSeveralShipsListsThemAndShowsTheMarkedOne) {
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* second = Here(0, "Outrider");
    classStarShip* alien = Here(1, "Marauder");
    AddShip(0, 7, 7, design, "Elsewhere");
    second->SetSelected(1);
    ShowTile();
    ExpectCleanLog();
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(panel->GetObjectCount(), 3);
    EXPECT_NE(RowOf(first), nullptr);
    EXPECT_NE(RowOf(alien), nullptr);
    EXPECT_EQ(RowOf(second)->IsSelected(), 1);
    EXPECT_EQ(RowOf(first)->IsSelected(), 0);
    EXPECT_EQ(panel->GetShipAt(panel->GetCurrentIndex()), second);
    EXPECT_EQ(Text(*panel, "Stacked_Name_Title"), "Outrider");
    EXPECT_EQ(Text(*panel, "Stacked_Ship_HP"),
              FormatText("%s: %ld/%ld  %s: %ld/%ld", Key("HP").c_str(), second->UpdateHitPoints(),
                         second->CalcMaxHitPoints(), Key("MovesLeft").c_str(), second->nMovesLeft,
                         second->GetTotalMoves()));
    EXPECT_EQ(Text(*panel, "Stacked_Logistics_Title"), Key("Logistics") + " 4");
    EXPECT_EQ(Text(*panel, "stacked_Lagistics_Value"), "4 " + Key("Of") + " 20");
    EXPECT_EQ(RowOf(first)->GetFieldText(RowOf(first)->GetObjId("Stacked_Entry_Logistics_Value_1")), "4");
    EXPECT_FALSE(Disabled(*panel, "stacked_Fleet_Button"));
    EXPECT_EQ(Text(*panel, "stacked_Fleet_Button"), Key("CreateFleetBtn"));
    WriteShot(*panel, "StackedShipsWnd.png");

    // Only one own ship on a tile: no fleet to form.
    panel->SetTile(TileCentre(7, 7));
    panel->Refresh();
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(Disabled(*panel, "stacked_Fleet_Button"));
    second->SetSelected(0);
}

TEST_F(StackedShipsWndTest, ClickingARowChoosesThatShipAndClickingAgainLetsItGo) {
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* alien = Here(1, "Marauder");
    ShowTile();
    ASSERT_EQ(Rows(), 2);
    ClickRow(alien);
    EXPECT_TRUE(alien->IsSelected());
    EXPECT_EQ(galaxy->selectedShip, alien);
    EXPECT_EQ(panel->GetShipAt(panel->GetCurrentIndex()), alien);
    EXPECT_EQ(Text(*panel, "Stacked_Name_Title"), "Marauder");
    // Another empire's ship counts nothing toward the player's logistics.
    EXPECT_EQ(panel->GetSelectedLogistics(), 0);

    ClickRow(first);
    EXPECT_EQ(Text(*panel, "Stacked_Name_Title"), "Vanguard");
    EXPECT_EQ(panel->GetSelectedLogistics(), 4);
    EXPECT_EQ(RowOf(alien)->IsSelected(), 1);

    ClickRow(first);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_EQ(RowOf(first)->IsSelected(), 0);
    EXPECT_EQ(galaxy->selectedShip, nullptr);
    // Hiding the panel clears the marks of the rows still chosen.
    panel->Hide(0);
    EXPECT_FALSE(alien->IsSelected());
}

// The ship picked on a row stays the map's picked ship when the panel hides (the map shows
// another page), and keeps the mark a right click on the map sends ships by; the other rows'
// ships chosen beside it lose theirs.
TEST_F(StackedShipsWndTest, TheShipPickedOnARowKeepsItsMarkWhenThePanelHides) {
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* second = Here(0, "Outrider");
    ShowTile();
    ASSERT_EQ(Rows(), 2);
    ClickRow(second);
    ClickRow(first);
    ASSERT_EQ(galaxy->selectedShip, first);
    ASSERT_TRUE(second->IsSelected());
    panel->Hide(0);
    EXPECT_EQ(galaxy->selectedShip, first);
    EXPECT_TRUE(first->IsSelected()) << "the picked ship lost its mark: a right click would not send it";
    EXPECT_FALSE(second->IsSelected());
}

// Wherever the player clicks on a row (its picture, its name, its logistics figure), the row's
// ship is chosen, and a click there again lets it go.
TEST_F(StackedShipsWndTest, AClickAnywhereOnARowChoosesItsShip) {
    classStarShip* first = Here(0, "Vanguard");
    Here(0, "Outrider");
    ShowTile();
    CStackedEntryWnd* row = RowOf(first);
    ASSERT_NE(row, nullptr);
    for (const char* part : {"Stacked_Entry_Ship_Thumb_1", "Stacked_Entry_Name_1", "Stacked_Entry_Logistics_Value_1"}) {
        MWin* control = row->GetField(row->GetObjId(part));
        ASSERT_NE(control, nullptr) << part;
        const WindowRect& at = control->GetScreenRect();
        const WindowRect& rowAt = row->GetScreenRect();
        ASSERT_TRUE(ClickWindowAt(*row, (at.left + at.right) / 2 - rowAt.left, (at.top + at.bottom) / 2 - rowAt.top))
            << part;
        EXPECT_TRUE(first->IsSelected()) << part;
        EXPECT_EQ(row->IsSelected(), 1) << part;
        EXPECT_EQ(galaxy->selectedShip, first) << part;
        EXPECT_EQ(panel->GetShipAt(panel->GetCurrentIndex()), first) << part;
        ASSERT_TRUE(ClickWindowAt(*row, (at.left + at.right) / 2 - rowAt.left, (at.top + at.bottom) / 2 - rowAt.top))
            << part;
        EXPECT_FALSE(first->IsSelected()) << part;
        EXPECT_EQ(row->IsSelected(), 0) << part;
    }
}

// A tile holding more ships than the list shows at once: the wheel over the list (or its scroll
// bar) brings the others into view, and the last one can be chosen.
TEST_F(StackedShipsWndTest, TheWheelScrollsALongStackToItsLastShip) {
    std::vector<classStarShip*> stack;
    for (int32_t i = 0; i < 7; ++i) {
        stack.push_back(Here(0, ("Wing " + std::to_string(i)).c_str()));
    }
    ShowTile();
    ASSERT_EQ(Rows(), 7);
    CStackedEntryWnd* last = RowOf(stack.back());
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->IsHiddenInTree(), 0) << "the list shows fewer rows than the tile holds";
    MWin* scroll = FindControl(*panel, "stacked_List_Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->IsHiddenInTree(), 0) << "the scroll bar tells the player there is more";
    // The hooks answer the delta the program's translator keeps.
    const ScreenPoint over = CentreOf(*RowOf(stack.front()));
    scope.hooks.wheelDelta = -3 * kWheelNotch;
    WheelAt(over.x, over.y, -3);
    ASSERT_EQ(last->IsHiddenInTree(), 0) << "the wheel did not scroll the list";
    // Turned back over the bar itself, the list shows its first rows again.
    const ScreenPoint onBar = CentreOf(*scroll);
    scope.hooks.wheelDelta = 3 * kWheelNotch;
    WheelAt(onBar.x, onBar.y, 3);
    EXPECT_EQ(RowOf(stack.front())->IsHiddenInTree(), 0) << "the wheel over the bar did not scroll the list";
    EXPECT_NE(last->IsHiddenInTree(), 0);
    scope.hooks.wheelDelta = -3 * kWheelNotch;
    WheelAt(onBar.x, onBar.y, -3);
    ASSERT_EQ(last->IsHiddenInTree(), 0);
    ClickRow(stack.back());
    EXPECT_TRUE(stack.back()->IsSelected());
    EXPECT_EQ(Text(*panel, "Stacked_Name_Title"), "Wing 6");
    WriteShot(*panel, "StackedShipsWnd_scrolled.png");
}

TEST_F(StackedShipsWndTest, ShipsThatLeftTheTileOrWereFreedAreDropped) {
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* traveller = Here(0, "Outrider");
    classStarShip* doomed = Here(0, "Lost Cause");
    ShowTile();
    ASSERT_EQ(Rows(), 3);
    ClickRow(doomed);

    traveller->SetPosition(TileCentre(8, 8));
    traveller->UpdateSector();
    // The main screen's context refresh: the tile is gathered again.
    panel->Refresh();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(RowOf(traveller), nullptr);

    // Freed between two refreshes: never read through its old address (the sanitizers watch).
    DestroyAndFree(doomed);
    EXPECT_EQ(panel->GetObjectAt(2), nullptr);
    panel->Refresh();
    EXPECT_EQ(Rows(), 1);
    EXPECT_NE(RowOf(first), nullptr);
    EXPECT_EQ(panel->UpdateHitPointsText(first), 0);
    EXPECT_EQ(Click(*panel, "stacked_Details_Button"), 1);
    EXPECT_EQ(Shell().popups->Count(), 0u);

    // The shell's notice that an object went away forgets the gathered objects.
    EXPECT_EQ(panel->ForgetObject(traveller), 0);
    EXPECT_EQ(panel->ForgetObject(first), 1);
    EXPECT_EQ(panel->GetObjectCount(), 0);
}

TEST_F(StackedShipsWndTest, FormingAFleetRefusesOneShipAndDropsAFreighter) {
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* freighter = Here(0, "Hauler");
    Here(0, "Outrider");
    freighter->bOnTradeRoute = 1;
    ShowTile();
    ClickRow(first);
    panel->FormFleet();
    EXPECT_TRUE(Queued("StackedShipsWnd", "FleetOfOne"));
    EXPECT_FALSE(first->IsInFleet());

    Shell().popups = std::make_unique<PopupManager>();
    ClickRow(freighter);
    EXPECT_EQ(panel->GetSelectedLogistics(), 4);
    panel->FormFleet();
    EXPECT_TRUE(Queued("StackedShipsWnd", "InvalidShip"));
    EXPECT_FALSE(freighter->IsSelected());
    EXPECT_EQ(RowOf(freighter)->IsSelected(), 0);
    EXPECT_FALSE(first->IsInFleet());
}

TEST_F(StackedShipsWndTest, FormingFromTwoShipsMakesAFleetAndAChosenFleetTakesAShip) {
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* second = Here(0, "Outrider");
    ShowTile();
    ClickRow(first);
    ClickRow(second);
    panel->FormFleet();
    AdoptNewShips();
    ASSERT_TRUE(first->IsInFleet());
    EXPECT_TRUE(second->IsInFleet());
    EXPECT_EQ(first->GetFleetID(), second->GetFleetID());
    EXPECT_FALSE(first->IsSelected());

    // The fleet and a newcomer: the newcomer joins that fleet, no new fleet is made.
    classStarShip* third = Here(0, "Latecomer");
    const size_t shipsBefore = ships.size();
    CFleet* fleet = fleets.empty() ? nullptr : fleets.back();
    ASSERT_NE(fleet, nullptr);
    fleet->SetSelected(0);
    ShowTile();
    ASSERT_NE(RowOf(fleet), nullptr);
    EXPECT_EQ(Text(*panel, "stacked_Manage_Button"), GameString("ShipContextWnd", "Details"));
    ClickRow(fleet);
    EXPECT_EQ(Text(*panel, "stacked_Manage_Button"), GameString("FleetContextWnd", "Manage"));
    ClickRow(third);
    panel->FormFleet();
    AdoptNewShips();
    EXPECT_EQ(ships.size(), shipsBefore);
    EXPECT_TRUE(third->IsInFleet());
    EXPECT_EQ(third->GetFleetID(), first->GetFleetID());
}

TEST_F(StackedShipsWndTest, AFleetFormedWithTheButtonIsToldInTheStory) {
    CStoryGenerator story;
    galaxy->storyGenerator = &story;
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* second = Here(0, "Outrider");
    ShowTile();
    ClickRow(first);
    ClickRow(second);
    EXPECT_TRUE(ClickControl(*panel, "stacked_Fleet_Button"));
    AdoptNewShips();
    galaxy->storyGenerator = nullptr;
    ASSERT_TRUE(first->IsInFleet());
    const CStoryEvent* told = story.FindEventBackward(114, 0);
    ASSERT_NE(told, nullptr) << "the fleet's forming";
    EXPECT_EQ(told->GetX(), kStackedTestColumn);
    EXPECT_EQ(told->GetY(), kStackedTestRow);
}

TEST_F(StackedShipsWndTest, AFleetTooLargeForTheLimitIsRefused) {
    galaxy->GetCivilization(0)->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 6;
    classStarShip* first = Here(0, "Vanguard");
    classStarShip* second = Here(0, "Outrider");
    ShowTile();
    ClickRow(first);
    ClickRow(second);
    panel->FormFleet();
    AdoptNewShips();
    EXPECT_TRUE(Queued("StackedShipsWnd", "FleetSize"));
    EXPECT_FALSE(first->IsInFleet());
}

TEST_F(StackedShipsWndTest, DisbandingAndDecommissioningActOnTheSelectedRows) {
    CFleet* fleet = AddFleet(0, kStackedTestColumn, kStackedTestRow, 41, "First Wing");
    classStarShip* member = Here(0, "Member");
    classStarShip* other = Here(0, "Other");
    fleet->AddShip(member);
    fleet->AddShip(other);
    classStarShip* loner = Here(0, "Loner");
    ShowTile();
    ClickRow(fleet);
    panel->DisbandSelectedFleets();
    EXPECT_FALSE(member->IsInFleet());
    EXPECT_FALSE(other->IsInFleet());
    EXPECT_EQ(RowOf(fleet), nullptr);

    // An alien ship among the chosen rows is left out of the question.
    classStarShip* alien = Here(1, "Marauder");
    ShowTile();
    ClickRow(loner);
    ClickRow(alien);
    panel->DecommissionSelection();
    EXPECT_EQ(Shell().popups->Count(), 1u);
}

TEST_F(StackedShipsWndTest, HidingKeepsTheRowPoolUntilSmallerTilesHaveLastedThirteenTurns) {
    for (int32_t i = 0; i < 12; ++i) {
        Here(0, ("Ship" + std::to_string(i)).c_str());
    }
    AddShip(0, 7, 7, design, "Pair A");
    AddShip(0, 7, 7, design, "Pair B");
    ShowTile();
    EXPECT_EQ(Rows(), 12);
    EXPECT_EQ(panel->GetPoolSize(), 12u);
    panel->SetTile(TileCentre(7, 7));
    panel->Refresh();
    EXPECT_EQ(Rows(), 2);
    panel->Hide(0);
    EXPECT_EQ(panel->GetPoolSize(), 12u);
    galaxy->turn += 13;
    panel->Show();
    panel->Refresh();
    panel->Hide(0);
    // Never below ten rows.
    EXPECT_EQ(panel->GetPoolSize(), 10u);
    panel->Show();
    panel->Refresh();
    EXPECT_EQ(Rows(), 2);
}

TEST_F(StackedShipsWndTest, TheContextPageOfStackedObjectsGathersTheObjectsTile) {
    RegisterShipScreens();
    classStarShip* first = Here(0, "Vanguard");
    Here(1, "Marauder");
    auto host = std::make_unique<classEditFieldWin>(GetDesktopWindow());
    ShowContextPageObject(host.get(), 5, first);
    auto* page = dynamic_cast<CStackedShipsWnd*>(FindMadeContextPage(host.get(), 5));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetObjectCount(), 2);
    GetDesktopWindow()->RemoveChild(host.get());
    host.reset();
    ResetContextPages();
}

// The detail area names the shown ship's owner by its shown name, not the race's internal one.
TEST_F(StackedShipsWndTest, TheOwnerIsNamedByItsShownName) {
    galaxy->GetCivilization(1)->displayName = "Lumen Concord";
    galaxy->GetCivilization(1)->name = "Lumen";
    classStarShip* stranger = Here(1, "Stranger");
    Here(1, "Wanderer");
    stranger->SetSelected(1);
    ShowTile();
    EXPECT_EQ(Text(*panel, "Stacked_Name_Title"), "Stranger");
    EXPECT_EQ(Text(*panel, "Stacked_Race_Title"), "Lumen Concord");
    stranger->SetSelected(0);
}

} // namespace

// A fleet chosen in the list shows the starbase help the fleet itself gets at its place, not the
// help of each member added up.
TEST_F(StackedShipsWndTest, AFleetShowsItsOwnStarbaseAssistanceNotItsMembersSum) {
    classStarShip* members[3] = {Here(0, "Vanguard"), Here(0, "Outrider"), Here(0, "Latecomer")};
    classStarShip* base = AddShip(0, kStackedTestColumn + 1, kStackedTestRow, design, "Bastion");
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(0);
    base->pStarbase->nType = kStarbaseMilitary;
    base->pStarbase->vecAttackAssist = {0.0f, 3.0f, 0.0f};
    base->UpdateSector();
    ShowTile();
    for (classStarShip* member : members) {
        ClickRow(member);
    }
    panel->FormFleet();
    AdoptNewShips();
    CFleet* fleet = fleets.empty() ? nullptr : fleets.back();
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->GetMembers().size(), 3u);
    fleet->SetSelected(0);
    ShowTile();
    ClickRow(fleet);
    ASSERT_EQ(panel->GetShipAt(panel->GetCurrentIndex()), fleet);
    const StrengthBreakdown own = ReadStrength(*fleet);
    const StrengthBreakdown summed = ReadGroupStrength(*fleet, fleet->GetMembers());
    ASSERT_EQ(summed.attack[1].assistance, 9) << "each member is helped by the starbase";
    EXPECT_EQ(Text(*panel, "Stacked_Beam_Value"), std::to_string(own.attack[1].Total()));
    EXPECT_NE(own.attack[1].Total(), summed.attack[1].Total());
}
