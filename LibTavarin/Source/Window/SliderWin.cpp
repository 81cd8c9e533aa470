// Sliders and status bars.
#include "Window/SliderWin.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"

#include <algorithm>

namespace {

// Turns a value between 0 and a maximum into a thumb position and a filled part, and turns mouse,
// wheel and key input back into values. OnWindowEvent translates input into a change kind and
// flags for Notify, which applies the change through SetValue or Step if the flags ask for it and
// then tells the notify list and the owner. SetValue does the limiting, the snapping and the
// rebuilding of what is drawn, and Render only draws what it left behind. The track length, the
// effective thumb length and the maximum must be current before a position is worked out from
// them.
int32_t Clamp(int64_t v, int32_t maximum) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::max(maximum, 0)));
}

} // namespace

SliderWin::SliderWin(MWin* parent, uint32_t id) : MWin(parent) {
    SetId(id);
    m_callback = &SliderWin::OnWindowEvent;
    m_acceptsWheel = 1;
}

SliderWin::~SliderWin() {
    if (m_notifyList != nullptr) {
        m_notifyList->DeleteAll();
        m_notifyList = nullptr;
    }
}

// A negative thumb offset lets the thumb start before the window's edge, so the track grows by
// that amount: a width of 100 with an offset of -5 gives 105. A positive offset leaves the length
// alone.
void SliderWin::UpdateTrackLength() {
    if (IsVertical()) {
        m_trackLength = static_cast<int16_t>(m_height + (m_thumbOffsetY < 0 ? -m_thumbOffsetY : 0));
    } else {
        m_trackLength = static_cast<int16_t>(m_width + (m_thumbOffsetX < 0 ? -m_thumbOffsetX : 0));
    }
}

void SliderWin::UpdateThumbPosition() {
    if (m_maximum > 1) {
        // The thumb's leading edge travels the track less the thumb's own length: track 100, thumb
        // 20, value 25 of 50 gives 80 * 25 / 50 = 40. The product is taken in 64 bits because
        // large values would overflow 32.
        m_thumbPosition =
            static_cast<int32_t>(static_cast<int64_t>(m_trackLength - m_effectiveThumbLength) * m_value / m_maximum);
    } else {
        m_thumbPosition = 0;
    }
}

void SliderWin::GetThumbGrabSpan(int32_t* start, int32_t* end) const {
    const bool horizontal = IsHorizontal();
    *start = (horizontal ? m_thumbRect.left + m_thumbOffsetX : m_thumbRect.top + m_thumbOffsetY) + m_thumbPosition;
    *end = *start + (horizontal ? m_thumbRect.right - m_thumbRect.left : m_thumbRect.bottom - m_thumbRect.top);
}

void SliderWin::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    // The direction flag must be set before the two updates below, since the track length is taken
    // from the side it names. A square slider is vertical.
    if (m_height < m_width) {
        m_flags = (m_flags & ~sliderflag::Vertical) | sliderflag::Horizontal;
    } else {
        m_flags = (m_flags & ~sliderflag::Horizontal) | sliderflag::Vertical;
    }
    UpdateTrackLength();
    UpdateThumbPosition();
}

void SliderWin::UpdateRects() {
    MWin::UpdateRects();
    if (m_thumbPainter) {
        m_thumbScreenRect = {m_thumbRect.left + m_screenRect.left, m_thumbRect.top + m_screenRect.top,
                             m_thumbRect.right + m_screenRect.left, m_thumbRect.bottom + m_screenRect.top};
        m_thumbPainter->SetRect(m_thumbScreenRect);
    }
    // Setting the same value again rebuilds the filled part and moves the thumb's painter to the
    // window's new place, this time with the thumb offset and position included.
    SetValue(m_value);
    if (m_parent != nullptr) {
        m_parent->ComputeBounds();
    }
}

