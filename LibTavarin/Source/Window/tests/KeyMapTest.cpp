// Key maps: the game's tables, activation order and the commands keys give.
#include "WindowTestSupport.h"

#include "Window/KeyMapManager.h"

namespace {

// One callback call as it arrived. The third value is pointer-sized because it holds the press
// state for a key, but the map's address when a new callback is introduced with command -1.
struct Call {
    MWin* window;
    int32_t command;
    intptr_t pressed;
};
// Shared between tests because the callback is a plain function that knows no fixture; calls stay
// here until cleared.
std::vector<Call> g_calls;

void Record(MWin* window, int32_t command, intptr_t pressed) {
    g_calls.push_back({window, command, pressed});
}

class KeyMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        CreateGameKeyMaps(manager);
        manager.BindWindow("GameScr", &window, &Record);
        manager.BindWindow("Ship01", &window, &Record);
        // A newly set callback is called with command -1, so the list is emptied once more and
        // tests that count calls see only those of their keys.
        g_calls.clear();
    }
    KeyMapManager manager;
    MWin window{nullptr};
};

// HandleKey answers 0 when a map takes the key and 1 when none does. Modifiers have to match
// exactly: L is 34 with Ctrl, 76 with Ctrl and Shift, and nothing alone.
TEST_F(KeyMapTest, GameScreenCommandsByKeyAndModifiers) {
    manager.Activate("GameScr", 1);
    struct Case {
        int32_t key, modifiers, command;
    } cases[] = {
        {'L', wkey::CtrlBit, 34},
        {'L', wkey::CtrlBit | wkey::ShiftBit, 76},
        {'L', 0, -1},
        {'1', wkey::CtrlBit, 55},
        {'0', wkey::CtrlBit, 64},
        {wkey::F1 + 7, 0, 30},
        {wkey::Escape, 0, 30},
        {wkey::Up, wkey::ShiftBit, 69},
        {wkey::F1 + 10, 0, 48},
        {'M', wkey::CtrlBit | wkey::ShiftBit, 37},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        int32_t result = manager.HandleKey(c.key, c.modifiers, 1, 1);
        if (c.command < 0) {
            EXPECT_EQ(result, 1) << c.key;
            EXPECT_TRUE(g_calls.empty());
        } else {
            EXPECT_EQ(result, 0) << c.key;
            ASSERT_EQ(g_calls.size(), 1u) << c.key;
            EXPECT_EQ(g_calls[0].command, c.command) << c.key;
        }
    }
}

TEST_F(KeyMapTest, ShipKeysTrackWhichKeysAreHeld) {
    manager.Activate("Ship01", 0);
    KeyMap* ship = manager.FindMap("Ship01");
    manager.HandleKey(wkey::Up, 0, 1, 1);
    // A held key has its own bit in the state: Up is 1 and Page Down 128, so both give 129, and
    // letting Up go leaves 128.
    EXPECT_EQ(ship->GetKeyState(), 1u);
    manager.HandleKey(wkey::PageDown, 0, 1, 1);
    EXPECT_EQ(ship->GetKeyState(), 129u);
    manager.HandleKey(wkey::Up, 0, 1, 0);
    EXPECT_EQ(ship->GetKeyState(), 128u);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].window, &window);
    EXPECT_EQ(g_calls[0].command, 1);
    EXPECT_EQ(g_calls[2].pressed, 0);
    EXPECT_EQ(ship->GetCommandState(1), 0);
    EXPECT_EQ(ship->GetTag(), FourCharTag("SHIP"));
}

TEST_F(KeyMapTest, TheMapActivatedLastWinsAndReactivationKeepsItsPlace) {
    const KeyBindingEntry other[] = {{wkey::Up, 0, 99, 1, 0}, {0, 0, 0, -1, 0}};
    manager.CreateKeyMap("Other", &Record, &window, other, 0);
    g_calls.clear();
    manager.Activate("Ship01", 0);
    manager.Activate("Other", 0);
    manager.HandleKey(wkey::Up, 0, 1, 1);
    EXPECT_EQ(g_calls.back().command, 99);
    manager.Activate("Ship01", 0); // already active: stays behind "Other"
    manager.HandleKey(wkey::Up, 0, 1, 1);
    EXPECT_EQ(g_calls.back().command, 99);
    manager.Deactivate("Other");
    manager.HandleKey(wkey::Up, 0, 1, 1);
    EXPECT_EQ(g_calls.back().command, 1);
    EXPECT_EQ(manager.Activate("Missing", 0), 1);
    EXPECT_EQ(manager.BindWindow("Missing", &window, &Record), 1);
    // A flag mask that no binding carries selects nothing.
    EXPECT_EQ(manager.HandleKey(wkey::Up, 0, 2, 1), 1);
}

TEST_F(KeyMapTest, TablesAndTheirEnds) {
    // The table's end is told by the -1 in the fourth field alone; this entry has a real key and
    // command and still counts as no binding.
    const KeyBindingEntry empty[] = {{wkey::Up, 0, 1, -1, 0}};
    KeyMap* map = manager.CreateKeyMap("Empty", &Record, &window, empty, 0);
    EXPECT_EQ(map->BindingCount(), 0u);
    // A new callback hears of its map once, with command -1.
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.back().command, -1);
    EXPECT_EQ(g_calls.back().pressed, reinterpret_cast<intptr_t>(map));
    EXPECT_EQ(manager.FindMap("CheatKeys")->BindingCount(), 24u + 21u + 4u);
    manager.Activate("CheatKeys", 1);
    KeyMap* cheat = manager.FindMap("CheatKeys");
    // SetUp gives this map no callback, so it gets one here. That may add a call of its own, which
    // is why the key's call is read from the back.
    cheat->SetWindow(&window, &Record);
    manager.HandleKey('X', wkey::CtrlBit | wkey::ShiftBit, 1, 1);
    // The command has its top bit set and is negative as an int32_t, so it is compared unsigned.
    EXPECT_EQ(static_cast<uint32_t>(g_calls.back().command), 0x90000000u);
    EXPECT_EQ(manager.ActiveCount(), 1u);
}

} // namespace
