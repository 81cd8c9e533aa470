// A combo box: a display (static text), a button and a drop-down text list, closed or open. The
// parent hears of a choice through 0x8045 with the chosen value; while closed the wheel steps
// through the items and typed keys search the items by their first characters.
#pragma once

#include "Window/ListBoxWin.h"
#include "Window/PushButtonWin.h"
#include "Window/StaticStringWin.h"

#include <string>

class ComboBoxWin : public MWin {
public:
    ComboBoxWin(MWin* parent, uint32_t id);
    ~ComboBoxWin() override = default;

    int32_t Create() override;
    void SetDisabled(int32_t disabled, int32_t dim) override;
    // The box itself, or any shown child that takes the mouse (the open list lies outside the box).
    int32_t HitTest(int32_t x, int32_t y) override;
    void ComputeBounds() override;
    void SetPopup(int32_t on) override;
    virtual void Refresh() { InvalidateRect(nullptr); }
    virtual int32_t OnEvent(uint32_t code, EventParam p1, EventParam p2);

    // The parts, made by the control set from the combo box's layout children.
    void SetList(ListBoxWin* list) { m_list = list; }
    void SetDisplay(StaticStringWin* display) { m_display = display; }
    void SetButton(PushButtonWin* button) { m_button = button; }
    ListBoxWin* GetList() const { return m_list; }
    StaticStringWin* GetDisplay() const { return m_display; }
    PushButtonWin* GetButton() const { return m_button; }

    // 1, or 0 without a list, for a null or empty text, or when the list cannot take it; a value of
    // -1 stands for the current item count.
    int32_t AddItem(const char* text, int32_t value, uint32_t placement);
    void SelectValue(int32_t value, int32_t notify);
    void SelectText(const char* text, int32_t notify);
    void SelectFirst();
    void Clear();
    int32_t GetCount() const;
    const char* GetSelectedText() const;
    int32_t GetSelectedValue() const;
    // 0 closed, 1 open; other values are only stored.
    void SetOpen(int32_t state);
    int32_t IsOpen() const { return m_open; }
    const std::string& GetTypedPrefix() const { return m_prefix; }
    const WindowRect& GetOpenBounds() const { return m_openBounds; }
    const WindowRect& GetClosedBounds() const { return m_closedBounds; }

    // Adds the key to the typed prefix (Backspace and Delete take one off) and makes the first item
    // at or after the prefix current.
    void TypeAhead(uint32_t key);

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    void ShowSelected();
    void ReportChoice();

    int32_t m_open = 0;
    std::string m_prefix;
    WindowRect m_openBounds;
    WindowRect m_closedBounds;
    ListBoxWin* m_list = nullptr;
    StaticStringWin* m_display = nullptr;
    PushButtonWin* m_button = nullptr;
};