// Widens the hit area so that a thumb reaching beyond the track can still be hit. The thumb is
// taken at the start of the track; its current position is not added.
void SliderWin::ComputeBounds() {
    MWin::ComputeBounds();
    const int32_t left = m_screenRect.left + m_thumbOffsetX + m_thumbRect.left;
    const int32_t top = m_screenRect.top + m_thumbOffsetY + m_thumbRect.top;
    const int32_t right = m_screenRect.left + m_thumbOffsetX + m_thumbRect.right;
    const int32_t bottom = m_screenRect.top + m_thumbOffsetY + m_thumbRect.bottom;
    m_hitRect.left = std::min(m_hitRect.left, left);
    m_hitRect.top = std::min(m_hitRect.top, top);
    m_hitRect.right = std::max(m_hitRect.right, right);
    m_hitRect.bottom = std::max(m_hitRect.bottom, bottom);
}

void SliderWin::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    MWin::SetTintRGB(red, green, blue);
    if (m_painter) {
        m_painter->SetStateRGB(red, green, blue, painterstate::Down);
    }
    // The thumb follows the window's tint only when its own switch is on; the filled part, drawn
    // in the Down state, follows it regardless.
    if (m_thumbPainter && m_thumbHueShift) {
        m_thumbPainter->SetTintRGB(red, green, blue);
    }
}

void SliderWin::SetTint(uint32_t color) {
    MWin::SetTint(color);
    if (m_painter) {
        m_painter->SetStateColor(color, painterstate::Down);
    }
    if (m_thumbPainter && m_thumbHueShift) {
        m_thumbPainter->SetTint(color, true);
    }
}

void SliderWin::SetRange(int32_t maximum, int32_t steps) {
    m_maximum = maximum;
    if (m_value > maximum) {
        m_value = maximum;
    }
    if (maximum > 1) {
        UpdateThumbPosition();
    } else {
        m_value = 0;
        m_thumbPosition = 0;
    }
    m_steps = steps;
    // The steps count the stops with both ends included, so a maximum of 100 with 5 steps gives a
    // step of 25 and stops at 0, 25, 50, 75 and 100.
    m_step = steps < 2 ? 1 : maximum / (steps - 1);
    if (m_step < 1) {
        m_step = 1; // a range smaller than its step count snaps to every value
    }
    OnStateChanged();
}

void SliderWin::SetValue(int32_t requested) {
    const int32_t old = m_value;
    int32_t v = Clamp(requested, m_maximum);
    if (m_steps > 0 && v % m_step != 0) {
        // Rounding follows the direction of the move, so even a change of 1 reaches the next stop:
        // with a step of 25 and an old value of 50, 51 becomes 75 and 49 becomes 25.
        v = requested > old ? (v / m_step + 1) * m_step : v / m_step * m_step;
        // This also catches a value rounded up past the end. With maximum 10 and step 3, a request
        // for 10 coming from 9 rounds to 12, and the negative difference brings it back to 10.
        if (m_maximum - v < m_step) {
            v = m_maximum;
        } else if (v < m_step) {
            v = 0;
        }
    }
    m_value = v;
    if (m_maximum < 1) {
        m_value = 0;
        m_thumbPosition = 0;
    } else {
        m_thumbPosition =
            static_cast<int32_t>(static_cast<int64_t>(m_trackLength - m_effectiveThumbLength) * m_value / m_maximum);
    }
    if (m_painter) {
        // The old quads end at the previous thumb position, so they are dropped even when the
        // value is 0 and no new ones are built.
        m_filled.clear();
        m_filledQuads = 0;
        if (m_value != 0) {
            QuadRequest q;
            q.left = 0;
            q.top = 0;
            q.right = IsHorizontal() ? m_thumbPosition : m_width;
            q.bottom = IsHorizontal() ? m_height : m_thumbPosition;
            q.vertices = &m_filled;
            q.relative = true;
            q.explicitRect = true;
            q.state = painterstate::Down;
            m_filledQuads = m_painter->BuildQuads(q);
        }
    }
    if (m_thumbPainter) {
        const int32_t dx = m_screenRect.left + m_thumbOffsetX + (IsHorizontal() ? m_thumbPosition : 0);
        const int32_t dy = m_screenRect.top + m_thumbOffsetY + (IsHorizontal() ? 0 : m_thumbPosition);
        const WindowRect r{m_thumbRect.left + dx, m_thumbRect.top + dy, m_thumbRect.right + dx,
                           m_thumbRect.bottom + dy};
        m_thumbPainter->SetRect(r);
    }
    OnStateChanged();
}

