// Scroll bars.
#include "Window/ScrollbarWin.h"

#include "Foundation/DebugLog.h"

#include <algorithm>

namespace {
// Joins two push buttons and a slider into one control that holds no value of its own: the slider
// keeps the value, the range and the thumb. Clicks on the buttons, wheel turns and keys arrive in
// OnWindowEvent and are handed to the slider, whose change events come back to the same callback
// and go on to the owner under the scroll bar's ID. The button IDs tell the callback which way to
// step.
constexpr uint32_t kFirstButtonId = 0, kSecondButtonId = 1, kSliderId = 2;
}

ScrollbarWin::ScrollbarWin(MWin* parent, uint32_t id) : MWin(parent) {
    SetId(id);
    m_callback = &ScrollbarWin::OnWindowEvent;
    m_acceptsWheel = 1;
    m_firstButton = new PushButtonWin(this, kFirstButtonId);
    m_secondButton = new PushButtonWin(this, kSecondButtonId);
    m_firstButton->SetPushMode(1);
    m_secondButton->SetPushMode(1);
    m_slider = new SliderWin(this, kSliderId);
}

ScrollbarWin::~ScrollbarWin() {
    DeleteChildren();
}

void ScrollbarWin::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    const int16_t w = m_width, h = m_height, b = m_buttonSize;
    // A square bar counts as vertical. At 100 by 10 with buttons of 10, the buttons lie at 0 and
    // 90 and the slider takes the 80 pixels from 10 on; the slider's length never drops below 1,
    // even when the buttons fill the bar.
    if (h < w) {
        m_flags = (m_flags & ~sliderflag::Vertical) | sliderflag::Horizontal;
        m_firstButton->SetPosition(0, 0);
        m_firstButton->SetSize(b, h);
        m_secondButton->SetPosition(static_cast<int16_t>(w - b), 0);
        m_secondButton->SetSize(b, h);
        m_slider->SetPosition(b, 0);
        m_slider->SetSize(static_cast<int16_t>(std::max(1, w - 2 * b)), h);
    } else {
        m_flags = (m_flags & ~sliderflag::Horizontal) | sliderflag::Vertical;
        m_firstButton->SetPosition(0, 0);
        m_firstButton->SetSize(w, b);
        m_secondButton->SetPosition(0, static_cast<int16_t>(h - b));
        m_secondButton->SetSize(w, b);
        m_slider->SetPosition(0, b);
        m_slider->SetSize(w, static_cast<int16_t>(std::max(1, h - 2 * b)));
    }
}

void ScrollbarWin::SetDisabled(int32_t disabled, int32_t dim) {
    MWin::SetDisabled(disabled, dim);
    m_slider->SetDisabled(disabled, dim);
    m_firstButton->SetDisabled(disabled, dim);
    m_secondButton->SetDisabled(disabled, dim);
}

void ScrollbarWin::SetHueShift(int32_t on) {
    MWin::SetHueShift(on);
    m_slider->SetHueShift(on);
    m_firstButton->SetHueShift(on);
    m_secondButton->SetHueShift(on);
}

void ScrollbarWin::SetMaximum(int32_t maximum) {
    // A step count of 0 turns snapping off, so the slider can stop at every value.
    m_slider->SetRange(maximum, 0);
}

void ScrollbarWin::SetPosition(int32_t value) {
    m_slider->SetValue(value);
    OnStateChanged();
}

void ScrollbarWin::SetButtonSize(int16_t size) {
    m_buttonSize = size;
    // Setting the same size again lays out the buttons and the slider with the new button size.
    SetSize(m_width, m_height);
}

int32_t ScrollbarWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<ScrollbarWin*>(window);
    const uint32_t kind = EventKind(code);
    if (kind < wevent::Wheel || kind > wevent::ValueChanged) {
        return 0;
    }
    // A disabled bar swallows input kinds up to 0x801E, but ValueChanged (0x8023) lies above that
    // limit and still reaches the owner.
    if (self->IsDisabled() && kind <= 0x801E) {
        return 1;
    }
    if (self->GetOwner() == nullptr) {
        // Without an owner nobody hears the scroll bar: its changes are dropped.
        _AssertMsg("ScrollbarWin", static_cast<uint32_t>(__LINE__));
        return 0;
    }
    SliderWin* slider = self->m_slider;
    switch (kind) {
    case wevent::Wheel:
        return SliderWin::OnWindowEvent(slider, EventCode(kind, slider->GetId()), p1, p2);
    case wevent::ButtonClicked: {
        if (slider->GetFlags() & sliderflag::DisplayOnly) {
            return 1;
        }
        // Without MovesItself on the scroll bar itself the slider only reports the step and its
        // value stays; the owner then has to set it. The slider's own flag is not consulted here.
        const uint32_t apply = (self->m_flags & sliderflag::MovesItself) ? notifyflag::Apply : 0u;
        const bool horizontal = self->IsHorizontal();
        const uint32_t button = code & 0xFFFF;
        if (button == kFirstButtonId) {
            // Passing the scroll bar's ID as sender makes the windows on the slider's notify list
            // see the scroll bar as the source.
            slider->Notify(self->m_id, horizontal ? wchange::StepLeft : wchange::StepUp,
                           notifyflag::Step | notifyflag::Backward | apply, 0);
        } else if (button == kSecondButtonId) {
            slider->Notify(self->m_id, horizontal ? wchange::StepRight : wchange::StepDown,
                           notifyflag::Step | notifyflag::Forward | apply, 0);
        }
        return 1;
    }
    case wevent::Character: {
        const uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        if (key >= wkey::Left && key <= wkey::Down) {
            return slider->OnKey(key);
        }
        return key == wkey::Enter ? slider->OnKey(key) : 0;
    }
    case wevent::ValueChanged:
        // The code is built anew with the scroll bar's ID, because changes the slider starts
        // itself carry the slider's ID; the change kind and the value pass through untouched.
        return self->NotifyOwner(EventCode(wevent::ValueChanged, self->m_id), p1, p2);
    default:
        return 0;
    }
}
