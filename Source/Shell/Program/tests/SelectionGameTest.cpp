// Picking ships and planets as a player does, on the first turn of a new game: Find picks a ship
// awaiting orders after an order given on the map, a ship picked from the ships list shows its panel
// below the map and is the only ship a right click then sends (the ships picked before on the
// "Objects Here" panel go nowhere), and a planet picked from the planets list is the one place
// marked on the map.
#include "PlayerGame.h"

#include "Galaxy/Star.h"
#include "Screens/Planets/PlanetListEntry.h"
#include "Screens/Planets/ShipListEntry.h"
#include "Screens/Ships/StackedEntryWnd.h"

namespace {

// The panel below the map names the ship: its own page, its fleet's, or its row's details on the
// stacked objects page.
bool SelectionPanelNames(const ScriptedPlayer& player, const classStarShip& ship) {
    for (const char* field : {"ShipContext_Name_Title", "Fleet_Context_Title", "Stacked_Name_Title"}) {
        MWin* shown = player.FindControl(field);
        if (shown != nullptr && shown->GetText() == ship.GetName()) {
            return true;
        }
    }
    return false;
}

// The player's ships that await orders: on the map, able to move and without orders.
std::vector<classStarShip*> SelectionIdleShips() {
    return PlayerShipsWhere([](const classStarShip& ship) {
        return ship.IsActive() && ship.pOrbitPlanet == nullptr && !ship.IsStarbase() && ship.CanMove() &&
               !ship.HasOrders() && !ship.IsOnTradeRoute();
    });
}

// The stars and planets of the galaxy that carry the map's selection mark.
int32_t SelectionMarkedPlaces(const classGalaxy& galaxy) {
    int32_t marked = 0;
    for (const classStar* star : galaxy.stars) {
        marked += star != nullptr && star->IsSelected() ? 1 : 0;
    }
    for (const classPlanet* planet : galaxy.planets) {
        marked += planet != nullptr && planet->IsSelected() ? 1 : 0;
    }
    return marked;
}

} // namespace

