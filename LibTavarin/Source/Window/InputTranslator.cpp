// SDL input to window events.
#include "Window/InputTranslator.h"

#include "Window/AnimatedCursor.h"
#include "Window/AppHooks.h"
#include "Window/EventRouting.h"

#include "Platform/Gfx/FontFaces.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// HandleEvent takes one SDL event at a time and stores what it says about pointer, buttons,
// modifiers or wheel before it sends anything, so a handler that asks for that state during the
// call sees the event in progress. Mouse events then go through Dispatch to the window routing at
// the stored position, while SendKey calls the root's callback directly. The fields also link
// events to each other: a press leaves the origin that later moves and the release measure against
// to tell clicks from drags. One SDL event can therefore produce several window events, and their
// order matters to the receivers.
constexpr uint32_t kVirtualKeyEquals = 187, kVirtualKeyMinus = 189, kVirtualKeyAdd = 107, kVirtualKeySubtract = 109;

uint32_t ModifierBits() {
    SDL_Keymod mod = SDL_GetModState();
    // The KMOD masks cover the left and the right key, so either side sets the bit.
    return ((mod & KMOD_CTRL) ? wkey::CtrlBit : 0u) | ((mod & KMOD_SHIFT) ? wkey::ShiftBit : 0u);
}

// The characters a key press types that text input does not report.
int32_t TypedControlCharacter(int32_t sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return '\r';
    case SDLK_BACKSPACE:
        return '\b';
    case SDLK_TAB:
        return '\t';
    case SDLK_ESCAPE:
        return 27;
    default:
        // -1 means that the key types nothing here; HandleEvent tests for values of 0 and above.
        return -1;
    }
}

} // namespace

// Dispatch and SendKey use m_root without a null check, so the desktop window must exist before a
// translator is built without a root.
InputTranslator::InputTranslator(MWin* root) : m_root(root != nullptr ? root : GetDesktopWindow()) {}

void InputTranslator::GetMousePosition(int16_t* x, int16_t* y) const {
    if (x != nullptr) {
        *x = m_x;
    }
    if (y != nullptr) {
        *y = m_y;
    }
}

uint32_t InputTranslator::TranslateKey(int32_t sdlKey) {
    switch (sdlKey) {
    case SDLK_ESCAPE:
        return wkey::Escape;
    case SDLK_BACKSPACE:
        return wkey::Backspace;
    case SDLK_TAB:
        return wkey::Tab;
    case SDLK_PAUSE:
        return wkey::Pause;
    case SDLK_PAGEUP:
        return wkey::PageUp;
    case SDLK_PAGEDOWN:
        return wkey::PageDown;
    case SDLK_END:
        return wkey::End;
    case SDLK_HOME:
        return wkey::Home;
    case SDLK_LEFT:
        return wkey::Left;
    case SDLK_UP:
        return wkey::Up;
    case SDLK_RIGHT:
        return wkey::Right;
    case SDLK_DOWN:
        return wkey::Down;
    case SDLK_INSERT:
        return wkey::Insert;
    case SDLK_DELETE:
        return wkey::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return wkey::Enter;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return wkey::Ctrl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return wkey::Shift;
    case SDLK_SPACE:
        return wkey::Space;
    // The zoom keys arrive as the virtual-key codes the key maps bind: '=' and '-' of the main
    // keyboard, + and - of the keypad.
    case SDLK_EQUALS:
        return kVirtualKeyEquals;
    case SDLK_MINUS:
        return kVirtualKeyMinus;
    case SDLK_KP_PLUS:
        return kVirtualKeyAdd;
    case SDLK_KP_MINUS:
        return kVirtualKeySubtract;
    default:
        break;
    }
    // SDL numbers F1 to F12 in sequence, so the offset carries over: F5 becomes wkey::F1 + 4.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return wkey::F1 + static_cast<uint32_t>(sdlKey - SDLK_F1);
    }
    // SDL reports letter keys by their lower-case character whatever Shift does, so 'a' (97)
    // becomes 'A' (65).
    if (sdlKey >= 'a' && sdlKey <= 'z') {
        return static_cast<uint32_t>(sdlKey - 'a' + 'A');
    }
    // Digits and punctuation keep their ASCII value. This must follow the cases above, which give
    // '=', '-' and Delete (127) codes of their own.
    if (sdlKey >= 32 && sdlKey < 128) {
        return static_cast<uint32_t>(sdlKey);
    }
    return 0;
}

int32_t InputTranslator::ToCp1252(uint32_t codePoint) {
    // Outside 0x80 to 0x9F the code page and Unicode agree up to 0xFF, so the value is already the
    // byte.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int32_t>(codePoint);
    }
    for (uint32_t b = 0x80; b < 0xA0; ++b) {
        // The 0x100 test keeps control code points such as U+0081 from matching a table entry that
        // maps a byte to itself. The euro sign, U+20AC, passes it and gives 0x80.
        if (gfx::Cp1252ToUnicode(static_cast<uint8_t>(b)) == codePoint && codePoint >= 0x100) {
            return static_cast<int32_t>(b);
        }
    }
    return -1;
}

