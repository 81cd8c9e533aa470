// A scroll bar: two step buttons (IDs 0 and 1) around a slider (ID 2), laid out along the longer
// side. Its buttons step the slider; every change of the slider reaches the scroll bar's owner as
// 0x8023 with the scroll bar's own ID.
#pragma once

#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"

class ScrollbarWin : public MWin {
public:
    static constexpr int16_t kDefaultButtonSize = 10;

    ScrollbarWin(MWin* parent, uint32_t id);
    // The buttons and slider are its children and go with it.
    ~ScrollbarWin() override;

    // Horizontal when lower than wide: the buttons at both ends, the slider between them.
    void SetSize(int16_t width, int16_t height) override;
    void SetDisabled(int32_t disabled, int32_t dim) override;
    void SetHueShift(int32_t on) override;

    void SetMaximum(int32_t maximum);
    void SetPosition(int32_t value);
    // Named like MWin::SetPosition's counterpart for values; kept apart from the window position.
    using MWin::SetPosition;
    void SetButtonSize(int16_t size);
    int16_t GetButtonSize() const { return m_buttonSize; }

    SliderWin* GetSlider() const { return m_slider; }
    PushButtonWin* GetFirstButton() const { return m_firstButton; }
    PushButtonWin* GetSecondButton() const { return m_secondButton; }
    bool IsHorizontal() const { return (m_flags & sliderflag::Horizontal) != 0; }

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    PushButtonWin* m_firstButton = nullptr;
    PushButtonWin* m_secondButton = nullptr;
    SliderWin* m_slider = nullptr;
    int16_t m_buttonSize = kDefaultButtonSize;
};
