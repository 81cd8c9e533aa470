// The fleet manager on its package over a small seeded galaxy: the two lists of a tile with a
// mixed fleet, another fleet and a starbase; a fleet composed by Add and Remove with its effect on
// the members; the old fleet disbanded when it keeps one ship; the logistics limit refusing a ship,
// which returns to its fleet; an old fleet's last ship refused; Done dissolving a fleet under two
// ships; the toggles; and the hand-over from popup kind 45.
#include "ShipScreensTestSupport.h"

#include "Screens/Ships/FleetManagerEntryWnd.h"
#include "Screens/Ships/FleetManagerWnd.h"
#include "Screens/Ships/ShipScreens.h"
#include "Window/CustomListBox.h"
#include "Window/PictureFrameWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>

namespace {

// The fixture keeps one crowded tile and one screen for all tests of the suite. SetUp builds the
// ships, fleets and the screen. A test then gives the ships ids, calls Open, selects rows by ship
// id, clicks the screen's buttons and compares the fleets' state with what the lists and panels
// show. The ids have to be in place before Open, since a row is found by the id of its ship. Ships
// and fleets are held by plain pointers that nothing here deletes, while the screen belongs to the
// fixture.
class FleetManagerWndTest : public ShipScreenTest {
protected:
    // The base set-up runs inside a fatal check, because everything after it works on the galaxy
    // and device it provides. The logistics given to the two designs, 4 for a warship and 2 for a
    // constructor, are the numbers that the limit tests count with.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        hull = Component(kComponentHull, "Medium Hull", {});
        CComponentDef* beam = Component(kComponentWeapon, "Lumen Beam", {{"Damage", 6}, {"Class", 1}});
        CComponentDef* armor = Component(kComponentDefense, "Plating", {{"Absorption", 3}, {"Class", 0}});
        warship = Design("Lancer", {hull, beam, armor});
        warship->logistics = 4;
        constructor = Design("Builder", {hull});
        constructor->logistics = 2;
        constructor->currentStats.abilityFlags |= kShipAbilityConstruct;
        // The tile (4, 4): the managed fleet with one warship, a lone warship, a lone constructor,
        // another fleet of two and a starbase.
        fleet = AddFleet(0, 4, 4, 1, "Home Fleet");
        member = AddShip(0, 4, 4, warship, "Anchor");
        // AddShip answers 1 when the ship was taken. A refusal here would upset every member count
        // expected later.
        EXPECT_EQ(fleet->AddShip(member), 1);
        lone = AddShip(0, 4, 4, warship, "Lone");
        builder = AddShip(0, 4, 4, constructor, "Builder");
        other = AddFleet(0, 4, 4, 2, "Second Fleet");
        otherA = AddShip(0, 4, 4, warship, "Other A");
        otherB = AddShip(0, 4, 4, warship, "Other B");
        EXPECT_EQ(other->AddShip(otherA), 1);
        EXPECT_EQ(other->AddShip(otherB), 1);
        classStarShip* base = AddShip(0, 4, 4, constructor, "Outpost");
        // What makes this ship a starbase is the attached classStarbase together with the ability
        // bit, not its design, which it shares with the builder. It has no field in the fixture
        // because the tests only expect it to be absent from the lists.
        base->pStarbase = std::make_unique<classStarbase>(0);
        base->nAbilities |= kShipAbilityStarbase;
        AddShip(1, 4, 4, warship, "Foreign");
        screen = std::make_unique<CFleetManagerWnd>(GetDesktopWindow());
        // The popup test expects the hand-over to reach this very instance, so it is registered
        // under its class name.
        SetCreatedScreen("CFleetManagerWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    // The screen can still be null when SetUp stopped at a fatal check. Otherwise it leaves the
    // desktop's children before it is destroyed, so that the desktop keeps no pointer to a dead
    // window, and the base fixture is torn down last.
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        ShipScreenTest::TearDown();
    }
    // The fleet is handed over before the screen is shown, so the first showing already has a
    // fleet to list.
    void Open() {
        screen->SetFleet(fleet);
        screen->Show();
    }
    // Sorts the names so that a test compares which ships are listed and not their row order.
    // Duplicates are kept, so a ship listed twice fails the comparison. A row of another type or
    // without a ship gives "?", and a null list gives no names.
    static std::vector<std::string> Names(CCustomListBox* list) {
        std::vector<std::string> names;
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CFleetManagerEntryWnd*>(list->GetEntry(i));
            names.push_back(row != nullptr && row->GetShip() != nullptr ? row->GetShip()->GetName() : "?");
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Adding acts on the selected row, so the ship is selected by its id first. The result of the
    // click is not passed on; a caller checks the ship's fleet or the member count instead.
    void AddByClick(classStarShip* ship) {
        screen->GetStackedList()->SelectEntryByData(ship->GetId(), 1);
        Click(*screen, "FleetMan_Add_Button");
    }

    CComponentDef* hull = nullptr;
    classShipTypes* warship = nullptr;
    classShipTypes* constructor = nullptr;
    CFleet* fleet = nullptr;
    CFleet* other = nullptr;
    classStarShip* member = nullptr;
    classStarShip* lone = nullptr;
    classStarShip* builder = nullptr;
    classStarShip* otherA = nullptr;
    classStarShip* otherB = nullptr;
    // Reset in TearDown before the base fixture goes, rather than left to the destructor.
    std::unique_ptr<CFleetManagerWnd> screen;
};

TEST_F(FleetManagerWndTest, TheListsShowTheTilesShipsAndTheMembers) {
    // Each ship gets its own id, from 100 upwards, so that selecting a row by id can match one
    // ship only.
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    Open();
    ExpectCleanLog();
    EXPECT_EQ(Names(screen->GetMemberList()), std::vector<std::string>({"Anchor"}));
    // The other fleet is listed by its members; the starbase, the managed fleet and the foreign ship are not.
    EXPECT_EQ(Names(screen->GetStackedList()), std::vector<std::string>({"Builder", "Lone", "Other A", "Other B"}));
    EXPECT_EQ(screen->GetSelectedMember(), member) << "the first member row is chosen";
    EXPECT_FALSE(Disabled(*screen, "FleetMan_All_Upgrade_Button"));
    EXPECT_EQ(Text(*screen, "FleetMan_All_Name_Title"), "Home Fleet");
    // The one member, Anchor, uses 4 of the 20 points available. The limit tests lower that 20
    // through the civilization's ability total.
    EXPECT_EQ(Text(*screen, "FleetMan_Logistics_Title"),
              std::string(GameString("FleetManagerWnd", "Logistics")) + " 4/20");
    // The expected figure is the fleet's base attack plus its bonus, both asked of the fleet
    // itself, so the test does not depend on the fixture's weapon numbers.
    EXPECT_EQ(Text(*screen, "FleetMan_All_Beam_Value"),
              std::to_string(fleet->GetBaseAttack(1) + fleet->GetAttackBonus(1, 1, 1)));
    WriteShot(*screen, "FleetManagerWnd.png");
}

// Runs through three moves in a row, so each count builds on the one before: Anchor and Lone make
// 2, Other A makes 3, and removing Lone leaves 2. Three warships need 12 of 20 logistics points,
// so the limit plays no part here.
TEST_F(FleetManagerWndTest, AddAndRemoveComposeTheFleetAndAFleetOfOneIsDisbanded) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    Open();
    AddByClick(lone);
    EXPECT_EQ(lone->GetFleetID(), 1);
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    EXPECT_EQ(Names(screen->GetMemberList()), std::vector<std::string>({"Anchor", "Lone"}));
    // Taking one of the second fleet's two ships leaves it one: it is disbanded.
    AddByClick(otherA);
    EXPECT_EQ(otherA->GetFleetID(), 1);
    // A disbanded fleet is marked as destroyed and its object can still be read, which is why the
    // test may ask it through the old pointer.
    EXPECT_NE(other->IsDestroyed(), 0);
    EXPECT_FALSE(otherB->IsInFleet()) << "the last ship stands on the map again";
    EXPECT_EQ(fleet->GetMemberCount(), 3u);
    // Remove takes the chosen member out; the row moves to the other list.
    screen->GetMemberList()->SelectEntryByData(lone->GetId(), 1);
    // Remove acts on the selected member row, so the selection just before it decides which ship
    // leaves.
    Click(*screen, "FleetMan_Remove_Button");
    EXPECT_FALSE(lone->IsInFleet());
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    const std::vector<std::string> stacked = Names(screen->GetStackedList());
    // Only the presence of Lone is checked, not the full contents of the list.
    EXPECT_NE(std::find(stacked.begin(), stacked.end(), "Lone"), stacked.end());
    ExpectCleanLog();
}

// Selects the rows with real clicks, the way a player fills the side panels, and then moves the
// shown ship away. A panel must drop a ship that has left its list, even when no other ship can
// take its place.
TEST_F(FleetManagerWndTest, TheSidePanelsForgetAShipThatMovedToTheOtherList) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    Open();
    const std::string none = GameString("FleetManagerWnd", "NoShipSelected");
    // The only member taken out: no member is left to show.
    CCustomListBox* members = screen->GetMemberList();
    // Checked on its own first, because the next step dereferences the row.
    ASSERT_NE(members->FindEntryByData(member->GetId()), nullptr);
    ASSERT_TRUE(ClickWindow(*members->FindEntryByData(member->GetId())));
    // Proves that the panel did show the ship, so that the later text for no ship is a real change
    // and not the starting state.
    ASSERT_EQ(Text(*screen, "FleetMan_Fleet_Context_Title"), "Anchor");
    ASSERT_EQ(Click(*screen, "FleetMan_Remove_Button"), 1);
    // Taking the last member out leaves an empty fleet that can still take ships, and the second
    // half of the test relies on that.
    ASSERT_EQ(fleet->GetMemberCount(), 0u);
    EXPECT_EQ(Text(*screen, "FleetMan_Fleet_Context_Title"), none);
    EXPECT_EQ(Text(*screen, "FleetMan_Fleet_Context_Stats_Value"), "");
    EXPECT_EQ(Text(*screen, "FleetMan_Fleet_Context_Beam_Value"), "0");
    EXPECT_EQ(screen->GetSelectedMember(), nullptr);
    // Every stacked ship added: the stacked panel has none left to show.
    CCustomListBox* stacked = screen->GetStackedList();
    // The first row is taken each time because an added ship leaves this list and the rest move
    // up. The loop ends only if every Add is accepted: Lone, Other A and Other B need 4 each and
    // Builder 2, which is 14 with the fleet empty, well under 20.
    while (stacked->GetEntryCount() > 0) {
        ASSERT_TRUE(ClickWindow(*stacked->GetEntry(0)));
        ASSERT_EQ(Click(*screen, "FleetMan_Add_Button"), 1);
    }
    // The four ships listed at the start and Anchor, which went back to the stacked list when it
    // was removed, make five.
    EXPECT_EQ(fleet->GetMemberCount(), 5u);
    EXPECT_EQ(Text(*screen, "FleetMan_Context_Name_Title"), none);
    EXPECT_EQ(Text(*screen, "FleetMan_Beam_Value"), "0");
}

