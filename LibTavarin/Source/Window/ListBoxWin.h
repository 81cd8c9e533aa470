// The list of text rows: a doubly linked chain of items from the control's memory pool, each with a
// text (one part per column), a value of the caller's and a flag word, drawn one row per item with
// a highlight for the selected and the current item and scrolled through an attached scroll bar.
// The owner hears of the user's choices through events: 0x802E an item became current, 0x802F an
// item was picked, 0x8041 an item was right-clicked.
#pragma once

#include "Window/MWin.h"
#include "Window/TexturePainter.h"

#include <cstdint>
#include <memory>
#include <vector>

class MemManager;
class ScrollbarWin;

namespace listflag {
enum : uint32_t {
    HoverTracking = 0x40000,
    KeepSelection = 0x100000,
    MultiSelect = 0x200000,
    NeverSelect = 0x400000,
    ClickSelects = 0x800000,
    Toggle = 0x1000000,
};
}

// Where AddItem puts a new item: exactly one of these.
namespace listplace {
enum : uint32_t { First = 1, Last = 2, Sorted = 4, AtPosition = 8 };
}

// Kinds of a column's data in an item: a zero-terminated text, or six raw bytes.
namespace columnkind {
enum : uint32_t { Text = 0, RawSix = 1 };
}

struct ListBoxItem {
    static constexpr uint32_t kHidden = 0x1, kSelected = 0x2;

    ListBoxItem* next = nullptr;
    ListBoxItem* previous = nullptr;
    uint32_t flags = 0;
    int32_t value = 0;
    uint32_t ownerWord1 = 0xFFFF, ownerWord2 = 0xFFFF;
    // Of the first column's text, without regard to case.
    uint32_t nameHash = 0;
    int32_t pixelHeight = 0;
    int32_t lines = 1;
    // Bytes of column data after the header.
    uint32_t dataSize = 0;

    // The columns' data, in the allocation right after the header.
    char* Data() { return reinterpret_cast<char*>(this + 1); }
    const char* Data() const { return reinterpret_cast<const char*>(this + 1); }
    // The first column as text (empty when the first column is not a text).
    const char* Text() const;
    bool IsHidden() const { return (flags & kHidden) != 0; }
    bool IsSelected() const { return (flags & kSelected) != 0; }
};

class ListBoxWin : public MWin {
public:
    static constexpr int32_t kMaxColumns = 9;

    ListBoxWin(MWin* parent, MemManager* pool, uint32_t id);
    ~ListBoxWin() override;

    void SetSize(int16_t width, int16_t height) override;
    void UpdateRects() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetTint(uint32_t color) override;
    void SetTextOffset(int16_t x, int16_t y) override;
    virtual void UpdateScrollBar();
    virtual void UpdateScrollButtons();

    // The index the item landed at, or -1 when it could not be added. The data holds each column's
    // part in order (a zero-terminated text for text columns).
    int32_t AddItem(const char* text, int32_t value, uint32_t placement, uint32_t flags, int32_t position);
    // 0, or 1 when no item has the value.
    int32_t RemoveItemByValue(int32_t value);
    // 0, or 1 when no item has the value or the new record cannot be made.
    int32_t SetItemText(const char* text, int32_t value);
    void Clear();

    void SelectItem(ListBoxItem* item);
    void DeselectItem(ListBoxItem* item);
    void ClearSelection();
    int32_t SelectItemByValue(int32_t value, int32_t notify);
    int32_t SelectItemByIndex(int32_t index, int32_t notify);
    void SelectItemByText(const char* text, int32_t notify);
    int32_t SelectFirstItem();
    int32_t SetCurrentByValue(int32_t value, int32_t notify);
    void SetCurrentByRow(int32_t row, int32_t notify);

    ListBoxItem* GetFirstSelectedItem() const;
    const char* GetFirstSelectedText() const;
    int32_t GetFirstSelectedValue() const;
    int32_t GetFirstSelectedIndex() const;
    ListBoxItem* FindItemByValue(int32_t value) const;
    // The index-th item that is not hidden. Found from the last one looked up, so scrolling walks
    // only the rows scrolled over.
    ListBoxItem* ItemAtIndex(int32_t index) const;
    // Hides or shows an item (its hidden bit is changed through here only).
    void SetItemHidden(ListBoxItem* item, bool hidden);
    // The item shown at a row counted from the first drawn row, or null.
    ListBoxItem* ItemAtRow(int32_t row) const;
    ListBoxItem* GetFirstItem() const { return m_first; }
    // The text of a text column of an item (raw columns are stepped over), or null for a column
    // that is not text or lies past the item's data.
    const char* ColumnText(const ListBoxItem& item, int32_t column) const;
    ListBoxItem* GetCurrentItem() const { return m_current; }

