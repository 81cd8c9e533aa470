// Text list boxes: items, selection, scrolling, keys and drawing.
#include "Window/ListBoxWin.h"

#include "Window/EventRouting.h"
#include "Window/FontManager.h"
#include "Window/ScrollbarWin.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/MemManager.h"

#include "Platform/Gfx/Font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace {

// Keeps a linked list of items, each in one pool block together with its column data, and shows
// them as rows of text. OnWindowEvent turns mouse points into rows and rows into items;
// OnItemPicked and OnKey change the selection and the current item and tell the owner. The scroll
// position is held as the index of the top visible item and as its first line, and ComputeTopLine
// derives the second from the first. Set column kinds, font and line height before adding items,
// since AddItem measures data and text with them.
constexpr uint16_t kNoColumnLimit = 0xFFFF;
// RawSix columns have a fixed length and no terminator. DataSizeOf and ColumnText both step over
// them by this amount and have to agree.
constexpr uint32_t kRawColumnBytes = 6;

// The direction of a navigation key for MWin::NavigateFocus.
constexpr int32_t kNavigateLeft = 0, kNavigateRight = 1, kNavigateUp = 2, kNavigateDown = 3, kNavigateEnter = 4;

// Moves on at least once, so the item passed in is never returned. Null gives null, as does
// running off the end.
ListBoxItem* NextVisible(ListBoxItem* item) {
    for (item = item != nullptr ? item->next : nullptr; item != nullptr && item->IsHidden(); item = item->next) {
    }
    return item;
}

// The same walk towards the front of the list.
ListBoxItem* PreviousVisible(ListBoxItem* item) {
    for (item = item != nullptr ? item->previous : nullptr; item != nullptr && item->IsHidden();
         item = item->previous) {
    }
    return item;
}

// Unlike NextVisible, returns the item passed in if it is not hidden.
ListBoxItem* FirstVisible(ListBoxItem* item) {
    while (item != nullptr && item->IsHidden()) {
        item = item->next;
    }
    return item;
}

} // namespace

// The data starts with the first column, so this is that column's text when its kind is Text.
const char* ListBoxItem::Text() const {
    return dataSize > 0 ? Data() : "";
}

// A pool is required. Without one the constructor asserts, and MakeItem later returns null, so
// nothing can be added.
ListBoxWin::ListBoxWin(MWin* parent, MemManager* pool, uint32_t id) : MWin(parent), m_pool(pool) {
    if (pool == nullptr) {
        _AssertMsg("ListBoxWin", static_cast<uint32_t>(__LINE__));
    }
    SetId(id);
    m_callback = &ListBoxWin::OnWindowEvent;
    m_acceptsWheel = 1;
    // DrawRow takes the smaller of this limit and the room left, so a column at the limit fills
    // the rest of the row.
    std::fill(std::begin(m_columnWidths), std::end(m_columnWidths), kNoColumnLimit);
}

ListBoxWin::~ListBoxWin() {
    // The scroll bar, a child, may be gone already: only the items and painter are freed here.
    Clear();
    m_entryPainter.reset();
}

// The columns lie back to back in one buffer, texts with their zero and raw columns with six
// bytes. Kinds Text, RawSix, Text with "Ab" and "xyz" give 3 + 6 + 4 = 13. The buffer must really
// be laid out this way, because its length is worked out by walking it with the current column
// kinds.
uint32_t ListBoxWin::DataSizeOf(const char* data) const {
    if (data == nullptr) {
        return 1;
    }
    uint32_t size = 0;
    for (int32_t c = 0; c < m_columnCount; ++c) {
        if (m_columnKinds[c] == columnkind::Text) {
            size += static_cast<uint32_t>(std::strlen(data + size)) + 1;
        } else if (m_columnKinds[c] == columnkind::RawSix) {
            size += kRawColumnBytes;
        }
    }
    // At least one byte, so an item's data is never empty.
    return std::max<uint32_t>(size, 1);
}

// Allocates the item and copies its data into the same block. The item is not linked yet; that is
// up to the caller, as are its flags, value and height. Returns null without a pool or memory.
ListBoxItem* ListBoxWin::MakeItem(const char* data, uint32_t size) {
    if (m_pool == nullptr) {
        _AssertMsg("ListBoxWin", static_cast<uint32_t>(__LINE__));
        return nullptr;
    }
    void* block = nullptr;
    // One byte more than the data: a zero that ends the data even when its last column is raw.
    if (m_pool->Allocate(&block, static_cast<uint32_t>(sizeof(ListBoxItem)) + size + 1, __FILE__, __LINE__) !=
            kStatusOk ||
        block == nullptr) {
        return nullptr;
    }
    // Built in place in pool memory, which is why FreeItem calls the destructor by hand.
    auto* item = new (block) ListBoxItem();
    item->dataSize = size;
    if (data != nullptr) {
        std::memcpy(item->Data(), data, size);
    } else {
        std::memset(item->Data(), 0, size);
    }
    item->Data()[size] = '\0';
    // A raw first column is hashed as an empty text.
    item->nameHash = HashTextNoCase(m_columnKinds[0] == columnkind::Text ? item->Text() : "", -1);
    return item;
}

