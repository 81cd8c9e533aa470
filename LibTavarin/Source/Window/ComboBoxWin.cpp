// Combo boxes.
#include "Window/ComboBoxWin.h"

#include "Window/AppHooks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// The item's text compared with the prefix over the prefix's length, without regard to case.
int32_t ComparePrefix(const ListBoxItem* item, const std::string& prefix) {
    // Zero means that the item begins with the prefix: "Apple" against "ap" compares two
    // characters and gives 0. An item shorter than the prefix sorts below it, so "A" against "ap"
    // is negative.
    return strncasecmp(item->Text(), prefix.c_str(), prefix.size());
}

} // namespace

ComboBoxWin::ComboBoxWin(MWin* parent, uint32_t id) : MWin(parent) {
    SetId(id);
    // The static handler casts the window back and calls the virtual OnEvent, so a derived combo
    // box changes its behaviour by overriding OnEvent.
    m_callback = &ComboBoxWin::OnWindowEvent;
    m_acceptsWheel = 1;
}

int32_t ComboBoxWin::Create() {
    m_created = 1;
    return 1;
}

void ComboBoxWin::SetDisabled(int32_t disabled, int32_t dim) {
    MWin::SetDisabled(disabled, dim);
    for (MWin* part : {static_cast<MWin*>(m_list), static_cast<MWin*>(m_display), static_cast<MWin*>(m_button)}) {
        if (part != nullptr) {
            part->SetDisabled(disabled, dim);
        }
    }
}

void ComboBoxWin::SetPopup(int32_t on) {
    MWin::SetPopup(on);
    if (m_list != nullptr) {
        m_list->SetPopup(on);
    }
}

void ComboBoxWin::ComputeBounds() {
    MWin::ComputeBounds();
    m_closedBounds = m_screenRect;
    m_openBounds = m_screenRect;
    for (int i = 0;; ++i) {
        // The children are walked by index until the first null; no count is asked for.
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        const WindowRect& c = child->GetScreenRect();
        if (c.left < m_screenRect.left) {
            m_openBounds.left = c.left;
        }
        if (c.top < m_screenRect.top) {
            m_openBounds.top = c.top;
        }
        if (c.right > m_screenRect.right) {
            m_openBounds.right = c.right;
        }
        if (c.bottom > m_screenRect.bottom) {
            m_openBounds.bottom = c.bottom;
        }
    }
    // The hit rectangle follows m_open, so the state has to be stored before this runs, as SetOpen
    // does.
    m_hitRect = m_open == 1 ? m_openBounds : m_closedBounds;
}

int32_t ComboBoxWin::HitTest(int32_t x, int32_t y) {
    const WindowRect& r = GetScreenRect();
    // The right and bottom edges lie outside: a box from 10 to 50 takes x from 10 to 49.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
        return 1;
    }
    for (int i = 0;; ++i) {
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            return 0;
        }
        // The list that SetOpen(0) has hidden is skipped, so a closed list claims no points
        // outside the box.
        if (!child->IsHiddenInTree() && (child->GetFlags() & wflag::MouseTransparent) == 0 && child->HitTest(x, y)) {
            return 1;
        }
    }
}

int32_t ComboBoxWin::AddItem(const char* text, int32_t value, uint32_t placement) {
    if (m_list == nullptr || text == nullptr || *text == '\0') {
        return 0;
    }
    // The count is read before the item goes in, so the first item added with -1 gets the value 0
    // and the fourth gets 3.
    if (value == -1) {
        value = m_list->GetItemCount();
    }
    return m_list->AddItem(text, value, placement, 0, 0) >= 0 ? 1 : 0;
}

void ComboBoxWin::ShowSelected() {
    if (m_display != nullptr) {
        m_display->SetText(m_list != nullptr ? m_list->GetFirstSelectedText() : nullptr);
    }
}

void ComboBoxWin::ReportChoice() {
    // Without a list the value is -1, which travels as 0xFFFFFFFF. A receiver has to narrow it
    // back to a signed 32-bit number to see -1.
    NotifyParent(EventCode(wevent::ComboChosen, m_id), static_cast<uint32_t>(GetSelectedValue()), 0);
}

void ComboBoxWin::SelectValue(int32_t value, int32_t notify) {
    if (m_list == nullptr) {
        return;
    }
    m_list->SelectItemByValue(value, notify != 0 ? 1 : 0);
    // The display is brought up to date before the parent is told, so a handler that looks at it
    // finds the new text. ReportChoice then sends what the list has selected by now, not the value
    // asked for.
    ShowSelected();
    if (notify != 0) {
        ReportChoice();
    }
}

void ComboBoxWin::SelectText(const char* text, int32_t notify) {
    if (m_list == nullptr) {
        return;
    }
    m_list->SelectItemByText(text, notify != 0 ? 1 : 0);
    ShowSelected();
    if (notify != 0) {
        ReportChoice();
    }
}

// Unlike SelectValue and SelectText this has no silent form: once a list is set, the parent hears
// of the call.
void ComboBoxWin::SelectFirst() {
    if (m_list == nullptr) {
        return;
    }
    m_list->SelectFirstItem();
    ShowSelected();
    ReportChoice();
}

void ComboBoxWin::Clear() {
    if (m_list != nullptr) {
        m_list->Clear();
    }
    if (m_display != nullptr) {
        m_display->SetText(nullptr);
    }
}

