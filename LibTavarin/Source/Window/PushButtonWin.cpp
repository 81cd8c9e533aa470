// Push buttons and check boxes.
#include "Window/PushButtonWin.h"

#include "Window/EventRouting.h"
#include "Window/FontManager.h"
#include "Window/StaticStringWin.h"

#include "Foundation/DebugLog.h"

#include "Platform/Gfx/Font.h"

namespace {
// Turns window events into button flags and a visual state, and draws the label, faded while the
// button is disabled. The constructor installs OnWindowEvent as the window's callback. A left
// press takes the focus and the focus lock and remembers who held the lock; the release, or the
// end of the lock, passes it back through GiveLockBack. Clicks are not acted on here but forwarded
// to the owner's callback together with the button's id.
constexpr float kDisabledTextAlpha = 0.3f;
constexpr uint32_t kStateNormal = 1, kStateDown = 2, kStateOver = 3;

// The ends are handled first, so the cast only sees values that fit a byte; adding 0.5 rounds,
// which makes 0.5 give 128.
uint8_t ToByte(float c) {
    if (c >= 1.0f) {
        return 255;
    }
    if (c <= 0.0f) {
        return 0;
    }
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

// Scales the alpha and leaves the colour bits alone: 0xFF102030 at 0.3 becomes 0x4D102030.
uint32_t Fade(uint32_t argb, float factor) {
    float a = static_cast<float>(argb >> 24) / 255.0f * factor;
    return (argb & 0x00FFFFFFu) | static_cast<uint32_t>(ToByte(a)) << 24;
}

} // namespace

PushButtonWin::PushButtonWin(MWin* parent, uint32_t id) : MWin(parent) {
    SetId(id);
    m_textColor = m_hoverTextColor = m_textBorderColor = 0;
    m_callback = &PushButtonWin::OnWindowEvent;
}

// Only exactly 1 switches push mode on, whereas SetLatched and SetChecked take any non-zero value.
void PushButtonWin::SetPushMode(int32_t on) {
    if (on == 1) {
        m_flags |= buttonflag::PushMode;
    } else {
        m_flags &= ~buttonflag::PushMode;
    }
}

// The flag matters beyond the look set here: MouseLeave and LeftUp test it and leave a latched
// button in its down state.
void PushButtonWin::SetLatched(int32_t on) {
    if (on) {
        m_flags |= buttonflag::Latched;
        SetVisualState(kStateDown);
    } else {
        m_flags &= ~buttonflag::Latched;
        SetVisualState(kStateNormal);
    }
}

void PushButtonWin::SetChecked(int32_t on) {
    if (on) {
        SetVisualState(kStateDown);
        m_flags |= buttonflag::Checked;
    } else {
        SetVisualState(kStateNormal);
        m_flags &= ~buttonflag::Checked;
    }
    // Runs after the Checked bit has its new value, so code reached from here can read it.
    OnStateChanged();
}

int32_t PushButtonWin::IsChecked() const {
    if (m_flags & (buttonflag::Pressed | buttonflag::Checked)) {
        return 1;
    }
    return (m_flags & buttonflag::Latched) != 0 ? 1 : 0;
}

// Worked out anew from the screen rectangle on each call, into a member that the next call
// overwrites. An offset counts only on an axis that is not centred: with left 100, border 1 and x
// offset 5, the text starts at 106, or at 101 when centred.
const WindowRect& PushButtonWin::GetTextRect() {
    m_textRect = m_screenRect;
    m_textRect.left += m_textBorderSize;
    if ((GetTextFormat() & gfx::dt::Center) == 0) {
        m_textRect.left += m_textOffsetX;
    }
    if ((GetTextFormat() & gfx::dt::VCenter) == 0) {
        m_textRect.top += m_textOffsetY;
    }
    m_textRect.top += m_textBorderSize;
    return m_textRect;
}

gfx::Result PushButtonWin::RenderText(gfx::Device*, FontManager* fonts) {
    gfx::Sprite* sprite = FindSprite();
    if (m_text.empty() || sprite == nullptr) {
        return gfx::kFail;
    }
    const WindowRect& rect = GetTextRect();
    float factor = m_disabled ? kDisabledTextAlpha : 1.0f;
    uint32_t color = Fade(m_textColor, factor), border = Fade(m_textBorderColor, factor);
    gfx::Result r = sprite->Begin(gfx::spriteflag::AlphaBlend);
    if (gfx::Failed(r)) {
        return r;
    }
    // The sprite has begun by now, so this way out must call End as well.
    if (fonts == nullptr) {
        DebugMessage("Push button has no font manager in RenderText.");
        return sprite->End();
    }
    fonts->DrawText(m_fontName.c_str(), m_text.c_str(), rect, GetTextFormat(), color, sprite, -1, HasTextBorder() == 1,
                    border, 0);
    return sprite->End();
}

// The remembered holder is cleared before the lock is released, so a nested call could not hand
// the lock over twice. A holder that is this button, or is hidden by now, does not get it back.
void PushButtonWin::GiveLockBack() {
    MWin* previous = m_previousHolder;
    m_previousHolder = nullptr;
    UnlockFocus();
    if (previous != nullptr && previous != this && !previous->IsHiddenInTree()) {
        previous->LockFocus();
    }
}

int32_t PushButtonWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<PushButtonWin*>(window);
    uint32_t kind = EventKind(code);
    uint32_t& flags = self->m_flags;
    const bool pushMode = (flags & buttonflag::PushMode) != 0;
    auto notifyOwner = [&](uint32_t notice) {
        if (MWin* owner = self->GetOwner(); owner != nullptr && owner->GetEventCallback() != nullptr) {
            owner->GetEventCallback()(owner, EventCode(notice, self->GetId()), 0, 0);
        }
    };
    // Disabled buttons swallow these events as handled. Kinds outside the range still reach the
    // switch, which is why cases there ask IsDisabled again.
    if (self->IsDisabled() && kind >= 0x8004 && kind <= 0x801E) {
        return 1;
    }
    switch (kind) {
    case wevent::MouseEnter:
        if (pushMode) {
            if (!self->IsDisabled()) {
                self->SetVisualState(kStateOver);
            }
            flags |= buttonflag::Hovered;
            self->OnStateChanged();
        }
        return 1;
    case wevent::MouseLeave:
        flags &= ~buttonflag::Hovered;
        if (pushMode && (flags & buttonflag::Latched) == 0) {
            if (!self->IsDisabled()) {
                self->SetVisualState(kStateNormal);
            }
            self->OnStateChanged();
        }
        return 1;
    case wevent::MouseMove:
        if ((flags & buttonflag::Armed) && (flags & buttonflag::Pressed) == 0) {
            flags |= buttonflag::Activated | buttonflag::Pressed;
            self->OnStateChanged();
        }
        return 1;
    case wevent::LeftClick:
        notifyOwner(wevent::ButtonClicked);
        return 1;
    case wevent::LeftDoubleClick:
        notifyOwner(wevent::ButtonDoubleClicked);
        return 1;
    case wevent::RightClick:
        notifyOwner(wevent::ButtonRightClicked);
        return 1;
    // Only a press that is still under way is ended here; the owner hears of the click from the
    // separate LeftClick event.
    case wevent::LeftUp:
        if (flags & buttonflag::Pressed) {
            self->GiveLockBack();
            flags &= ~(buttonflag::Pressed | buttonflag::Armed);
            self->OnStateChanged();
            if ((flags & buttonflag::Latched) == 0) {
                self->SetVisualState(kStateNormal);
            }
        }
        return 1;
    case wevent::LeftDown:
        self->SetFocus();
        // LockFocus returns the holder it replaces, which GiveLockBack needs when the press ends.
        self->m_previousHolder = self->LockFocus();
        flags |= buttonflag::Activated | buttonflag::Armed | buttonflag::Pressed;
        self->SetVisualState(kStateDown);
        self->OnStateChanged();
        return 1;
    // Navigation keys arrive as key presses; other senders put them in character events.
    case wevent::Character:
    case wevent::KeyDown: {
        // The key code is in the low 16 bits of the parameter.
        uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        static constexpr struct {
            uint32_t key;
            int32_t direction;
        } kNavigation[] = {{wkey::Left, 0}, {wkey::Up, 2}, {wkey::Right, 1}, {wkey::Down, 3}};
        for (const auto& n : kNavigation) {
            if (key == n.key) {
                self->NavigateFocus(n.direction);
                return 1;
            }
        }
        if (key == wkey::Enter) {
            flags |= buttonflag::Activated;
            self->OnStateChanged();
            // The owner is told before the focus moves on. The button is used again afterwards, so
            // it must still exist when the owner's callback returns.
            notifyOwner(wevent::ButtonClicked);
            self->NavigateFocus(4);
            return 1;
        }
        return 0;
    }
    // Keyboard focus sets the same Hovered flag as the mouse does, but leaves the visual state as
    // it is.
    case wevent::FocusGained:
        if (pushMode) {
            flags |= buttonflag::Hovered;
        }
        return PassControlNotice(self, kind, p1, p2);
    case wevent::FocusLost:
        if (pushMode) {
            flags &= ~buttonflag::Hovered;
        }
        return PassControlNotice(self, kind, p1, p2);
    case wevent::FocusLockEnded:
        // The press ended away from the button: the lock held before the press is given back too.
        self->SetVisualState(kStateNormal);
        flags &= ~(buttonflag::Pressed | buttonflag::Armed);
        self->GiveLockBack();
        self->OnStateChanged();
        return 1;
    case wevent::Hover:
        return PassControlNotice(self, kind, p1, p2);
    default:
        return 0;
    }
}