TEST_F(FleetManagerWndTest, AtTheLogisticsLimitTheShipIsRefusedAndGoesBackToItsFleet) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    // Two warships of 4 points each fill a limit of 8 exactly, so a third would need 12. The total
    // is lowered before Open so that the screen works with it from the start.
    galaxy->GetCivilization(0)->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 8;
    Open();
    AddByClick(lone);
    ASSERT_EQ(fleet->GetLogistics(), 8) << "the fleet is at its limit";
    // The preview over the limit fills the needed bar in red.
    screen->GetStackedList()->SelectEntryByData(otherA->GetId(), 1);
    MWin* needed = screen->GetField(screen->Id("FleetMan_Logistics_Needed_Value"));
    ASSERT_NE(needed, nullptr);
    // The ship is only selected at this point, not added. The colour therefore comes from the
    // preview of 8 + 4 = 12 points against 8.
    EXPECT_EQ(needed->GetTintColor(), 0xFFFF0000u);
    Click(*screen, "FleetMan_Add_Button");
    EXPECT_TRUE(Queued("StackedShipsWnd", "FleetSize"));
    EXPECT_EQ(otherA->GetFleetID(), 2) << "back in the fleet it came from";
    EXPECT_EQ(other->GetMemberCount(), 2u);
    // An accepted move would have left this fleet with one ship and disbanded it. A refused one
    // must leave it standing with both.
    EXPECT_EQ(other->IsDestroyed(), 0);
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    // Below the limit the bar takes the interface colour again and the ship is taken.
    screen->GetMemberList()->SelectEntryByData(lone->GetId(), 1);
    Click(*screen, "FleetMan_Remove_Button");
    screen->GetStackedList()->SelectEntryByData(builder->GetId(), 1);
    // With Lone removed the fleet uses 4 points, and the builder's 2 bring it to 6 of 8, so
    // neither the colour nor the Add may refuse it.
    EXPECT_NE(needed->GetTintColor(), 0xFFFF0000u);
    Click(*screen, "FleetMan_Add_Button");
    EXPECT_EQ(builder->GetFleetID(), 1);
}