    void SetLineHeight(int16_t pixels);
    void SetColumnCount(int32_t count);
    void SetColumnWidth(int32_t column, uint16_t width);
    void SetColumnKind(int32_t column, uint32_t kind);
    void SetScrollBar(ScrollbarWin* scrollBar);
    ScrollbarWin* GetScrollBar() const { return m_scrollBar; }
    void SetTopIndex(int32_t index);
    void SetLineMode(int32_t on) { m_lineMode = on; }
    void SetAutoHideButtons(int32_t on) { m_autoHideButtons = on; }
    void SetUnderline(int32_t on, int32_t offset) {
        m_underline = on;
        m_underlineOffset = offset;
    }
    void SetInputBlocked(int32_t on) { m_inputBlocked = on; }
    void SetEntryPainter(std::unique_ptr<TexturePainter> painter);
    TexturePainter* GetEntryPainter() const { return m_entryPainter.get(); }

    int16_t GetLineHeight() const { return m_lineHeight; }
    int16_t GetVisibleLines() const { return m_visibleLines; }
    int32_t GetItemCount() const { return m_count; }
    int32_t GetTopIndex() const { return m_topIndex; }
    int32_t GetTopLine() const { return m_topLine; }
    int32_t GetTotalLines() const { return m_totalLines; }
    int32_t GetScrollMaximum() const { return m_scrollMaximum; }
    int32_t GetColumnCount() const { return m_columnCount; }
    MemManager* GetPool() const { return m_pool; }

    // The slider's value became the new top line.
    void OnScroll(int32_t line);
    // A pick of kind 0x802F or 0x8041 (or 0x802E, which only makes the item current).
    void OnItemPicked(uint32_t kind, ListBoxItem* item);
    // Arrow keys move the current item or the focus, Enter picks; 1 for those keys.
    int32_t OnKey(EventParam p1);

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    uint32_t DataSizeOf(const char* data) const;
    ListBoxItem* MakeItem(const char* data, uint32_t size);
    void FreeItem(ListBoxItem* item);
    void Link(ListBoxItem* item, ListBoxItem* after);
    void Unlink(ListBoxItem* item);
    void ComputeTopLine();
    // The item of the top index (the top index counts items that are not hidden).
    ListBoxItem* TopItem() const;
    int32_t CountSelected() const;
    void Notify(uint32_t kind, ListBoxItem* item);
    // Selects (or toggles) a found item as a pick without the pointer, reporting it when asked.
    void PickFound(ListBoxItem* item, int32_t notify);
    void MakeCurrentAndVisible(ListBoxItem* item);
    void DrawRow(gfx::Device* device, FontManager* fonts, gfx::Sprite* sprite, const ListBoxItem& item, int32_t y,
                 int32_t scrollBarWidth);

    MemManager* m_pool;
    int16_t m_lineHeight = 0;
    int16_t m_visibleLines = 0;
    int32_t m_count = 0;
    int32_t m_topIndex = 0;
    int32_t m_totalLines = 0;
    int32_t m_topLine = 0;
    ListBoxItem* m_first = nullptr;
    ListBoxItem* m_last = nullptr;
    ListBoxItem* m_current = nullptr;
    ScrollbarWin* m_scrollBar = nullptr;
    int32_t m_scrollMaximum = 0;
    int32_t m_columnCount = 1;
    uint16_t m_columnWidths[10];
    uint32_t m_columnKinds[10] = {};
    int32_t m_autoHideButtons = 0;
    int32_t m_underline = 0;
    int32_t m_underlineOffset = 0;
    int32_t m_lineMode = 1;
    int32_t m_inputBlocked = 0;
    std::unique_ptr<TexturePainter> m_entryPainter;
    std::vector<PainterVertex> m_highlight;
    // The item ItemAtIndex found last and its index; -1 when the chain changed since.
    mutable ListBoxItem* m_lookupItem = nullptr;
    mutable int32_t m_lookupIndex = -1;
};
