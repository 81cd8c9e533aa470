// Lists whose rows are small layouts of their own: a custom list box shows a scrolling column (or
// row) of entries, each a layout window the screen builds and binds, keeps them in display order,
// tracks hover and selection, filters them by group number, sorts them by the screen's comparison
// and drives an attached scroll bar. The list draws, places and feeds events to its entries itself:
// an entry names the list as its parent without being one of the list's children.
#pragma once

#include "Window/EditFieldWin.h"

#include <deque>
#include <functional>
#include <vector>

class CCustomListBox;
class ScrollbarWin;

namespace customlistflag {
enum : uint32_t { MultiSelect = 0x4, ReselectNotifies = 0x8, ClickToggles = 0x10 };
}

class CCustomListBoxEntry : public classEditFieldWin {
public:
    explicit CCustomListBoxEntry(CCustomListBox* list);
    ~CCustomListBoxEntry() override;

    // The entry's background control (layout ID 0, else 1) shows the state.
    void SetVisualState(uint32_t state) override;
    void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetTint(uint32_t color) override;
    // Always copies every bound field into the controls.
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // Tells the list's parent that the entry was activated (0x8405 with the entry data).
    virtual void OnActivate();
    // An event the list hands the entry, with the point on the screen.
    int32_t HandleListEvent(uint32_t code, EventParam p1, EventParam screenPoint);

    int32_t GetEntryData() const { return m_entryData; }
    void SetEntryData(int32_t data) { m_entryData = data; }
    int32_t IsSelected() const { return m_selected; }
    int32_t IsHovered() const { return m_hovered; }
    int32_t GetGroup() const { return m_groupNumber; }
    CCustomListBox* GetList() const { return m_list; }

private:
    friend class CCustomListBox;
    void SetList(CCustomListBox* list);

    int32_t m_entryData = -1;
    int32_t m_selected = 0;
    int32_t m_hovered = 0;
    int32_t m_groupNumber = 0;
    CCustomListBox* m_list = nullptr;
};

class CCustomListBox : public MWin {
public:
    // Entry a compared with entry b: negative, zero or positive.
    using EntryComparison = std::function<int32_t(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b)>;

    CCustomListBox(MWin* parent, uint32_t id);
    // Clears each entry's parent, then destroys the entries it owns.
    ~CCustomListBox() override;

    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetTint(uint32_t color) override;
    virtual void UpdateScrollRange();
    virtual void Layout();
    virtual int32_t ScrollBy(int32_t delta);
    virtual int32_t OnWheel(uint32_t code, EventParam p1, EventParam p2);
    virtual void SetItemExtent(int32_t extent);
    virtual int32_t OnEvent(uint32_t code, EventParam p1, EventParam p2);
    virtual MWin* FindChildById(uint32_t id);

    CCustomListBoxEntry* GetEntry(int32_t index) const;
    int32_t InsertEntry(CCustomListBoxEntry* entry, int32_t group, int32_t layOutNow);
    int32_t AppendEntry(CCustomListBoxEntry* entry, int32_t group, int32_t layOutNow);
    int32_t RemoveEntry(CCustomListBoxEntry* entry);
    int32_t RemoveEntryByData(int32_t data);
    int32_t RemoveEntryAt(int32_t index);
    void RemoveAllEntries();
    void SetEntryGroup(int32_t group, CCustomListBoxEntry* entry);
    void SetGroupFilter(int32_t group);
    // Direction 1 ascending, anything else descending.
    void SortEntries(const EntryComparison& comparison, int32_t direction);
    void SwapEntryData(int32_t a, int32_t b);
    CCustomListBoxEntry* FindEntryByData(int32_t data) const;
    CCustomListBoxEntry* FindEntryByDataFrom(int32_t data, int32_t start, int32_t* next) const;
    int32_t IndexOfEntry(const CCustomListBoxEntry* entry) const;
    CCustomListBoxEntry* GetSelectedEntry() const;
    void SelectEntry(CCustomListBoxEntry* entry, int32_t notify);
    void DeselectEntry(CCustomListBoxEntry* entry);
    void ClearSelection();
    void ClearAllSelection();
    int32_t SelectFirstEntry();
    int32_t SelectEntryByData(int32_t data, int32_t notify);
    void SetHoverEntry(CCustomListBoxEntry* entry);
    void ScrollToEntry(CCustomListBoxEntry* entry);
    void SetScrollPosition(int32_t position);
    void SetScrollBar(ScrollbarWin* scrollBar);
    void SetScrollBarSuppressed(int32_t on);
    CCustomListBoxEntry* EntryAtPoint(int32_t x, int32_t y) const;
    // Range selection from the first selected entry to the entry of a window ID.
    void SelectRange(uint32_t entryId);

