// Custom list boxes, their entries and list grids.
#include "Window/CustomListBox.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/FieldBinding.h"
#include "Window/ScrollbarWin.h"

#include <algorithm>

namespace {

constexpr uint32_t kShiftBit = 0x8000;

bool IsPointerKind(uint32_t kind) {
    return (kind >= 0x8004 && kind <= 0x801E) || kind == wevent::Hover;
}

} // namespace

// ---- Entries ----

CCustomListBoxEntry::CCustomListBoxEntry(CCustomListBox* list) : classEditFieldWin(nullptr) {
    // The base was built without a parent and the link is set directly, so the entry is not among
    // the list's children. That is why the list itself passes on drawing, tint and device events
    // to its entries.
    SetList(list);
    m_controlType = EF_TYPE_LISTBOX_ENTRY;
    m_focusFlags = 0;
}

CCustomListBoxEntry::~CCustomListBoxEntry() {
    // The list never listed the entry among its children: nothing to leave there.
    m_parent = nullptr;
}

void CCustomListBoxEntry::SetList(CCustomListBox* list) {
    // The three links change together. Null cuts the entry off from its list, which the list does
    // before it deletes an entry.
    m_list = list;
    m_parent = list;
    m_owner = list;
}

void CCustomListBoxEntry::SetVisualState(uint32_t state) {
    // An entry shows its state through one of its controls: the first field, or the second where
    // there is no first. With neither, the state has no effect.
    MWin* control = GetField(0);
    if (control == nullptr) {
        control = GetField(1);
    }
    if (control != nullptr) {
        control->SetVisualState(state);
    }
}

void CCustomListBoxEntry::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    // The colour is packed with full alpha, so that it can be compared with the stored tint: 255,
    // 128, 0 gives 0xFFFF8000. An unchanged tint is not sent through the entry's controls again.
    const uint32_t color = 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
    if (color != m_tintColor) {
        classEditFieldWin::SetTintRGB(red, green, blue);
    }
}

void CCustomListBoxEntry::SetTint(uint32_t color) {
    if (color != m_tintColor) {
        classEditFieldWin::SetTint(color);
    }
}

void CCustomListBoxEntry::Refresh() {
    if (m_group.descriptors != nullptr) {
        EditFieldsUpdate(&m_group, 0xFFFF);
    }
}

int32_t CCustomListBoxEntry::OnEvent(MWin*, uint32_t, EventParam, EventParam) {
    // 0 means not handled. HandleListEvent falls back on this for the wheel and for kinds it does
    // not know, so a derived entry overrides it to take them.
    return 0;
}

void CCustomListBoxEntry::OnActivate() {
    if (m_list != nullptr) {
        // This goes to the list, whose OnEvent hands it on to the list's own parent. The second
        // parameter is the entry's address, which is of use just as long as the entry exists.
        NotifyParent(EventCode(wevent::EntryActivated, m_id), static_cast<uint32_t>(m_entryData),
                     reinterpret_cast<EventParam>(this));
    }
}

// Offers an event to three takers in turn: the control under the pointer, the entry's field
// bindings, and the entry itself. The point must be in screen coordinates, and a result other than
// 0 tells the list that the event was used.
int32_t CCustomListBoxEntry::HandleListEvent(uint32_t code, EventParam p1, EventParam screenPoint) {
    const uint32_t kind = EventKind(code);
    int32_t inner = -1;
    if (IsPointerKind(kind)) {
        MWin* w = WindowAtPoint(PointX(screenPoint), PointY(screenPoint));
        if (w != nullptr && w != this && (w->GetFlags() & wflag::MouseTransparent) == 0) {
            int16_t x = 0, y = 0;
            // The control expects the point in its own coordinates, while the lookup above needed
            // the screen's.
            w->ScreenToClient(PointX(screenPoint), PointY(screenPoint), &x, &y);
            inner = w->FireEvent(EventCode(kind), p1, MakePointParam(x, y));
            // A hover ends with the control's answer, even if that is 0, and does not go on to the
            // entry.
            if (kind == wevent::Hover) {
                return inner;
            }
            if (inner != 0) {
                return 1;
            }
        }
    }
    EventParam p2 = screenPoint;
    if (m_group.descriptors != nullptr) {
        // The bindings get the addresses of the code and both parameters and may rewrite them, so
        // the kind is read from the code again below instead of reusing the earlier one.
        if (int32_t consumed = EditFieldsHandleEvent(&m_group, &code, &p1, &p2)) {
            return consumed;
        }
    }
    CCustomListBox* list = m_list;
    const auto keyState = static_cast<EventParam>(GetAppHooks()->GetMouseKeyState());
    const auto self = reinterpret_cast<EventParam>(this);
    switch (EventKind(code)) {
    case wevent::MouseMove:
        if (list != nullptr && list->GetHoverTracking()) {
            SetFocus();
            list->SetHoverEntry(this);
        }
        return 1;
    case wevent::LeftClick:
        // The list sends events under the entry's own ID, so a click with another ID in its code
        // does not select the entry.
        if ((code & 0xFFFF) == m_id && list != nullptr) {
            const uint32_t style = list->GetListStyle();
            // With ClickToggles a second click takes the selection away. Without it, a click on
            // the selected entry is passed over unless ReselectNotifies asks for another notice.
            // The click itself is reported in either case, after the selection has changed.
            if (style & customlistflag::ClickToggles) {
                if (m_selected) {
                    list->DeselectEntry(this);
                } else {
                    list->SelectEntry(this, 1);
                }
            } else if (!m_selected || (style & customlistflag::ReselectNotifies)) {
                list->SelectEntry(this, 1);
            }
            list->OnEvent(EventCode(wevent::EntryClicked, m_id), keyState, self);
        }
        return 1;
    case wevent::LeftDoubleClick:
        if (list != nullptr) {
            list->OnEvent(EventCode(wevent::EntryDoubleClicked, m_id), keyState, self);
        }
        return 1;
    case wevent::RightClick:
        if (list != nullptr) {
            list->OnEvent(EventCode(wevent::EntryRightClicked, m_id), keyState, self);
        }
        return 1;
    case wevent::Wheel:
        return OnEvent(this, code, p1, p2);
    case wevent::FocusGained:
        if (list != nullptr && list->GetHoverTracking()) {
            list->SetHoverEntry(this);
        }
        return 1;
    case wevent::FocusLost:
        if (list != nullptr && list->GetHoverTracking()) {
            SetVisualState(painterstate::Normal);
        }
        return 1;
    default:
        return inner > 0 ? 1 : OnEvent(this, code, p1, p2);
    }
}