// Any argument other than 1 hides the thumb. An effective length of 0 lets the filled part cover
// the whole track at the maximum, while m_thumbLength keeps the real length for showing the thumb
// again.
void SliderWin::SetThumbVisible(int32_t visible) {
    if (visible == 1) {
        m_flags &= ~sliderflag::NoThumb;
        m_effectiveThumbLength = m_thumbLength;
        m_acceptsWheel = 1;
    } else {
        m_flags |= sliderflag::NoThumb;
        m_effectiveThumbLength = 0;
        m_acceptsWheel = 0;
    }
}

void SliderWin::SetThumbSize(int32_t length, int32_t grabLength) {
    m_thumbLength = static_cast<int16_t>(length);
    // Carries the new length over to the effective length without showing a hidden thumb, and has
    // to come before the position is worked out.
    SetThumbVisible((m_flags & sliderflag::NoThumb) ? 0 : 1);
    m_grabLength = (grabLength & 0xFFFF) != 0 ? grabLength : length;
    UpdateThumbPosition();
    OnStateChanged();
}

void SliderWin::SetThumbOffset(int32_t x, int32_t y) {
    // The offsets go in first because the track length depends on them when they are negative.
    m_thumbOffsetX = x;
    m_thumbOffsetY = y;
    UpdateTrackLength();
}

void SliderWin::SetThumbPainter(std::unique_ptr<TexturePainter> painter) {
    // The slider owns the painter and the previous one is destroyed here. The new one gets its
    // rectangle from the next SetValue or UpdateRects.
    m_thumbPainter = std::move(painter);
}

void SliderWin::AddNotifyTarget(MWin* window) {
    auto* node = new MWinListNode(window);
    node->AddToList(m_notifyList);
}

void SliderWin::Step(uint32_t flags) {
    int32_t amount = 0;
    if (flags & notifyflag::Page) {
        amount = m_pageStep;
    } else if (flags & notifyflag::Step) {
        // A snapping step above 1 takes the place of the small step, so that one step moves by one
        // stop.
        amount = m_step <= 1 ? m_smallStep : m_step;
    } else {
        amount = static_cast<int32_t>(flags);
    }
    if (flags & notifyflag::Backward) {
        amount = -amount;
    }
    // The sum is taken in 64 bits and cut to the 32-bit range, so a step near the limits cannot
    // wrap round; SetValue then limits it to the slider's range.
    SetValue(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(m_value) + amount, INT32_MIN, INT32_MAX)));
}

// SetValue takes precedence over Apply, and newValue counts only with SetValue. Asking for the
// value already held ends the call without an event, whereas a step is reported even when it hits
// the end of the range. With neither flag the value stays and only the report goes out. The event
// is built after the change, so it carries the limited and snapped value, first to the list and
// then to the owner.
void SliderWin::Notify(uint32_t senderId, uint32_t changeKind, uint32_t flags, int32_t newValue) {
    if (flags & notifyflag::SetValue) {
        if (newValue == m_value) {
            return;
        }
        SetValue(newValue);
    } else if (flags & notifyflag::Apply) {
        Step(flags);
    }
    const uint32_t code = EventCode(wevent::ValueChanged, senderId);
    const auto value = static_cast<EventParam>(static_cast<uint32_t>(m_value));
    NotifyWindowList(m_notifyList, code, changeKind, value);
    NotifyOwner(code, changeKind, value);
}

