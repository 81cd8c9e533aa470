// Static text.
#include "Window/StaticStringWin.h"

#include "Window/FontManager.h"

#include "Platform/Gfx/Font.h"

namespace {
// Draws a text through the font manager and turns input on it into notices for other windows.
// OnWindowEvent sends a click to the owner, the wheel to a parent that accepts it, and navigation
// keys to NavigateFocus; focus and hover events go through PassControlNotice, which tells the
// parent. One switch, g_toolTips, governs the hover notices of the controls that use that
// function.
bool g_toolTips = true;
constexpr int16_t kTextInset = 4;
} // namespace

void SetToolTipsEnabled(bool on) {
    g_toolTips = on;
}

bool ToolTipsEnabled() {
    return g_toolTips;
}

int32_t PassControlNotice(MWin* control, uint32_t kind, EventParam p1, EventParam p2) {
    switch (kind) {
    case wevent::FocusGained:
        control->NotifyParent(EventCode(wevent::ControlFocusGained, control->GetId()), 0, 0);
        return 0;
    case wevent::FocusLost:
        control->NotifyParent(EventCode(wevent::ControlFocusLost, control->GetId()), 0, 0);
        return 0;
    case wevent::Hover:
        // With tooltips off the parent hears nothing, yet the hover still counts as handled.
        if (ToolTipsEnabled()) {
            control->NotifyParent(EventCode(wevent::Hover, control->GetId()), p1, p2);
        }
        return 1;
    default:
        return 0;
    }
}

StaticStringWin::StaticStringWin(MWin* parent, void* data, uint32_t id, uint32_t flags) : MWin(parent), m_data(data) {
    SetId(id);
    m_textOffsetX = m_textOffsetY = kTextInset;
    m_callback = &StaticStringWin::OnWindowEvent;
    m_flags |= flags;
}

void StaticStringWin::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    // Replaces the inset of 4 set by the constructor: a height of 20 gives 5.
    m_textOffsetY = static_cast<int16_t>(m_height / 4);
}

const WindowRect& StaticStringWin::GetTextRect() {
    m_textRect = GetScreenRect();
    m_textRect.left += m_textBorderSize + m_textOffsetX;
    // Vertically centred text gets its height from the format, so the y offset is left out there.
    // The x offset applies either way: left 100 with border 1 and inset 4 becomes 105.
    if ((GetTextFormat() & gfx::dt::VCenter) == 0) {
        m_textRect.top += m_textOffsetY;
    }
    m_textRect.top += m_textBorderSize;
    return m_textRect;
}

void StaticStringWin::SetText(const char* text) {
    MWin::SetText(text);
    // Measured after the base call, so it is the length of what the window holds.
    m_textLength = static_cast<int32_t>(m_text.size());
    OnStateChanged();
}

gfx::Result StaticStringWin::RenderText(gfx::Device*, FontManager* fonts) {
    gfx::Sprite* sprite = FindSprite();
    if (sprite == nullptr || m_text.empty() || fonts == nullptr) {
        return gfx::kFail;
    }
    const WindowRect& rect = GetTextRect();
    gfx::Result r = sprite->Begin(gfx::spriteflag::AlphaBlend);
    // End must pair with a successful Begin, so a failed one returns before drawing.
    if (gfx::Failed(r)) {
        return r;
    }
    fonts->DrawTextFit(m_fontName.c_str(), m_text.c_str(), rect, GetTextFormat(), m_textColor, sprite,
                       GetTextBorderSize(), HasTextBorder() == 1, GetTextBorderColor());
    return sprite->End();
}

int32_t StaticStringWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<StaticStringWin*>(window);
    uint32_t kind = EventKind(code);
    // Disabled text swallows kinds 0x8004 to 0x801E by returning 1; others still reach the switch.
    if (self->IsDisabled() && kind >= 0x8004 && kind <= 0x801E) {
        return 1;
    }
    switch (kind) {
    case wevent::LeftClick:
        if (self->GetFocusFlags() & 2) {
            self->SetFocus();
        }
        // The focus is set before the owner hears of the click. A spinner as owner passes it on to
        // its parent as SpinnerDisplayClicked.
        if (MWin* owner = self->GetOwner(); owner != nullptr && owner->GetEventCallback() != nullptr) {
            owner->GetEventCallback()(owner, EventCode(wevent::StaticClicked, self->GetId()), 0, 0);
        }
        return 1;
    case wevent::Wheel:
        if (self->GetParent() != nullptr && self->GetParent()->AcceptsMouseWheel()) {
            return self->NotifyParent(code, p1, p2);
        }
        return 0;
    // Navigation keys arrive as key presses; other senders put them in character events.
    case wevent::Character:
    case wevent::KeyDown: {
        // The low 16 bits hold the key; one missing from the table returns 0 as not handled.
        uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        static constexpr struct {
            uint32_t key;
            int32_t direction;
        } kNavigation[] = {{wkey::Left, 0}, {wkey::Up, 2}, {wkey::Right, 1}, {wkey::Down, 3}, {wkey::Enter, 4}};
        for (const auto& n : kNavigation) {
            if (key == n.key) {
                self->NavigateFocus(n.direction);
                return 1;
            }
        }
        return 0;
    }
    case wevent::FocusGained:
    case wevent::FocusLost:
    case wevent::Hover:
        return PassControlNotice(self, kind, p1, p2);
    default:
        return 0;
    }
}