// ---- The list ----

CCustomListBox::CCustomListBox(MWin* parent, uint32_t id) : MWin(parent) {
    SetId(id);
    m_callback = &CCustomListBox::OnWindowEvent;
    SetName("CustomListBox");
    m_acceptsWheel = 1;
}

CCustomListBox::~CCustomListBox() {
    // Links are cut for the whole list before the first deletion, so no entry is left pointing at
    // a list that is going away. Entries the list does not own live on and stay the caller's to
    // delete.
    for (CCustomListBoxEntry* entry : m_entries) {
        entry->SetList(nullptr);
    }
    if (m_ownsEntries) {
        for (CCustomListBoxEntry* entry : m_entries) {
            delete entry;
        }
    }
    m_entries.clear();
}

int32_t CCustomListBox::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    return static_cast<CCustomListBox*>(window)->OnEvent(code, p1, p2);
}

const std::vector<CCustomListBoxEntry*>& CCustomListBox::ShownEntries() const {
    // Group 0 stands for no filter, so entries of group 0 cannot be filtered for.
    if (m_groupFilter != 0) {
        return m_filtered;
    }
    // The copy is made anew at each unfiltered call. A caller may hold the reference, but
    // iterators into it do not outlive the next call.
    m_shown.assign(m_entries.begin(), m_entries.end());
    return m_shown;
}

void CCustomListBox::ShowState(CCustomListBoxEntry* entry, uint32_t state) {
    if (entry != nullptr) {
        entry->SetVisualState(state);
    }
}

CCustomListBoxEntry* CCustomListBox::GetEntry(int32_t index) const {
    // The index counts the whole list, also under a filter, unlike the scroll position, which
    // counts shown entries.
    if (index < 0 || index >= m_entryCount || static_cast<size_t>(index) >= m_entries.size()) {
        return nullptr;
    }
    return m_entries[static_cast<size_t>(index)];
}

void CCustomListBox::SetItemExtent(int32_t extent) {
    // Just the low 16 bits are used below, so a zero there would be a division by zero.
    if ((extent & 0xFFFF) == 0) {
        return;
    }
    const auto side = static_cast<uint16_t>(m_horizontal ? m_width : m_height);
    // Whole entries that fit, which later serves as the scroll bar's page step: 200 pixels at 24
    // an entry give 8.
    m_visibleCount = side / static_cast<uint16_t>(extent);
}

void CCustomListBox::TakeExtentFrom(const CCustomListBoxEntry& entry) {
    if (m_horizontal) {
        m_itemWidth = entry.GetWidth();
        SetItemExtent(m_itemWidth);
    } else {
        m_itemHeight = entry.GetHeight();
        SetItemExtent(m_itemHeight);
    }
}

int32_t CCustomListBox::InsertEntry(CCustomListBoxEntry* entry, int32_t group, int32_t layOutNow) {
    return AddEntry(entry, group, layOutNow, true);
}

int32_t CCustomListBox::AppendEntry(CCustomListBoxEntry* entry, int32_t group, int32_t layOutNow) {
    return AddEntry(entry, group, layOutNow, false);
}

