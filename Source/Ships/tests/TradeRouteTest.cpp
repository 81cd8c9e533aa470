// Trade routes: the usable slots, founding a route with a freighter and its messages, the
// freighter's shuttle, the route's income, the routes' values, cancelling and ending routes, the
// sector crossing search and the route's saved image with its freighter.
#include "Civs/CivMessage.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "ShipTestSupport.h"
#include "Ships/Starbase.h"
#include "Ships/TradeRoute.h"
#include "Rules/StarbaseModule.h"

#include <cstring>
#include <functional>

namespace {

using RouteBytes = std::vector<uint8_t>;

// A freighter to which a star's tile is open while its path is searched, but that stops at the star
// when it gets there: a block its route's search does not see.
class StarBlindFreighter : public classStarShip {
public:
    // The same call is made while a path is searched and when the ship really moves; the move mode
    // tells the two apart. Ignoring it during the search makes the star's tile look open, and
    // passing it on otherwise lets the star stop the ship.
    void OnEnterStar(classStar* star) override {
        if (nMoveMode != kMovePathCost) {
            classStarShip::OnEnterStar(star);
        }
    }
};

// Slots 1 and 2 at relation 5, with a colony each in row 2, ten columns apart, which gives the
// round trip of 20 tiles used below. The current player is slot 0, who has no part in the route;
// tests about messages to the human player switch to slot 1. One trade slot is usable unless a
// test raises the ability.
class TradeRouteTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        g_currentPlayer = 0;
        home = Civ(1);
        partner = Civ(2);
        home->relations[2] = 5;
        partner->relations[1] = 5;
        source = ColonyAt(3, 2, 2, 1, 5000);
        destination = ColonyAt(4, 12, 2, 2, 5000);
    }

    void TearDown() override {
        // The colonies made by ColonyAt belong to the galaxy's array. Taking the element by
        // reference clears the slot as well as freeing the colony, so no dangling pointer is left
        // for the base class's teardown.
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        ShipTest::TearDown();
    }

    // Adds a civilization; it does not look one up. Slots 1 and 2 are already made by SetUp and
    // are reached through home and partner.
    classCivilization* Civ(int32_t slot) {
        classCivilization* civ = AddCiv(slot);
        civ->slotIndex = slot;
        return civ;
    }

    // Makes an active, owned planet and its colony, filed under the planet's id. Each id can be
    // used once per test, because a second colony under the same id would overwrite the first,
    // which would then never be freed.
    classPlanet* ColonyAt(int32_t id, int32_t column, int32_t row, int32_t owner, int32_t population) {
        classPlanet* planet = AddPlanet(id, column, row);
        planet->SetActive(1);
        planet->SetOwner(owner);
        planet->SetColonised(1);
        auto* colony = new classColony;
        colony->Reset();
        colony->planetId = id;
        colony->owner = owner;
        colony->population = population;
        colony->planet = planet;
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        return planet;
    }

    // A freighter of the owner standing beside its home colony's planet.
    template <class Ship = classStarShip> classStarShip* Freighter(int32_t owner, classPlanet* home) {
        classStarShip* ship = AddShip<Ship>(owner, home->GetTileX() + 1, home->GetTileY());
        classShipTypes* design = MakeDesign(0);
        design->currentStats.speed = 3;
        GiveDesign(ship, design);
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        ship->nAbilities |= kShipAbilityTrade;
        // Far enough for the longest route here, 38 tiles from row 2 to row 40, so range never
        // decides whether a route can be founded.
        ship->nRange = 50;
        // The id follows the length of the fixture's ship list, so freighters made one after
        // another differ. That matters because a route records its freighter by id.
        ship->SetId(static_cast<int32_t>(ships.size()) + 100);
        // The colony is found through the planet's id, so the planet has to come from ColonyAt.
        ship->SetHomeColony(galaxy->colonies[static_cast<size_t>(home->GetId())]);
        return ship;
    }

    // Founds a route with a new freighter on each call, so a usable slot must be free. A failed
    // founding is reported with EXPECT, because ASSERT cannot be used in a function that returns a
    // value; the callers then check the returned route for null.
    classTradeRoute* Founded() {
        classStarShip* ship = Freighter(1, source);
        EXPECT_EQ(ship->EstablishTradeRoute(destination), 1);
        return home->FindTradeRouteByFreighter(ship);
    }

    static RouteBytes Written(const classTradeRoute& route) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        route.Save(buffer);
        // The position after saving is the number of bytes written, so only those are copied and
        // not the rest of the buffer.
        return RouteBytes(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    }

    static int32_t WordAt(const RouteBytes& bytes, size_t offset) {
        int32_t value = 0;
        // Copied byte by byte because the offset need not be aligned for an int32_t. The caller
        // makes sure that four bytes are there.
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
        return value;
    }

    classCivilization* home = nullptr;
    classCivilization* partner = nullptr;
    classPlanet* source = nullptr;
    classPlanet* destination = nullptr;
};

