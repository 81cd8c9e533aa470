// The tooltip window, its sizing and placement, and the tooltip texts.
#include "Window/ToolTipWin.h"

#include "Window/FontManager.h"

#include "Foundation/StringTable.h"

#include "Platform/Gfx/Font.h"

#include <algorithm>

namespace {

// Points at the first tooltip constructed without owning it; that tooltip's destructor sets it
// back to null, so callers check for null.
ToolTipWin* g_toolTip = nullptr;
// The table is created on the first call, so the accessor can be used whatever order static
// objects are initialised in.
std::unique_ptr<StringTable>& ToolTipTable() {
    static std::unique_ptr<StringTable> table;
    return table;
}
float g_toolTipDelay = 1.0f;

constexpr uint32_t kToolTipFormat = gfx::dt::NoClip | gfx::dt::WordBreak;

// Gives 0xAARRGGBB, the vertex colour layout: red 255, green 128, blue 0, alpha 255 becomes
// 0xFFFF8000. Widening before the shift keeps a high alpha out of the sign bit of an int.
uint32_t PackColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           blue;
}

} // namespace

ToolTipWin* GetToolTipWindow() {
    return g_toolTip;
}

// Walks from the anchor up through its parents, so hiding a whole layout also takes down the tip
// of a control deep inside it. The tooltip itself is refused as an argument, and with no anchor
// set the loop does nothing.
void HideToolTipWithin(const MWin* window) {
    ToolTipWin* tip = g_toolTip;
    if (tip == nullptr || window == nullptr || window == tip) {
        return;
    }
    // The anchor is alive while it is set: a window clears it on its way out.
    for (const MWin* w = tip->GetAnchor(); w != nullptr; w = w->GetParent()) {
        if (w == window) {
            tip->SetAnchor(nullptr);
            tip->Hide(0);
            return;
        }
    }
}

// The previous table is destroyed here, so a pointer obtained earlier from GetToolTipTable must
// not be kept across this call.
void SetToolTipTable(std::unique_ptr<StringTable> table) {
    ToolTipTable() = std::move(table);
}

StringTable* GetToolTipTable() {
    return ToolTipTable().get();
}

void SetToolTipDelay(float seconds) {
    g_toolTipDelay = seconds;
}

float GetToolTipDelay() {
    return g_toolTipDelay;
}

ToolTipWin::ToolTipWin(MWin* parent, uint32_t id) : FormattedTextWin(parent, id) {
    m_flags |= wflag::Hidden;
    SetPosition(0, 0);
    SetSize(100, 100);
    SetName("ToolTip Win");
    SetTextOffset(2, 2);
    m_flags |= wflag::MouseTransparent;
    m_textFormat = kToolTipFormat;
    if (g_toolTip == nullptr) {
        g_toolTip = this;
    }
}

ToolTipWin::~ToolTipWin() {
    // A second tooltip can come and go without touching the registered one or the texts.
    if (g_toolTip == this) {
        g_toolTip = nullptr;
        ToolTipTable().reset();
    }
}

// The order bottom-left, top-left, bottom-right, top-right makes two triangles as a strip. The
// half pixel shift lines pre-transformed vertices up with Direct3D 9 pixel centres: edges 10 and
// 20 become 9.5 and 19.5.
void ToolTipWin::CornerVertices(PainterVertex* v, const WindowRect& r, uint32_t color) {
    const float l = static_cast<float>(r.left) - 0.5f, t = static_cast<float>(r.top) - 0.5f;
    const float rt = static_cast<float>(r.right) - 0.5f, b = static_cast<float>(r.bottom) - 0.5f;
    v[0] = {l, b, 0, 1.0f, color, 0, 1};
    v[1] = {l, t, 0, 1.0f, color, 0, 0};
    v[2] = {rt, b, 0, 1.0f, color, 1, 1};
    v[3] = {rt, t, 0, 1.0f, color, 1, 0};
}

void ToolTipWin::SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    m_backgroundColor = PackColor(red, green, blue, alpha);
    // The quad carries its own copy of the colour, so it is rewritten here rather than waiting for
    // the next UpdateRects.
    for (PainterVertex& v : m_background) {
        v.color = m_backgroundColor;
    }
}

void ToolTipWin::SetOutlineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    m_outlineColor = PackColor(red, green, blue, alpha);
    for (PainterVertex& v : m_outline) {
        v.color = m_outlineColor;
    }
}

void ToolTipWin::UpdateRects() {
    FormattedTextWin::UpdateRects();
    m_textRect = m_screenRect;
    CornerVertices(m_background, m_screenRect, m_backgroundColor);
    const WindowRect grown{m_screenRect.left - m_outlineWidth, m_screenRect.top - m_outlineWidth,
                           m_screenRect.right + m_outlineWidth, m_screenRect.bottom + m_outlineWidth};
    // The outline is a larger filled quad, not a frame: with width 3, a tip spanning 100 to 200
    // gets an outline from 97 to 203. A new width shows once the rectangles are updated again.
    CornerVertices(m_outline, grown, m_outlineColor);
}

