// A spinner: an up button (ID 0), a down button (ID 1) and a display (ID 3) showing either a
// number between a minimum and a maximum or one text out of a list. Each step goes to the parent
// as 0x8050 with the current index.
#pragma once

#include "Window/PushButtonWin.h"
#include "Window/StaticStringWin.h"

#include <string>
#include <vector>

class SpinnerWin : public MWin {
public:
    static constexpr uint32_t kUpButtonId = 0, kDownButtonId = 1, kDisplayId = 3;

    explicit SpinnerWin(MWin* parent);
    ~SpinnerWin() override = default;

    // The parts, made by the control set from the spinner's layout children.
    void SetUpButton(PushButtonWin* button) { m_upButton = button; }
    void SetDownButton(PushButtonWin* button) { m_downButton = button; }
    void SetDisplay(StaticStringWin* display) { m_display = display; }
    PushButtonWin* GetUpButton() const { return m_upButton; }
    PushButtonWin* GetDownButton() const { return m_downButton; }
    StaticStringWin* GetDisplay() const { return m_display; }

    // 0 for a null text or, with unique, one already listed; the first item is shown at once.
    int32_t AddTextItem(const char* text, int32_t unique);
    // 0 in numeric mode or for an index past the items; else shows it and reports (index, 1).
    int32_t SetIndex(int32_t index);
    int32_t SelectText(const char* text);
    // Null without items or with the index out of range.
    const char* GetText() const;
    bool ContainsText(const char* text) const;
    void SetDisplayText(const char* text);
    // Numeric mode only: limited to minimum..maximum and shown, without an event.
    void SetNumber(int32_t number);
    void Increment();
    void Decrement();
    void Clear();

    void SetNumericMode(int32_t on) { m_numeric = on; }
    void SetSignedDisplay(int32_t on) { m_signed = on; }
    void SetMinimum(int32_t minimum) { m_minimum = minimum; }
    void SetMaximum(int32_t maximum) { m_maximum = maximum; }
    void SetIncrement(int32_t increment) { m_increment = increment; }
    int32_t GetIndex() const { return m_index; }
    int32_t GetNumber() const { return m_number; }
    int32_t GetItemCount() const { return static_cast<int32_t>(m_items.size()); }

    virtual int32_t OnEvent(uint32_t code, EventParam p1, EventParam p2);
    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    void ShowCurrent();
    void Report(int32_t fromCall);

    PushButtonWin* m_upButton = nullptr;
    PushButtonWin* m_downButton = nullptr;
    StaticStringWin* m_display = nullptr;
    int32_t m_index = 0;
    std::vector<std::string> m_items;
    int32_t m_numeric = 0;
    int32_t m_signed = 0;
    int32_t m_minimum = 0;
    int32_t m_maximum = 1;
    int32_t m_number = 0;
    int32_t m_increment = 1;
};