TEST_F(TradeRouteTest, UsableSlotsFollowTradeAbilityAndTheCouncil) {
    // One row for each rule on the number of slots. A law value other than 0 also switches the law
    // on, so the one field stands for both its state and its limit.
    struct Case {
        int32_t mayTrade;
        int32_t ability;
        int32_t law14;
        int32_t alignment;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 4, 0, 50, 0},                      // not trading: no slot at all
        {1, -3, 0, 50, 1},                     // a negative ability counts as 0: the galaxy's base
        {1, 4, 0, 50, 5},  {1, 30, 0, 50, 12}, // at most twelve
        {1, 4, 2, 30, 2},                      // an evil-leaning civilization under the law
        {1, 4, 2, 50, 5},                      // the law leaves the others alone
    };
    // With ability 4 the count is 1 + 4 = 5; with 30 it would be 31 and is held at 12; with -3 the
    // ability counts as 0 and the base of 1 remains. The law's 2 replaces the 5 at alignment 30,
    // but not at 50.
    for (const Case& c : cases) {
        home->mayTrade = c.mayTrade;
        home->abilityTotals[kAbilityTradeRoutes] = c.ability;
        SetLaw(kLawTradeRouteLimit, c.law14 != 0 ? 1 : 0, c.law14);
        home->alignmentScore = c.alignment;
        EXPECT_EQ(home->GetMaxTradeRoutes(), c.expected)
            << "mayTrade " << c.mayTrade << " ability " << c.ability << " law " << c.law14;
    }
}

TEST_F(TradeRouteTest, FreighterFoundsRouteAndStartsTowardTheDestination) {
    classStarShip* ship = Freighter(1, source);
    ASSERT_EQ(ship->EstablishTradeRoute(destination), 1);
    classTradeRoute* route = home->GetTradeRoute(0);
    EXPECT_TRUE(route->IsEstablished());
    EXPECT_EQ(route->source, source);
    EXPECT_EQ(route->destination, destination);
    EXPECT_EQ(route->currentEnd, destination);
    EXPECT_EQ(route->freighterId, ship->GetId());
    // Ten tiles out and ten back.
    EXPECT_EQ(route->GetRouteLength(false), 20);
    EXPECT_EQ(home->FindTradeRouteByFreighter(ship), route);
    EXPECT_TRUE(ship->IsOnTradeRoute());
    EXPECT_EQ(ship->nTradeRouteIndex, 0);
    EXPECT_EQ(ship->pTargetPlanet, destination);
    EXPECT_EQ(ship->nMovesLeft, 0) << "it starts moving next turn";
    EXPECT_EQ(ship->GetTileX(), source->GetTileX() + 1) << "placed on the first step off the source";
    EXPECT_EQ(home->CountActiveTradeRoutes(), 1);
    // The ability is not raised here, so the one usable slot is now taken and there is no other to
    // offer.
    EXPECT_EQ(home->FindFreeTradeRouteSlot(), -1);

    // Two computer players: nothing for the human player to see, but the freighter is redrawn.
    EXPECT_TRUE(hooks.CallsNamed("QueueMessageBoxAt").empty());
    bool redrawn = false;
    // Other objects and codes may be reported too, so the list is searched for this ship's redraw
    // rather than compared as a whole.
    for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
        redrawn = redrawn || (call.code == 1031 && call.object == ship);
    }
    EXPECT_TRUE(redrawn);
    // Founding makes one such call by itself. Tests that count notices for an ended route
    // therefore note the number beforehand and compare the difference.
    EXPECT_EQ(hooks.CallsNamed("NotifyTradeRouteRemoved").size(), 1u);
}

