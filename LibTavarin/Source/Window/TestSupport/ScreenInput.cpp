// Test gestures as SDL events through the input translator, as the shell hands them over.
#include "Window/TestSupport/ScreenInput.h"

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/InputTranslator.h"
#include "Window/ListBoxWin.h"
#include "Window/MWin.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// What SDL reports for one mouse event; each gesture is a fresh translator, as the shell's would be
// between gestures (no button held, the last point of no importance to the routing).
SDL_Event MouseButtonEvent(bool down, uint8_t button, int32_t x, int32_t y, uint8_t clicks) {
    // Builds SDL events and feeds them to an InputTranslator, so tests drive windows along the
    // route real input takes. Gestures on a control find it with FindControl, check through
    // WhyNotClickableAt that the mouse would reach it, and then go through PressAt; gestures at a
    // bare point skip the checks. A translator lives for one gesture, except in HeldMouse, which
    // keeps its own from press to release. Keys and text go through SendKeyEvents, which needs an
    // event handler on the desktop.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotionEvent(int32_t x, int32_t y) {
    // The motion's own button mask stays zero, even in a drag, where the press went in earlier as
    // a separate event.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Moves to the point, then presses and releases the button `presses` times there.
void PressAt(uint8_t button, int32_t x, int32_t y, uint8_t presses, MWin* root = nullptr) {
    InputTranslator input(root); // null: the desktop
    input.HandleEvent(MouseMotionEvent(x, y));
    // A double click sends down 1, up 1, down 2, up 2 through the same translator, with the count
    // in the clicks field as SDL reports it.
    for (uint8_t clicks = 1; clicks <= presses; ++clicks) {
        input.HandleEvent(MouseButtonEvent(true, button, x, y, clicks));
        input.HandleEvent(MouseButtonEvent(false, button, x, y, clicks));
    }
}

// A window counts as inside itself. A null window or a null ancestor gives false, which
// WhyNotClickableAt relies on when a list shows no entry at the point.
bool IsInside(const MWin* window, const MWin* ancestor) {
    for (const MWin* w = window; w != nullptr; w = w->GetParent()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

std::string Describe(const MWin* window) {
    // The hit test and the list lookup can both come back empty, and the messages print that as
    // (none).
    if (window == nullptr) {
        return "(none)";
    }
    return std::string("\"") + window->GetName() + "\" (id " + std::to_string(window->GetId()) + ")";
}

// Empty when a player can click the window at the point; else why not.
std::string WhyNotClickableAt(MWin& window, ScreenPoint at) {
    // This comes first because the hit test below searches from the desktop and could not find a
    // window in another tree.
    if (!IsInside(&window, GetDesktopWindow())) {
        return "it is not on the desktop";
    }
    // A hidden ancestor hides the window as well, so the walk goes up to the root and the message
    // names the ancestor at fault.
    for (const MWin* w = &window; w != nullptr; w = w->GetParent()) {
        if (w->GetFlags() & wflag::Hidden) {
            return w == &window ? std::string("it is hidden") : "it is hidden with " + Describe(w);
        }
    }
    if (window.IsDisabled() != 0) {
        return "it is disabled";
    }
    const std::string where = "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
    MWin* hit = GetDesktopWindow()->WindowAtPoint(at.x, at.y);
    // A custom list takes the mouse over its entries and hands each event to the entry it shows
    // under the point.
    if (auto* list = dynamic_cast<CCustomListBox*>(hit); list != nullptr && IsInside(&window, hit)) {
        const MWin* entry = list->EntryAtPoint(at.x, at.y);
        // The entry itself and anything within it pass, since the list hands the event on to that
        // entry.
        if (!IsInside(&window, entry)) {
            return "the list " + Describe(hit) + " shows " + Describe(entry) + " at " + where;
        }
        return {};
    }
    // The hit must be this very window: a child or sibling lying over the point takes the mouse
    // and makes the check fail.
    if (hit != &window) {
        return "at " + where + " the mouse reaches " + Describe(hit);
    }
    return {};
}

bool PressWindowAt(MWin& window, ScreenPoint at, uint8_t button, uint8_t presses) {
    const std::string why = WhyNotClickableAt(window, at);
    if (!why.empty()) {
        // ADD_FAILURE marks the test as failed but lets it run on, so the caller learns from the
        // false result that no event was sent.
        ADD_FAILURE() << "cannot click " << Describe(&window) << ": " << why;
        return false;
    }
    // No root is passed, so the press goes to the desktop, the same tree that was just checked.
    PressAt(button, at.x, at.y, presses);
    return true;
}

bool PressWindow(MWin& window, uint8_t button, uint8_t presses) {
    return PressWindowAt(window, CentreOf(window), button, presses);
}

bool PressControl(MWin* control, uint8_t button, uint8_t presses) {
    // A null control has already been reported by FindControl, so it gives false here without a
    // second failure.
    return control != nullptr && PressWindow(*control, button, presses);
}

bool SendKeyEvents(std::initializer_list<SDL_Event> events) {
    if (GetDesktopWindow()->GetEventCallback() == nullptr) {
        ADD_FAILURE() << "the desktop has no event handler: keys reach the windows through it";
        return false;
    }
    InputTranslator input(GetDesktopWindow());
    // One translator takes the whole sequence, so a key's press and release pass through the same
    // one.
    for (const SDL_Event& e : events) {
        input.HandleEvent(e);
    }
    return true;
}

} // namespace

MWin* FindControl(const classEditFieldWin& screen, const char* name) {
    const auto& ids = screen.GetObjIdMap();
    // A null name goes straight to the end iterator and is reported below like an unknown one.
    const auto it = name != nullptr ? ids.find(name) : ids.end();
    // The low 16 bits of the mapped value are the field ID: a value of 0x10007 looks up field 7.
    MWin* control = it != ids.end() ? screen.GetField(static_cast<uint32_t>(it->second) & 0xFFFF) : nullptr;
    if (control == nullptr) {
        ADD_FAILURE() << "the layout of " << Describe(&screen) << " has no control " << (name ? name : "(null)");
    }
    return control;
}

MWin* FindControl(const classEditFieldWin& screen, uint32_t layoutId) {
    MWin* control = screen.GetField(layoutId);
    if (control == nullptr) {
        ADD_FAILURE() << "the layout of " << Describe(&screen) << " has no control of id " << layoutId;
    }
    return control;
}

ScreenPoint CentreOf(MWin& window) {
    const WindowRect& r = window.GetHitRect();
    // Integer division drops the half: edges 100 and 141 give 120.
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string WhyNotClickable(MWin& window) {
    return WhyNotClickableAt(window, CentreOf(window));
}

bool ClickControl(const classEditFieldWin& screen, const char* name) {
    return PressControl(FindControl(screen, name), SDL_BUTTON_LEFT, 1);
}

bool ClickControl(const classEditFieldWin& screen, uint32_t layoutId) {
    return PressControl(FindControl(screen, layoutId), SDL_BUTTON_LEFT, 1);
}

bool RightClickControl(const classEditFieldWin& screen, const char* name) {
    return PressControl(FindControl(screen, name), SDL_BUTTON_RIGHT, 1);
}

bool RightClickControl(const classEditFieldWin& screen, uint32_t layoutId) {
    return PressControl(FindControl(screen, layoutId), SDL_BUTTON_RIGHT, 1);
}

bool DoubleClickControl(const classEditFieldWin& screen, const char* name) {
    return PressControl(FindControl(screen, name), SDL_BUTTON_LEFT, 2);
}

bool DoubleClickControl(const classEditFieldWin& screen, uint32_t layoutId) {
    return PressControl(FindControl(screen, layoutId), SDL_BUTTON_LEFT, 2);
}

bool ClickWindow(MWin& window) {
    return PressWindow(window, SDL_BUTTON_LEFT, 1);
}

bool RightClickWindow(MWin& window) {
    return PressWindow(window, SDL_BUTTON_RIGHT, 1);
}

bool DoubleClickWindow(MWin& window) {
    return PressWindow(window, SDL_BUTTON_LEFT, 2);
}

bool ClickWindowAt(MWin& window, int32_t dx, int32_t dy) {
    // The offsets count from the screen rectangle, whereas CentreOf uses the hit rectangle. A
    // point outside the window is refused by the check in PressWindowAt.
    const WindowRect& r = window.GetScreenRect();
    return PressWindowAt(window, {r.left + dx, r.top + dy}, SDL_BUTTON_LEFT, 1);
}

namespace {

// A press of the button on the row of a plain list box whose item holds the value, the list first
// scrolled to show it at the top.
bool PressListRow(ListBoxWin& list, int32_t value, uint8_t button) {
    int32_t row = -1;
    // The search ends at the first match, so of several rows with the same value the topmost is
    // pressed.
    for (int32_t i = 0; row < 0 && i < list.GetItemCount(); ++i) {
        if (list.ItemAtIndex(i)->value == value) {
            row = i;
        }
    }
    if (row < 0) {
        ADD_FAILURE() << "no row of the value " << value;
        return false;
    }
    list.SetTopIndex(row);
    const WindowRect& r = list.GetScreenRect();
    // The top index is read back because the list may settle on another one than asked for. If row
    // 9 is wanted and the top ends up at 6, the line is 3, and a line height of 20 puts the click
    // 3 * 20 + 10 = 70 below the list's top edge.
    const int32_t line = row - list.GetTopIndex();
    const ScreenPoint at{r.left + (r.right - r.left) / 2,
                         r.top + list.GetLineHeight() * line + list.GetLineHeight() / 2};
    return PressWindowAt(list, at, button, 1);
}

} // namespace

bool ClickListRow(ListBoxWin& list, int32_t value) {
    return PressListRow(list, value, SDL_BUTTON_LEFT);
}

bool RightClickListRow(ListBoxWin& list, int32_t value) {
    return PressListRow(list, value, SDL_BUTTON_RIGHT);
}

void ClickAt(int32_t x, int32_t y, MWin* root) {
    PressAt(SDL_BUTTON_LEFT, x, y, 1, root);
}

void RightClickAt(int32_t x, int32_t y, MWin* root) {
    PressAt(SDL_BUTTON_RIGHT, x, y, 1, root);
}

void DoubleClickAt(int32_t x, int32_t y, MWin* root) {
    PressAt(SDL_BUTTON_LEFT, x, y, 2, root);
}

void DragTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, MWin* root) {
    constexpr int32_t kSteps = 4;
    InputTranslator input(root); // null: the desktop
    input.HandleEvent(MouseMotionEvent(fromX, fromY));
    input.HandleEvent(MouseButtonEvent(true, SDL_BUTTON_LEFT, fromX, fromY, 1));
    // Multiplying before dividing makes the last step land exactly on the target: from 0 to 10 the
    // moves go to 2, 5, 7 and 10.
    for (int32_t step = 1; step <= kSteps; ++step) {
        input.HandleEvent(
            MouseMotionEvent(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps));
    }
    input.HandleEvent(MouseButtonEvent(false, SDL_BUTTON_LEFT, toX, toY, 1));
}

void PressMouseAt(int32_t x, int32_t y, MWin* root) {
    // This translator goes away with the button still down and ReleaseMouseAt makes another; a
    // drag that needs one translator throughout uses HeldMouse.
    InputTranslator input(root); // null: the desktop
    input.HandleEvent(MouseMotionEvent(x, y));
    input.HandleEvent(MouseButtonEvent(true, SDL_BUTTON_LEFT, x, y, 1));
}

void ReleaseMouseAt(int32_t x, int32_t y, MWin* root) {
    InputTranslator input(root); // null: the desktop
    input.HandleEvent(MouseMotionEvent(x, y));
    input.HandleEvent(MouseButtonEvent(false, SDL_BUTTON_LEFT, x, y, 1));
}

// The last point is remembered for the destructor, which may still send a release, so the windows
// under the root must outlive this object.
HeldMouse::HeldMouse(int32_t x, int32_t y, MWin* root)
    : m_input(std::make_unique<InputTranslator>(root)), m_x(x), m_y(y) {
    m_input->HandleEvent(MouseMotionEvent(x, y));
    m_input->HandleEvent(MouseButtonEvent(true, SDL_BUTTON_LEFT, x, y, 1));
}

HeldMouse::~HeldMouse() {
    // ReleaseAt clears m_held, so a drag the test has ended is not released a second time here.
    if (m_held) {
        ReleaseAt(m_x, m_y);
    }
}

void HeldMouse::MoveTo(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
    m_input->HandleEvent(MouseMotionEvent(x, y));
}

void HeldMouse::ReleaseAt(int32_t x, int32_t y) {
    // The move comes first, so the windows see the mouse arrive at the point before the button
    // goes up there.
    MoveTo(x, y);
    m_held = false;
    m_input->HandleEvent(MouseButtonEvent(false, SDL_BUTTON_LEFT, x, y, 1));
}

void MoveMouseTo(int32_t x, int32_t y, MWin* root) {
    InputTranslator input(root); // null: the desktop
    // A fresh translator starts at (0, 0) and ignores a move that stays there.
    input.HandleEvent(MouseMotionEvent(x == 0 && y == 0 ? 1 : 0, 0));
    // For a target of (0, 0) the mouse goes to (1, 0) and back, so this move is a real one; for
    // other targets the first event changes nothing.
    input.HandleEvent(MouseMotionEvent(x, y));
}

void WheelAt(int32_t x, int32_t y, int32_t notches, MWin* root) {
    InputTranslator input(root); // null: the desktop
    input.HandleEvent(MouseMotionEvent(x == 0 && y == 0 ? 1 : 0, 0));
    // The wheel event below is given no position, so this move decides which window is under the
    // mouse when it turns.
    input.HandleEvent(MouseMotionEvent(x, y));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole turn travels in one event: three notches are one event with y = 3, not three
    // events.
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    input.HandleEvent(e);
}

bool KeyPress(int32_t sdlKey, uint16_t sdlModifiers) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = sdlKey;
    down.key.keysym.mod = sdlModifiers;
    // Copying the press keeps the key and modifiers of the release identical to it.
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    // The translator reads the held modifiers from SDL's keyboard state, as the program's do.
    const SDL_Keymod held = SDL_GetModState();
    SDL_SetModState(static_cast<SDL_Keymod>(sdlModifiers));
    const bool sent = SendKeyEvents({down, up});
    // Restored whether or not the events were sent; otherwise the modifiers would leak into later
    // key presses and other tests.
    SDL_SetModState(held);
    return sent;
}

bool TypeText(const char* utf8) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event has a fixed buffer and strlcpy cuts off what does not fit, so a long text needs
    // several calls. A null text is sent as an empty one.
    SDL_strlcpy(text.text.text, utf8 != nullptr ? utf8 : "", sizeof text.text.text);
    return SendKeyEvents({text});
}