// Puts an entry in at either end and returns the new count; a null entry leaves the count as it
// was. The filtered list is kept in step at the same end, so that it has the order of the whole
// list.
int32_t CCustomListBox::AddEntry(CCustomListBoxEntry* entry, int32_t group, int32_t layOutNow, bool atFront) {
    if (entry == nullptr) {
        return m_entryCount;
    }
    entry->m_groupNumber = group;
    // The first entry sets the extent and with it the page size; entries added later do not change
    // them, even if their size differs.
    if (m_entries.empty()) {
        TakeExtentFrom(*entry);
    }
    ++m_entryCount;
    const bool filtered = m_groupFilter != 0 && group == m_groupFilter;
    if (atFront) {
        m_entries.push_front(entry);
        if (filtered) {
            m_filtered.insert(m_filtered.begin(), entry);
        }
    } else {
        // An appended entry starts unselected, while one inserted at the front keeps its mark.
        entry->m_selected = 0;
        m_entries.push_back(entry);
        if (filtered) {
            m_filtered.push_back(entry);
        }
    }
    entry->SetList(this);
    // A caller adding many entries can leave this out and update once at the end. Until then the
    // new entries have no place and the scroll range is out of date.
    if (layOutNow) {
        UpdateScrollRange();
    }
    return m_entryCount;
}

void CCustomListBox::DestroyEntry(CCustomListBoxEntry* entry) {
    // The list lets go of the entry everywhere, in focus, selection, hover, filter and main list,
    // before it may be deleted; a pointer left in one of them would dangle.
    if (GetFocusWindow() == entry) {
        entry->KillFocus();
    }
    if (m_selectedEntry == entry) {
        m_selectedEntry = nullptr;
    }
    if (m_hoverEntry == entry) {
        m_hoverEntry = nullptr;
    }
    m_filtered.erase(std::remove(m_filtered.begin(), m_filtered.end(), entry), m_filtered.end());
    auto it = std::find(m_entries.begin(), m_entries.end(), entry);
    if (it != m_entries.end()) {
        m_entries.erase(it);
        --m_entryCount;
    }
    if (m_ownsEntries) {
        entry->SetList(nullptr);
        delete entry;
    }
}

int32_t CCustomListBox::RemoveEntry(CCustomListBoxEntry* entry) {
    // An entry that is not in this list is left alone. Null is accepted because the removals by
    // data and by index pass on whatever their lookup found; the result is 1 in those cases too.
    if (entry != nullptr && std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end()) {
        DestroyEntry(entry);
    }
    UpdateScrollRange();
    return 1;
}

int32_t CCustomListBox::RemoveEntryByData(int32_t data) {
    return RemoveEntry(FindEntryByData(data));
}

int32_t CCustomListBox::RemoveEntryAt(int32_t index) {
    return RemoveEntry(GetEntry(index));
}

void CCustomListBox::RemoveAllEntries() {
    for (CCustomListBoxEntry* entry : m_entries) {
        if (GetFocusWindow() == entry) {
            entry->KillFocus();
        }
        if (m_ownsEntries) {
            entry->SetList(nullptr);
            // The deleted pointers stay in m_entries and m_filtered, and perhaps as selected or
            // hover entry, until the lines below clear them. Nothing may follow them in between.
            delete entry;
        } else if (entry->m_selected || entry->m_hovered) {
            entry->m_selected = entry->m_hovered = 0;
            ShowState(entry, painterstate::Normal);
        }
    }
    m_entries.clear();
    m_scrollPosition = 0;
    m_entryCount = 0;
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetPosition(0);
    }
    m_selectedEntry = m_hoverEntry = nullptr;
    // The filter goes with the entries, so what is added next shows whatever its group.
    m_groupFilter = 0;
    m_filtered.clear();
    UpdateScrollRange();
}

void CCustomListBox::SetEntryGroup(int32_t group, CCustomListBoxEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (m_groupFilter != 0 && entry->m_groupNumber == m_groupFilter) {
        m_filtered.erase(std::remove(m_filtered.begin(), m_filtered.end(), entry), m_filtered.end());
    }
    entry->m_groupNumber = group;
    if (m_groupFilter != 0 && group == m_groupFilter) {
        // The entry joins at the end of the filtered list, even where its place in the whole list
        // is earlier. Setting the filter again restores the list's order.
        m_filtered.push_back(entry);
    }
    UpdateScrollRange();
}

void CCustomListBox::SetGroupFilter(int32_t group) {
    m_groupFilter = group;
    m_filtered.clear();
    if (group != 0) {
        for (CCustomListBoxEntry* entry : m_entries) {
            if (entry->m_groupNumber == group) {
                m_filtered.push_back(entry);
            }
        }
    }
    // The position counts shown entries, so an old one would mean nothing under the new filter.
    m_scrollPosition = 0;
    UpdateScrollRange();
}

void CCustomListBox::SortEntries(const EntryComparison& comparison, int32_t direction) {
    if (!comparison || m_entries.size() < 2) {
        return;
    }
    auto before = [&](const CCustomListBoxEntry* a, const CCustomListBoxEntry* b) {
        const int32_t c = comparison(*a, *b);
        // The comparison gives a negative number when the first entry belongs before the second.
        // Direction 1 sorts upwards, other values downwards.
        return direction == 1 ? c < 0 : c > 0;
    };
    // std::sort does not keep the order of equal entries, so a caller who needs a fixed order has
    // to break ties in the comparison.
    std::sort(m_entries.begin(), m_entries.end(), before);
    if (m_groupFilter != 0) {
        std::sort(m_filtered.begin(), m_filtered.end(), before);
    }
    UpdateScrollRange();
}

