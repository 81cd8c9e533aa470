// The rally point dialog on its package over a small seeded galaxy: setting a point's type and
// name, Cancel on a point just placed, Disband stopping its ships and clearing colony targets, and
// assigning a ship or a colony among None, Home and the player's points in text order.
#include "ShipScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Planets/Colony.h"
#include "Screens/Ships/RallyPointWnd.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/ShipScreens.h"
#include "Window/ListBoxWin.h"

namespace {

// Builds a rally point dialog over real galaxy objects, drives it as a player would and then reads
// the result off those objects. Each test fills the galaxy through Point, Colony and AddShip, and
// Open hands the dialog a point, a planet or a ship. Pick and Click then stand in for the list and
// the buttons. The button names carry only numbers: 1 cancels, 2 disbands and 3 sets. Everything a
// test adds by bare pointer has to be undone in TearDown before the base fixture's own teardown.
class RallyPointWndTest : public ShipScreenTest {
protected:
    // The assert macros matter: a fatal failure inside a called function only returns from that
    // function, so without them the setup would go on with a missing galaxy or window.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        g_currentPlayer = 0;
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        SetCreatedScreen("CRallyPointWnd", screen.get());
        screen->Create();
    }
    void TearDown() override {
        // Orbits are undone while planet and ship both still exist, so this comes before anything
        // is deleted.
        for (auto& [planet, ship] : orbiting) {
            planet->RemoveOrbitingShip(ship);
        }
        // Colony() makes these with a bare new. The loop variable is a reference to the slot, so
        // the slot itself is nulled and no later teardown step meets a freed colony; empty slots
        // pass through delete unharmed.
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        DropWindow(screen);
        ShipScreenTest::TearDown();
    }
    classRallyPoint* Point(int32_t owner, const char* name, int32_t column, int32_t row) {
        classRallyPoint* point = galaxy->CreateRallyPoint(owner);
        point->SetName(name);
        point->SetPosition(TileCentre(column, row));
        return point;
    }
    // The id doubles as the index into both the planet and the colony array, and planet and colony
    // share it. Use each id once per test, since a second call would overwrite both slots.
    classPlanet* Colony(int32_t id, int32_t column, int32_t row) {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetName("Colony" + std::to_string(id));
        planet->SetOwner(0);
        planet->SetActive(1);
        planet->SetColonised(1);
        planet->SetSectorMapper(mapper);
        planet->SetPosition(TileCentre(column, row));
        galaxy->planets[static_cast<size_t>(id)] = planet;
        // The count only grows: adding id 2 and then id 0 leaves it at 3, not 1.
        galaxy->planetCount = std::max(galaxy->planetCount, id + 1);
        auto* colony = new classColony();
        colony->colonyId = id;
        colony->owner = 0;
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        // The link is made by id rather than by pointer; the planet already stands in its slot by
        // now.
        colony->SetPlanet(id);
        return planet;
    }
    // Returns the item texts in list order. A missing list gives an empty result, so the caller's
    // comparison fails instead of the test crashing.
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        ListBoxWin* list = screen->GetList();
        for (ListBoxItem* item = list != nullptr ? list->GetFirstItem() : nullptr; item != nullptr; item = item->next) {
            items.emplace_back(item->Text());
        }
        return items;
    }
    void Pick(int32_t value) {
        // Tells the dialog of a pick directly, without touching the list's own selection. The code
        // carries the low 16 bits of the list's id, and the value passes through uint32_t so that
        // a negative one is not sign-extended into a wider parameter.
        screen->OnEvent(nullptr, EventCode(wevent::ItemPicked, screen->Id("Rally_Details_List_Back") & 0xFFFF),
                        static_cast<EventParam>(static_cast<uint32_t>(value)), 0);
    }
    // Opens the dialog as the popup manager does for a request.
    void Open(XRObject* point, classPlanet* planet, classStarShip* ship, int32_t newFlag) {
        PopupRequest request;
        request.RallyTarget = point;
        request.Planet = planet;
        request.Ship = ship;
        // 1 marks a point just placed, which Cancel then destroys; 0 marks one that existed
        // before.
        request.Flag = newFlag;
        ShipScreensLink link;
        // The request is unpacked into the dialog before it is shown, and the popup queue is not
        // involved.
        link.PreparePopup(kPopupRallyPoint, screen.get(), request);
        screen->Show();
    }

    std::unique_ptr<CRallyPointWnd> screen;
    // A test that puts a ship in orbit records the pair here, or TearDown will not take it out
    // again.
    std::vector<std::pair<classPlanet*, classStarShip*>> orbiting;
};

