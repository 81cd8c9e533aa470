// Turns SDL input events into window events at the desktop root: mouse moves, presses, releases,
// clicks (a release within 5 pixels of the press on either axis), double clicks and the wheel go
// through the routing; key presses, releases and typed characters (Windows-1252) go to the root's
// callback with the Ctrl and Shift bits. It keeps the mouse state the application hooks hand out.
//
// A left button held and moved 5 pixels or more from its press on either axis is also a drag: the
// drag start goes to the window under the press (at the press point), each further move to the
// window under the pointer after the mouse move, and the drop to the window under the release
// before the button's release. The drag adds to the button's own events and takes none away, so
// presses, releases and clicks reach their windows as without it.
#pragma once

#include "Window/MWin.h"

#include <cstdint>

union SDL_Event;
class AnimatedCursor;

// MK_ flags of the mouse key state.
namespace mousekey {
enum : uint16_t { Left = 0x1, Right = 0x2, Shift = 0x4, Control = 0x8, Middle = 0x10 };
}

class InputTranslator {
public:
    static constexpr int32_t kClickDistance = 5;
    // How far the held left button moves from its press, on either axis, before it drags.
    static constexpr int32_t kDragDistance = 5;

    explicit InputTranslator(MWin* root = nullptr);

    // Handles one event; the handler's answer (non-zero when a window took it).
    int32_t HandleEvent(const SDL_Event& event);

    void GetMousePosition(int16_t* x, int16_t* y) const;
    int16_t GetWheelDelta() const { return m_wheelDelta; }
    uint16_t GetMouseKeyState() const { return m_keyState; }
    int32_t GetCaptureCount() const { return m_captureCount; }
    // Whether the held left button is dragging.
    bool IsDragging() const { return m_dragging; }
    bool IsAppActive() const { return m_active; }
    // The drawn cursor that follows the mouse and its presses, or null.
    void SetAnimatedCursor(AnimatedCursor* cursor) { m_cursor = cursor; }

    // Key code of an SDL key: the named keys get their own codes, letters and digits their
    // upper-case character codes; 0 for a key without one.
    static uint32_t TranslateKey(int32_t sdlKey);
    // Windows-1252 byte of a code point, or -1 when the code page has none.
    static int32_t ToCp1252(uint32_t codePoint);

private:
    int32_t Dispatch(uint32_t kind);
    int32_t DispatchAt(uint32_t kind, int16_t x, int16_t y);
    // A move with the left button held (or its release): the drag starts once the pointer has gone
    // far enough from the press.
    void StartDragIfFar();
    int32_t SendKey(uint32_t kind, uint32_t key, uint32_t modifiers);
    void SetKeyState(uint16_t buttons, uint32_t modifiers);
    void Capture();
    void Release();

    MWin* m_root;
    AnimatedCursor* m_cursor = nullptr;
    int16_t m_x = 0, m_y = 0;
    int16_t m_pressX = 0, m_pressY = 0;
    // Where the left button went down, whether it is still held since, and whether it drags.
    int16_t m_leftPressX = 0, m_leftPressY = 0;
    bool m_leftHeld = false;
    bool m_dragging = false;
    uint16_t m_keyState = 0;
    uint16_t m_buttons = 0;
    int16_t m_wheelDelta = 0;
    int32_t m_captureCount = 0;
    bool m_active = true;
};