TEST_F(FleetManagerWndTest, AnOldFleetsLastShipRefusedStaysOnTheMap) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    // The second fleet holds one ship: taking it out disbands that fleet.
    other->RemoveShip(otherB, 1, 0);
    // The direct call on the fleet leaves a fleet of one standing. Disbanding is left to the
    // screen's own handling, which is what this test is after.
    ASSERT_EQ(other->GetMemberCount(), 1u);
    // Anchor alone fills a limit of 4, so Other A, which would bring the fleet to 8, has to be
    // refused.
    galaxy->GetCivilization(0)->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 4;
    Open();
    AddByClick(otherA);
    EXPECT_TRUE(Queued("StackedShipsWnd", "FleetSize"));
    // The old fleet is gone although the ship was refused: the ship is taken out before the limit
    // turns it away, and an empty fleet does not wait for its return.
    EXPECT_NE(other->IsDestroyed(), 0);
    EXPECT_FALSE(otherA->IsInFleet()) << "its fleet is gone; it is offered to none";
    EXPECT_EQ(fleet->GetMemberCount(), 1u);
}

TEST_F(FleetManagerWndTest, RemovingEveryMemberThenDoneDisbandsTheFleet) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    Open();
    screen->GetMemberList()->SelectEntryByData(member->GetId(), 1);
    Click(*screen, "FleetMan_Remove_Button");
    EXPECT_EQ(fleet->GetMemberCount(), 0u);
    // Keeping the empty fleet alive lets the player fill it again while the screen is open; it is
    // dissolved on leaving.
    EXPECT_EQ(fleet->IsDestroyed(), 0) << "an emptied fleet stays until Done";
    Click(*screen, "FleetMan_Cancel_Button");
    EXPECT_NE(fleet->IsDestroyed(), 0);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
}