// Does not unlink; the caller must have taken the item out of the list or be dropping the whole
// list.
void ListBoxWin::FreeItem(ListBoxItem* item) {
    if (item == nullptr) {
        return;
    }
    // The remembered lookup item may be the one being freed.
    m_lookupIndex = -1;
    item->~ListBoxItem();
    void* block = item;
    m_pool->Free(&block);
}

// A null after means the front of the list. Count and line total are left to the caller.
void ListBoxWin::Link(ListBoxItem* item, ListBoxItem* after) {
    // An insertion shifts the indexes behind it, so the remembered index may no longer fit its
    // item.
    m_lookupIndex = -1;
    item->previous = after;
    // Has to be read before after->next is redirected to the new item below.
    item->next = after != nullptr ? after->next : m_first;
    if (item->next != nullptr) {
        item->next->previous = item;
    } else {
        m_last = item;
    }
    if (after != nullptr) {
        after->next = item;
    } else {
        m_first = item;
    }
}

// Closes the gap and moves the list's ends if the item was first or last. The caller still has to
// adjust m_count, m_totalLines and m_current.
void ListBoxWin::Unlink(ListBoxItem* item) {
    m_lookupIndex = -1;
    if (item->previous != nullptr) {
        item->previous->next = item->next;
    } else {
        m_first = item->next;
    }
    if (item->next != nullptr) {
        item->next->previous = item->previous;
    } else {
        m_last = item->previous;
    }
    item->next = item->previous = nullptr;
}

// Makes an item, measures it, links it at the wanted place and returns its index counted over all
// items, hidden ones included. Returns -1 for an unknown placement or when no item could be made;
// the list is then unchanged.
int32_t ListBoxWin::AddItem(const char* text, int32_t value, uint32_t placement, uint32_t flags, int32_t position) {
    if (placement != listplace::First && placement != listplace::Last && placement != listplace::Sorted &&
        placement != listplace::AtPosition) {
        DebugError("ListBoxWin::AddItem: placement %u is none of first, last, sorted or at a position", placement);
        return -1;
    }
    ListBoxItem* item = MakeItem(text, DataSizeOf(text));
    if (item == nullptr) {
        return -1;
    }
    item->flags = flags;
    item->value = value;
    // One line is the starting value and stays in line mode or when measuring gives nothing
    // positive.
    item->pixelHeight = m_lineHeight;
    item->lines = 1;
    if (!m_lineMode && m_lineHeight > 0) {
        FontManager* fonts = GetTextFontManager();
        WindowRect r{0, 0, m_width, m_lineHeight};
        int32_t measured =
            fonts != nullptr ? fonts->CalcTextRect(m_fontName.c_str(), item->Text(), &r, GetTextFormat()) : gfx::kFail;
        if (measured > 0) {
            item->pixelHeight = measured;
            // With a line height of 16, a measured 32 gives 2 lines and 32 pixels, while 40 gives
            // 2 lines and 41 pixels.
            item->lines = measured / m_lineHeight;
            if (measured % m_lineHeight != 0) {
                item->pixelHeight += 1;
            }
            // A text lower than one line still takes a row.
            if (item->lines < 1) {
                item->lines = 1;
                item->pixelHeight = std::max<int32_t>(item->pixelHeight, m_lineHeight);
            }
        }
    }
    m_totalLines += item->lines;

    int32_t index = 0;
    ListBoxItem* after = nullptr;
    // In an empty list every placement comes to the same, so the searches are skipped.
    switch (m_first == nullptr ? listplace::First : placement) {
    case listplace::Last:
        after = m_last;
        index = m_count;
        break;
    case listplace::Sorted:
        // Relies on the list being sorted already, without regard to case. The walk stops at an
        // equal text, so the new item goes in front of it: adding "Bee" to "ant", "bee" returns
        // index 1.
        for (ListBoxItem* at = m_first; at != nullptr && strcasecmp(at->Text(), item->Text()) < 0; at = at->next) {
            after = at;
            ++index;
        }
        break;
    case listplace::AtPosition:
        // A position of 0 or less inserts at the front, one past the end appends: 5 in a list of
        // three gives index 3.
        for (ListBoxItem* at = m_first; at != nullptr && index < position; at = at->next) {
            after = at;
            ++index;
        }
        break;
    default:
        break;
    }
    Link(item, after);
    ++m_count;
    // Needs the new count and line total, so it comes after both.
    UpdateScrollBar();
    OnStateChanged();
    return index;
}

// Returns 0 on success and 1 when no item has the value, the reverse of the Select methods. If
// several items share the value, the first one goes.
int32_t ListBoxWin::RemoveItemByValue(int32_t value) {
    ListBoxItem* item = FindItemByValue(value);
    if (item == nullptr) {
        return 1;
    }
    Unlink(item);
    // Cleared before the item is freed, or m_current would point to released memory.
    if (m_current == item) {
        m_current = nullptr;
    }
    --m_count;
    // Read from the item, so this has to happen before FreeItem.
    m_totalLines -= item->lines;
    FreeItem(item);
    OnStateChanged();
    UpdateScrollBar();
    return 0;
}