TEST_F(RallyPointWndTest, SettingAPointChoosesItsTypeAndRenamesItAsTheFieldReportsTheEdit) {
    classRallyPoint* point = Point(0, "Forward Base", 4, 4);
    // Set before opening, so that the dialog has a stored type to start from.
    point->SetMode(kRallyGatherFleets);
    Open(point, nullptr, nullptr, 0);
    // Mode 0 sets up a point; mode 1, seen when a ship is given, assigns one.
    EXPECT_EQ(screen->GetMode(), 0);
    EXPECT_EQ(Items(), (std::vector<std::string>{GameString("RallyPointWnd", "RallyPointType0"),
                                                 GameString("RallyPointWnd", "RallyPointType1"),
                                                 GameString("RallyPointWnd", "RallyPointType2")}));
    EXPECT_EQ(screen->GetChosenType(), kRallyGatherFleets);
    EXPECT_EQ(Text(*screen, "Rally_Details_Title"), "Forward Base");
    EXPECT_EQ(Text(*screen, "Rally_Diologue_Title"), GameString("RallyPointWnd", "RallyPointWndSet"));
    // Disband is on offer while a point is being set up, and hidden when one is being assigned.
    EXPECT_EQ(screen->GetField(screen->Id("Rally_Button_2"))->IsHiddenInTree(), 0);
    WriteShot(*screen, "RallyPointWnd.png");

    Pick(kRallyAutoAttack);
    // The name is taken as soon as the field reports the edit, cut to the field's limit.
    screen->SetFieldText(screen->Id("Rally_Details_Title"), std::string(100, 'x').c_str());
    screen->OnEvent(nullptr, EventCode(wevent::TextEdited, screen->Id("Rally_Details_Title") & 0xFFFF), 0, 0);
    // 100 characters go in and 64 are kept.
    EXPECT_EQ(point->GetName().size(), 64u);
    EXPECT_EQ(Click(*screen, "Rally_Button_3"), 1);
    EXPECT_EQ(point->GetMode(), kRallyAutoAttack);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(point->IsDestroyed(), 0);
    ExpectCleanLog();
}

TEST_F(RallyPointWndTest, CancelRemovesOnlyAPointJustPlaced) {
    classRallyPoint* kept = Point(0, "Kept", 2, 2);
    Open(kept, nullptr, nullptr, 0);
    Click(*screen, "Rally_Button_1");
    EXPECT_EQ(kept->IsDestroyed(), 0);
    classRallyPoint* placed = Point(0, "Placed", 3, 3);
    // Differs from the first opening only in the flag, so the flag alone decides whether Cancel
    // destroys the point.
    Open(placed, nullptr, nullptr, 1);
    Click(*screen, "Rally_Button_1");
    EXPECT_NE(placed->IsDestroyed(), 0);
    EXPECT_EQ(placed->IsActive(), 0);
}

TEST_F(RallyPointWndTest, DisbandingStopsItsShipsAndLeavesNoColonyTarget) {
    classRallyPoint* point = Point(0, "Muster", 5, 5);
    classPlanet* planet = Colony(0, 1, 1);
    planet->GetColony()->SetRallyTarget(point);
    classShipTypes* design = Design("Scout", {Component(kComponentHull, "Small Hull", {})});
    classStarShip* ship = AddShip(0, 2, 2, design, "Runner");
    // The ship needs real orders first, or finding none after Disband would prove nothing.
    ASSERT_TRUE(ship->SetDestination(point->GetPosition(), false));
    ship->pTargetRallyPoint = point;
    ASSERT_TRUE(ship->HasOrders());
    Open(point, nullptr, nullptr, 0);
    Click(*screen, "Rally_Button_2");
    // The point is flagged as destroyed rather than freed, so it can still be read here.
    EXPECT_NE(point->IsDestroyed(), 0);
    EXPECT_FALSE(ship->HasOrders());
    EXPECT_EQ(ship->pTargetRallyPoint, nullptr);
    EXPECT_EQ(planet->GetColony()->rallyTarget, nullptr);
}

