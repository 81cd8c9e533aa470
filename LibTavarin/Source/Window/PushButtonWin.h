// A push button (and, without push mode, a check box): its look follows hover, press, check and
// latch; pressing takes the keyboard focus and the focus lock so that the release is seen even over
// other windows, and the click goes to its owner.
#pragma once

#include "Window/MWin.h"

namespace buttonflag {
enum : uint32_t {
    Hovered = 0x10000,
    Pressed = 0x40000,
    Armed = 0x80000,
    PushMode = 0x400000,
    Activated = 0x2000000,
    Checked = 0x4000000,
    Latched = 0x10000000,
};
}

class PushButtonWin : public MWin {
public:
    PushButtonWin(MWin* parent, uint32_t id);
    ~PushButtonWin() override = default;

    gfx::Result RenderText(gfx::Device* device, FontManager* fonts) override;
    const WindowRect& GetTextRect() override;

    void SetPushMode(int32_t on);
    void SetLatched(int32_t on);
    void SetChecked(int32_t on);
    // 1 while pressed or checked, else whether latched.
    int32_t IsChecked() const;
    MWin* GetPreviousLockHolder() const { return m_previousHolder; }

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    // Ends a press: the lock goes back to whoever held it before the press.
    void GiveLockBack();

    MWin* m_previousHolder = nullptr;
};
