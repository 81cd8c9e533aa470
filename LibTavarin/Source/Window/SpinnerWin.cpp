// Spinners.
#include "Window/SpinnerWin.h"

#include "Window/AppHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Steps through a list of texts or a range of numbers and shows the current one in a child
// display. Events reach OnWindowEvent, which hands them to OnEvent; button clicks and the wheel
// become Increment or Decrement, which change m_index or m_number, refresh the display through
// ShowCurrent and tell the parent through Report. m_numeric decides which of the two values
// counts, so the mode has to be set before SetNumber, SetIndex or SelectText is used.
constexpr int32_t kWheelNotch = 120;
}

SpinnerWin::SpinnerWin(MWin* parent) : MWin(parent) {
    // The static callback calls the virtual OnEvent, so a subclass can override that without
    // setting a callback of its own.
    m_callback = &SpinnerWin::OnWindowEvent;
    m_acceptsWheel = 1;
}

void SpinnerWin::ShowCurrent() {
    if (m_display == nullptr) {
        return;
    }
    if (m_numeric) {
        char text[16];
        std::snprintf(text, sizeof text, m_signed ? "%+d" : "%d", m_number);
        m_display->SetText(text);
    } else if (m_index >= 0 && m_index < GetItemCount()) {
        m_display->SetText(m_items[static_cast<size_t>(m_index)].c_str());
    }
}

void SpinnerWin::Report(int32_t fromCall) {
    // The parent gets the index in numeric mode too and can read the number with GetNumber;
    // fromCall is 1 for SetIndex and SelectText, 0 for a step.
    NotifyParent(EventCode(wevent::SpinnerStepped, m_id), static_cast<uint32_t>(m_index),
                 static_cast<uint32_t>(fromCall));
}

int32_t SpinnerWin::AddTextItem(const char* text, int32_t unique) {
    if (text == nullptr || (unique == 1 && ContainsText(text))) {
        return 0;
    }
    m_items.emplace_back(text);
    if (m_items.size() == 1) {
        m_index = 0;
        ShowCurrent();
    }
    return 1;
}

int32_t SpinnerWin::SetIndex(int32_t index) {
    if (m_numeric || index < 0 || index >= GetItemCount()) {
        return 0;
    }
    m_index = index;
    ShowCurrent();
    Report(1);
    return 1;
}

int32_t SpinnerWin::SelectText(const char* text) {
    if (m_numeric || text == nullptr) {
        return 0;
    }
    auto it = std::find(m_items.begin(), m_items.end(), text);
    if (it == m_items.end()) {
        return 0;
    }
    m_index = static_cast<int32_t>(it - m_items.begin());
    ShowCurrent();
    Report(1);
    return 1;
}

const char* SpinnerWin::GetText() const {
    if (m_index < 0 || m_index >= GetItemCount()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(m_index)].c_str();
}

bool SpinnerWin::ContainsText(const char* text) const {
    return text != nullptr && std::find(m_items.begin(), m_items.end(), text) != m_items.end();
}

void SpinnerWin::SetDisplayText(const char* text) {
    if (m_display != nullptr) {
        m_display->SetText(text);
    }
}

void SpinnerWin::SetNumber(int32_t number) {
    if (!m_numeric) {
        return;
    }
    // std::clamp requires its lower bound not to exceed the upper one; the inner max guarantees
    // that, so a minimum of 5 with a maximum of 1 gives 5.
    m_number = std::clamp(number, m_minimum, std::max(m_minimum, m_maximum));
    ShowCurrent();
}

void SpinnerWin::Increment() {
    if (m_numeric) {
        if (m_number < m_maximum) {
            // The 64-bit sum cannot wrap near the int32_t limit; 9 stepped by 5 with a maximum of
            // 10 ends at 10.
            m_number = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(m_number) + m_increment, m_maximum));
        }
        ShowCurrent();
    } else if (!m_items.empty()) {
        // With three texts, index 2 goes on to (2 + 1) % 3 = 0.
        m_index = (m_index + 1) % GetItemCount();
        ShowCurrent();
    }
    Report(0);
}

void SpinnerWin::Decrement() {
    if (m_numeric) {
        if (m_number > m_minimum) {
            m_number = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(m_number) - m_increment, m_minimum));
        }
        ShowCurrent();
    } else if (!m_items.empty()) {
        m_index = m_index <= 0 ? GetItemCount() - 1 : m_index - 1;
        ShowCurrent();
    }
    Report(0);
}

// Goes back to text mode, so numeric mode must be set again afterwards; m_signed and m_increment
// keep their values.
void SpinnerWin::Clear() {
    m_items.clear();
    m_index = 0;
    m_numeric = 0;
    m_minimum = 0;
    m_number = 0;
    m_maximum = 1;
    SetDisplayText(nullptr);
}

int32_t SpinnerWin::OnEvent(uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::LeftDoubleClick || kind > wevent::StaticClicked) {
        return 0;
    }
    if (m_disabled) {
        return 1;
    }
    switch (kind) {
    case wevent::LeftDoubleClick:
        NotifyParent(EventCode(wevent::SpinnerDoubleClicked, m_id), p1, p2);
        return 1;
    case wevent::Wheel:
        // One event makes one step however far the wheel turned: 120 / 120 = 1 and 240 / 120 = 2
        // both increment once.
        if (GetAppHooks()->GetWheelDelta() / kWheelNotch > 0) {
            Increment();
        } else {
            Decrement();
        }
        return 1;
    case wevent::ButtonClicked:
        if ((code & 0xFFFF) == kUpButtonId) {
            Increment();
        } else if ((code & 0xFFFF) == kDownButtonId) {
            Decrement();
        }
        return 1;
    case wevent::StaticClicked:
        NotifyParent(EventCode(wevent::SpinnerDisplayClicked, m_id), p1, p2);
        return 1;
    default:
        return 0;
    }
}

int32_t SpinnerWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    return static_cast<SpinnerWin*>(window)->OnEvent(code, p1, p2);
}