// The data sits in the item's own block, so a new text needs a new item that takes the old one's
// place in the list. Flags, value, lines and height carry over and the text is not measured again.
// Pointers to the old item held elsewhere become invalid. Returns 1 if the value is not found or
// no item could be made, otherwise 0.
int32_t ListBoxWin::SetItemText(const char* text, int32_t value) {
    ListBoxItem* old = FindItemByValue(value);
    if (old == nullptr) {
        return 1;
    }
    ListBoxItem* item = MakeItem(text, DataSizeOf(text));
    if (item == nullptr) {
        _AssertMsg("ListBoxWin", static_cast<uint32_t>(__LINE__));
        return 1;
    }
    // Saved because copying the old item's fields overwrites them, and both belong to the new
    // data.
    const uint32_t hash = item->nameHash, size = item->dataSize;
    *item = *old;
    item->nameHash = hash;
    item->dataSize = size;
    // The copied links already point to the neighbours; now the neighbours, or the ends of the
    // list, have to point back.
    if (item->previous != nullptr) {
        item->previous->next = item;
    } else {
        m_first = item;
    }
    if (item->next != nullptr) {
        item->next->previous = item;
    } else {
        m_last = item;
    }
    if (m_current == old) {
        m_current = item;
    }
    FreeItem(old);
    OnStateChanged();
    return 0;
}

// Leaves the scroll bar untouched, which the destructor depends on, since that child may no longer
// exist by then.
void ListBoxWin::Clear() {
    for (ListBoxItem* item = m_first; item != nullptr;) {
        // Fetched before the item is freed.
        ListBoxItem* next = item->next;
        FreeItem(item);
        item = next;
    }
    m_first = m_last = m_current = nullptr;
    m_count = 0;
    m_totalLines = 0;
    m_topIndex = 0;
    m_topLine = 0;
}

// With Toggle a selected item is switched off and the current item stays what it was. With
// NeverSelect the item becomes current without being marked. Other items are not touched; clearing
// them is the caller's part.
void ListBoxWin::SelectItem(ListBoxItem* item) {
    if (item == nullptr) {
        return;
    }
    if (item->IsSelected() && (m_flags & listflag::Toggle)) {
        item->flags &= ~ListBoxItem::kSelected;
        return;
    }
    if ((m_flags & listflag::NeverSelect) == 0) {
        item->flags |= ListBoxItem::kSelected;
    }
    m_current = item;
}

void ListBoxWin::DeselectItem(ListBoxItem* item) {
    if (item != nullptr) {
        item->flags &= ~ListBoxItem::kSelected;
    }
}

void ListBoxWin::ClearSelection() {
    for (ListBoxItem* item = m_first; item != nullptr; item = item->next) {
        item->flags &= ~ListBoxItem::kSelected;
    }
}

// Needs an item. The owner gets the item's value and its address; the address is good until the
// item is removed or its text is replaced.
void ListBoxWin::Notify(uint32_t kind, ListBoxItem* item) {
    NotifyOwner(EventCode(kind, m_id), static_cast<uint32_t>(item->value), reinterpret_cast<EventParam>(item));
}

// Sends the message for notify equal to 1 and no other value. It is sent even if Toggle has just
// switched the item off.
void ListBoxWin::PickFound(ListBoxItem* item, int32_t notify) {
    SelectItem(item);
    if (notify == 1) {
        Notify(wevent::ItemPicked, item);
    }
    OnStateChanged();
}

// Returns 1 if the value was found. Outside multi-select the old selection is cleared before the
// search, so an unknown value leaves nothing selected. Toggle therefore takes effect here only
// with MultiSelect.
int32_t ListBoxWin::SelectItemByValue(int32_t value, int32_t notify) {
    if (m_first == nullptr) {
        return 0;
    }
    if ((m_flags & listflag::MultiSelect) == 0) {
        ClearSelection();
    }
    ListBoxItem* item = FindItemByValue(value);
    if (item == nullptr) {
        return 0;
    }
    PickFound(item, notify);
    return 1;
}

// The index counts hidden items too, unlike the one ItemAtIndex takes. An index past the end
// returns 0 with the selection already cleared outside multi-select; a negative one changes
// nothing.
int32_t ListBoxWin::SelectItemByIndex(int32_t index, int32_t notify) {
    if (m_first == nullptr || index < 0) {
        return 0;
    }
    if ((m_flags & listflag::MultiSelect) == 0) {
        ClearSelection();
    }
    ListBoxItem* item = m_first;
    for (int32_t i = 0; item != nullptr && i < index; ++i) {
        item = item->next;
    }
    if (item == nullptr) {
        return 0;
    }
    PickFound(item, notify);
    return 1;
}

// Compares the whole text with regard to case. Searches before clearing, so an unknown text keeps
// the selection.
void ListBoxWin::SelectItemByText(const char* text, int32_t notify) {
    if (text == nullptr) {
        return;
    }
    ListBoxItem* item = m_first;
    while (item != nullptr && std::strcmp(item->Text(), text) != 0) {
        item = item->next;
    }
    if (item == nullptr) {
        return;
    }
    if ((m_flags & listflag::MultiSelect) == 0) {
        ClearSelection();
    }
    PickFound(item, notify);
}

// Picks by value, so the first visible item is certain to be chosen only if no earlier item shares
// its value.
int32_t ListBoxWin::SelectFirstItem() {
    ListBoxItem* item = FirstVisible(m_first);
    return item != nullptr ? SelectItemByValue(item->value, 1) : 0;
}

