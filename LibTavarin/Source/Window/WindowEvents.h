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
    FocusGained = 0x8030,
    FocusLost = 0x8031,
    KeyUp = 0x8032,
    KeyDown = 0x8033,
    StaticClicked = 0x8036,
    ControlFocusGained = 0x8038,
    ControlFocusLost = 0x8039,
    FocusLockEnded = 0x8040,
    TimerTick = 0x8042,
    ButtonDoubleClicked = 0x8054,
    Hover = 0x8500,
};
} // namespace wevent

constexpr uint32_t EventCode(uint32_t kind, uint32_t id = 0) {
    return kind << 16 | (id & 0xFFFF);
}
constexpr uint32_t EventKind(uint32_t code) {
    return code >> 16;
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
