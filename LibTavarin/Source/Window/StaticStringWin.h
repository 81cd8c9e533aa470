// A text that can be clicked and focused: it tells its owner when it is clicked, its parent when it
// gains or loses the focus, and cuts its text short with an ellipsis when it does not fit.
#pragma once

#include "Window/MWin.h"

#include <string>

class StaticStringWin : public MWin {
public:
    StaticStringWin(MWin* parent, void* data, uint32_t id, uint32_t flags);
    ~StaticStringWin() override = default;

    // The text offset y becomes a quarter of the height.
    void SetSize(int16_t width, int16_t height) override;
    gfx::Result RenderText(gfx::Device* device, FontManager* fonts) override;
    const WindowRect& GetTextRect() override;
    void SetText(const char* text) override;
    void SetText(const std::string& text) { SetText(text.empty() ? nullptr : text.c_str()); }
    int32_t GetTextLength() const { return m_textLength; }

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    int32_t m_textLength = 0;
    void* m_data; // kept for the creator, not used
};

// Whether hover events ask for tooltips (a switch of the program's options).
void SetToolTipsEnabled(bool on);
bool ToolTipsEnabled();
// What a control tells its parent when it gains or loses the focus (0) and when the mouse rests on
// it (asks for its tooltip; 1).
int32_t PassControlNotice(MWin* control, uint32_t kind, EventParam p1, EventParam p2);
