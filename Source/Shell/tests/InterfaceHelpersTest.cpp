// The shell's helpers: amounts in millions, the interface colour, the vector tolerance, the
// sensor mark's redraw rectangle and the invasion requests' places in the popup queue.
#include "PopupTestSupport.h"

#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Civs/Civilization.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PlayerTint.h"

#include <vector>

namespace {

// Exercises small shell helpers that share little but their fixtures: number formatting, interface
// colour, vector comparison, sensor redraws and popup order. The recorder here stands in for the
// map view, so the sensor test can read the packed rectangle MoveSensorMark sends. Tests that
// change the current player, the services or the interface colour put them back before they end.
class SensorEventHooks : public IMapViewHooks {
public:
    // Both arguments are kept because the rectangle is split over them: first packs top and left,
    // second bottom and right, with the row in the high 16 bits.
    int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) override {
        events.push_back({code, first, second});
        return 0;
    }
    struct Event {
        int32_t code;
        intptr_t first, second;
    };
    std::vector<Event> events;
};

TEST_F(ShellTest, FormatMillionsPicksItsUnitAndPrecision) {
    StringTable& strings = GameStrings();
    strings.SetString("Common", "MillionAbbreviation", "M");
    strings.SetString("Common", "BillionAbbreviation", "B");
    strings.SetString("Common", "TrillionAbbreviation", "T");
    struct Case {
        uint32_t amount;
        int32_t precision;
        const char* text;
    };
    // Amounts count millions, and the unit steps up at 1000 and 1000000. The precision applies to
    // the M unit only: 5 at precision 0 gives "5 M", yet 1500 at precision 0 still gives "1.500
    // B".
    const Case cases[] = {
        {12, 3, "12.000 M"},     {999, 3, "999.000 M"}, {1000, 3, "1.000 B"}, {999999, 3, "999.999 B"},
        {1000000, 3, "1.000 T"}, {5, 0, "5 M"},         {1500, 0, "1.500 B"}, {0, 1, "0.0 M"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMillionsPrecision(c.amount, c.precision), c.text) << c.amount;
    }
    EXPECT_EQ(FormatMillions(999), "999.000 M");
}

TEST_F(ShellTest, InterfaceColourStartsAndResetsToTheDefault) {
    uint8_t r = 0, g = 0, b = 0;
    EXPECT_EQ(GetInterfaceColorRGB(&r, &g, &b), kDefaultInterfaceColor);
    EXPECT_EQ(r, 0x97);
    EXPECT_EQ(g, 0xB3);
    EXPECT_EQ(b, 0xEA);
    SetInterfaceColor(0xFF102030u);
    // The model reads the colour through its hooks, so a colour set in the shell has to show there
    // too.
    EXPECT_EQ(InterfaceHooks().GetInterfaceColorRGB(), 0xFF102030u);
    ResetInterfaceColor();
    EXPECT_EQ(GetInterfaceColor(), kDefaultInterfaceColor);
}

// A civilization's colour on the screens: its race's own, else the player's choice (a race without
// one tinted its screens black before).
TEST_F(ShellTest, ACivilizationsInterfaceColourFallsBackOnThePlayersChoice) {
    SetInterfaceColor(0xFF102030u);
    classCivilization civ;
    civ.Race().SetInterfaceColour(0xFFA0B0C0u);
    EXPECT_EQ(InterfaceColourOf(&civ), 0xFFA0B0C0u);
    // Zero means the race has no colour of its own; a null civilization takes the same fallback.
    civ.Race().SetInterfaceColour(0);
    EXPECT_EQ(InterfaceColourOf(&civ), 0xFF102030u);
    EXPECT_EQ(InterfaceColourOf(nullptr), 0xFF102030u);
    ResetInterfaceColor();
}

TEST_F(ShellTest, VectorsDifferBeyondTheTolerance) {
    const float zero[3] = {0, 0, 0};
    const float near[3] = {0.0001f, 0, 0};
    // A difference in one component is enough. The tolerance lies between the two samples, so
    // 0.0001 still counts as equal and 0.0002 does not.
    const float far[3] = {0, 0, 0.0002f};
    EXPECT_FALSE(VectorsDiffer(zero, near));
    EXPECT_TRUE(VectorsDiffer(zero, far));
}

TEST_F(ShellTest, SensorMarkRedrawsTheRectangleOfBothDiscs) {
    SensorEventHooks hooks;
    ModelServices services = Services();
    services.mapView = &hooks;
    SetModelServices(services);
    const int32_t previous = g_currentPlayer;
    g_currentPlayer = 2;
    MoveSensorMark(3, 5, 3, 2, -1, -1); // a computer player: nothing
    EXPECT_TRUE(hooks.events.empty());
    MoveSensorMark(2, 5, 3, 2, -1, -1);
    ASSERT_EQ(hooks.events.size(), 1u);
    EXPECT_EQ(hooks.events[0].code, kMapEventSensorRect);
    EXPECT_EQ(hooks.events[0].first, 0);
    // Radius 5 around column 3, row 2 reaches column 8 and row 7; the top left would be -2, -3 and
    // is clamped to 0, 0.
    EXPECT_EQ(hooks.events[0].second, (7 << 16) | 8);
    MoveSensorMark(2, 4, 20, 30, 10, 12);
    ASSERT_EQ(hooks.events.size(), 2u);
    // One rectangle covers the old disc at 10, 12 and the new one at 20, 30, both of radius 4:
    // columns 6 to 24, rows 8 to 34.
    EXPECT_EQ(hooks.events[1].first, (8 << 16) | 6);
    EXPECT_EQ(hooks.events[1].second, (34 << 16) | 24);
    g_currentPlayer = previous;
    // The recorder is local to this test, so the services must drop its address before it is
    // destroyed.
    services.mapView = nullptr;
    SetModelServices(services);
}

TEST_F(PopupTest, InvasionRequestsGoNextAndOptionsAtTheEnd) {
    Popups().Add(kPopupAlert, PopupRequest{});
    Popups().Add(kPopupOptions, PopupRequest{});
    QueueInvasionOptions(nullptr, nullptr);
    RequestInvasion(nullptr, nullptr, nullptr);
    // The invasion was requested last but lands right behind the alert at the head, ahead of the
    // waiting options popup.
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupAlert, kPopupInvasion, kPopupOptions, kPopupInvasionOptions}));
}

} // namespace