TEST_F(TradeRouteTest, HumanPlayersFreighterIsToldOnlyAtTheLimit) {
    g_currentPlayer = 1;
    ASSERT_NE(Founded(), nullptr);
    // Founding may queue other boxes as well, so the limit box is measured against this number and
    // not against zero.
    const size_t afterFounding = hooks.CallsNamed("QueueMessageBoxAt").size();
    size_t founding = 0;
    for (const auto& call : hooks.CallsNamed("QueueMessageBoxAt")) {
        // A box is recognised by the picture its text starts with; a backward search from position
        // 0 matches only there.
        founding += call.text.rfind("Gfx\\TradeRouteEstablished.png", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(founding, 1u) << "the founding message";
    EXPECT_EQ(hooks.CallsNamed("QueueMiniEventMessage").size(), 1u) << "the first route of the game";
    ASSERT_EQ(home->GetMessageHistoryCount(), 1);
    // Type 25 is the founding message in the history; a broken route is entered as 26.
    EXPECT_EQ(home->messageHistory[0].type, 25);

    classStarShip* second = Freighter(1, source);
    EXPECT_EQ(second->EstablishTradeRoute(destination), 0) << "the only usable slot is taken";
    EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt").size(), afterFounding + 1) << "the limit box";

    // One base slot and an ability of 1 make two. The second route joins the same two planets as
    // the first, so a pair of planets may have more than one route.
    home->abilityTotals[kAbilityTradeRoutes] = 1;
    EXPECT_EQ(second->EstablishTradeRoute(destination), 1) << "a second slot opened";
    EXPECT_EQ(hooks.CallsNamed("QueueMiniEventMessage").size(), 1u) << "only the first route is an event";
}

TEST_F(TradeRouteTest, IncomeFollowsPopulationAgeAndTreasury) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    // Heading for the destination 9 tiles away on a 20-tile round trip: 1 tile covered, the
    // shortest band. Population 10,000: h = trunc((100^0.4) x 3 / 2) = 9.
    EXPECT_EQ(route->GetTripProgress(), 1);
    EXPECT_EQ(home->CalcTradeRouteIncome(route), 1) << "trunc(0.1 x 9 + 1)";
    galaxy->year = 2237;
    EXPECT_EQ(home->CalcTradeRouteIncome(route), 4) << "ten years add 30: trunc(0.1 x 39 + 1)";
    // Counted from 2100 the route would be 137 years old in 2237. Held to 2227 it is 10, and the
    // bonus stays at 10 x 3 = 30.
    route->creationYear = 2100;
    EXPECT_EQ(home->CalcTradeRouteIncome(route), 4) << "a year before 2227 counts from 2227";
    // The same 4 as before goes in: 4^0.85 is about 3.25, cut to 3.
    home->treasury = 20000;
    EXPECT_EQ(home->CalcTradeRouteIncome(route), 3) << "trunc(4^0.85) for a rich civilization";
    // Put back so that the reduction for wealth plays no part in the checks that follow.
    home->treasury = 0;

    route->freighter->pTargetPlanet = ColonyAt(9, 20, 20, 2, 100);
    EXPECT_EQ(route->GetTripProgress(), 0) << "heading for neither end";
    route->freighter->pTargetPlanet = source;
    // The freighter has not moved and is still one tile from the source. On the way home only that
    // tile is left, so 19 of the 20 count as covered.
    EXPECT_EQ(route->GetTripProgress(), 20 - 1);

    route->freighter->ClearOrders(0);
    // Both the orders and the target are removed, which leaves the freighter with nowhere to go
    // although its route still exists.
    route->freighter->pTargetPlanet = nullptr;
    EXPECT_EQ(home->CalcTradeRouteIncome(route), 0) << "a freighter without orders earns nothing";
}

TEST_F(TradeRouteTest, RouteValuesAndTradeIncomeComeFromTheRealRoutes) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    galaxy->year = 2237;
    EXPECT_EQ(home->CalcTradeIncome(), 4);
    // The one route is worth 4 to each side. It is the owner's own route and the partner's foreign
    // one, so the same figure appears under different calls, and the owner's foreign value stays
    // 0.
    EXPECT_EQ(partner->CalcTradeIncome(), 4) << "the partner earns from the route to its planet too";
    EXPECT_EQ(home->GetOwnRouteValue(), 4);
    EXPECT_EQ(home->GetRouteValueTo(2), 4);
    EXPECT_EQ(home->GetRouteValueTo(3), 0);
    EXPECT_EQ(partner->GetForeignRouteValue(), 4);
    EXPECT_EQ(home->GetForeignRouteValue(), 0);
    EXPECT_TRUE(home->HasTradeRouteWith(partner));
    EXPECT_TRUE(partner->HasTradeRouteWith(home));
    EXPECT_FALSE(home->HasTradeRouteWith(home));

    // Only the flag changes and no route is cancelled. The counts and the income still drop to 0,
    // so they have to test the flag themselves.
    home->mayTrade = 0;
    EXPECT_EQ(home->CountActiveTradeRoutes(), 0) << "not trading: no route counts";
    EXPECT_EQ(home->GetOwnRouteValue(), 0);
    EXPECT_EQ(home->CalcTradeIncome(), 0);
}

TEST_F(TradeRouteTest, TheFreighterProtectionLawTakesItsCutWhileItsStateIsNonZero) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    galaxy->year = 2237;
    struct Case {
        int32_t state;
        int32_t income;
    };
    // 4 x 50 / 100 = 2 taken while the law is in force.
    for (const Case& c : {Case{0, 4}, Case{1, 2}, Case{2, 2}}) {
        SetLaw(kLawTradeFederation, c.state, 50);
        EXPECT_EQ(home->CalcTradeIncome(), c.income) << c.state;
        EXPECT_EQ(home->CalcOwnTradeIncome(), c.income) << c.state;
    }
}

TEST_F(TradeRouteTest, CancelRetiresTheFreighterForGood) {
    g_currentPlayer = 1;
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    classStarShip* ship = route->freighter;
    // Starts at 1 to show that cancelling sets the count to 3 outright. At 3 Destroy no longer
    // sends the freighter back to the source, so the ship is really gone.
    ship->nFreighterLosses = 1;
    home->CancelRoutesFromPlanet(source);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(ship->nFreighterLosses, 3);
    EXPECT_EQ(ship->nTradeRouteIndex, -1);
    EXPECT_FALSE(route->IsEstablished());
    EXPECT_EQ(route->freighterId, -1);
    // The freed slot gets the founding year 2227 again, so nothing of the old route's age is
    // carried into the next one.
    EXPECT_EQ(route->creationYear, 2227);
    EXPECT_EQ(home->GetActiveTradeRouteCount(), 0);
    EXPECT_EQ(home->FindFreeTradeRouteSlot(), 0) << "the slot can be used again";
    EXPECT_EQ(home->messageHistory.Back().type, 26) << "the human player hears of the broken route";
}