// Moves the current item without changing the selection.
int32_t ListBoxWin::SetCurrentByValue(int32_t value, int32_t notify) {
    ListBoxItem* item = FindItemByValue(value);
    if (item == nullptr) {
        return 0;
    }
    m_current = item;
    if (notify == 1) {
        Notify(wevent::ItemCurrent, item);
    }
    OnStateChanged();
    return 1;
}

// The row counts from the top of the window. A row below the last item leaves no current item and
// sends no message.
void ListBoxWin::SetCurrentByRow(int32_t row, int32_t notify) {
    m_current = ItemAtRow(row);
    if (notify == 1 && m_current != nullptr) {
        Notify(wevent::ItemCurrent, m_current);
    }
    OnStateChanged();
}

ListBoxItem* ListBoxWin::GetFirstSelectedItem() const {
    for (ListBoxItem* item = m_first; item != nullptr; item = item->next) {
        if (item->IsSelected() && !item->IsHidden()) {
            return item;
        }
    }
    return nullptr;
}

const char* ListBoxWin::GetFirstSelectedText() const {
    ListBoxItem* item = GetFirstSelectedItem();
    return item != nullptr ? item->Text() : nullptr;
}

// Returns -1 when nothing visible is selected, which looks the same as an item whose value is -1.
int32_t ListBoxWin::GetFirstSelectedValue() const {
    ListBoxItem* item = GetFirstSelectedItem();
    return item != nullptr ? item->value : -1;
}

// Hidden items are skipped as results but still counted, so the index fits SelectItemByIndex.
int32_t ListBoxWin::GetFirstSelectedIndex() const {
    int32_t index = 0;
    for (ListBoxItem* item = m_first; item != nullptr; item = item->next, ++index) {
        if (item->IsSelected() && !item->IsHidden()) {
            return index;
        }
    }
    return -1;
}

ListBoxItem* ListBoxWin::FindItemByValue(int32_t value) const {
    for (ListBoxItem* item = m_first; item != nullptr; item = item->next) {
        if (item->value == value) {
            return item;
        }
    }
    return nullptr;
}

// The index counts visible items only. The last hit is remembered, so neighbouring lookups while
// scrolling or drawing need few steps.
ListBoxItem* ListBoxWin::ItemAtIndex(int32_t index) const {
    if (index < 0) {
        return nullptr;
    }
    ListBoxItem* item = FirstVisible(m_first);
    int32_t at = 0;
    // Starts from the remembered item when it is nearer than the front. With 90 remembered, index
    // 100 is 10 steps away and starts there; index 3 would be 87 steps and starts at the front.
    if (m_lookupIndex >= 0 && std::abs(index - m_lookupIndex) < index) {
        item = m_lookupItem;
        at = m_lookupIndex;
    }
    for (; item != nullptr && at < index; ++at) {
        item = NextVisible(item);
    }
    // Runs when the remembered item lies behind the wanted one.
    for (; item != nullptr && at > index; --at) {
        item = PreviousVisible(item);
    }
    // An index past the end returns null and keeps the old remembered place.
    if (item != nullptr) {
        m_lookupItem = item;
        m_lookupIndex = at;
    }
    return item;
}

void ListBoxWin::SetItemHidden(ListBoxItem* item, bool hidden) {
    if (item == nullptr) {
        return;
    }
    item->flags = hidden ? (item->flags | ListBoxItem::kHidden) : (item->flags & ~ListBoxItem::kHidden);
    // Hiding or showing an item shifts the visible indexes behind it.
    m_lookupIndex = -1;
    OnStateChanged();
}

ListBoxItem* ListBoxWin::TopItem() const {
    return ItemAtIndex(m_topIndex);
}

// Finds the item that covers a row counted from the top of the window, or null if there is none.
// In line mode each visible item is one row. Otherwise the line counts add up: with items of 1, 3
// and 1 lines, row 2 falls in the second, as 1 + 3 is the first sum above 2.
ListBoxItem* ListBoxWin::ItemAtRow(int32_t row) const {
    if (row < 0) {
        return nullptr;
    }
    ListBoxItem* item = TopItem();
    if (m_lineMode) {
        for (int32_t i = 0; item != nullptr && i < row; ++i) {
            item = NextVisible(item);
        }
        return item;
    }
    int32_t lines = 0;
    for (; item != nullptr; item = NextVisible(item)) {
        lines += item->lines;
        if (lines > row) {
            return item;
        }
    }
    return nullptr;
}

// Items already in the list keep the height they were measured with. A height of 0 or less gives
// no visible lines and also turns off mouse picking in OnWindowEvent.
void ListBoxWin::SetLineHeight(int16_t pixels) {
    m_lineHeight = pixels;
    // Whole lines only: a height of 100 with 16 pixels a line gives 6.
    m_visibleLines = pixels > 0 ? static_cast<int16_t>(m_height / pixels) : 0;
    UpdateScrollBar();
}

void ListBoxWin::SetColumnCount(int32_t count) {
    // At least one column remains, whatever the caller asks for.
    m_columnCount = std::clamp(count, 1, kMaxColumns);
}