TEST_F(RallyPointWndTest, AShipIsOfferedNoneHomeAndThePlayersPointsInTextOrder) {
    // Created in reverse and in mixed case on purpose: a plain byte comparison would put "Beta"
    // before "alpha", as capitals sort first.
    classRallyPoint* gamma = Point(0, "gamma", 6, 6);
    Point(0, "Beta", 5, 5);
    Point(0, "alpha", 4, 4);
    Point(1, "Alien", 3, 3)->SetName("Alien");
    classRallyPoint* gone = Point(0, "Gone", 2, 6);
    gone->SetDestroyed(1);
    classShipTypes* design = Design("Scout", {Component(kComponentHull, "Small Hull", {})});
    // The small galaxy gives the player no territory to measure range from: the owner's ships
    // reach every tile as a monster civilization's do.
    galaxy->GetCivilization(0)->civType = kCivTypeMonsters;
    classStarShip* ship = AddShip(0, 2, 2, design, "Runner");
    Open(nullptr, nullptr, ship, 0);
    EXPECT_EQ(screen->GetMode(), 1);
    const std::string tile = FormatText(" (%ld,%ld)", gamma->GetTileX(), gamma->GetTileY());
    const std::vector<std::string> items = Items();
    // Five points exist, but the other player's and the destroyed one drop out; the remaining
    // three plus None and Home make five rows.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], GameString("RallyPointWnd", "None"));
    EXPECT_EQ(items[1], GameString("RallyPointWnd", "Home"));
    // Only the name is compared, because the point's tile follows it, as the full check on gamma
    // shows.
    EXPECT_EQ(items[2].substr(0, 5), "alpha");
    EXPECT_EQ(items[3].substr(0, 4), "Beta");
    EXPECT_EQ(items[4], "gamma" + tile);
    EXPECT_NE(screen->GetField(screen->Id("Rally_Button_2"))->IsHiddenInTree(), 0);
    EXPECT_EQ(Text(*screen, "Rally_Details_Title"), GameString("RallyPointWnd", "None"));
    WriteShot(*screen, "RallyPointWnd_Assign.png");

    // A ship without a home planet that chooses Home only has its orders cleared.
    Pick(CRallyPointWnd::kHomeValue);
    EXPECT_FALSE(screen->IsHomeChosen());

    Pick(gamma->GetId());
    EXPECT_EQ(screen->GetRallyPoint(), gamma);
    Click(*screen, "Rally_Button_3");
    EXPECT_EQ(ship->pTargetRallyPoint, gamma);
    EXPECT_TRUE(ship->HasOrders());

    // None then Set clears the ship's orders.
    Open(gamma, nullptr, ship, 0);
    EXPECT_EQ(screen->GetRallyPoint(), gamma);
    Pick(CRallyPointWnd::kNoneValue);
    Click(*screen, "Rally_Button_3");
    EXPECT_FALSE(ship->HasOrders());
    ExpectCleanLog();
}

TEST_F(RallyPointWndTest, AShipInOrbitIsNotOfferedHomeAndAColonyGetsItsTarget) {
    classRallyPoint* point = Point(0, "Muster", 5, 5);
    classPlanet* planet = Colony(0, 1, 1);
    classShipTypes* design = Design("Scout", {Component(kComponentHull, "Small Hull", {})});
    classStarShip* ship = AddShip(0, 1, 1, design, "Docked");
    // Zero means the planet took the ship into orbit.
    ASSERT_EQ(planet->AddOrbitingShip(ship, 0), 0);
    orbiting.emplace_back(planet, ship);
    Open(nullptr, nullptr, ship, 0);
    // None and the one point; Home would make it three.
    EXPECT_EQ(Items().size(), 2u);

    // A colony's target goes through the planet rally request with its current target chosen.
    QueuePlanetRallyPointWindow(planet);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    // Read from the queue without running it, then passed to Open by hand.
    const PopupRequest request = Shell().popups->RequestAt(0);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupRallyPoint);
    Open(request.RallyTarget, dynamic_cast<classPlanet*>(request.Planet), nullptr, 0);
    EXPECT_EQ(Items().size(), 2u);
    Pick(point->GetId());
    Click(*screen, "Rally_Button_3");
    EXPECT_EQ(planet->GetColony()->rallyTarget, point);
}

} // namespace