TEST_F(TradeRouteTest, ACancelledRouteIsReportedOnceAndNotAsDestroyed) {
    g_currentPlayer = 1;
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    classStarShip* ship = route->freighter;
    // Cancelling destroys the freighter, and a freighter's final loss also ends its route.
    // Comparing the counts before and after shows that the two do not both report the same end.
    const size_t removedBefore = hooks.CallsNamed("NotifyTradeRouteRemoved").size();
    const int32_t messagesBefore = home->GetMessageHistoryCount();
    home->CancelTradeRoutesTo(partner);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_FALSE(route->IsEstablished());
    EXPECT_EQ(hooks.CallsNamed("NotifyTradeRouteRemoved").size(), removedBefore + 1) << "one notice per route";
    EXPECT_EQ(home->GetMessageHistoryCount(), messagesBefore + 1) << "one broken-route message";
    // This picture belongs to the message for a freighter lost for good, which the test of the
    // third loss expects to find.
    for (const auto& call : hooks.CallsNamed("QueueMessageBoxAt")) {
        EXPECT_NE(call.text.rfind("Gfx\\conquered.png", 0), 0u) << "a cancelled route was not destroyed";
    }
}

// Each cause is run against a route of its own and then undone, so that the next route can be
// founded. The relations, the embargo, the right to trade and the dead flag have to be back at
// their old values for that.
TEST_F(TradeRouteTest, RoutesEndOnWarEmbargoLeavingTheCouncilAndElimination) {
    struct Cause {
        const char* name;
        std::function<void()> happen;
        std::function<void()> undo;
    };
    const Cause causes[] = {
        {"war declared on the route's owner", [&] { partner->DeclareWarOn(1); },
         [&] {
             home->relations[2] = 5;
             partner->relations[1] = 5;
         }},
        {"war declared by the route's owner", [&] { home->DeclareWarOn(2); },
         [&] {
             home->relations[2] = 5;
             partner->relations[1] = 5;
         }},
        {"embargo by the partner", [&] { partner->SetEmbargo(1, 1); }, [&] { partner->embargo[1] = 0; }},
        {"the partner leaves the council", [&] { partner->LeaveDavudiVizuzid(); }, [&] { partner->mayTrade = 1; }},
        {"the owner leaves the council", [&] { home->LeaveDavudiVizuzid(); }, [&] { home->mayTrade = 1; }},
        {"the partner is eliminated", [&] { partner->KillCivilization(); }, [&] { partner->dead = 0; }},
    };
    for (const Cause& cause : causes) {
        // There is one usable slot, so founding succeeds only if the cause before this one really
        // ended its route.
        classTradeRoute* route = Founded();
        ASSERT_NE(route, nullptr) << cause.name;
        // Taken before the cause runs, because ending the route may drop its link to the
        // freighter.
        classStarShip* ship = route->freighter;
        cause.happen();
        EXPECT_FALSE(route->IsEstablished()) << cause.name;
        EXPECT_TRUE(ship->IsDestroyed()) << cause.name;
        EXPECT_EQ(home->GetActiveTradeRouteCount(), 0) << cause.name;
        cause.undo();
    }
    // An embargo lifted again ends nothing.
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    partner->SetEmbargo(1, 0);
    EXPECT_TRUE(route->IsEstablished());
}

// The start of the turn's route check: a planet of the route that changed owner since it was founded
// (a conquest, a colony lost) ends the route; a route whose planets kept their owners stays.
TEST_F(TradeRouteTest, TheStartOfTheTurnEndsRoutesWhosePlanetsChangedOwner) {
    struct Case {
        const char* name;
        classPlanet** planet;
        int32_t newOwner;
        bool ends;
    };
    const Case cases[] = {
        {"both planets kept their owners", &source, 1, false},
        {"the source was conquered by the partner", &source, 2, true},
        {"the destination was taken by the route's owner", &destination, 1, true},
        {"the destination lost its colony", &destination, -1, true},
        {"the destination passed to a civilization that does not exist", &destination, 7, true},
    };
    for (const Case& c : cases) {
        classTradeRoute* route = Founded();
        ASSERT_NE(route, nullptr) << c.name;
        classStarShip* ship = route->freighter;
        // The planets are shared by all the cases, so the old owner is put back before the next
        // route is founded.
        const int32_t oldOwner = (*c.planet)->GetOwner();
        (*c.planet)->SetOwner(c.newOwner);
        // The return value is the number of routes still running: 1 if the route was kept, 0 if it
        // was ended.
        EXPECT_EQ(home->UpdateTradeRoutes(), c.ends ? 0 : 1) << c.name;
        EXPECT_EQ(!route->IsEstablished(), c.ends) << c.name;
        EXPECT_EQ(ship->IsDestroyed(), c.ends) << c.name;
        EXPECT_EQ(home->GetActiveTradeRouteCount(), c.ends ? 0 : 1) << c.name;
        (*c.planet)->SetOwner(oldOwner);
        // A route that stayed would hold the only usable slot and make the next founding fail.
        if (route->IsEstablished()) {
            route->Cancel();
        }
    }
}

// A route whose destination is lost ends at once, not at the next turn's start: the colony
// removed, or the planet passed to another civilization.
TEST_F(TradeRouteTest, RoutesToALostDestinationEndAtOnce) {
    // The civilization that takes the planet in the second loss has to exist first.
    Civ(3);
    const std::function<void()> losses[] = {
        [&] { galaxy->RemoveColony(destination->GetId()); },
        [&] { destination->ChangeOwner(3, 1, 1, -1); },
    };
    int32_t id = 4;
    for (const auto& lose : losses) {
        // The first pass uses the fixture's own destination, id 4. Its colony is gone afterwards,
        // so the second pass makes a new one with id 5 at (12, 4). The losses read destination
        // only when they are called, so they act on the new planet.
        if (id != 4) {
            destination = ColonyAt(id, 12, 4, 2, 5000);
        }
        ++id;
        classTradeRoute* route = Founded();
        ASSERT_NE(route, nullptr);
        lose();
        EXPECT_FALSE(route->IsEstablished());
        // Both endings are allowed: the route has let go of the ship, or still points to a
        // destroyed one. The null check has to come first.
        EXPECT_TRUE(route->freighter == nullptr || route->freighter->IsDestroyed());
        EXPECT_EQ(home->GetActiveTradeRouteCount(), 0);
    }
}