TEST_F(PlayerTest, FindAndAPickedShipShowTheirPanelAndOnlyThePickedShipIsSent) {
    ASSERT_NO_FATAL_FAILURE(PlayToRacePage(false));
    ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
    ASSERT_TRUE(player.ClickControl("Next"));
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName));
    classGalaxy* galaxy = GetGalaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);

    // Two of the starting ships sent to one empty tile that both reach this turn; the third stays.
    const std::vector<classStarShip*> idle = SelectionIdleShips();
    ASSERT_EQ(idle.size(), 3u) << "a new game starts with a colony ship, a survey ship and a space miner";
    std::vector<classStarShip*> stack;
    classStarShip* third = nullptr;
    int32_t column = -1, row = -1;
    const auto reaches = [](const classStarShip& ship, int32_t c, int32_t r) {
        return ship.IsTileInRange(c, r, false) &&
               std::max(std::abs(ship.GetTileX() - c), std::abs(ship.GetTileY() - r)) <= ship.nMovesLeft;
    };
    for (size_t a = 0; a < idle.size() && stack.empty(); ++a) {
        for (size_t b = a + 1; b < idle.size() && stack.empty(); ++b) {
            for (int32_t dx = -2; dx <= 2 && stack.empty(); ++dx) {
                for (int32_t dy = -2; dy <= 2 && stack.empty(); ++dy) {
                    const int32_t c = idle[a]->GetTileX() + dx, r = idle[a]->GetTileY() + dy;
                    const Vec3 at = TileCentre(c, r);
                    int32_t x = 0, y = 0;
                    if (mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr && reaches(*idle[a], c, r) &&
                        reaches(*idle[b], c, r) && ScriptedPlayer::MapScreenPoint(at, &x, &y)) {
                        stack = {idle[a], idle[b]};
                        third = idle[3 - a - b];
                        column = c;
                        row = r;
                    }
                }
            }
        }
    }
    ASSERT_EQ(stack.size(), 2u) << "no empty tile on the screen within a turn of two ships";

    // A right click on an empty tile on the screen two to nine tiles off (the farthest first), in the
    // ship's range.
    const auto sendAlone = [&](classStarShip& ship) {
        for (int32_t reach = 9; reach >= 2; --reach) {
            for (const auto& [dx, dy] : {std::pair{reach, 0}, std::pair{-reach, 0}, std::pair{0, reach},
                                         std::pair{0, -reach}, std::pair{reach, reach}, std::pair{-reach, -reach}}) {
                const int32_t c = ship.GetTileX() + dx, r = ship.GetTileY() + dy;
                const Vec3 at = TileCentre(c, r);
                int32_t targetX = 0, targetY = 0;
                if ((c != column || r != row) && mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr &&
                    ship.IsTileInRange(c, r, false) && ScriptedPlayer::MapScreenPoint(at, &targetX, &targetY)) {
                    return player.RightClickMap(targetX, targetY);
                }
            }
        }
        ADD_FAILURE() << "no empty tile on the screen in the range of " << DescribeShip(ship);
        return false;
    };

    // Find after an order given on the map (which empties the turn's queue of ships to move): a ship
    // that awaits orders, its panel shown below the map.
    int32_t thirdX = 0, thirdY = 0;
    ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*third, &thirdX, &thirdY)) << DescribeShip(*third);
    ASSERT_TRUE(player.ClickMap(thirdX, thirdY));
    ASSERT_EQ(galaxy->selectedShip, third);
    ASSERT_TRUE(sendAlone(*third));
    player.StepFrames(4);
    ASSERT_TRUE(third->HasOrders()) << DescribeShip(*third);
    ASSERT_TRUE(player.ClickControl("MainFindBtn"));
    player.StepFrames(2);
    classStarShip* found = galaxy->selectedShip;
    ASSERT_NE(found, nullptr) << "Find picked nothing";
    EXPECT_TRUE(found == stack[0] || found == stack[1])
        << "Find picked " << DescribeShip(*found) << ", not one of the ships awaiting orders";
    EXPECT_TRUE(SelectionPanelNames(player, *found)) << "the panel below the map does not show " << found->GetName();
    player.Shot("found");

    for (classStarShip* ship : stack) {
        int32_t shipX = 0, shipY = 0, targetX = 0, targetY = 0;
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*ship, &shipX, &shipY)) << DescribeShip(*ship);
        ASSERT_TRUE(player.ClickMap(shipX, shipY));
        ASSERT_EQ(galaxy->selectedShip, ship);
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(TileCentre(column, row), &targetX, &targetY));
        ASSERT_TRUE(player.RightClickMap(targetX, targetY));
        ASSERT_TRUE(player.StepUntil([&] { return StandsOn(*ship, column, row); }, kTurnFrames)) << DescribeShip(*ship);
    }

    // The tile clicked: both rows picked on the "Objects Here" panel.
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(TileCentre(column, row), &x, &y));
    ASSERT_TRUE(player.ClickMap(x, y));
    auto* rows = dynamic_cast<CCustomListBox*>(player.WaitForControl("stacked_List_Back"));
    ASSERT_NE(rows, nullptr) << "the objects panel did not show";
    ASSERT_EQ(rows->GetEntryCount(), 2);
    for (int32_t index = 0; index < 2; ++index) {
        auto* entry = dynamic_cast<CStackedEntryWnd*>(rows->GetEntry(index));
        ASSERT_NE(entry, nullptr);
        if (entry->GetShip() != nullptr && !entry->GetShip()->IsSelected()) {
            ASSERT_TRUE(player.ClickListEntry("stacked_List_Back", index));
        }
    }
    ASSERT_TRUE(stack[0]->IsSelected() && stack[1]->IsSelected()) << "the rows did not pick both ships";
    player.Shot("both-rows-picked");

    // The third ship picked from the ships list: its panel shows below the map, and it alone is
    // marked.
    ASSERT_TRUE(player.ClickControl("ShipPlanetBtn"));
    ASSERT_TRUE(player.ClickControl("PlanetShip_List_Ship_Button"));
    const int32_t thirdRow = player.FindListEntry("PlanetShip_Item_List_Back", [third](MWin& entry) {
        const auto* listed = dynamic_cast<CShipListEntry*>(&entry);
        return listed != nullptr && listed->GetShipId() == third->GetId();
    });
    ASSERT_GE(thirdRow, 0);
    ASSERT_TRUE(player.ClickListEntry("PlanetShip_Item_List_Back", thirdRow));
    player.StepFrames(2);
    EXPECT_EQ(galaxy->selectedShip, third) << "the list's row did not pick " << DescribeShip(*third);
    EXPECT_TRUE(SelectionPanelNames(player, *third)) << "the panel below the map does not show " << third->GetName();
    for (classStarShip* ship : stack) {
        EXPECT_FALSE(ship->IsSelected()) << DescribeShip(*ship) << " is still marked beside the ship picked";
    }
    player.Shot("picked-from-the-list");
    ASSERT_TRUE(player.ClickControl("PlanetShip_List_Close_Button"));
    player.StepFrames(2);

    // A right click sends the picked ship alone.
    ASSERT_TRUE(sendAlone(*third));
    player.StepFrames(4);
    for (classStarShip* ship : stack) {
        EXPECT_FALSE(ship->HasOrders()) << DescribeShip(*ship) << " was sent with the ship picked";
        EXPECT_TRUE(StandsOn(*ship, column, row)) << DescribeShip(*ship) << " left the tile";
    }

    // The capital clicked on the map, then an unowned planet picked from the planets list: that
    // planet alone is marked, not its star beside the capital.
    const classPlanet* capital = ScriptedPlayer::PlayerCivilization()->capitalPlanet;
    ASSERT_NE(capital, nullptr);
    ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*capital, &x, &y));
    ASSERT_TRUE(player.ClickMap(x, y));
    ASSERT_EQ(galaxy->selectedPlanet, capital);
    ASSERT_TRUE(player.ClickControl("ShipPlanetBtn"));
    ASSERT_TRUE(player.ClickControl("PlanetShip_List_Planet_Button"));
    ASSERT_TRUE(player.ClickControl("PlanetShip_List_Filter_Button_3"));
    auto* planets = dynamic_cast<CCustomListBox*>(player.WaitForControl("PlanetShip_Item_List_Back"));
    ASSERT_NE(planets, nullptr);
    int32_t unowned = -1;
    for (int32_t index = 0; index < planets->GetEntryCount() && unowned < 0; ++index) {
        const auto* entry = dynamic_cast<CPlanetListEntry*>(planets->GetEntry(index));
        if (entry != nullptr && EntryShown(*planets, index) && galaxy->planets[entry->GetPlanetId()] != capital) {
            unowned = index;
        }
    }
    ASSERT_GE(unowned, 0) << "the planets list shows no unowned planet";
    const auto* unownedRow = dynamic_cast<CPlanetListEntry*>(planets->GetEntry(unowned));
    const classPlanet* picked = galaxy->planets[unownedRow->GetPlanetId()];
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->GetOwner(), -1);
    ASSERT_TRUE(player.ClickListEntry("PlanetShip_Item_List_Back", unowned));
    player.StepFrames(2);
    EXPECT_EQ(galaxy->selectedPlanet, picked) << "the row did not pick " << picked->GetName();
    EXPECT_EQ(galaxy->selectedStar, nullptr) << "the row marked a star";
    EXPECT_FALSE(capital->IsSelected()) << "the capital is still marked";
    EXPECT_EQ(SelectionMarkedPlaces(*galaxy), 1) << "more than one place is marked on the map";
    player.Shot("unowned-planet-picked");
    ASSERT_TRUE(player.ClickControl("PlanetShip_List_Close_Button"));
}