int32_t SliderWin::OnKey(uint32_t key) {
    uint32_t flags = notifyflag::Step | ((m_flags & sliderflag::MovesItself) ? notifyflag::Apply : 0u);
    switch (key) {
    case wkey::Left:
        // An arrow across the slider's direction still returns 1, so it counts as handled though
        // nothing changes. Testing for the other direction lets all four arrows work while neither
        // flag is set, before the first SetSize.
        if (!IsVertical()) {
            Notify(m_id, wchange::StepLeft, flags | notifyflag::Backward, 0);
        }
        return 1;
    case wkey::Up:
        if (!IsHorizontal()) {
            Notify(m_id, wchange::StepUp, flags | notifyflag::Backward, 0);
        }
        return 1;
    case wkey::Right:
        if (!IsVertical()) {
            Notify(m_id, wchange::StepRight, flags | notifyflag::Forward, 0);
        }
        return 1;
    case wkey::Down:
        if (!IsHorizontal()) {
            Notify(m_id, wchange::StepDown, flags | notifyflag::Forward, 0);
        }
        return 1;
    case wkey::Enter:
        return 1;
    default:
        return 0;
    }
}

int32_t SliderWin::ValueAtPoint(int32_t x, int32_t y) const {
    const int32_t p = IsHorizontal() ? x : y;
    const int32_t t = m_grabLength, v = m_maximum;
    // Half a grab length at each end stands for the end values, so the pointer need not reach the
    // very edge to get them.
    if (v == 0 || p < t / 2) {
        return 0;
    }
    if (p > m_trackLength - t / 2) {
        return v;
    }
    const int32_t span = m_trackLength - t;
    // A grab length that fills the track leaves no room to move, and a span of 0 would be a
    // division by zero below.
    if (span <= 0) {
        return 0;
    }
    // With track 100, grab length 20 and maximum 100, a pointer at 50 gives 45 * 100 / 80 = 56. At
    // 90 the result is 106, which is why it has to be limited.
    return Clamp(static_cast<int64_t>(p - t / 4) * v / span, v);
}

void SliderWin::EndDrag(EventPoint point) {
    // The mouse is handed back only if the slider still holds it, so a capture taken by another
    // window in the meantime stays.
    if (GetCaptureWindow() == this) {
        SetCaptureWindow(m_previousCapture);
    }
    m_previousCapture = nullptr;
    MWin* previous = m_previousHolder;
    m_previousHolder = nullptr;
    UnlockFocus();
    // The lock goes back to its earlier holder unless that was the slider itself or is now hidden.
    if (previous != nullptr && previous != this && !previous->IsHiddenInTree()) {
        previous->LockFocus();
    }
    // Dragging ends before the event goes out, so a handler that looks at the slider finds it at
    // rest.
    m_flags &= ~sliderflag::Dragging;
    const uint32_t flags = (m_flags & sliderflag::MovesItself) ? notifyflag::SetValue : 0u;
    Notify(m_id, wchange::Released, flags, ValueAtPoint(point.x, point.y));
    OnStateChanged();
}