// A column out of range is ignored. With a single column, the next SetSize replaces the width of
// column 0.
void ListBoxWin::SetColumnWidth(int32_t column, uint16_t width) {
    if (column >= 0 && column < kMaxColumns) {
        m_columnWidths[column] = width;
    }
}

// The kinds also decide how the data of existing items is read, so a change after adding items
// makes their bytes be split differently.
void ListBoxWin::SetColumnKind(int32_t column, uint32_t kind) {
    if (column >= 0 && column < kMaxColumns) {
        m_columnKinds[column] = kind;
    }
}

// Null just detaches the bar from the list's bookkeeping. Otherwise the list registers with the
// slider, whose value changes reach OnScroll through the ValueChanged event.
void ListBoxWin::SetScrollBar(ScrollbarWin* scrollBar) {
    m_scrollBar = scrollBar;
    if (scrollBar == nullptr) {
        return;
    }
    UpdateScrollBar();
    scrollBar->AddFlags(sliderflag::MovesItself);
    scrollBar->GetSlider()->AddFlags(sliderflag::MovesItself);
    scrollBar->GetSlider()->AddNotifyTarget(this);
}

// Turns the top item's index into the number of lines above it. With items of 2, 3 and 1 lines and
// top index 2 the result is 5; in line mode both numbers are equal.
void ListBoxWin::ComputeTopLine() {
    if (m_lineMode) {
        m_topLine = m_topIndex;
        return;
    }
    m_topLine = 0;
    ListBoxItem* item = FirstVisible(m_first);
    for (int32_t i = 0; item != nullptr && i < m_topIndex; ++i, item = NextVisible(item)) {
        m_topLine += item->lines;
    }
}

// Stops at 0 but sets no upper limit; UpdateScrollBar later pulls an index past the last item
// back.
void ListBoxWin::SetTopIndex(int32_t index) {
    m_topIndex = std::max(index, 0);
    ComputeTopLine();
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetPosition(m_topLine);
    }
}

void ListBoxWin::SetSize(int16_t width, int16_t height) {
    // Taken from the parameter, because m_height still has the old value until MWin::SetSize
    // below.
    m_visibleLines = m_lineHeight > 0 ? static_cast<int16_t>(height / m_lineHeight) : 0;
    UpdateScrollBar();
    MWin::SetSize(width, height);
    // A single column follows the width of the window.
    if (m_columnCount == 1) {
        m_columnWidths[0] = static_cast<uint16_t>(m_width);
    }
}

void ListBoxWin::SetTextOffset(int16_t x, int16_t y) {
    // A negative x is raised to 0, a negative y is passed on.
    MWin::SetTextOffset(std::max<int16_t>(x, 0), y);
}

void ListBoxWin::SetTint(uint32_t color) {
    MWin::SetTint(color);
    // The row highlights take the tint only with hue shift on; the window's own tint is set either
    // way.
    if (m_hueShift && m_entryPainter) {
        for (uint32_t state = painterstate::Normal; state <= painterstate::Over; ++state) {
            m_entryPainter->SetStateColor(color, state);
        }
    }
}

void ListBoxWin::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    MWin::SetTintRGB(red, green, blue);
    if (m_hueShift && m_entryPainter) {
        for (uint32_t state = painterstate::Normal; state <= painterstate::Over; ++state) {
            m_entryPainter->SetStateRGB(red, green, blue, state);
        }
    }
}

void ListBoxWin::UpdateRects() {
    MWin::UpdateRects();
    if (m_entryPainter) {
        // The highlight quads are built relative to this rectangle, so it has to follow the
        // window.
        m_entryPainter->SetRect(m_screenRect);
    }
}

// Takes ownership and drops the previous painter; null turns row highlights off. The rectangle is
// set at once, as UpdateRects may not run again before the next drawing.
void ListBoxWin::SetEntryPainter(std::unique_ptr<TexturePainter> painter) {
    m_entryPainter = std::move(painter);
    if (m_entryPainter) {
        m_entryPainter->SetRect(GetScreenRect());
    }
}

// Has to run after changes to the line total, item count or visible lines. With 20 lines and 6
// visible the maximum is 14; when everything fits, the bar is hidden and the list returns to the
// top.
void ListBoxWin::UpdateScrollBar() {
    if (m_visibleLines < m_totalLines) {
        if (m_scrollBar != nullptr) {
            m_scrollBar->Show();
        }
        m_scrollMaximum = m_totalLines - m_visibleLines;
    } else {
        m_scrollMaximum = 0;
        if (m_scrollBar != nullptr) {
            m_scrollBar->Hide(1);
        }
        m_topIndex = 0;
    }
    // Items may have been removed below the top index, so it is brought back to the last one.
    if (m_topIndex >= m_count && m_count > 0) {
        m_topIndex = m_count - 1;
    }
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetMaximum(m_scrollMaximum);
        ComputeTopLine();
        m_scrollBar->SetPosition(m_topLine);
        m_scrollBar->GetSlider()->SetPageStep(m_totalLines);
        m_scrollBar->GetSlider()->SetSmallStep(1);
        UpdateScrollButtons();
    } else {
        // The top line must match the top index even without a bar.
        ComputeTopLine();
    }
}

