// The domestic screen's trade page over a seeded game: the twelve route slots against the route
// limit, the selected route's figures, cancelling a route, the show-all switch of the trade mini
// map and which civilizations' routes it draws, the home planet's model, and screenshots.
#include "EmpireTestSupport.h"

#include "Galaxy/Planet.h"
#include "Graphics/PlanetoidGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rules/TechTree.h"
#include "Screens/Empire/DomesticTradeWnd.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Screens/Empire/TradeMiniMap.h"
#include "Screens/Empire/TradeRouteListEntry.h"
#include "Shell/PropertyPageWnd.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"

#include "Window/CustomListBox.h"
#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"
#include "Window/TestSupport/ScreenInput.h"

namespace {

// Checks the trade page against routes written straight into the civilizations' route slots. The
// fixture allows the player to trade, through the route base, the mayTrade flag and the Trade
// technology, before it opens the domestic screen. Tests pick planets and ships from the seeded
// galaxy, fill slots with Route, and call ShowTradePage so that the page reads the changed model.
// They then look at rows, figures, the planet model and the lines on the mini map, and Unroute
// empties slots filled by hand. The last test checks the freighter marker's size alone, without a
// galaxy.
class DomesticTradeWndTest : public EmpireScreenTest {
protected:
    // The mini map test needs a planet and a ship for civilizations 1 and 2 as well, and Route
    // fails without them.
    bool GeneratedMajors() const override { return true; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        classGalaxy& galaxy = game->Galaxy();
        galaxy.tradeRouteBase = 3;
        civ->mayTrade = 1;
        CTechTree* tree = civ->GetTechTree();
        ASSERT_NE(tree, nullptr);
        const CTechTreeEntry* trade = tree->FindEntryByName("Trade", false);
        ASSERT_NE(trade, nullptr);
        civ->MarkTechKnown(trade->id);
        ASSERT_TRUE(civ->HasTechNamed("Trade"));
        // The limit must leave slot 2 open and at least one row closed, so that the list test
        // meets both kinds. With a limit of 3, slots 0 to 2 are usable and the rows from 3 on are
        // disabled.
        limit = civ->GetMaxTradeRoutes();
        ASSERT_GE(limit, 3);
        ASSERT_LT(limit, CDomesticTradeWnd::kRouteRows);
        ASSERT_NO_FATAL_FAILURE(OpenDomestic());
        page = dynamic_cast<CDomesticTradeWnd*>(domestic->GetPage(CDomesticWnd::kTrade));
        ASSERT_NE(page, nullptr);
    }
    // A planet of the slot's civilization other than the ones given.
    classPlanet* PlanetOf(int32_t slot, const classPlanet* besides = nullptr) {
        classGalaxy& galaxy = game->Galaxy();
        // Gives the first match in index order, or null when the civilization has no other
        // colonised planet; Route turns that null into a test failure.
        for (int32_t i = 0; i < galaxy.planetCount; ++i) {
            classPlanet* planet = galaxy.GetPlanet(i);
            if (planet != nullptr && planet != besides && planet->IsColonised() != 0 && planet->GetOwner() == slot) {
                return planet;
            }
        }
        return nullptr;
    }
    // The planet farthest from the one given, so that the route shows on the map.
    classPlanet* OtherPlanet(const classPlanet* besides) {
        classGalaxy& galaxy = game->Galaxy();
        classPlanet* farthest = nullptr;
        // Starts below 0 so that even a planet at distance 0 is taken when there is no better one.
        int32_t most = -1;
        for (int32_t i = 0; i < galaxy.planetCount; ++i) {
            classPlanet* planet = galaxy.GetPlanet(i);
            // With a null besides each planet is skipped here, before its coordinates are
            // compared, and the result is null.
            if (planet == nullptr || planet == besides || !planet->IsActive() || besides == nullptr) {
                continue;
            }
            const int32_t dx = planet->GetTileX() - besides->GetTileX();
            const int32_t dy = planet->GetTileY() - besides->GetTileY();
            // Squared distances rank the same way as real ones, so no root is needed: offsets of 3
            // and 4 give 25. On a tie the earlier planet stays. The owner plays no part, so the
            // planet may be anyone's or no one's.
            if (dx * dx + dy * dy > most) {
                most = dx * dx + dy * dy;
                farthest = planet;
            }
        }
        return farthest;
    }
    classStarShip* ShipOf(int32_t slot, int32_t skip = 0) {
        for (classStarShip* ship = game->Galaxy().GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            // The skip count comes last in the chain, so it falls only for a ship that passes the
            // other tests: 0 returns the first such ship, 1 the second.
            if (ship->GetOwner() == slot && ship->IsDestroyed() == 0 && !ship->IsFleet() && skip-- == 0) {
                return ship;
            }
        }
        return nullptr;
    }
    // A route of the civilization in a slot, between two planets, worked by the ship.
    void Route(classCivilization& owner, int32_t slot, classPlanet* from, classPlanet* to, classStarShip* ship,
               int32_t income) {
        // A failed ASSERT leaves only this helper; the calling test carries on with the slot
        // unfilled.
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        ASSERT_NE(ship, nullptr);
        classTradeRoute* route = owner.GetTradeRoute(slot);
        ASSERT_NE(route, nullptr);
        route->source = from;
        route->destination = to;
        // The pointer and the id must name the same ship, which is why they are set together here
        // and cleared together in Unroute.
        route->freighter = ship;
        route->freighterId = ship->GetId();
        route->lastIncome = income;
        route->ownerSlot = owner.slotIndex;
        route->slotIndex = slot;
        // Confirms that the fields set above are enough for the model to count the route as
        // established.
        ASSERT_TRUE(route->IsEstablished());
    }
    // Lets go of a route the test made without cancelling its freighter.
    static void Unroute(classCivilization& owner, int32_t slot) {
        // Empties the fields but leaves the route object in its slot. A slot without a route
        // object is passed over.
        if (classTradeRoute* route = owner.GetTradeRoute(slot)) {
            route->source = route->destination = route->currentEnd = nullptr;
            route->freighter = nullptr;
            route->freighterId = -1;
        }
    }
    void ShowTradePage() {
        // Selecting the tab brings the page up; the Refresh then reads the routes made since SetUp
        // opened the screen.
        domestic->SelectTab(CDomesticWnd::kTrade);
        page->Refresh();
    }
    std::string EntryText(int32_t slot, const char* field) const {
        CTradeRouteListEntry* entry = page->GetRouteEntry(slot);
        return entry != nullptr ? entry->GetFieldText(entry->GetObjId(field)) : std::string("<none>");
    }
    bool KillDisabled() const {
        MWin* kill = page->GetField(page->GetObjId("DTrade_Kill_Route_Button"));
        // A missing button counts as disabled. Expecting false therefore also proves that the
        // button exists, while expecting true does not.
        return kill == nullptr || kill->IsDisabled() != 0;
    }

