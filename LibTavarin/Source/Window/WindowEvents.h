// The vocabulary of window events: a 32-bit code (kind << 16) | window ID with two parameters, the
// event kinds, the key codes and modifier bits, and the window flag bits that routing reads.
#pragma once

#include <cstdint>

// An event parameter: a number, a packed point or, for leave events, an address.
using EventParam = uintptr_t;

// Event kinds (the high 16 bits of a code).
namespace wevent {
enum : uint32_t {
    MouseEnter = 0x8001,
    MouseLeave = 0x8002,
    MouseMove = 0x8004,
    LeftClick = 0x8006,
    LeftDoubleClick = 0x8008,
    RightClick = 0x800A,
    RightDoubleClick = 0x800C,
    LeftUp = 0x800E,
    RightUp = 0x8010,
    LeftDown = 0x8012,
    RightDown = 0x8014,
    Wheel = 0x8016,
    MiddleClick = 0x8017,
    MiddleDoubleClick = 0x8019,
    MiddleUp = 0x801B,
    MiddleDown = 0x801D,
    ButtonClicked = 0x8020,
    ButtonRightClicked = 0x8021,
    Character = 0x8022,
    ValueChanged = 0x8023,
    EnterPressed = 0x802C,
    TextEdited = 0x802D,
    ItemCurrent = 0x802E,
    ItemPicked = 0x802F,
    FocusGained = 0x8030,
    FocusLost = 0x8031,
    KeyUp = 0x8032,
    KeyDown = 0x8033,
    StaticClicked = 0x8036,
    ControlFocusGained = 0x8038,
    ControlFocusLost = 0x8039,
    FocusLockEnded = 0x8040,
    ItemRightClicked = 0x8041,
    TimerTick = 0x8042,
    StartCrawl = 0x8043,
    ComboChosen = 0x8045,
    SpinnerDisplayClicked = 0x8048,
    SpinnerDoubleClicked = 0x8049,
    SpinnerStepped = 0x8050,
    SlotClicked = 0x8051,
    ImagesPaged = 0x8052,
    ButtonDoubleClicked = 0x8054,
    TabPressed = 0x8055,
    DialTurned = 0x8056,
    // A list bound to data asks its screen to fill it; bound data changed.
    FillList = 0x8300,
    FieldChanged = 0x8301,
    // Custom list boxes: a click (ignored), double click, right click, range selection, scroll,
    // entry activated.
    EntryClicked = 0x8400,
    EntryDoubleClicked = 0x8401,
    EntryRightClicked = 0x8402,
    EntryRangeSelected = 0x8403,
    EntryListScrolled = 0x8404,
    EntryActivated = 0x8405,
    // A left button held and moved past the drag distance: the drag starts at the press point on
    // the window under it, then moves and drops on the window under the pointer.
    DragStart = 0x8100,
    DragMove = 0x8101,
    DragDrop = 0x8102,
    Hover = 0x8500,
    // Application kinds: a movie ended, a movie was skipped.
    MovieEnded = 0x0400,
    MovieSkipped = 0x0401,
};
} // namespace wevent

// What a slider's change events report as their first parameter.
namespace wchange {
enum : uint32_t {
    StepUp = 0x8024,
    StepDown = 0x8025,
    PageUp = 0x8026,
    PageDown = 0x8027,
    StepLeft = 0x8028,
    StepRight = 0x8029,
    PageLeft = 0x802A,
    PageRight = 0x802B,
    Dragged = 0x8034,
    Released = 0x8035,
};
} // namespace wchange

constexpr uint32_t EventCode(uint32_t kind, uint32_t id = 0) {
    return kind << 16 | (id & 0xFFFF);
}
constexpr uint32_t EventKind(uint32_t code) {
    return code >> 16;
}
// Mouse moves and plain clicks that reach a screen stop there (answered as handled), so they never
// fall through to the map or the window behind it.
constexpr bool StopsAtScreen(uint32_t kind) {
    return kind == wevent::MouseMove || kind == wevent::LeftClick || kind == wevent::RightClick;
}
// Positional kinds find their window by the point they carry.
constexpr bool IsPositionalKind(uint32_t kind) {
    return (kind >= 0x8004 && kind <= 0x801E) || (kind >= 0x8100 && kind <= 0x8102);
}
// A point as mouse events carry it: (y << 16) | x, both signed 16-bit.
constexpr EventParam MakePointParam(int32_t x, int32_t y) {
    return static_cast<EventParam>(static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | static_cast<uint16_t>(x));
}
constexpr int16_t PointX(EventParam p) {
    return static_cast<int16_t>(p & 0xFFFF);
}
constexpr int16_t PointY(EventParam p) {
    return static_cast<int16_t>((p >> 16) & 0xFFFF);
}

// The point of a mouse event (a positional kind), in the receiving window's own coordinates. The
// routing puts it in the second parameter; the first names the sender (its ID or, under a focus
// lock, its bounds). Handlers read the point through this, never from a raw parameter.
struct EventPoint {
    int16_t x = 0, y = 0;
};
constexpr EventPoint MouseEventPoint(EventParam /*p1*/, EventParam p2) {
    return {PointX(p2), PointY(p2)};
}

// Key codes of key and character events; letters and digits are their upper-case character codes.
namespace wkey {
enum : uint32_t {
    Space = 32,
    Escape = 256,
    Backspace = 257,
    Tab = 258,
    Pause = 260,
    PageUp = 261,
    PageDown = 262,
    End = 263,
    Home = 264,
    Left = 265,
    Up = 266,
    Right = 267,
    Down = 268,
    Insert = 269,
    Delete = 270,
    Enter = 271,
    F1 = 272,
    F12 = 283,
    Ctrl = 284,
    Shift = 285,
    Other = 511,
    CtrlBit = 0x4000,
    ShiftBit = 0x8000,
};
} // namespace wkey

// Window flag bits read by the base window and the routing.
namespace wflag {
enum : uint32_t {
    DeviceLost = 0x2,
    Hidden = 0x8,
    HasFocus = 0x20,
    RefusesFocus = 0x2000,
    MouseTransparent = 0x4000,
    WhollyTransparent = 0x8000,
    TextBorder = 0x20000000,
};
} // namespace wflag