void CCustomListBox::SwapEntryData(int32_t a, int32_t b) {
    CCustomListBoxEntry* first = FindEntryByData(a);
    CCustomListBoxEntry* second = FindEntryByData(b);
    if (first == nullptr || second == nullptr) {
        return;
    }
    // The entries stay where they are and trade their data numbers. Both have to exist, otherwise
    // nothing changes.
    first->m_entryData = b;
    second->m_entryData = a;
    Layout();
    UpdateScrollRange();
}

CCustomListBoxEntry* CCustomListBox::FindEntryByData(int32_t data) const {
    for (CCustomListBoxEntry* entry : m_entries) {
        if (entry->m_entryData == data) {
            return entry;
        }
    }
    return nullptr;
}

CCustomListBoxEntry* CCustomListBox::FindEntryByDataFrom(int32_t data, int32_t start, int32_t* next) const {
    if (start < 0 || start >= m_entryCount) {
        return nullptr;
    }
    for (int32_t i = start; i < static_cast<int32_t>(m_entries.size()); ++i) {
        if (m_entries[static_cast<size_t>(i)]->m_entryData == data) {
            if (i + 1 >= m_entryCount) {
                return nullptr;
            }
            if (next != nullptr) {
                *next = i + 1;
            }
            return m_entries[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

int32_t CCustomListBox::IndexOfEntry(const CCustomListBoxEntry* entry) const {
    if (entry == nullptr) {
        return -1;
    }
    auto it = std::find(m_entries.begin(), m_entries.end(), entry);
    return it == m_entries.end() ? -1 : static_cast<int32_t>(it - m_entries.begin());
}

CCustomListBoxEntry* CCustomListBox::GetSelectedEntry() const {
    // The marks on the shown entries decide, not m_selectedEntry. A selected entry that the filter
    // leaves out is not found, and with several selected the first in order is returned.
    for (CCustomListBoxEntry* entry : ShownEntries()) {
        if (entry->m_selected) {
            return entry;
        }
    }
    return nullptr;
}

// With single selection the entry selected before loses its mark first; with MultiSelect the new
// one is added to the others. A null entry under MultiSelect clears the whole selection.
void CCustomListBox::SelectEntry(CCustomListBoxEntry* entry, int32_t notify) {
    const bool multi = (m_style & customlistflag::MultiSelect) != 0;
    if (m_selectedEntry != nullptr && m_selectedEntry != entry && !multi) {
        m_selectedEntry->m_selected = 0;
        ShowState(m_selectedEntry, painterstate::Normal);
    }
    if (entry != nullptr) {
        m_selectedEntry = entry;
        entry->m_selected = 1;
        ShowState(entry, painterstate::Down);
    } else if (multi) {
        for (CCustomListBoxEntry* e : m_entries) {
            if (e->m_selected) {
                e->m_selected = 0;
                ShowState(e, painterstate::Normal);
            }
        }
        m_selectedEntry = nullptr;
    }
    if (m_selectedEntry != nullptr && notify) {
        // The notice takes the entry's route: OnActivate tells the list, and the list's OnEvent
        // passes it to the parent under the list's ID.
        m_selectedEntry->OnActivate();
    }
}

void CCustomListBox::DeselectEntry(CCustomListBoxEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (m_selectedEntry == entry) {
        m_selectedEntry = nullptr;
    }
    entry->m_selected = 0;
    ShowState(entry, painterstate::Normal);
    // With several selected, the first one left takes over, so that m_selectedEntry is not null
    // while another entry is still marked.
    if ((m_style & customlistflag::MultiSelect) && m_selectedEntry == nullptr) {
        for (CCustomListBoxEntry* e : m_entries) {
            if (e->m_selected) {
                m_selectedEntry = e;
                break;
            }
        }
    }
}

void CCustomListBox::ClearSelection() {
    if (m_selectedEntry != nullptr) {
        m_selectedEntry->m_selected = 0;
        ShowState(m_selectedEntry, painterstate::Normal);
    }
}

void CCustomListBox::ClearAllSelection() {
    if ((m_style & customlistflag::MultiSelect) == 0) {
        ClearSelection();
        return;
    }
    for (CCustomListBoxEntry* entry : m_entries) {
        if (entry->m_selected) {
            entry->m_selected = 0;
            ShowState(entry, painterstate::Normal);
        }
    }
}

int32_t CCustomListBox::SelectFirstEntry() {
    if (m_entries.empty()) {
        return 0;
    }
    SelectEntry(nullptr, 0);
    const std::vector<CCustomListBoxEntry*>& shown = ShownEntries();
    if (!shown.empty()) {
        // The first entry shown is taken, which under a filter need not be the first of the list,
        // and the choice is reported.
        SelectEntry(shown.front(), 1);
    }
    return m_selectedEntry != nullptr ? 1 : 0;
}

int32_t CCustomListBox::SelectEntryByData(int32_t data, int32_t notify) {
    CCustomListBoxEntry* entry = FindEntryByData(data);
    if (entry == nullptr) {
        return 0;
    }
    SelectEntry(entry, notify);
    return 1;
}

void CCustomListBox::SetHoverEntry(CCustomListBoxEntry* entry) {
    if (m_hoverEntry != nullptr) {
        m_hoverEntry->m_hovered = 0;
        // A selected entry keeps its pressed look while the pointer comes and goes; just the hover
        // mark changes.
        if (!m_hoverEntry->m_selected) {
            ShowState(m_hoverEntry, painterstate::Normal);
        }
    }
    m_hoverEntry = entry;
    if (entry != nullptr) {
        entry->m_hovered = 1;
        if (!entry->m_selected) {
            ShowState(entry, painterstate::Over);
        }
    }
}

void CCustomListBox::SelectRange(uint32_t entryId) {
    CCustomListBoxEntry* target = nullptr;
    for (CCustomListBoxEntry* entry : m_entries) {
        if (entry->GetId() == (entryId & 0xFFFF)) {
            target = entry;
            break;
        }
    }
    if (target == nullptr) {
        return;
    }
    CCustomListBoxEntry* anchor = nullptr;
    // The range grows from the first selected entry in list order, not from the one clicked last.
    for (CCustomListBoxEntry* entry : m_entries) {
        if (entry->m_selected) {
            anchor = entry;
            break;
        }
    }
    if (anchor == nullptr) {
        m_selectedEntry = target;
        target->m_selected = 1;
        ShowState(target, painterstate::Down);
        return;
    }
    const int32_t from = IndexOfEntry(anchor), to = IndexOfEntry(target);
    const int32_t step = to >= from ? 1 : -1;
    // The anchor is marked already, so the walk begins next to it: from 2 to 5 it marks 3, 4 and
    // 5, from 2 to 0 it marks 1 and 0. With anchor and target the same the loop must not start, as
    // its first step would already be past the target. The indices are those of the whole list, so
    // entries hidden by a filter are marked too.
    for (int32_t i = from + step; from != to; i += step) {
        CCustomListBoxEntry* entry = m_entries[static_cast<size_t>(i)];
        entry->m_selected = 1;
        ShowState(entry, painterstate::Down);
        if (i == to) {
            break;
        }
    }
    m_selectedEntry = target;
    NotifyParent(EventCode(wevent::EntryRangeSelected, m_id), 0, reinterpret_cast<EventParam>(target));
}

void CCustomListBox::ScrollToEntry(CCustomListBoxEntry* entry) {
    const std::vector<CCustomListBoxEntry*>& shown = ShownEntries();
    auto it = std::find(shown.begin(), shown.end(), entry);
    if (it == shown.end()) {
        UpdateScrollRange();
        return;
    }
    const auto index = static_cast<int32_t>(it - shown.begin());
    // Going back without a filter, the entry simply becomes the first in view. Otherwise the free
    // room after it has to be looked at.
    const bool forward = m_groupFilter != 0 || index > m_scrollPosition;
    m_scrollPosition = index;
    if (forward) {
        // The view starts at the entry unless the entries after it leave free room, which the
        // entries before it then fill.
        auto extent = [this](const CCustomListBoxEntry* e) {
            return static_cast<int16_t>(m_horizontal ? e->GetWidth() : e->GetHeight());
        };
        auto remaining =
            static_cast<int16_t>((m_horizontal ? m_width - m_marginX : m_height - m_marginY) - extent(entry));
        for (size_t i = static_cast<size_t>(index) + 1; i < shown.size(); ++i) {
            if (extent(shown[i]) > remaining) {
                break;
            }
            remaining = static_cast<int16_t>(remaining - extent(shown[i]));
        }
        // With a view of 100 and ten entries of 20, entry 8 leaves 80 and entry 9 takes that to
        // 60. Entries 7, 6 and 5 then fill the rest, so the view starts at 5 and ends with the
        // last entry.
        for (int32_t i = index - 1; remaining > 0 && i >= 0; --i) {
            if (extent(shown[static_cast<size_t>(i)]) > remaining) {
                break;
            }
            remaining = static_cast<int16_t>(remaining - extent(shown[static_cast<size_t>(i)]));
            --m_scrollPosition;
        }
    }
    UpdateScrollRange();
}

void CCustomListBox::SetScrollPosition(int32_t position) {
    // A position outside the list is ignored. The new one is just stored, so it shows after the
    // next layout or range update.
    if (position >= 0 && position < m_entryCount) {
        m_scrollPosition = position;
    }
}

void CCustomListBox::SetScrollBar(ScrollbarWin* scrollBar) {
    // The bar keeps the window ID the control set gave it: renumbered to 1 it would share that ID
    // with other windows (the first window made has it), so its layout ID would find another
    // window and the field binding would pass the bar's wheel to that window's handler. The list
    // knows its bar's notifications by the bar's own ID.
    m_scrollBar = scrollBar;
    UpdateScrollRange();
}

bool CCustomListBox::IsFromScrollBar(uint32_t code) const {
    return m_scrollBar != nullptr && (code & 0xFFFF) == (m_scrollBar->GetId() & 0xFFFF);
}

void CCustomListBox::SetScrollBarSuppressed(int32_t on) {
    m_scrollBarSuppressed = on;
    if (m_scrollBar != nullptr) {
        // The slider is hidden, not the bar. OnEvent reads the same setting and then lets mouse
        // events in the bar's area through to the entries.
        if (on) {
            m_scrollBar->GetSlider()->Hide(1);
        } else {
            m_scrollBar->GetSlider()->Show();
        }
    }
}

CCustomListBoxEntry* CCustomListBox::EntryAtPoint(int32_t x, int32_t y) const {
    const std::vector<CCustomListBoxEntry*>& shown = ShownEntries();
    const size_t first = static_cast<size_t>(std::max(m_scrollPosition, 0));
    // Layout places one unbroken run of entries from the scroll position on, so just that run is
    // searched. The point is in screen coordinates, and the answer is right as long as Layout has
    // run since the last change.
    for (size_t i = first; i < shown.size() && i < first + static_cast<size_t>(std::max(m_laidOutCount, 0)); ++i) {
        CCustomListBoxEntry* entry = shown[i];
        if (!entry->IsHiddenInTree() && entry->HitTest(x, y)) {
            return entry;
        }
    }
    return nullptr;
}

void CCustomListBox::SetScrollBarTo(int32_t range, int32_t position) {
    if (m_scrollBar == nullptr) {
        return;
    }
    // A range of 0 means that everything fits: the bar disappears and the view goes back to the
    // start.
    if (range < 1) {
        m_scrollPosition = 0;
        m_scrollBar->Hide(1);
    } else {
        m_scrollBar->Show();
    }
    m_scrollBar->SetMaximum(range);
    m_scrollBar->SetPosition(range < 1 ? 0 : position);
    m_scrollBar->GetSlider()->SetPageStep(m_visibleCount);
    m_scrollBar->GetSlider()->SetSmallStep(1);
}

void CCustomListBox::UpdateScrollRange() {
    const int32_t available = m_horizontal ? m_width - m_marginX : m_height - m_marginY;
    int32_t total = 0;
    m_scrollRange = 0;
    for (CCustomListBoxEntry* entry : ShownEntries()) {
        if (entry == nullptr) {
            continue;
        }
        total += m_horizontal ? entry->GetWidth() : entry->GetHeight();
        // Counts the entries that reach past the view. Ten entries of 20 in a view of 100 give 5,
        // and from position 5 the last five fill the view.
        if (total > available) {
            ++m_scrollRange;
        }
    }
    SetScrollBarTo(m_scrollRange, m_scrollPosition);
    // This comes last because SetScrollBarTo may have put the scroll position back to 0.
    Layout();
}

void CCustomListBox::Layout() {
    m_laidOutCount = 0;
    int32_t x = m_marginX, y = m_marginY;
    int32_t remaining = m_horizontal ? m_width - m_marginX : m_height - m_marginY;
    const std::vector<CCustomListBoxEntry*>& shown = ShownEntries();
    for (size_t i = 0; i < shown.size(); ++i) {
        CCustomListBoxEntry* entry = shown[i];
        const int32_t extent = m_horizontal ? entry->GetWidth() : entry->GetHeight();
        if (static_cast<int32_t>(i) < m_scrollPosition || remaining <= 0) {
            entry->Hide(1);
            continue;
        }
        // An entry that does not fit whole is hidden and ends the view. Without the zero a smaller
        // entry further on could still be placed, and the shown entries would no longer be the
        // unbroken run that EntryAtPoint and Render count on.
        if (extent > remaining) {
            entry->Hide(1);
            remaining = 0;
            continue;
        }
        entry->Show();
        entry->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
        (m_horizontal ? x : y) += extent;
        remaining -= extent;
        ++m_laidOutCount;
    }
}

int32_t CCustomListBox::ScrollBy(int32_t delta) {
    // The limit is the range from the last UpdateScrollRange. The scroll bar is not moved from
    // here.
    m_scrollPosition = std::clamp(m_scrollPosition + delta, 0, std::max(m_scrollRange, 0));
    Layout();
    return m_scrollPosition;
}

int32_t CCustomListBox::OnWheel(uint32_t code, EventParam p1, EventParam p2) {
    if (m_scrollBar != nullptr) {
        // The bar takes the wheel, and the list follows when the bar's change of value comes back
        // to OnEvent.
        m_scrollBar->FireEvent(code, p1, p2);
    } else {
        // The divisor is negative, so a positive turn of one notch gives -1 and moves the view
        // towards the start.
        ScrollBy(GetAppHooks()->GetWheelDelta() / -kWheelNotch);
    }
    return 1;
}

MWin* CCustomListBox::FindChildById(uint32_t id) {
    if (MWin* found = FindById(id)) {
        return found;
    }
    // Entries are not children of the list, so FindById does not reach them and they are searched
    // here.
    for (CCustomListBoxEntry* entry : m_entries) {
        if (entry->GetId() == (id & 0xFFFF)) {
            return entry;
        }
    }
    return nullptr;
}

int32_t CCustomListBox::OnEvent(uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const EventPoint at = MouseEventPoint(p1, p2);
    if (IsPointerKind(kind)) {
        if (m_scrollBar != nullptr && !m_scrollBarSuppressed) {
            const WindowRect r = m_scrollBar->GetRect();
            const int32_t x = at.x, y = at.y;
            // The bar lies inside the list, so a mouse event over it is used up here before an
            // entry beneath could take it.
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
                return 1;
            }
        }
        // A row of entries is measured by their width, a column by their height.
        const int32_t extent = m_horizontal ? m_itemWidth : m_itemHeight;
        if (extent < 1 || m_entries.empty()) {
            return 1;
        }
        int16_t sx = 0, sy = 0;
        // The event's point counts from the list's corner, but the entries are hit-tested in
        // screen coordinates.
        ClientToScreen(at.x, at.y, &sx, &sy);
        CCustomListBoxEntry* entry = EntryAtPoint(sx, sy);
        if (entry == nullptr || entry->IsDisabled()) {
            // Over empty room or a disabled entry the wheel still scrolls the list, while other
            // mouse events are used up.
            return kind == wevent::Wheel ? OnWheel(code, p1, p2) : 1;
        }
        if (entry->HandleListEvent(EventCode(kind, entry->GetId()), p1, MakePointParam(sx, sy)) != 0) {
            return 1;
        }
        return kind == wevent::Wheel ? OnWheel(code, p1, p2) : 0;
    }
    if ((kind == wevent::ValueChanged || kind == wevent::FieldChanged) && IsFromScrollBar(code)) {
        // The slider's value is taken over as it is. Layout is called directly, not through
        // UpdateScrollRange, which would set the bar again from within its own notice.
        m_scrollPosition = m_scrollBar->GetSlider()->GetValue();
        Layout();
        InvalidateRect(nullptr);
        NotifyParent(EventCode(wevent::EntryListScrolled, m_id), 1, static_cast<uint32_t>(m_scrollPosition));
        return 0;
    }
    if (kind == wevent::EntryDoubleClicked || kind == wevent::EntryRightClicked) {
        // These pass unchanged, so the parent sees the entry's ID in the code, whereas an
        // activation goes out under the list's ID.
        return NotifyParent(code, p1, p2);
    }
    if (kind == wevent::EntryActivated) {
        if ((code & 0xFFFF) == m_id) {
            return 0;
        }
        if ((m_style & customlistflag::MultiSelect) && (p1 & kShiftBit)) {
            SelectRange(code & 0xFFFF);
            return 0;
        }
        return NotifyParent(EventCode(wevent::EntryActivated, m_id), p1, p2);
    }
    if (kind >= 0x0400 && kind <= 0x7FFF) {
        return NotifyParent(code, p1, p2);
    }
    return 0;
}

gfx::Result CCustomListBox::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree()) {
        return gfx::kFail;
    }
    gfx::Result result = m_painter ? m_painter->Render(device) : gfx::kOk;
    const std::vector<CCustomListBoxEntry*>& shown = ShownEntries();
    const size_t first = static_cast<size_t>(std::max(m_scrollPosition, 0));
    // Just the entries placed by Layout are drawn. Their results are dropped: the method returns
    // the scroll bar's, or without a bar the background painter's.
    for (size_t i = first; i < shown.size() && i < first + static_cast<size_t>(std::max(m_laidOutCount, 0)); ++i) {
        shown[i]->Render(device, fonts);
    }
    if (m_scrollBar != nullptr) {
        result = m_scrollBar->Render(device, fonts);
    }
    return result;
}

void CCustomListBox::OnLostDevice() {
    MWin::OnLostDevice();
    // The base class does not reach the entries, as they are not its children. The DeviceLost flag
    // keeps an entry from being told twice, and OnResetDevice below restores just those that carry
    // it.
    for (CCustomListBoxEntry* entry : m_entries) {
        if ((entry->GetFlags() & wflag::DeviceLost) == 0) {
            entry->OnLostDevice();
        }
    }
}

void CCustomListBox::OnResetDevice() {
    MWin::OnResetDevice();
    for (CCustomListBoxEntry* entry : m_entries) {
        if (entry->GetFlags() & wflag::DeviceLost) {
            entry->OnResetDevice();
        }
    }
}

void CCustomListBox::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    // The list takes the tint in either case; m_tintEntries decides whether the entries follow.
    MWin::SetTintRGB(red, green, blue);
    if (m_tintEntries) {
        for (CCustomListBoxEntry* entry : m_entries) {
            entry->SetTintRGB(red, green, blue);
        }
    }
}