// A freighter blocked on its route plans the route's one path again, and the planned path leads
// onto the same tile. The turn's playback moves a ship frame after frame while it has moves left,
// planning again when it has no path; a freighter's plans were never counted toward the turn's limit
// of plans, so one blocked this way was planned and blocked again without end and the turn never
// ended. Its plans count now: at the limit it stops for the turn and keeps its route.
TEST_F(TradeRouteTest, AFreighterBlockedOnItsRouteStopsAtTheTurnsPlanLimitAndKeepsItsRoute) {
    classStarShip* ship = Freighter<StarBlindFreighter>(1, source);
    ASSERT_EQ(ship->EstablishTradeRoute(destination), 1);
    classTradeRoute* route = home->FindTradeRouteByFreighter(ship);
    ASSERT_NE(route, nullptr);
    ship->nBlockedMoves = 0;
    ship->nMovesLeft = 1; // a freighter's turn
    // PrepareMove returns 0 when the ship has a path to follow, and 1 when there is no move to
    // make this turn.
    ASSERT_EQ(ship->PrepareMove(), 0) << "the turn's plan";
    const ShipPathStep* step = ship->GetPathHead();
    ASSERT_NE(step, nullptr);
    // The tile the first step leads to: position plus displacement, at 100 units to a tile. A ship
    // at x 350 with a step of 100 reaches 450, which is column 4.
    const int32_t column = static_cast<int32_t>(ship->GetPosition().x + step->displacement.x) / 100;
    const int32_t row = static_cast<int32_t>(ship->GetPosition().y + step->displacement.y) / 100;
    // Placed only after the path is planned, so the ship already has a step onto this tile and is
    // stopped there.
    AddStar(0, column, row)->SetActive(1);
    int32_t frames = 0;
    // The second condition is a brake: if the plans were not counted, the loop would end here and
    // the check on the frames would fail, where otherwise the test would hang.
    while (ship->nMovesLeft > 0 && frames < 4 * kMaxPathPlansPerTurn) {
        ++frames;
        // One frame of the computer players' moves for this ship.
        if (ship->ExecuteMove() == 0) {
            // A failed move drops the path, which makes the next condition plan again within the
            // same frame.
            ship->ClearPath(true);
        }
        if (ship->GetPathHead() == nullptr && ship->PrepareMove() == 1) {
            // No path can be had this turn: giving up the remaining moves ends the loop, while the
            // route itself is kept, as the checks below show.
            ship->nMovesLeft = 0;
            ship->ClearOrders(1);
        }
    }
    EXPECT_LE(frames, kMaxPathPlansPerTurn + 1) << "the turn's moves end";
    EXPECT_EQ(ship->nMovesLeft, 0);
    EXPECT_FALSE(ship->GetTileX() == column && ship->GetTileY() == row);
    EXPECT_TRUE(ship->IsOnTradeRoute());
    EXPECT_EQ(ship->pTargetPlanet, destination) << "it heads on next turn";
    EXPECT_TRUE(route->IsEstablished());
}

// The route's path search checks every tile but its goal. A goal left from an ordinary plan on the
// tile of a star let the route's path cross the star, which stops the freighter when it gets there:
// planned again, the path crossed it again, without end. The route's search takes its own goal.
TEST_F(TradeRouteTest, ARoutesPathDoesNotCrossAStarOnATileLeftFromAnEarlierPlan) {
    classStarShip* ship = Freighter(1, source);
    // Column 5 in row 2, on the straight line from the freighter in column 3 to the destination in
    // column 12.
    const int32_t starColumn = ship->GetTileX() + 2;
    AddStar(0, starColumn, ship->GetTileY())->SetActive(1);
    // Stands for a goal left by an earlier plan. It lies exactly on the star, the one tile a
    // search would not check if it kept this goal.
    ship->nPathGoalX = starColumn;
    ship->nPathGoalY = ship->GetTileY();
    ASSERT_EQ(ship->EstablishTradeRoute(destination), 1);
    classTradeRoute* route = home->FindTradeRouteByFreighter(ship);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(ship->nPathGoalX, destination->GetTileX());
    // Twelve turns of one move each are enough to pass column 5 from column 3, even with a detour
    // round the star.
    for (int32_t turn = 0; turn < 12 && route->IsEstablished(); ++turn) {
        ship->nBlockedMoves = 0;
        ship->nMovesLeft = 1;
        ship->ExecuteMove();
        // The star stands in the destination's row, so the two comparisons together mean the
        // star's own tile.
        EXPECT_FALSE(ship->GetTileX() == starColumn && ship->GetTileY() == destination->GetTileY()) << turn;
        EXPECT_LT(ship->nBlockedMoves, kMaxPathPlansPerTurn) << turn;
        if (ship->GetPathHead() == nullptr) {
            ship->PrepareMove();
        }
    }
    EXPECT_TRUE(route->IsEstablished());
    EXPECT_GT(ship->GetTileX(), starColumn) << "it went round the star";
}