int32_t SliderWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<SliderWin*>(window);
    const uint32_t kind = EventKind(code);
    if (kind < 0x8004 || kind > 0x8033) {
        return 0;
    }
    if (self->IsDisabled() && kind <= 0x801E) {
        return 1;
    }
    const uint32_t flags = self->m_flags;
    const EventPoint at = MouseEventPoint(p1, p2);
    const bool moves = (flags & sliderflag::MovesItself) != 0;
    switch (kind) {
    case wevent::LeftDown: {
        if (flags & sliderflag::DisplayOnly) {
            return 1;
        }
        // Returning 0 leaves the press unhandled, unlike the display-only case above, which
        // swallows it.
        if (flags & sliderflag::NoThumb) {
            return 0;
        }
        self->SetFocus();
        const bool horizontal = self->IsHorizontal();
        const int32_t p = horizontal ? at.x : at.y;
        int32_t start = 0, end = 0;
        self->GetThumbGrabSpan(&start, &end);
        const uint32_t apply = moves ? notifyflag::Apply : 0u;
        // With a thumb of 20 at position 40 the span is 40 to 60: a press at 39 pages back, one at
        // 60 pages on, and those between start a drag without changing the value.
        if (p < start) {
            self->Notify(self->m_id, horizontal ? wchange::PageLeft : wchange::PageUp,
                         notifyflag::Page | notifyflag::Backward | apply, 0);
        } else if (p >= end) {
            self->Notify(self->m_id, horizontal ? wchange::PageRight : wchange::PageDown,
                         notifyflag::Page | notifyflag::Forward | apply, 0);
        } else {
            self->m_previousHolder = self->LockFocus();
            // The thumb keeps the mouse until the button is let go: a drag that runs past the end
            // of the track (the player's hand does) would otherwise leave the slider, end its lock
            // and stop short of the end.
            self->m_previousCapture = SetCaptureWindow(self);
            self->m_flags |= sliderflag::Dragging;
            self->OnStateChanged();
        }
        return 1;
    }
    case wevent::MouseMove:
    case wevent::MouseMove + 1: {
        // Both conditions are needed: the flag shows that a drag began, and the lock that the
        // slider still holds the focus.
        if (GetFocusLockHolder() != self || (flags & sliderflag::Dragging) == 0) {
            return 0;
        }
        int32_t value = self->ValueAtPoint(at.x, at.y);
        // Without a thumb length there is no half thumb to leave out at the ends, so the whole
        // width counts: x 50 on a track of 200 with maximum 100 gives 25.
        if (self->IsHorizontal() && self->m_thumbLength == 0 && self->m_trackLength > 0) {
            value = Clamp(static_cast<int64_t>(at.x) * self->m_maximum / self->m_trackLength, self->m_maximum);
        }
        self->Notify(self->m_id, wchange::Dragged, moves ? notifyflag::SetValue : 0u, value);
        return 1;
    }
    case wevent::LeftUp:
    case wevent::LeftUp + 1:
        if (flags & sliderflag::Dragging) {
            self->EndDrag(at);
        }
        return 1;
    case wevent::LeftClick:
        // Nothing changes on a click; the owner gets the current value and the one under the
        // pointer and can decide itself.
        self->NotifyOwner(EventCode(wevent::StaticClicked, self->m_id), static_cast<uint32_t>(self->m_value),
                          static_cast<uint32_t>(self->ValueAtPoint(at.x, at.y)));
        return 1;
    case wevent::Wheel: {
        if (flags & sliderflag::DisplayOnly) {
            return 1;
        }
        // A turn of less than one notch divides to 0, so Notify finds the value unchanged and
        // sends nothing. A positive turn raises a horizontal slider and lowers a vertical one, and
        // is applied without asking for MovesItself.
        const int32_t delta = GetAppHooks()->GetWheelDelta() / kWheelNotch;
        const int32_t value =
            Clamp(static_cast<int64_t>(self->m_value) + (self->IsHorizontal() ? delta : -delta), self->m_maximum);
        self->Notify(self->m_id, wchange::Dragged, notifyflag::SetValue, value);
        self->OnStateChanged();
        return 1;
    }
    case wevent::Character:
    case wevent::KeyDown:
        return self->OnKey(static_cast<uint32_t>(p1) & 0xFFFF);
    default:
        return 0;
    }
}

gfx::Result SliderWin::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree()) {
        return gfx::kFail;
    }
    gfx::Result result = gfx::kOk;
    // The drawing order sets what covers what: track, text, filled part, thumb, then the children.
    // Only the track's result is returned.
    if (m_painter) {
        SetVisualState(painterstate::Normal);
        if (m_painter->TextureCount(painterstate::Normal) > 0) {
            result = m_painter->Render(device);
        }
        RenderText(device, fonts);
        if (m_painter->TextureCount(painterstate::Down) > 0 && m_filledQuads > 0 && m_thumbPosition != 0) {
            m_painter->RenderQuads(device, painterstate::Down, m_filled, m_filledQuads);
        }
    }
    if (m_thumbPainter && (m_flags & sliderflag::NoThumb) == 0) {
        m_thumbPainter->Render(device);
    }
    RenderChildren(device, fonts);
    return result;
}