int32_t ComboBoxWin::GetCount() const {
    return m_list != nullptr ? m_list->GetItemCount() : 0;
}

const char* ComboBoxWin::GetSelectedText() const {
    return m_list != nullptr ? m_list->GetFirstSelectedText() : nullptr;
}

int32_t ComboBoxWin::GetSelectedValue() const {
    return m_list != nullptr ? m_list->GetFirstSelectedValue() : -1;
}

void ComboBoxWin::SetOpen(int32_t state) {
    if (!IsCreated()) {
        Create();
    }
    m_open = state;
    // Another state is stored and shows up in IsOpen, but the list, the bounds and the typed
    // prefix stay as they are. OnEvent takes it as not open, so the next click opens the box.
    if (state == 0 || state == 1) {
        if (m_list != nullptr) {
            if (state == 1) {
                m_list->SetPopup(1);
                m_list->Show();
            } else {
                m_list->Hide(1);
            }
        }
        // The bounds are worked out again because the hit rectangle depends on the state just
        // stored. The prefix goes too, so that typing after an opening or closing begins a new
        // search.
        ComputeBounds();
        m_prefix.clear();
    }
    Refresh();
}

void ComboBoxWin::TypeAhead(uint32_t key) {
    if (m_list == nullptr) {
        return;
    }
    const uint32_t code = key & 0xFFFF;
    if (code == wkey::Backspace || code == wkey::Delete) {
        if (!m_prefix.empty()) {
            m_prefix.pop_back();
        }
    } else if (code < 256 && (std::isalnum(static_cast<int>(code)) || code == '-')) {
        m_prefix.push_back(static_cast<char>(code));
    }
    if (m_prefix.empty()) {
        return;
    }
    ListBoxItem* start = m_list->GetFirstSelectedItem();
    // The search needs an item to start from; without a selection it is the first one, and an
    // empty list ends the search here.
    if (start == nullptr) {
        m_list->SelectFirstItem();
        start = m_list->GetFirstSelectedItem();
        if (start == nullptr) {
            return;
        }
    }
    ListBoxItem* found = nullptr;
    int32_t steps = 0;
    int32_t top = m_list->GetTopIndex();
    // The walk goes one way from the start item, which relies on the items standing in
    // alphabetical order without regard to case. A start item above the prefix looks back,
    // otherwise the walk looks forward.
    if (ComparePrefix(start, m_prefix) > 0) {
        for (ListBoxItem* item = start->previous; item != nullptr; item = item->previous) {
            ++steps;
            if (ComparePrefix(item, m_prefix) <= 0) {
                found = item;
                break;
            }
        }
        top = std::max(top - steps, 0);
    } else {
        for (ListBoxItem* item = start->next; item != nullptr; item = item->next) {
            ++steps;
            if (ComparePrefix(item, m_prefix) >= 0) {
                found = item;
                break;
            }
        }
        top += steps;
        if (top >= m_list->GetItemCount()) {
            top = std::max(m_list->GetItemCount() - m_list->GetVisibleLines(), 0);
        }
    }
    m_list->SetTopIndex(top);
    if (found != nullptr) {
        m_list->SetCurrentByValue(found->value, 1);
    }
}

int32_t ComboBoxWin::OnEvent(uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::Wheel || kind > wevent::StaticClicked) {
        return 0;
    }
    switch (kind) {
    case wevent::Wheel: {
        if (m_open == 1 && m_list != nullptr) {
            // The list gets the event under its own ID, since the code that came in carries
            // another window's.
            return ListBoxWin::OnWindowEvent(m_list, EventCode(kind, m_list->GetId()), p1, p2);
        }
        if (m_display != nullptr && MouseEventPoint(p1, p2).y > m_display->GetY() + m_display->GetHeight()) {
            return 0;
        }
        const int32_t delta = GetAppHooks()->GetWheelDelta() / kWheelNotch;
        if (m_list == nullptr || m_list->GetItemCount() == 0) {
            return 1;
        }
        const int32_t index = m_list->GetFirstSelectedIndex();
        // With nothing selected the wheel is used up without choosing an item. At either end of
        // the list the selection stays put, it does not wrap round.
        if (index < 0) {
            return 1;
        }
        if (delta > 0 && index + 1 < m_list->GetItemCount()) {
            m_list->SelectItemByIndex(index + 1, 1);
        } else if (delta <= 0 && index > 0) {
            m_list->SelectItemByIndex(index - 1, 1);
        }
        return 1;
    }
    case wevent::ButtonClicked:
    case wevent::StaticClicked:
        SetOpen(m_open == 1 ? 0 : 1);
        return 1;
    case wevent::ItemPicked:
        // With no item selected (a toggling list) the display is cleared and -1 reported.
        ShowSelected();
        // The list closes before the parent is told. In the other order a handler that opened the
        // box again would have that undone here.
        SetOpen(0);
        ReportChoice();
        return 1;
    case wevent::KeyDown: {
        const uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        if (key == wkey::Escape) {
            SetOpen(0);
        } else if (key != wkey::Enter) {
            TypeAhead(key);
        }
        return 0;
    }
    case wevent::Character: {
        const uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        if (key != wkey::Escape && key != wkey::Enter && GetKeyTarget() != nullptr) {
            TypeAhead(key);
        }
        return 0;
    }
    default:
        return 0;
    }
}

int32_t ComboBoxWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    return static_cast<ComboBoxWin*>(window)->OnEvent(code, p1, p2);
}