void CCustomListBox::SetTint(uint32_t color) {
    MWin::SetTint(color);
    if (m_tintEntries) {
        for (CCustomListBoxEntry* entry : m_entries) {
            entry->SetTint(color);
        }
    }
}

// ---- Grids ----

ListGridWin::ListGridWin(MWin* parent, uint32_t id) : CCustomListBox(parent, id) {}

void ListGridWin::SetItemExtent(int32_t extent) {
    if ((extent & 0xFFFF) == 0) {
        return;
    }
    // A grid scrolls by rows, so its page is measured by the height whatever the list's direction.
    m_visibleCount = static_cast<uint16_t>(m_height) / static_cast<uint16_t>(extent);
}

void ListGridWin::Layout() {
    m_laidOutCount = 0;
    m_columnCount = 0;
    int32_t x = m_marginX, y = m_marginY;
    int32_t remainingWidth = m_width - m_marginX;
    // The first row's height is taken off in advance, so this is the room left for further rows.
    // With entries 40 by 30 in a view of 100 by 100 it starts at 70 and drops to 40 and 10, which
    // gives three rows of two.
    int32_t remainingHeight = m_height - m_itemHeight - m_marginY;
    bool full = false;
    const std::vector<CCustomListBoxEntry*>& shown = ShownEntries();
    for (size_t i = 0; i < shown.size(); ++i) {
        CCustomListBoxEntry* entry = shown[i];
        if (static_cast<int32_t>(i) < m_scrollPosition || full) {
            entry->Hide(1);
            continue;
        }
        const int32_t w = entry->GetWidth(), h = entry->GetHeight();
        if (w > remainingWidth) {
            // A new row begins when the entry is too wide for what is left of this one. If there
            // is no height for another row, the grid is full, and this entry and those after it
            // are hidden.
            if (h > remainingHeight) {
                full = true;
                entry->Hide(1);
                continue;
            }
            x = m_marginX;
            y += h;
            remainingWidth = m_width - m_marginX;
            remainingHeight -= h;
        }
        entry->Show();
        entry->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
        x += w;
        remainingWidth -= w;
        ++m_laidOutCount;
        // The entries of the first row give the column count, which OnEvent needs to turn rows
        // into entries.
        if (y == m_marginY) {
            ++m_columnCount;
        }
    }
}