void InputTranslator::SetKeyState(uint16_t buttons, uint32_t modifiers) {
    uint16_t flags = buttons;
    if (modifiers & wkey::CtrlBit) {
        flags |= mousekey::Control;
    }
    if (modifiers & wkey::ShiftBit) {
        flags |= mousekey::Shift;
    }
    // Ctrl and Shift end up in the state twice, as MK_ flags in the low byte and as the wkey bits
    // above it. Left button with Ctrl gives 0x1 + 0x8 + 0x4000 = 0x4009.
    uint32_t state = flags & 0xFFu;
    if (flags & mousekey::Control) {
        state |= wkey::CtrlBit;
    }
    if (flags & mousekey::Shift) {
        state |= wkey::ShiftBit;
    }
    m_keyState = static_cast<uint16_t>(state);
}

void InputTranslator::Capture() {
    // Each held button counts once, so SDL is asked to capture for the first press only and the
    // capture lasts until the last button is up.
    if (m_captureCount++ == 0) {
        SDL_CaptureMouse(SDL_TRUE);
    }
}

void InputTranslator::Release() {
    // The test for a positive count ignores a release whose press was never seen, which would
    // otherwise leave the count negative and upset the next capture.
    if (m_captureCount > 0 && --m_captureCount == 0) {
        SDL_CaptureMouse(SDL_FALSE);
    }
}

int32_t InputTranslator::Dispatch(uint32_t kind) {
    return DispatchAt(kind, m_x, m_y);
}

int32_t InputTranslator::DispatchAt(uint32_t kind, int16_t x, int16_t y) {
    return DispatchWindowEvent(m_root, EventCode(kind), m_root->GetId(), MakePointParam(x, y));
}

void InputTranslator::StartDragIfFar() {
    if (m_dragging || !m_leftHeld) {
        return;
    }
    // Both axes must stay under the limit to remain a plain press. From a press at (100, 50), a
    // move to (104, 54) does nothing yet, while (105, 50) starts the drag.
    if (std::abs(m_x - m_leftPressX) < kDragDistance && std::abs(m_y - m_leftPressY) < kDragDistance) {
        return;
    }
    // Set before the dispatch, so IsDragging already answers true inside the drag start handler.
    m_dragging = true;
    // Before the move itself: a window that holds the mouse for its own drag (a view turning its
    // camera) learns that the press drags something before the move acts on it.
    DispatchAt(wevent::DragStart, m_leftPressX, m_leftPressY);
}

int32_t InputTranslator::SendKey(uint32_t kind, uint32_t key, uint32_t modifiers) {
    WindowEventCallback callback = m_root->GetEventCallback();
    if (callback == nullptr) {
        return 0;
    }
    // The high half carries both modifier bits, the low half the key and Ctrl alone. Ctrl+Shift+A
    // gives 0xC0000000 | 0x4000 | 0x41 = 0xC0004041.
    EventParam p1 = modifiers << 16 | (modifiers & wkey::CtrlBit) | key;
    return callback(m_root, EventCode(kind), p1, kind == wevent::KeyDown ? modifiers : 0);
}