TEST_F(FleetManagerWndTest, EveryWayOutDissolvesAFleetOfOneShip) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    for (const char* button : {"FleetMan_All_Upgrade_Button", "FleetMan_Intel_Button"}) {
        // Each pass needs a new fleet, because the one before was dissolved by its button. It
        // stands on tile (6, 6), away from the crowded one, so its only ship is the only one
        // concerned.
        CFleet* single = AddFleet(0, 6, 6, 9, "Single");
        classStarShip* only = AddShip(0, 6, 6, warship, "Only");
        // These two are made after the numbering loop, so they take the next free ids by hand.
        only->SetId(id++);
        single->SetId(id++);
        ASSERT_EQ(single->AddShip(only), 1);
        screen->SetFleet(single);
        screen->Show();
        Click(*screen, button);
        EXPECT_NE(single->IsDestroyed(), 0) << button;
        EXPECT_FALSE(only->IsInFleet()) << button;
        EXPECT_NE(screen->IsHiddenInTree(), 0) << button;
    }
    // The report was asked for the remaining ship, not the dissolved fleet.
    ASSERT_GT(Shell().popups->Count(), 0u);
    const PopupRequest& report = Shell().popups->RequestAt(Shell().popups->Count() - 1);
    // The report button is the last in the loop, so its request is the last in the queue.
    EXPECT_EQ(Shell().popups->KindAt(Shell().popups->Count() - 1), kPopupShipReport);
    ASSERT_NE(report.Ship, nullptr);
    EXPECT_EQ(report.Ship->GetName(), "Only");
}

TEST_F(FleetManagerWndTest, AClickedRowShowsItsShipWithTheManagedFleetsBonus) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    // A 50 % attack rating: the fleet of two members has twice the bonus a lone ship of its own has.
    warship->currentStats.battleRatings[0] = 50;
    classStarShip* second = AddShip(0, 4, 4, warship, "Second");
    second->SetId(id++);
    // The second ship goes into the fleet directly and before Open, so the managed fleet has two
    // members when its bonus is taken.
    ASSERT_EQ(fleet->AddShip(second), 1);
    lone->SetThumbnailPath("gfx/Thumbnails/Lancer.png");
    Open();
    const int32_t fleetBonus = fleet->GetAttackBonus(1, 1, 1);
    // If both bonuses were equal, the figures below would also match a panel that used the ship's
    // own bonus.
    ASSERT_GT(fleetBonus, lone->GetAttackBonus(1, 1, 1)) << "the fixture must tell the two bonuses apart";
    CCustomListBox* stacked = screen->GetStackedList();
    ASSERT_NE(stacked->FindEntryByData(lone->GetId()), nullptr);
    ASSERT_TRUE(ClickWindow(*stacked->FindEntryByData(lone->GetId())));
    // The ship's own attack is combined with the bonus of the fleet it would join, although Lone
    // is not a member yet.
    const int32_t total = lone->GetAttack(1) + fleetBonus;
    EXPECT_EQ(Text(*screen, "FleetMan_Context_Name_Title"), "Lone");
    EXPECT_EQ(Text(*screen, "FleetMan_Beam_Value"), std::to_string(total));
    const std::string tip =
        FormatText(GameString("FleetCombatWnd", "StatBreakdown"), GameString("FleetCombatWnd", "BeamTitle"), total,
                   lone->GetAttack(1), 0, fleetBonus);
    // The figure and its icon carry the same breakdown, so hovering over either gives the same
    // answer.
    for (const char* control : {"FleetMan_Beam_Value", "FleetMan_Beam_Image"}) {
        MWin* w = screen->GetField(screen->GetObjId(control));
        ASSERT_NE(w, nullptr) << control;
        // A missing tool tip is compared as an empty text, which fails the check instead of
        // reading a null pointer.
        EXPECT_STREQ(w->GetToolTip() != nullptr ? w->GetToolTip() : "", tip.c_str()) << control;
    }
    // Current and highest hit points share the first line and the ship's logistics stand on the
    // second.
    EXPECT_EQ(Text(*screen, "FleetMan_Context_Stats_Value"),
              FormatText("%ld/%ld\n%ld", lone->UpdateHitPoints(), lone->CalcMaxHitPoints(), lone->GetLogistics()));
    auto* picture = dynamic_cast<PictureFrameWin*>(screen->GetField(screen->GetObjId("FleetMan_Details_Picture")));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImageName().find("Lancer.png"), std::string::npos) << picture->GetImageName();
}

