// Drives windows in tests as a player does: SDL mouse and key events through an InputTranslator on
// the desktop root and the window library's routing, at a control's place on the screen. The
// gestures on a control first check that a player could make them there (the control is laid out,
// shown, enabled and the window under its centre) and otherwise fail the test, saying why.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class InputTranslator;
class ListBoxWin;
class MWin;
class classEditFieldWin;

// A point in desktop (screen) coordinates.
struct ScreenPoint {
    int32_t x = 0, y = 0;
};

// The control a screen's layout names (or gives the layout ID), or null with a test failure.
MWin* FindControl(const classEditFieldWin& screen, const char* name);
MWin* FindControl(const classEditFieldWin& screen, uint32_t layoutId);
// The centre of a window on the screen.
ScreenPoint CentreOf(MWin& window);
// Empty when a player can click the window at its centre: it is on the desktop, shown, enabled and
// the window the mouse finds there (inside a custom list, the list showing its entry there, as the
// list hands the events on); else why not (a picture or label inside a button, which lets the mouse
// through, is clicked through its button).
std::string WhyNotClickable(MWin& window);

// Gestures on a control (by layout name or ID) or on any window (list entries, views): false, with
// a test failure, when the control is missing or a player could not click it.
bool ClickControl(const classEditFieldWin& screen, const char* name);
bool ClickControl(const classEditFieldWin& screen, uint32_t layoutId);
bool RightClickControl(const classEditFieldWin& screen, const char* name);
bool RightClickControl(const classEditFieldWin& screen, uint32_t layoutId);
bool DoubleClickControl(const classEditFieldWin& screen, const char* name);
bool DoubleClickControl(const classEditFieldWin& screen, uint32_t layoutId);
bool ClickWindow(MWin& window);
bool RightClickWindow(MWin& window);
bool DoubleClickWindow(MWin& window);
// A left click at a point of a window other than its centre, dx and dy from the top left corner
// of its place on the screen (a row of a list box), with the same checks at that point.
bool ClickWindowAt(MWin& window, int32_t dx, int32_t dy);
// A left or right click on the row of a plain list box whose item holds the value, the list first
// scrolled to show it at the top as its scroll bar would: false, with a test failure, when no row
// holds it or a player could not click it.
bool ClickListRow(ListBoxWin& list, int32_t value);
bool RightClickListRow(ListBoxWin& list, int32_t value);

// Gestures at a screen point (a map, a 3D view, a spot inside a control), without checks. They go
// to the desktop unless a test gives the root of its own window tree.
void ClickAt(int32_t x, int32_t y, MWin* root = nullptr);
void RightClickAt(int32_t x, int32_t y, MWin* root = nullptr);
void DoubleClickAt(int32_t x, int32_t y, MWin* root = nullptr);
// Left button down at one point, the mouse moved there in a few steps, released at the other.
void DragTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, MWin* root = nullptr);
// The left button pressed at a point and held, or released at a point: a drag taken step by step,
// to look at what holds the mouse in between.
void PressMouseAt(int32_t x, int32_t y, MWin* root = nullptr);
void ReleaseMouseAt(int32_t x, int32_t y, MWin* root = nullptr);
// A drag with the left button held across steps, by one hand (one translator): pressed at a point
// when made, then moved and released where the test says, so that it can look between the steps
// (a part picked up, a marker that moved). Released where it last was if the test does not.
class HeldMouse {
public:
    HeldMouse(int32_t x, int32_t y, MWin* root = nullptr);
    ~HeldMouse();
    HeldMouse(const HeldMouse&) = delete;
    HeldMouse& operator=(const HeldMouse&) = delete;
    void MoveTo(int32_t x, int32_t y);
    void ReleaseAt(int32_t x, int32_t y);

private:
    std::unique_ptr<InputTranslator> m_input;
    int32_t m_x, m_y;
    bool m_held = true;
};
// The mouse moved to a point without a button (hover, tooltips).
void MoveMouseTo(int32_t x, int32_t y, MWin* root = nullptr);
// The mouse moved to a point and the wheel turned there by whole notches (positive away from the
// player).
void WheelAt(int32_t x, int32_t y, int32_t notches, MWin* root = nullptr);

// A key pressed and released (SDL key code, e.g. SDLK_RETURN or 'a', and SDL modifiers such as
// KMOD_LCTRL), then text typed (UTF-8). Keys reach windows through the desktop root's handler,
// as in the program; without one the test fails.
bool KeyPress(int32_t sdlKey, uint16_t sdlModifiers = 0);
bool TypeText(const char* utf8);
