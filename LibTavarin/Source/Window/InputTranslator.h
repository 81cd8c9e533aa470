// Turns SDL input events into window events at the desktop root: mouse moves, presses, releases,
// clicks (a release within 5 pixels of the press on either axis), double clicks and the wheel go
// through the routing; key presses, releases and typed characters (Windows-1252) go to the root's
// callback with the Ctrl and Shift bits. It keeps the mouse state the application hooks hand out.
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

    explicit InputTranslator(MWin* root = nullptr);

    // Handles one event; the handler's answer (non-zero when a window took it).
    int32_t HandleEvent(const SDL_Event& event);

    void GetMousePosition(int16_t* x, int16_t* y) const;
    int16_t GetWheelDelta() const { return m_wheelDelta; }
    uint16_t GetMouseKeyState() const { return m_keyState; }
    int32_t GetCaptureCount() const { return m_captureCount; }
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
    int32_t SendKey(uint32_t kind, uint32_t key, uint32_t modifiers);
    void SetKeyState(uint16_t buttons, uint32_t modifiers);
    void Capture();
    void Release();

    MWin* m_root;
    AnimatedCursor* m_cursor = nullptr;
    int16_t m_x = 0, m_y = 0;
    int16_t m_pressX = 0, m_pressY = 0;
    uint16_t m_keyState = 0;
    uint16_t m_buttons = 0;
    int16_t m_wheelDelta = 0;
    int32_t m_captureCount = 0;
    bool m_active = true;
};