    void SetMargins(int32_t x, int32_t y) {
        m_marginX = x;
        m_marginY = y;
    }
    // The layout's entry object: the entry height and the first entry's offset.
    void SetEntryLayout(int32_t height, int32_t x, int32_t y) {
        m_itemHeight = height;
        SetMargins(x, y);
    }
    void SetHoverTracking(int32_t on) { m_hoverTracking = on; }
    int32_t GetHoverTracking() const { return m_hoverTracking; }
    void SetListStyle(uint32_t style) { m_style = style; }
    uint32_t GetListStyle() const { return m_style; }
    void SetOwnsEntries(int32_t on) { m_ownsEntries = on; }
    void SetTintEntries(int32_t on) { m_tintEntries = on; }
    // A row instead of a column.
    void SetHorizontal(int32_t on) { m_horizontal = on; }
    int32_t IsHorizontal() const { return m_horizontal; }

    int32_t GetEntryCount() const { return m_entryCount; }
    int32_t GetVisibleCount() const { return m_visibleCount; }
    int32_t GetScrollPosition() const { return m_scrollPosition; }
    int32_t GetScrollRange() const { return m_scrollRange; }
    int32_t GetLaidOutCount() const { return m_laidOutCount; }
    int32_t GetGroupFilter() const { return m_groupFilter; }
    int32_t GetItemHeight() const { return m_itemHeight; }
    int32_t GetItemWidth() const { return m_itemWidth; }
    CCustomListBoxEntry* GetHoverEntry() const { return m_hoverEntry; }
    ScrollbarWin* GetScrollBar() const { return m_scrollBar; }
    // Whether an event's code names the attached scroll bar.
    bool IsFromScrollBar(uint32_t code) const;
    // The entries laid out now: the filtered ones when a filter is set.
    const std::vector<CCustomListBoxEntry*>& ShownEntries() const;

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

protected:
    // The first entry fixes the extent of all: its width in a row, its height in a column.
    void TakeExtentFrom(const CCustomListBoxEntry& entry);
    // Insert (at the front) and Append (at the back, unselected).
    int32_t AddEntry(CCustomListBoxEntry* entry, int32_t group, int32_t layOutNow, bool atFront);
    void SetScrollBarTo(int32_t range, int32_t position);
    void DestroyEntry(CCustomListBoxEntry* entry);
    static void ShowState(CCustomListBoxEntry* entry, uint32_t state);

    CCustomListBoxEntry* m_hoverEntry = nullptr;
    CCustomListBoxEntry* m_selectedEntry = nullptr;
    std::deque<CCustomListBoxEntry*> m_entries;
    int32_t m_itemHeight = 0, m_itemWidth = 0;
    int32_t m_entryCount = 0;
    int32_t m_visibleCount = 0;
    int32_t m_scrollPosition = 0;
    ScrollbarWin* m_scrollBar = nullptr;
    int32_t m_scrollRange = 0;
    int32_t m_marginX = 0, m_marginY = 0;
    int32_t m_hoverTracking = 0;
    uint32_t m_style = 0;
    int32_t m_ownsEntries = 1;
    int32_t m_tintEntries = 1;
    int32_t m_groupFilter = 0;
    std::vector<CCustomListBoxEntry*> m_filtered;
    int32_t m_laidOutCount = 0;
    int32_t m_horizontal = 0;
    int32_t m_scrollBarSuppressed = 0;
    mutable std::vector<CCustomListBoxEntry*> m_shown;
};

// A list box that flows its entries into rows and columns.
class ListGridWin : public CCustomListBox {
public:
    ListGridWin(MWin* parent, uint32_t id);
    ~ListGridWin() override = default;

    void UpdateScrollRange() override;
    void Layout() override;
    void SetItemExtent(int32_t extent) override;
    int32_t OnEvent(uint32_t code, EventParam p1, EventParam p2) override;

    int32_t GetColumnCount() const { return m_columnCount; }

private:
    int32_t m_columnCount = 0;
};