int32_t InputTranslator::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        // Comes before the repeat test, so the modifiers are refreshed even when the pointer has
        // not moved.
        SetKeyState(m_buttons, ModifierBits());
        auto x = static_cast<int16_t>(e.motion.x), y = static_cast<int16_t>(e.motion.y);
        if (x == m_x && y == m_y) {
            return 1;
        }
        m_x = x;
        m_y = y;
        if (m_cursor != nullptr) {
            m_cursor->OnEvent(EventCode(wevent::MouseMove), 0, MakePointParam(x, y));
        }
        StartDragIfFar();
        Dispatch(wevent::MouseMove);
        // The move that crosses the drag distance sends three events in turn: DragStart, MouseMove
        // and DragMove.
        if (m_dragging) {
            Dispatch(wevent::DragMove);
        }
        return 1;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint16_t bit = e.button.button == SDL_BUTTON_LEFT     ? mousekey::Left
                       : e.button.button == SDL_BUTTON_RIGHT  ? mousekey::Right
                       : e.button.button == SDL_BUTTON_MIDDLE ? mousekey::Middle
                                                              : 0;
        // Other buttons leave before any state changes, so they neither capture the mouse nor move
        // the click origin.
        if (bit == 0) {
            return 0;
        }
        m_buttons = down ? static_cast<uint16_t>(m_buttons | bit) : static_cast<uint16_t>(m_buttons & ~bit);
        SetKeyState(m_buttons, ModifierBits());
        m_x = static_cast<int16_t>(e.button.x);
        m_y = static_cast<int16_t>(e.button.y);
        struct Kinds {
            uint32_t down, up, click, doubleClick;
        };
        const Kinds kinds =
            bit == mousekey::Left ? Kinds{wevent::LeftDown, wevent::LeftUp, wevent::LeftClick, wevent::LeftDoubleClick}
            : bit == mousekey::Right
                ? Kinds{wevent::RightDown, wevent::RightUp, wevent::RightClick, wevent::RightDoubleClick}
                : Kinds{wevent::MiddleDown, wevent::MiddleUp, wevent::MiddleClick, wevent::MiddleDoubleClick};
        if (down) {
            // Capturing keeps moves and the release coming while the pointer is outside the
            // window.
            Capture();
            m_pressX = m_x;
            m_pressY = m_y;
            if (bit == mousekey::Left) {
                // Kept apart from m_pressX and m_pressY, which every button overwrites: a right
                // press during a left drag must not shift the drag's origin.
                m_leftPressX = m_x;
                m_leftPressY = m_y;
                m_leftHeld = true;
                m_dragging = false;
            }
            // The second press of a double click reports the double click instead of a press.
            Dispatch(e.button.clicks >= 2 && e.button.clicks % 2 == 0 ? kinds.doubleClick : kinds.down);
            // The press has already stored its position, so a motion event to the same point would
            // be dropped as a repeat. This move reports it instead.
            Dispatch(wevent::MouseMove);
            if (m_cursor != nullptr && bit == mousekey::Left) {
                m_cursor->OnEvent(EventCode(wevent::LeftDown), 0, MakePointParam(m_x, m_y));
            }
            return 0;
        }
        Release();
        // One near axis is enough, so a drag straight sideways, say 40 pixels across and 0 down,
        // ends with a click as well as a drop.
        bool click = std::abs(static_cast<int16_t>(m_x - m_pressX)) < kClickDistance ||
                     std::abs(static_cast<int16_t>(m_y - m_pressY)) < kClickDistance;
        if (bit == mousekey::Left) {
            // A release away from the last move (no motion reported in between) still drags there.
            StartDragIfFar();
            m_leftHeld = false;
            if (m_dragging) {
                // Cleared before the dispatch, so IsDragging is false inside the drop handler.
                m_dragging = false;
                Dispatch(wevent::DragDrop);
            }
            Dispatch(kinds.up);
            if (click) {
                Dispatch(kinds.click);
            }
        } else {
            // Here the click precedes the release, the reverse of the left button's order.
            if (click) {
                Dispatch(kinds.click);
            }
            Dispatch(kinds.up);
        }
        Dispatch(wevent::MouseMove);
        if (m_cursor != nullptr && bit == mousekey::Left) {
            m_cursor->OnEvent(EventCode(wevent::LeftUp), 0, MakePointParam(m_x, m_y));
        }
        return 0;
    }
    case SDL_MOUSEWHEEL: {
        SetKeyState(m_buttons, ModifierBits());
        // SDL reports natural scrolling with the sign reversed; negating it restores the usual
        // direction.
        int32_t steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // The Wheel event carries only the pointer position, so the delta must be stored before
        // the dispatch for handlers to fetch with GetWheelDelta.
        m_wheelDelta = static_cast<int16_t>(steps * kWheelNotch);
        Dispatch(wevent::Wheel);
        return 1;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t key = TranslateKey(e.key.keysym.sym);
        uint32_t mods = ModifierBits();
        // The Ctrl key does not count as its own modifier, so pressing it alone is sent with no
        // Ctrl bit.
        if (key == wkey::Ctrl) {
            mods &= ~static_cast<uint32_t>(wkey::CtrlBit);
        }
        int32_t result = 0;
        if (key != 0) {
            result = SendKey(e.type == SDL_KEYDOWN ? wevent::KeyDown : wevent::KeyUp, key, mods);
        }
        int32_t typed = TypedControlCharacter(e.key.keysym.sym);
        // The character follows its key press, and its answer is dropped: the result returned is
        // that of the key event alone.
        if (e.type == SDL_KEYDOWN && typed >= 0) {
            SendKey(wevent::Character, static_cast<uint32_t>(typed), ModifierBits());
        }
        return result;
    }
    case SDL_TEXTINPUT: {
        uint32_t mods = ModifierBits();
        // Unsigned bytes are needed for the lead byte comparisons, since a signed char would make
        // 0x80 and above negative.
        const auto* s = reinterpret_cast<const unsigned char*>(e.text.text);
        while (*s != 0) {
            uint32_t cp = *s;
            // The UTF-8 lead byte tells how many continuation bytes follow, and the next line
            // strips its length bits.
            int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
            cp = extra == 3 ? cp & 0x07 : extra == 2 ? cp & 0x0F : extra == 1 ? cp & 0x1F : cp;
            ++s;
            // Stops at any byte that is not a continuation, the terminating zero included, so a
            // sequence cut short cannot run past the end of the text.
            for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i, ++s) {
                // Each byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
                cp = cp << 6 | (*s & 0x3F);
            }
            int32_t byte = ToCp1252(cp);
            // Characters that Windows-1252 lacks come back as -1 and are skipped.
            if (byte > 0) {
                SendKey(wevent::Character, static_cast<uint32_t>(byte), mods);
            }
        }
        return 1;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_active = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_active = false;
        }
        return 0;
    default:
        return 0;
    }
}