// Does nothing unless automatic hiding is on and the bar is showing. The first button is shown
// when something lies above the window, the second when something lies below.
void ListBoxWin::UpdateScrollButtons() {
    if (!m_autoHideButtons || m_scrollBar == nullptr || m_scrollBar->IsHiddenInTree()) {
        return;
    }
    if (m_topIndex != 0) {
        m_scrollBar->GetFirstButton()->Show();
    } else {
        m_scrollBar->GetFirstButton()->Hide(1);
    }
    if (m_visibleLines + m_topLine < m_totalLines) {
        m_scrollBar->GetSecondButton()->Show();
    } else {
        m_scrollBar->GetSecondButton()->Hide(1);
    }
}

void ListBoxWin::OnScroll(int32_t line) {
    if (m_lineMode) {
        m_topIndex = std::max(line, 0);
    } else {
        int32_t lines = 0, index = 0;
        ListBoxItem* item = FirstVisible(m_first);
        for (; item != nullptr; item = NextVisible(item), ++index) {
            lines += item->lines;
            if (lines > line) {
                break;
            }
        }
        m_topIndex = index;
    }
    ComputeTopLine();
    UpdateScrollButtons();
    InvalidateRect(nullptr);
}

// Counts hidden items as well.
int32_t ListBoxWin::CountSelected() const {
    int32_t n = 0;
    for (ListBoxItem* item = m_first; item != nullptr; item = item->next) {
        n += item->IsSelected() ? 1 : 0;
    }
    return n;
}

// The common path for mouse, Enter and focus. The current-item kind never touches the selection
// and ignores null. The other kinds, right click included, change the selection and then tell the
// owner. Null means empty space was hit and can clear the selection.
void ListBoxWin::OnItemPicked(uint32_t kind, ListBoxItem* item) {
    if (kind == wevent::ItemCurrent) {
        if (item != nullptr) {
            m_current = item;
            Notify(kind, item);
        }
        return;
    }
    // Keeps a selection of up to one item when empty space is clicked; a larger one goes on to the
    // clearing below.
    if (item == nullptr && (m_flags & listflag::KeepSelection) && CountSelected() < 2) {
        return;
    }
    // Read before ClearSelection; otherwise Toggle could never see a selected item outside
    // multi-select.
    const bool wasSelected = item != nullptr && item->IsSelected();
    if ((m_flags & listflag::MultiSelect) == 0) {
        ClearSelection();
    }
    if (item != nullptr) {
        if (wasSelected && (m_flags & listflag::Toggle)) {
            item->flags &= ~ListBoxItem::kSelected;
        } else {
            if ((m_flags & listflag::NeverSelect) == 0) {
                item->flags |= ListBoxItem::kSelected;
            }
            m_current = item;
        }
        // Also sent when the item was just switched off, so the owner has to look at the item to
        // know its state.
        Notify(kind, item);
    }
}

// Needs an item, since Notify reads it. Scrolling happens only in line mode, where one item is one
// row.
void ListBoxWin::MakeCurrentAndVisible(ListBoxItem* item) {
    m_current = item;
    Notify(wevent::ItemCurrent, item);
    if (!m_lineMode || m_visibleLines <= 0) {
        return;
    }
    // Keyboard moves keep the current row on the screen.
    int32_t index = 0;
    for (ListBoxItem* at = FirstVisible(m_first); at != nullptr && at != item; at = NextVisible(at)) {
        ++index;
    }
    if (index < m_topIndex) {
        SetTopIndex(index);
    } else if (index >= m_topIndex + m_visibleLines) {
        // Scrolls just far enough to make the item the last row: with 6 visible rows, index 6
        // gives top index 1.
        SetTopIndex(index - m_visibleLines + 1);
    }
}

// Returns 1 for a key it used and 0 otherwise. The low 16 bits hold the key and the modifiers sit
// above them; with Ctrl or Shift held the key is left to others.
int32_t ListBoxWin::OnKey(EventParam p1) {
    const auto key = static_cast<uint32_t>(p1 & 0xFFFF);
    const auto modifiers = static_cast<uint32_t>((p1 >> 16) & (wkey::CtrlBit | wkey::ShiftBit));
    if (modifiers != 0) {
        return 0;
    }
    switch (key) {
    case wkey::Up:
    case wkey::Down: {
        const bool up = key == wkey::Up;
        // Without a current item the first arrow key, up or down, goes to the top row instead of
        // moving. The key counts as used even if the list is empty.
        if (m_current == nullptr) {
            if (ListBoxItem* top = ItemAtRow(0)) {
                MakeCurrentAndVisible(top);
            }
            return 1;
        }
        ListBoxItem* next = up ? PreviousVisible(m_current) : NextVisible(m_current);
        // At either end of the list the focus moves on to another window.
        if (next == nullptr) {
            NavigateFocus(up ? kNavigateUp : kNavigateDown);
        } else {
            MakeCurrentAndVisible(next);
        }
        OnStateChanged();
        return 1;
    }
    case wkey::Left:
        NavigateFocus(kNavigateLeft);
        return 1;
    case wkey::Right:
        NavigateFocus(kNavigateRight);
        return 1;
    case wkey::Enter:
        // May pass null, which OnItemPicked treats like a click on empty space.
        OnItemPicked(wevent::ItemPicked, m_current);
        OnStateChanged();
        NavigateFocus(kNavigateEnter);
        return 1;
    default:
        return 0;
    }
}