    // Borrowed from the domestic screen, which SetUp must have opened first.
    CDomesticTradeWnd* page = nullptr;
    int32_t limit = 0;
};

TEST_F(DomesticTradeWndTest, TheSlotsBelowTheLimitAreOpenAndTheFirstRouteIsSelected) {
    classPlanet* home = PlanetOf(0);
    classPlanet* away = OtherPlanet(home);
    // Slot 1 is filled before slot 0, so the selection of slot 0 shows that the slot number
    // decides and not the order of creation. The incomes 37 and 12 differ so that the figures tell
    // which route they belong to. Both routes name the same ship.
    Route(*civ, 1, home, away, ShipOf(0), 37);
    Route(*civ, 0, home, away, ShipOf(0), 12);
    ShowTradePage();
    EXPECT_EQ(domestic->GetPropertyPage()->GetActivePage(), page);
    ASSERT_NE(page->GetRouteList(), nullptr);
    EXPECT_EQ(page->GetRouteList()->GetEntryCount(), CDomesticTradeWnd::kRouteRows);
    EXPECT_EQ(page->GetRouteList()->IsHiddenInTree(), 0);

    // The lowest slot holding a route is selected, and its figures are shown.
    EXPECT_EQ(page->GetSelectedSlot(), 0);
    EXPECT_EQ(EntryText(0, "Rank"), "1");
    EXPECT_EQ(EntryText(1, "Rank"), "2");
    EXPECT_EQ(EntryText(1, "HomePlanet"), home->GetName());
    EXPECT_EQ(EntryText(1, "Destination"), away->GetName());
    EXPECT_EQ(EntryText(1, "CurrentValue"), "37");
    EXPECT_EQ(EntryText(1, "MaxValue"), "");
    // Slots 0 and 1 hold routes, so the walk starts at 2. A usable slot reads Open, one past the
    // limit is blank and disabled, and neither has a rank.
    for (int32_t slot = 2; slot < CDomesticTradeWnd::kRouteRows; ++slot) {
        SCOPED_TRACE(slot);
        const bool usable = slot < limit;
        EXPECT_EQ(page->GetRouteEntry(slot)->IsDisabled() != 0, !usable);
        EXPECT_EQ(EntryText(slot, "HomePlanet"), usable ? "Open" : "");
        EXPECT_EQ(EntryText(slot, "Rank"), "");
    }
    EXPECT_NE(page->GetFigureTitles().find("Home planet\n"), std::string::npos);
    EXPECT_NE(page->GetFigureValues().find(home->GetName() + "\n"), std::string::npos);
    EXPECT_NE(page->GetFigureValues().find("12\n"), std::string::npos);
    // Both columns have a line per row.
    EXPECT_EQ(std::count(page->GetFigureTitles().begin(), page->GetFigureTitles().end(), '\n'),
              std::count(page->GetFigureValues().begin(), page->GetFigureValues().end(), '\n'));
    EXPECT_FALSE(KillDisabled());
    // The selected route's home planet turns in the model view, made on the view's own scene.
    ASSERT_NE(page->GetPlanetView(), nullptr);
    ISceneNode* model = page->GetPlanetView()->GetModelNode();
    EXPECT_NE(dynamic_cast<CPlanetoidGraphic*>(model), nullptr);
    // EXPECT lets the test go on after a failure, so the null check guards the calls inside.
    // Release gives back the reference that GetModelNode handed out.
    if (model != nullptr) {
        EXPECT_EQ(model->GetParent(), page->GetPlanetView()->GetScene()->GetRoot());
        model->Release();
    }
    WriteShot(*domestic, "DomesticTradeWnd.png");
    Unroute(*civ, 0);
    Unroute(*civ, 1);
}

TEST_F(DomesticTradeWndTest, CancellingTheSelectedRouteKeepsItsSlotAndClearsTheFigures) {
    classPlanet* home = PlanetOf(0);
    classStarShip* freighter = ShipOf(0);
    Route(*civ, 0, home, OtherPlanet(home), freighter, 20);
    ShowTradePage();
    ASSERT_EQ(page->GetSelectedSlot(), 0);
    // Selects the row through the list, as a player would, so that Kill acts on slot 0.
    page->GetRouteList()->SelectEntry(page->GetRouteEntry(0), 0);
    ClickControl(*page, "DTrade_Kill_Route_Button");
    EXPECT_FALSE(civ->GetTradeRoute(0)->IsEstablished());
    // Cancelling costs the ship as well as the route, unlike Unroute, which leaves the freighter
    // alone.
    EXPECT_NE(freighter->IsDestroyed(), 0);
    EXPECT_EQ(page->GetSelectedSlot(), 0);
    EXPECT_TRUE(page->GetFigureTitles().empty());
    EXPECT_TRUE(page->GetFigureValues().empty());
    EXPECT_TRUE(KillDisabled());
    EXPECT_EQ(page->GetPlanetView()->GetModelNode(), nullptr) << "no route, no planet";
    EXPECT_EQ(EntryText(0, "HomePlanet"), "Open");
    // With nothing in the slot Kill cannot be pressed again (disabled above); the slot stays open.
    EXPECT_FALSE(civ->GetTradeRoute(0)->IsEstablished());
}

TEST_F(DomesticTradeWndTest, WithoutTheCouncilOrTheTechnologyTheListGivesWayToAText) {
    // SetUp made the technology known, so mayTrade alone hides the list here. Setting it back and
    // refreshing is enough to bring the list up again.
    civ->mayTrade = 0;
    ShowTradePage();
    const uint32_t none = page->GetObjId("DTrade_Routes_None_Title");
    EXPECT_EQ(page->GetRouteList()->IsHiddenInTree(), 1);
    EXPECT_EQ(page->GetFieldText(none), GameString("DomesticTradeWnd", "NotInDV"));
    EXPECT_TRUE(KillDisabled());
    civ->mayTrade = 1;
    page->Refresh();
    EXPECT_EQ(page->GetRouteList()->IsHiddenInTree(), 0);
}

// Before the Trade technology the empire founds no route, but another empire's route to one of its
// worlds pays it: the page says what it earns, not that it has no trade at all.
TEST_F(DomesticTradeWndTest, WithoutTheTechnologyThePageTellsWhatOtherEmpiresRoutesPay) {
    CTechTree* tree = civ->GetTechTree();
    const CTechTreeEntry* trade = tree->FindEntryByName("Trade", false);
    ASSERT_NE(trade, nullptr);
    // Undoes SetUp's MarkTechKnown by clearing the progress stored under the technology's id; the
    // next line confirms that it now reads as unknown.
    civ->techProgress[static_cast<size_t>(trade->id)] = 0;
    ASSERT_FALSE(civ->HasTechNamed("Trade"));
    civ->tradeIncome = 0;
    ShowTradePage();
    const uint32_t none = page->GetObjId("DTrade_Routes_None_Title");
    EXPECT_EQ(page->GetFieldText(none), GameString("DomesticTradeWnd", "NoRoutes"));
    // Only the income changes, from 0 to 4, so the different text in the same control can come
    // from nothing else.
    civ->tradeIncome = 4;
    page->Refresh();
    const std::string text = page->GetFieldText(none);
    EXPECT_EQ(text.find("no trade routes"), std::string::npos) << text;
    EXPECT_NE(text.find("4 credits"), std::string::npos) << text;
    // rfind with position 0 tries the start of the text only, so this asks that the total begin
    // with 4 and a space.
    EXPECT_EQ(page->GetFieldText(page->GetObjId("DTrade_Overall_Value")).rfind("4 ", 0), 0u);
    ExpectCleanLog();
}

TEST_F(DomesticTradeWndTest, ShowAllDrawsTheRoutesOfMetCivilizationsOnly) {
    classCivilization* met = game->Galaxy().GetCivilization(1);
    classCivilization* stranger = game->Galaxy().GetCivilization(2);
    ASSERT_NE(met, nullptr);
    ASSERT_NE(stranger, nullptr);
    // Both empires may trade and both get a route, so the relation is the difference that counts:
    // nonzero for civilization 1, zero for 2.
    met->mayTrade = 1;
    stranger->mayTrade = 1;
    civ->SetRelation(1, 1);
    civ->SetRelation(2, 0);
    ASSERT_NE(civ->GetRelation(1), 0);
    ASSERT_EQ(civ->GetRelation(2), 0);
    classPlanet* home = PlanetOf(0);
    Route(*civ, 0, home, OtherPlanet(home), ShipOf(0), 5);
    classPlanet* metHome = PlanetOf(1);
    Route(*met, 0, metHome, OtherPlanet(metHome), ShipOf(1), 5);
    classPlanet* strangerHome = PlanetOf(2);
    Route(*stranger, 0, strangerHome, OtherPlanet(strangerHome), ShipOf(2), 5);
    ShowTradePage();
    CTradeMiniMap* map = page->GetMiniMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetSwitches().tradeRoutes, 1);
    EXPECT_EQ(map->GetSwitches().ownership, 0);
    const auto routeLines = [&] {
        // The map repaints at its next draw.
        EXPECT_TRUE(map->IsRedrawPending());
        // Writing the shot draws the screen and the map with it, so it has to come before the
        // batches are counted.
        WriteShot(*domestic, "DomesticTradeWnd_Routes.png");
        LayeredCanvas* canvas = map->GetCanvas();
        size_t count = 0;
        for (size_t i = 0; canvas != nullptr && i < canvas->BatchCount(kMiniMapRouteLayer); ++i) {
            // A line has two vertices, so half the vertex count is the number of route lines. A
            // missing canvas counts as none.
            count += canvas->GetBatch(kMiniMapRouteLayer, i)->Vertices().size() / 2;
        }
        return count;
    };
    // The player's own route gives 1. Show-all adds the met civilization's for 2, where 3 would
    // mean that the stranger's was drawn too, and switching back returns to 1.
    EXPECT_EQ(routeLines(), 1u);
    const uint32_t showAll = page->GetObjId("DTrade_Show_All_Routes_Button");
    ClickControl(*page, showAll);
    EXPECT_TRUE(page->IsShowAll());
    EXPECT_TRUE(map->IsShowAll());
    // The button's text names what the next click will show, not what the map shows now.
    EXPECT_EQ(page->GetFieldText(showAll), GameString("DomesticTradeWnd", "MyRoutesBtn"));
    EXPECT_EQ(routeLines(), 2u);
    ClickControl(*page, showAll);
    EXPECT_FALSE(map->IsShowAll());
    EXPECT_EQ(page->GetFieldText(showAll), GameString("DomesticTradeWnd", "ShowAllRoutesBtn"));
    EXPECT_EQ(routeLines(), 1u);
    Unroute(*civ, 0);
    Unroute(*met, 0);
    Unroute(*stranger, 0);
}

TEST(TradeMiniMapMarkers, TheFreighterMarkerShrinksAsTheMapZoomsOut) {
    // The pairs sit at both ends of each band: zoom 1 to 4 gives 5, 5 to 8 gives 3 and 9 to 12
    // gives 1. The first pair spells out its type so that the braced ones after it can take it.
    for (const auto& [zoom, size] : {std::pair{1, 5}, {4, 5}, {5, 3}, {8, 3}, {9, 1}, {12, 1}}) {
        EXPECT_EQ(CTradeMiniMap::FreighterMarkerSize(zoom), size) << zoom;
    }
}

} // namespace