void ListGridWin::UpdateScrollRange() {
    m_scrollRange = 0;
    int16_t rowWidth = 0, totalHeight = 0;
    bool first = true;
    for (CCustomListBoxEntry* entry : ShownEntries()) {
        if (entry == nullptr) {
            continue;
        }
        if (first) {
            totalHeight = entry->GetHeight();
            first = false;
        }
        rowWidth = static_cast<int16_t>(rowWidth + entry->GetWidth());
        if (rowWidth > m_width - m_marginX) {
            totalHeight = static_cast<int16_t>(totalHeight + entry->GetHeight());
            rowWidth = entry->GetWidth();
            // The range counts rows here, not entries. Ten entries of 40 by 30 make five rows in a
            // width of 100; in a height of 100 the fourth and fifth reach past the end, so the
            // range is 2.
            if (totalHeight > m_height - m_marginY) {
                ++m_scrollRange;
            }
        }
    }
    SetScrollBarTo(m_scrollRange, m_scrollPosition);
    Layout();
}

int32_t ListGridWin::OnEvent(uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The slider's value is a row: with three columns a value of 2 gives position 6, the first
    // entry of the third row. The column count comes from the layout before, so the position has
    // to be worked out before Layout counts again.
    if ((kind == wevent::ValueChanged || kind == wevent::FieldChanged) && IsFromScrollBar(code)) {
        // The scroll bar moves by rows.
        m_scrollPosition = m_scrollBar->GetSlider()->GetValue() * std::max(m_columnCount, 1);
        Layout();
        InvalidateRect(nullptr);
        NotifyParent(EventCode(wevent::EntryListScrolled, m_id), 1, static_cast<uint32_t>(m_scrollPosition));
        return 0;
    }
    if (kind == wevent::Wheel) {
        if (m_itemHeight < 1 || m_entries.empty()) {
            return 1;
        }
        const EventPoint at = MouseEventPoint(p1, p2);
        int16_t sx = 0, sy = 0;
        ClientToScreen(at.x, at.y, &sx, &sy);
        CCustomListBoxEntry* entry = EntryAtPoint(sx, sy);
        // Unlike the plain list, a grid does not scroll when the pointer is over empty room or a
        // disabled entry; the wheel event is just used up.
        if (entry == nullptr || entry->IsDisabled()) {
            return 1;
        }
        if (entry->HandleListEvent(EventCode(kind, entry->GetId()), p1, MakePointParam(sx, sy)) != 0) {
            return 1;
        }
        if (m_scrollBar != nullptr) {
            m_scrollBar->FireEvent(code, p1, p2);
        } else {
            ScrollBy(GetAppHooks()->GetWheelDelta() / -kWheelNotch);
        }
        return 1;
    }
    return CCustomListBox::OnEvent(code, p1, p2);
}