// Static because it is stored as the window's callback, so the list comes in as a parameter. A
// result of 1 means the event is used up, 0 that it is not.
int32_t ListBoxWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<ListBoxWin*>(window);
    const uint32_t kind = EventKind(code);
    // Events in this range are swallowed while the list is disabled or blocked; the others still
    // go through.
    if (kind >= 0x8004 && kind <= 0x801E && (self->IsDisabled() || self->m_inputBlocked)) {
        return 1;
    }
    auto rowAt = [self](EventPoint point) -> ListBoxItem* {
        if (self->m_lineHeight <= 0) {
            return nullptr;
        }
        const int32_t y = point.y - self->m_textOffsetY;
        // Above the text area there is no row. The test comes first because dividing -3 by 16
        // would give row 0. With an offset of 4 and a line height of 16, y = 40 is row 2.
        return y < 0 ? nullptr : self->ItemAtRow(y / self->m_lineHeight);
    };
    switch (kind) {
    case wevent::MouseEnter:
        return 1;
    case wevent::MouseLeave:
        if ((self->m_flags & listflag::KeepSelection) == 0) {
            self->ClearSelection();
        }
        return 1;
    case wevent::MouseMove:
        if ((self->m_flags & listflag::HoverTracking) && self->m_lineHeight > 0) {
            // Hovering moves the current item and leaves the selection alone.
            self->OnItemPicked(wevent::ItemCurrent, rowAt(MouseEventPoint(p1, p2)));
        }
        return 1;
    case wevent::LeftClick:
        if (self->m_lineHeight > 0) {
            // Without either flag a single click only makes the item current; a double click picks
            // it in any case.
            const bool picks = (self->m_flags & (listflag::ClickSelects | listflag::HoverTracking)) != 0;
            self->OnItemPicked(picks ? wevent::ItemPicked : wevent::ItemCurrent, rowAt(MouseEventPoint(p1, p2)));
            self->OnStateChanged();
        }
        return 1;
    case wevent::LeftDoubleClick:
        self->SetFocus();
        if (self->m_lineHeight > 0) {
            self->OnItemPicked(wevent::ItemPicked, rowAt(MouseEventPoint(p1, p2)));
            self->OnStateChanged();
        }
        return 1;
    case wevent::RightClick:
        if (self->m_lineHeight > 0) {
            self->OnItemPicked(wevent::ItemRightClicked, rowAt(MouseEventPoint(p1, p2)));
            self->OnStateChanged();
        }
        return 1;
    case wevent::LeftDown:
        self->SetFocus();
        return 1;
    case wevent::Wheel:
        if (ScrollbarWin* bar = self->m_scrollBar) {
            const WindowRect r = bar->GetRect();
            const EventPoint at = MouseEventPoint(p1, p2);
            const int32_t x = at.x, y = at.y;
            const bool overBar = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            // Over the bar nothing is done here; elsewhere the event goes to the bar under the
            // bar's own ID.
            if (!overBar) {
                ScrollbarWin::OnWindowEvent(bar, EventCode(wevent::Wheel, bar->GetId()), p1, p2);
            }
        }
        return 1;
    case wevent::Character:
    case wevent::KeyDown:
        // Key presses arrive as key-down events; character events carry the same codes from other
        // senders.
        return self->OnKey(p1);
    case wevent::ValueChanged:
        if (self->m_scrollBar != nullptr) {
            // The line is read from the slider, not from the event's parameters.
            self->OnScroll(self->m_scrollBar->GetSlider()->GetValue());
        }
        return 1;
    case wevent::FocusGained:
        // Gives the arrow keys a starting point when the list is entered for the first time.
        if (self->m_current == nullptr) {
            if (ListBoxItem* top = self->ItemAtRow(0)) {
                self->OnItemPicked(wevent::ItemCurrent, top);
            }
        }
        self->NotifyParent(EventCode(wevent::ControlFocusGained, self->m_id), 0, 0);
        return 0;
    case wevent::FocusLost:
        self->NotifyParent(EventCode(wevent::ControlFocusLost, self->m_id), 0, 0);
        return 0;
    default:
        return 0;
    }
}

// Walks the data with the same steps as DataSizeOf. In the 13-byte example of "Ab", six raw bytes
// and "xyz", column 2 starts at byte 9. Returns null for a column that is not text or lies beyond
// the data.
const char* ListBoxWin::ColumnText(const ListBoxItem& item, int32_t column) const {
    uint32_t at = 0;
    for (int32_t c = 0; c < m_columnCount && at < item.dataSize; ++c) {
        const char* data = item.Data() + at;
        if (m_columnKinds[c] == columnkind::Text) {
            if (c == column) {
                return data;
            }
            // Limited to the bytes left in the item, so the walk cannot run far past its data.
            at += static_cast<uint32_t>(strnlen(data, item.dataSize - at)) + 1;
        } else if (m_columnKinds[c] == columnkind::RawSix) {
            at += kRawColumnBytes;
        }
    }
    return nullptr;
}