TEST_F(TradeRouteTest, TheWarTradeLawEndsRoutesToEnemies) {
    struct Case {
        const char* name;
        int32_t lawState;
        int32_t relation;
        bool ends;
    };
    // The law ends a route only when its state is exactly 1 and the relation is war. Each of the
    // other rows takes away one of the two conditions.
    const Case cases[] = {
        {"law in force, at war", 1, 1, true},
        {"no law", 0, 1, false},
        {"law in another state", 2, 1, false},
        {"law in force, at peace", 1, 4, false},
    };
    for (const Case& c : cases) {
        classTradeRoute* route = Founded();
        ASSERT_NE(route, nullptr) << c.name;
        // A war that began without a declaration leaves the route standing.
        home->relations[2] = c.relation;
        partner->relations[1] = c.relation;
        SetLaw(kLawWarTariff, c.lawState, 25);
        home->EndTradeRoutesUnderWarLaw();
        EXPECT_EQ(!route->IsEstablished(), c.ends) << c.name;
        EXPECT_EQ(home->CountActiveTradeRoutes(), c.ends ? 0 : 1) << c.name;
        // Runs in every case, including the one where the law has already ended the route, so
        // cancelling an ended route must do no harm. It frees the single slot for the next case.
        route->Cancel();
        home->relations[2] = 5;
        partner->relations[1] = 5;
        SetLaw(kLawWarTariff, 0);
    }
}

TEST_F(TradeRouteTest, BeatenFreighterRestartsFromTheSourceUntilItsThirdLossEndsTheRoute) {
    g_currentPlayer = 1;
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    classStarShip* ship = route->freighter;
    // Moved to the far end so that a restart can be seen: standing at the destination, the ship
    // could not be beside the source by itself.
    ship->SetPosition(destination->GetPosition());
    ship->UpdateSector();
    ship->nDamage = 4;
    // The first loss: the count goes from 0 to 1, the damage is cleared and the ship is put back
    // at the start of its route, inactive for now.
    ship->Destroy(1);
    EXPECT_FALSE(ship->IsDestroyed());
    EXPECT_FALSE(ship->IsActive()) << "off the map until the owner's next turn";
    EXPECT_EQ(ship->nFreighterLosses, 1);
    EXPECT_EQ(ship->nDamage, 0);
    EXPECT_TRUE(route->IsEstablished());
    EXPECT_EQ(route->currentEnd, destination) << "sent out again toward the destination";
    EXPECT_EQ(ship->GetTileX(), source->GetTileX() + 1) << "restarted from the source";

    const size_t removedBefore = hooks.CallsNamed("NotifyTradeRouteRemoved").size();
    // Plays the owner's next turn, which brings the ship back on the map. The count is then set to
    // 3 directly instead of beating the ship again and again.
    ship->SetActive(1);
    ship->nFreighterLosses = 3;
    ship->Destroy(1);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_FALSE(route->IsEstablished());
    EXPECT_EQ(home->FindFreeTradeRouteSlot(), 0);
    const auto removed = hooks.CallsNamed("NotifyTradeRouteRemoved");
    ASSERT_EQ(removed.size(), removedBefore + 1);
    EXPECT_EQ(removed.back().code, 1);
    EXPECT_EQ(removed.back().text, "0");
    bool told = false;
    for (const auto& call : hooks.CallsNamed("QueueMessageBoxAt")) {
        told = told || call.text.rfind("Gfx\\conquered.png", 0) == 0;
    }
    EXPECT_TRUE(told) << "the current player owns the source";
}

TEST_F(TradeRouteTest, FreighterOfPersistentTradersNeverCountsALoss) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    classStarShip* ship = route->freighter;
    home->abilityTotals[37] = 1;
    // With the ability total above set, destruction puts the count back to 0; it does not go on
    // from 2 to 3, so the route can never run out of restarts.
    ship->nFreighterLosses = 2;
    ship->Destroy(1);
    EXPECT_FALSE(ship->IsDestroyed());
    EXPECT_EQ(ship->nFreighterLosses, 0);
    EXPECT_TRUE(route->IsEstablished());
}

TEST_F(TradeRouteTest, RouteThatCannotRestartLetsItsFreighterGoOnTheMap) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    classStarShip* ship = route->freighter;
    // Without a destination there is no path to start on, so the restart has to fail.
    route->destination = nullptr;
    EXPECT_FALSE(route->RestartFreighter());
    EXPECT_FALSE(ship->IsDestroyed());
    EXPECT_FALSE(ship->IsOnTradeRoute()) << "an ordinary ship again, saved with the others";
    EXPECT_EQ(ship->nTradeRouteIndex, -1);
    // The link is cut on both sides: the ship no longer has a route index, and the route no longer
    // has a ship.
    EXPECT_EQ(route->freighter, nullptr);
}

