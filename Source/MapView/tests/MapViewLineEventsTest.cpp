// The view events that switch the map's lines: the route lines of selected ships released and made
// again (with their travel-time labels), the setting the options screen changed kept by the view so
// that lines made later follow it, and a zone change refreshing the bonus lines of the sectors
// between its two tiles only.
#include "MapViewTestSupport.h"

#include "MapView/OverlayWrapper.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Graphics/AutoPilotGraphic.h"
#include "Ships/StarShip.h"
#include "TestSupport/SmallGalaxy.h"

#include "Rendra/Scene.h"

#include <string>

namespace {

using mapviewtest::MapViewTest;

// The route and bonus lines hanging under the scene's root.
int CountLinesUnderRoot(C3DWindow& view) {
    ISceneNode* root = view.GetScene()->GetRoot();
    int lines = 0;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        lines += dynamic_cast<CAutoPilotGraphic*>(root->GetChild(i)) != nullptr ? 1 : 0;
    }
    return lines;
}

// Tiles packed as a zone change sends them: x in the low half, y in the high one.
EventParam PackTile(int32_t x, int32_t y) {
    return static_cast<EventParam>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x));
}

TEST_F(MapViewTest, RouteLinesAreReleasedByTheirViewEventAndMadeAgainForTheSelectedShips) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    GameStrings().SetString("Units", "TimeUnit", "turns");
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classStarShip* ship = AddShip(0, 4, 4, 3);
    classStarShip* idle = AddShip(0, 20, 20, 3);
    ship->SetId(1);
    idle->SetId(2);
    ship->nTotalMoves = 2;
    galaxy->shipList = ship;
    ship->SetNext(idle);
    view->OnObjectNotice(1031, ship);
    ASSERT_TRUE(ship->SetDestination(TileCentre(10, 4), false));
    ship->PlotPathToDestination();
    XRObject* cursor = ship->GetDestinationCursor();
    ASSERT_NE(cursor, nullptr);
    view->OnObjectNotice(1031, cursor);
    auto* cursorGroup = dynamic_cast<COverlayWrapper*>(Find(cursor));
    ASSERT_NE(cursorGroup, nullptr);
    ship->SetSelected(true);
    view->OnObjectNotice(1039, ship);
    ASSERT_NE(view->GetRouteLine(ship->GetId()), nullptr);
    EXPECT_EQ(cursorGroup->GetLabel(), "3.0 turns");
    EXPECT_EQ(CountLinesUnderRoot(*view), 1);

    // Off: the line is taken out and released, the label goes, and nothing later brings a line back.
    view->OnEvent(view, EventCode(mapevent::RouteLinesOff), 0, 0);
    EXPECT_EQ(view->GetRouteLine(ship->GetId()), nullptr);
    EXPECT_EQ(CountLinesUnderRoot(*view), 0);
    EXPECT_EQ(cursorGroup->GetLabel(), "");
    view->OnObjectNotice(1039, ship);
    view->OnObjectNotice(1033, ship);
    EXPECT_EQ(view->GetRouteLine(ship->GetId()), nullptr) << "the view keeps the option's setting";

    // On: a line for the selected ship only, and its label again.
    view->OnEvent(view, EventCode(mapevent::RouteLinesOn), 0, 0);
    EXPECT_NE(view->GetRouteLine(ship->GetId()), nullptr);
    EXPECT_EQ(view->GetRouteLine(idle->GetId()), nullptr);
    EXPECT_EQ(CountLinesUnderRoot(*view), 1);
    EXPECT_EQ(cursorGroup->GetLabel(), "3.0 turns");

    ship->SetSelected(false);
    galaxy->shipList = nullptr;
    GameStrings().Clear();
    g_currentPlayer = previousPlayer;
}

TEST_F(MapViewTest, TheTradeAndBonusLineEventsKeepTheirSettingForLinesMadeLater) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    const struct {
        uint32_t off, on;
        bool MapViewSettings::*setting;
    } cases[] = {
        {mapevent::TradeRoutesOff, mapevent::TradeRoutesOn, &MapViewSettings::showTradeRouteLines},
        {mapevent::RouteLinesOff, mapevent::RouteLinesOn, &MapViewSettings::showAutoPilotLines},
        {mapevent::BonusLinesOff, mapevent::BonusLinesOn, &MapViewSettings::showAsteroidFieldBonusLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        view->OnEvent(view, EventCode(c.off), 0, 0);
        EXPECT_FALSE(MapViewDisplaySettings().*c.setting);
        view->OnEvent(view, EventCode(c.on), 0, 0);
        EXPECT_TRUE(MapViewDisplaySettings().*c.setting);
    }
}

class MapViewZoneChangeTest : public MapViewTest {
protected:
    CAsteroidFieldMiningBase* AddBase(int32_t id, int32_t column, int32_t row, classPlanet* target) {
        auto* base = new CAsteroidFieldMiningBase;
        base->SetId(id);
        base->SetOwner(0);
        base->SetSectorMapper(mapper);
        base->SetPosition(TileCentre(column, row));
        base->UpdateSector();
        base->SetActive(1);
        base->SetTargetPlanet(target);
        galaxy->miningBases[static_cast<size_t>(id)] = base;
        return base;
    }
    void TearDown() override {
        for (size_t id : {0u, 1u}) {
            delete galaxy->miningBases[id];
            galaxy->miningBases[id] = nullptr;
        }
        g_currentPlayer = previousPlayer;
        MapViewTest::TearDown();
    }
    int32_t previousPlayer = g_currentPlayer;
};

TEST_F(MapViewZoneChangeTest, AZoneChangeRefreshesTheBonusLinesOfTheSectorsBetweenItsTilesOnly) {
    g_currentPlayer = 0;
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classPlanet* planet = AddPlanet(0, 16, 4);
    planet->SetOwner(0);
    planet->SetActive(1);
    // One base in sector (0, 0), one in sector (2, 1).
    AddBase(0, 4, 4, planet);
    AddBase(1, 34, 20, planet);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ASSERT_NE(view->GetBonusLine(0), nullptr);
    ASSERT_NE(view->GetBonusLine(1), nullptr);

    // Both bases stop supplying the planet; the model tells the view of a zone change.
    galaxy->miningBases[0]->SetTargetPlanet(nullptr);
    galaxy->miningBases[1]->SetTargetPlanet(nullptr);
    view->OnEvent(view, EventCode(mapevent::ZoneChanged), PackTile(0, 0), PackTile(14, 14));
    EXPECT_EQ(view->GetBonusLine(0), nullptr) << "inside the rectangle: refreshed";
    EXPECT_NE(view->GetBonusLine(1), nullptr) << "outside it: left alone";

    // The tiles given either way round, the second sector reached through its corner tile.
    view->OnEvent(view, EventCode(mapevent::ZoneChanged), PackTile(44, 29), PackTile(30, 15));
    EXPECT_EQ(view->GetBonusLine(1), nullptr);

    // Tiles past the galaxy or of 0xFFFF reach no base and break nothing.
    galaxy->miningBases[0]->SetTargetPlanet(planet);
    view->OnEvent(view, EventCode(mapevent::ZoneChanged), PackTile(0xFFFF, 0xFFFF), PackTile(400, 400));
    EXPECT_EQ(view->GetBonusLine(0), nullptr);
    view->OnEvent(view, EventCode(mapevent::ZoneChanged), PackTile(3, 3), PackTile(3, 3));
    EXPECT_NE(view->GetBonusLine(0), nullptr) << "a one-tile rectangle covers its sector";
}

} // namespace