void ListBoxWin::DrawRow(gfx::Device*, FontManager* fonts, gfx::Sprite* sprite, const ListBoxItem& item, int32_t y,
                         int32_t scrollBarWidth) {
    // The text offset is taken off on both sides: 200 wide with an offset of 4 and a bar of 16
    // leaves 176.
    const int32_t available = m_width - 2 * m_textOffsetX - scrollBarWidth;
    int32_t x = 0;
    for (int32_t c = 0; c < m_columnCount && x < available; ++c) {
        // With 176 available and widths of 100 and no limit, the columns get 100 and 76.
        const int32_t width = std::min<int32_t>(m_columnWidths[c], available - x);
        // Columns that are not text are not drawn; the texts after them still are. Every item's
        // data ends with a zero, so a text is always terminated.
        if (const char* text = ColumnText(item, c)) {
            const WindowRect rect{m_screenRect.left + m_textOffsetX + x, m_screenRect.top + m_textOffsetY + y,
                                  m_screenRect.left + m_textOffsetX + x + width,
                                  m_screenRect.top + m_textOffsetY + y + item.pixelHeight};
            fonts->DrawText(m_fontName.c_str(), text, rect, GetTextFormat(), m_textColor, sprite, GetTextBorderSize(),
                            HasTextBorder() != 0, GetTextBorderColor(), 0);
            if (m_underline) {
                // The underline is drawn as text, one underscore per byte of the column, in a copy
                // of the rectangle moved down by the offset.
                const std::string line(std::strlen(text), '_');
                WindowRect lowered = rect;
                lowered.top += m_underlineOffset;
                lowered.bottom += m_underlineOffset;
                fonts->DrawText(m_fontName.c_str(), line.c_str(), lowered, GetTextFormat() | gfx::dt::Bottom,
                                m_textColor, sprite, 0, false, 0, 0);
            }
        }
        x += width;
    }
}

// Draws from back to front: the window's painter, the row highlights, the texts, the children and
// last the scroll bar, which so ends up on top. Fails if the window is hidden or has no sprite,
// and children are then not drawn either.
gfx::Result ListBoxWin::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree()) {
        return gfx::kFail;
    }
    if (m_painter) {
        m_painter->Render(device);
    }
    gfx::Sprite* sprite = FindSprite();
    if (sprite == nullptr) {
        return gfx::kFail;
    }
    int32_t scrollBarWidth = 0;
    // The bar takes room only if its left edge lies inside the list: at x = 184 in a width of 200
    // it takes 16.
    if (m_scrollBar != nullptr && !m_scrollBar->IsHiddenInTree() && m_scrollBar->GetX() >= 0 &&
        m_scrollBar->GetX() < m_width) {
        scrollBarWidth = m_width - m_scrollBar->GetX();
    }
    // The rows shown: from the top item while rows remain and the window has room.
    struct Row {
        const ListBoxItem* item;
        int32_t y;
    };
    // Gathered once so that highlights and texts use the same positions, and the highlights are
    // finished before the sprite begins.
    std::vector<Row> rows;
    {
        int32_t y = m_textOffsetY, drawn = 0;
        for (ListBoxItem* item = TopItem(); item != nullptr && drawn < m_visibleLines && y < m_textOffsetY + m_height;
             item = NextVisible(item)) {
            rows.push_back({item, y});
            y += item->pixelHeight;
            // Counts the lines a row takes up, so tall items use up the visible lines sooner: 41
            // pixels at 16 a line count as 2.
            drawn += m_lineHeight > 0 ? item->pixelHeight / m_lineHeight : 1;
        }
    }
    if (m_entryPainter) {
        for (const Row& row : rows) {
            // A selected row shows the down state even if it is also the current one; the over
            // state is left for a current row that is not selected.
            const uint32_t state = row.item->IsSelected()  ? painterstate::Down
                                   : row.item == m_current ? painterstate::Over
                                                           : painterstate::None;
            if (state == painterstate::None || m_entryPainter->TextureCount(state) == 0) {
                continue;
            }
            // One vertex buffer serves all rows, so it is emptied before each.
            m_highlight.clear();
            QuadRequest q;
            q.left = 0;
            q.top = row.y;
            q.right = m_width - scrollBarWidth;
            q.bottom = row.y + row.item->pixelHeight;
            q.vertices = &m_highlight;
            q.relative = true;
            q.explicitRect = true;
            q.state = state;
            const int32_t quads = m_entryPainter->BuildQuads(q);
            m_entryPainter->RenderQuads(device, state, m_highlight, quads);
        }
    }
    if (fonts != nullptr && !m_fontName.empty() && !rows.empty()) {
        if (gfx::Succeeded(sprite->Begin(gfx::spriteflag::AlphaBlend))) {
            for (const Row& row : rows) {
                DrawRow(device, fonts, sprite, *row.item, row.y, scrollBarWidth);
            }
            // Called only if Begin succeeded.
            sprite->End();
        }
    }
    for (int i = 0;; ++i) {
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        // Left out here because it is drawn after the other children.
        if (child != m_scrollBar) {
            child->Render(device, fonts);
        }
    }
    if (m_scrollBar != nullptr) {
        m_scrollBar->Render(device, fonts);
    }
    return gfx::kOk;
}