// A freighter pushed off its route's one path finds no path along it. It heads for the end it was
// going to, and when no path leads there the route starts it again from the source; on the next
// turn it goes on along the route.
TEST_F(TradeRouteTest, AFreighterOffItsRoutesPathIsStartedAgainFromTheSource) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    classStarShip* ship = route->freighter;
    ASSERT_EQ(route->currentEnd, destination);
    ship->ClearPath(true);
    // Two columns right of the source and three rows below it, while the route runs along row 2.
    ship->SetPosition(TileCentre(source->GetTileX() + 2, source->GetTileY() + 3));
    ship->UpdateSector();
    ship->nMovesLeft = 3;
    // The ship had 3 moves but was set back to the source, which uses up the turn: the result is 1
    // and the moves are 0.
    EXPECT_EQ(ship->PrepareMove(), 1) << "it starts moving next turn";
    EXPECT_TRUE(ship->IsOnTradeRoute());
    EXPECT_EQ(ship->pTargetPlanet, destination);
    EXPECT_EQ(ship->GetTileX(), source->GetTileX() + 1) << "on the first step of its route from the source";
    EXPECT_EQ(ship->GetTileY(), source->GetTileY());
    EXPECT_EQ(ship->nMovesLeft, 0);

    // What the turn does with a ship that has nothing to do this turn, then the next turn.
    ship->ClearOrders(1);
    // A new turn starts with no plans counted; without this reset the plans of the turn before
    // would still count toward the limit.
    ship->nBlockedMoves = 0;
    ship->nMovesLeft = 3;
    EXPECT_EQ(ship->PrepareMove(), 0);
    EXPECT_NE(ship->GetPathHead(), nullptr);
    EXPECT_EQ(ship->pTargetPlanet, destination);
    EXPECT_TRUE(route->IsEstablished());
}

// A freighter whose owner holds no route for it any more is lost.
TEST_F(TradeRouteTest, AFreighterWithoutARouteIsLostWhenItPlansItsMove) {
    classStarShip* ship = Freighter(1, source);
    // Marks the ship as a trader although no route was founded, so its owner finds no route for
    // it. Planning then destroys the ship and writes to the log instead of leaving it idle.
    ship->SetOnTradeRoute(1);
    ship->nMovesLeft = 3;
    EXPECT_EQ(ship->PrepareMove(), 1);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_TRUE(log.Contains("has no trade route."));
}

TEST_F(TradeRouteTest, FreighterTurnsAroundAtEitherEnd) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    classStarShip* ship = route->freighter;
    // The result is 0 in all three calls here, even for a planet that is no end of the route, so
    // it does not tell whether the freighter turned. The route's current end does.
    EXPECT_EQ(home->TurnFreighterAround(ship, destination), 0);
    EXPECT_EQ(route->currentEnd, source);
    EXPECT_EQ(ship->pTargetPlanet, source);
    // The freighter was never moved to the destination by the test: turning places it on the first
    // step of the way back, column 11.
    EXPECT_EQ(ship->GetTileX(), destination->GetTileX() - 1) << "on its first step back";
    EXPECT_EQ(ship->nMovesLeft, 0);
    EXPECT_EQ(home->TurnFreighterAround(ship, source), 0);
    EXPECT_EQ(route->currentEnd, destination);

    classPlanet* elsewhere = ColonyAt(9, 30, 30, 2, 100);
    EXPECT_EQ(home->TurnFreighterAround(ship, elsewhere), 0);
    EXPECT_EQ(route->currentEnd, destination) << "a planet that is no end changes nothing";
}

TEST_F(TradeRouteTest, SectorSearchLooksAtEveryRoute) {
    // Raises the usable slots to two, one for each route.
    home->abilityTotals[kAbilityTradeRoutes] = 1;
    // Slot 0 runs inside sector (0, 0); slot 1 runs straight down column 20 through sector (1, 1).
    ASSERT_NE(Founded(), nullptr);
    classPlanet* north = ColonyAt(5, 20, 2, 1, 5000);
    classPlanet* south = ColonyAt(6, 20, 40, 2, 5000);
    classStarShip* ship = Freighter(1, north);
    ASSERT_EQ(ship->EstablishTradeRoute(south), 1);
    EXPECT_TRUE(home->RouteCrossesSector(1, 1)) << "the second route counts although the first misses";
    EXPECT_FALSE(home->RouteCrossesSector(2, 1));
    EXPECT_FALSE(home->RouteCrossesSector(0, 2));
    // War on the owner's side alone is enough to leave the route out; it is not ended by this, and
    // it counts again once the relation is restored.
    home->relations[2] = 1;
    EXPECT_FALSE(home->RouteCrossesSector(1, 1)) << "routes to an enemy do not count";
    home->relations[2] = 5;
    home->mayTrade = 0;
    EXPECT_FALSE(home->RouteCrossesSector(1, 1));
}