gfx::Result ToolTipWin::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() || device == nullptr) {
        return gfx::kFail;
    }
    device->SetFVF(kPainterVertexFvf);
    device->SetTexture(0, nullptr);
    SetWindowMaterial(device, m_material);
    // Drawing order matters: the background covers the middle of the outline quad and leaves only
    // its border visible, and the text goes on top of both.
    if (m_outlineWidth > 0) {
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_outline, sizeof(PainterVertex));
    }
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_background, sizeof(PainterVertex));
    return RenderText(device, fonts);
}

int32_t ToolTipWin::Hide(int32_t) {
    m_flags |= wflag::Hidden;
    m_lockMarks |= wlock::HiddenByHide;
    return 0;
}

void ToolTipWin::SizeForText(const char* text) {
    FontManager* fonts = Fonts(nullptr);
    if (fonts == nullptr || text == nullptr || m_fontName.empty()) {
        return;
    }
    const char* font = m_fontName.c_str();
    int32_t whole = 0;
    const int32_t word = fonts->MeasureWords(font, text, &whole);
    int32_t width = whole;
    if (word > 0) {
        // The smallest whole number of widest words not narrower than a third of the text: the tip
        // wraps into about three lines.
        const int32_t third = whole / 3;
        // Rounds up to whole words: a text 300 wide with a widest word of 40 gives (100 + 39) / 40
        // = 3 words, so 120. The lower bound of one word covers very short texts, where the third
        // rounds down to 0.
        width = std::max(1, (third + word - 1) / word) * word;
    }
    WindowRect probe{0, 0, 1000, 1000};
    const int32_t lineHeight = std::max(fonts->CalcTextRect(font, "Ag", &probe, m_textFormat), 0);
    WindowRect estimate{m_screenRect.left, m_screenRect.top, m_screenRect.left + width + 2 * m_textOffsetX,
                        m_screenRect.top + lineHeight + 2 * m_textOffsetY};
    fonts->CalcTextRect(font, text, &estimate, m_textFormat);
    SetSize(static_cast<int16_t>(std::max(1, estimate.right - estimate.left)),
            static_cast<int16_t>(std::max(1, estimate.bottom - estimate.top)));
    std::string wrapped;
    // Wrapping uses m_width, so the estimated size has to be set first. The wrapped text is then
    // measured again, and the tip may only grow from the estimate, never shrink.
    fonts->WrapText(font, text, m_width, &wrapped);
    WindowRect measured = GetScreenRect();
    fonts->CalcTextRect(font, wrapped.c_str(), &measured, m_textFormat);
    const int32_t w = measured.right - measured.left, h = measured.bottom - measured.top;
    if (w != m_width || h != m_height) {
        SetSize(static_cast<int16_t>(std::max<int32_t>(m_width, w)),
                static_cast<int16_t>(std::max<int32_t>(m_height, h)));
    }
}

int32_t ToolTipWin::ShowTip(const char* text, int32_t x, int32_t y, uint32_t above) {
    if (text == nullptr) {
        m_text.clear();
        m_laidOut.clear();
        m_visibleText.clear();
        m_anchor = nullptr;
        Hide(1);
        return 1;
    }
    // A visible tip with the same text keeps its size and place, so repeated calls with new
    // pointer positions don't make it follow the pointer.
    if ((m_flags & wflag::Hidden) || m_text.empty() || m_text != text) {
        // Sizing comes before the shift because that uses the new height: y 200 with a height of
        // 40 puts the top at 160.
        SizeForText(text);
        if (above) {
            y -= m_height;
        }
        SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
        SetText(text, nullptr, nullptr);
    }
    SetPopup(1);
    Show();
    return 1;
}

void ToolTipWin::PlaceBesideControl(const WindowRect& control, int32_t screenWidth, int32_t screenHeight,
                                    uint32_t keep) {
    // Above and below keep the current x, left and right keep the current y. With a control top of
    // 30 and a tip height of 40, above gives -10 and the right side is tried next. If no side
    // fits, the position is only clamped.
    int32_t x = m_x, y = m_y;
    if (keep) {
        // Where ShowTip put it.
    } else if (control.top - m_height > 0) {
        y = control.top - m_height;
    } else if (control.right + m_width < screenWidth) {
        x = control.right;
    } else if (control.left - m_width > 0) {
        x = control.left - m_width;
    } else if (control.bottom + m_height < screenHeight) {
        y = control.bottom;
    }
    // Above or below a control near the screen's edge the pointer's x would carry the tip past
    // it: the tip moves back inside, the left and top edges winning on a screen too small for it.
    x = std::max(0, std::min(x, screenWidth - static_cast<int32_t>(m_width)));
    y = std::max(0, std::min(y, screenHeight - static_cast<int32_t>(m_height)));
    if (x != m_x || y != m_y) {
        SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
}