TEST_F(FleetManagerWndTest, WithNoShipBothPanelsShowZerosAndNoPicture) {
    int32_t id = 100;
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    // The stacked panel starts with no ship; an emptied fleet has no member to show either.
    fleet->RemoveShip(member, 1, 0);
    // The fleet is emptied before the screen opens, so the panels are tested in their first state
    // and not after a Remove click.
    ASSERT_EQ(fleet->GetMemberCount(), 0u);
    Open();
    const std::string zeroTip = FormatText(GameString("FleetCombatWnd", "StatBreakdown"),
                                           GameString("FleetCombatWnd", "PointTitle"), 0, 0, 0, 0);
    // Both panels name their controls alike after the prefix, giving FleetMan_Point_Value for the
    // stacked panel and FleetMan_Fleet_Context_Point_Value for the member panel.
    for (const char* prefix : {"FleetMan_", "FleetMan_Fleet_Context_"}) {
        EXPECT_EQ(Text(*screen, (std::string(prefix) + "Point_Value").c_str()), "0") << prefix;
        MWin* image = screen->GetField(screen->GetObjId((std::string(prefix) + "Point_Image").c_str()));
        ASSERT_NE(image, nullptr) << prefix;
        EXPECT_STREQ(image->GetToolTip() != nullptr ? image->GetToolTip() : "", zeroTip.c_str()) << prefix;
    }
    EXPECT_EQ(Text(*screen, "FleetMan_Fleet_Context_Title"), GameString("FleetManagerWnd", "NoShipSelected"));
    auto* picture =
        dynamic_cast<PictureFrameWin*>(screen->GetField(screen->GetObjId("FleetMan_Fleet_Context_Frame_Picture")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImageName(), "");
}

// No row is looked up by id here, so the ships are not renumbered. Anchor is the only member, and
// the builder on the same tile does not enable the build order.
TEST_F(FleetManagerWndTest, TheTogglesSetTheFleetsOrders) {
    Open();
    Click(*screen, "FleetMan_All_Guard_Button");
    EXPECT_NE(fleet->bGuard, 0);
    EXPECT_TRUE(Checked(*screen, "FleetMan_All_Guard_Button"));
    Click(*screen, "FleetMan_All_Retreat_Button");
    EXPECT_NE(fleet->bAutoRetreat, 0);
    EXPECT_TRUE(Disabled(*screen, "FleetMan_All_Survey_Button")) << "no survey ability";
    EXPECT_TRUE(Disabled(*screen, "FleetMan_All_Build_Button")) << "no constructor in the fleet";
}

TEST_F(FleetManagerWndTest, PopupKind45HandsTheFleetToTheScreen) {
    RegisterShipScreens();
    PopupRequest request;
    // The request carries the fleet in its ship pointer, and the screen has to recognise it as a
    // fleet again.
    request.Ship = fleet;
    Shell().popups->Add(kPopupFleetManager, request);
    // Adding only queues the request; the update is what opens the screen with it.
    Shell().popups->Update();
    EXPECT_EQ(screen->GetFleet(), fleet);
    EXPECT_EQ(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(Text(*screen, "FleetMan_All_Name_Title"), "Home Fleet");
    // SetFleet accepts any ship pointer, and one that is no fleet leaves the screen without a
    // fleet instead of keeping the last one.
    screen->SetFleet(lone);
    EXPECT_EQ(screen->GetFleet(), nullptr) << "a ship that is no fleet";
    InstallShipScreens(nullptr);
}

} // namespace