TEST_F(TradeRouteTest, AnEconomicStarbaseTakesATradeModuleOnlyWhereARouteCrossesItsSector) {
    classStarbaseModule* trade = galaxy->FindOrCreateStarbaseModule("TradeHub");
    trade->nAbility = kStarbaseAbilityTrade;
    trade->nModuleType = kModuleTypeGeneral;
    home->techTree = galaxy->FindOrAddGameTechTree("Tree_1");
    classStarShip* base = AddMovingShip(1, 22, 20, 0);
    base->nAbilities |= kShipAbilityStarbase;
    // The starbase is built for the number of modules the galaxy knows, so the module has to be
    // created first.
    base->pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
    base->pStarbase->nType = kStarbaseEconomic;
    classStarShip* constructor = AddMovingShip(1, 22, 20, 3);
    // The choice involves a draw, so one empty answer would prove little. Without a route all
    // eight have to be empty.
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(constructor->ChooseStarbaseModule(base), nullptr) << "no route yet";
    }
    // Straight down column 20, through the starbase's sector.
    classPlanet* north = ColonyAt(5, 20, 2, 1, 5000);
    classPlanet* south = ColonyAt(6, 20, 40, 2, 5000);
    ASSERT_EQ(Freighter(1, north)->EstablishTradeRoute(south), 1);
    ASSERT_TRUE(home->RouteCrossesSector(base->GetSectorX(), base->GetSectorY()));
    int32_t chosen = 0;
    for (int32_t i = 0; i < 8; ++i) {
        // Counts the tries that chose the trade module. One of the eight may come out empty.
        chosen += constructor->ChooseStarbaseModule(base) == trade ? 1 : 0;
    }
    EXPECT_GE(chosen, 7) << "a draw of 0 in 101 ends with no module";
}

TEST_F(TradeRouteTest, ImageReadsBackWithItsFreighter) {
    classTradeRoute* route = Founded();
    ASSERT_NE(route, nullptr);
    // Values that differ from a new route's, so that the words at the end of the image can be
    // recognised.
    route->lastIncome = 17;
    route->creationYear = 2231;
    const RouteBytes image = Written(*route);
    EXPECT_EQ(WordAt(image, 0), 3);
    EXPECT_EQ(WordAt(image, 4), 4);
    EXPECT_EQ(WordAt(image, 8), 4) << "heading for the destination";
    EXPECT_EQ(WordAt(image, 12), route->freighterId);
    // The image starts with five words, 20 bytes: the two planets' ids, the id of the end headed
    // for, the freighter's id and the length of the ship's data. The ship follows, then two words
    // with the last income and the founding year.
    const size_t shipLength = static_cast<size_t>(WordAt(image, 16));
    ASSERT_EQ(image.size(), 20 + shipLength + 8);
    EXPECT_EQ(WordAt(image, 20 + shipLength), 17);
    EXPECT_EQ(WordAt(image, 24 + shipLength), 2231);

    classCivilization* reader = Civ(5);
    ASSERT_TRUE(reader->LoadTradeRoute(0, image.data(), static_cast<uint32_t>(image.size()), 72));
    classTradeRoute* loaded = reader->GetTradeRoute(0);
    ASSERT_NE(loaded->freighter, nullptr);
    // Loading made this ship, not the fixture, so it is entered in the fixture's list by hand.
    ships.push_back(loaded->freighter);
    EXPECT_TRUE(loaded->IsEstablished());
    EXPECT_EQ(loaded->freighter->GetOwner(), 5) << "a freighter of another civilization is taken over";
    EXPECT_TRUE(loaded->freighter->IsOnTradeRoute());
    EXPECT_EQ(loaded->GetRouteLength(false), 20);
    // Loading changed the owner from 1 to 5, and the owner is part of the ship's data. It is set
    // back so that the bytes can be compared.
    loaded->freighter->SetOwner(1);
    EXPECT_EQ(Written(*loaded), image) << "Save, Load, Save gives the same bytes";

    // Cuts at telling places: nothing at all, inside the second word, inside the length word, and
    // 20 bytes past the header.
    for (size_t keep : {size_t{0}, size_t{6}, size_t{18}, size_t{40}}) {
        classTradeRoute cut;
        EXPECT_FALSE(cut.Load(image.data(), static_cast<uint32_t>(keep), 72)) << "cut after " << keep;
    }
    // The slots run from 0 to 11, so 12 is the first that does not exist.
    EXPECT_FALSE(reader->LoadTradeRoute(12, image.data(), static_cast<uint32_t>(image.size()), 72))
        << "only twelve slots";
}

TEST_F(TradeRouteTest, ImageWithoutFreighterLeavesAnEmptySlot) {
    // The same layout with a ship length of 0. The freighter id 77 and the income 9 are there to
    // show that they are not kept: the load succeeds, but the route comes out empty.
    const int32_t words[] = {3, 4, 4, 77, 0, 9, 2230};
    RouteBytes image(sizeof(words));
    std::memcpy(image.data(), words, sizeof(words));
    classTradeRoute route;
    ASSERT_TRUE(route.Load(image.data(), static_cast<uint32_t>(image.size()), 72));
    EXPECT_FALSE(route.IsEstablished());
    EXPECT_EQ(route.source, nullptr);
    EXPECT_EQ(route.freighterId, -1);
    EXPECT_EQ(route.lastIncome, 0);

    // The last two fields may be missing: the founding year is then the current one.
    const int32_t shorter[] = {3, 4, -1, -1};
    RouteBytes ids(sizeof(shorter));
    std::memcpy(ids.data(), shorter, sizeof(shorter));
    galaxy->year = 2240;
    // These 16 bytes hold four words: the two planets, then -1 for the end headed for and for the
    // freighter. They are accepted, whereas the full image cut at 18 bytes was refused.
    classTradeRoute bare;
    ASSERT_TRUE(bare.Load(ids.data(), static_cast<uint32_t>(ids.size()), 72));
    EXPECT_EQ(bare.roundTripLength, -1) << "ended: no freighter";
}

} // namespace
