// The tooltip: a formatted text on a background rectangle with an outline, made once by the
// program, that layout windows show beside the control under the pointer when the control has a
// tooltip text. The tooltip texts of layouts come from a string table the program hands over.
#pragma once

#include "Window/FormattedTextWin.h"
#include "Window/TexturePainter.h"

#include <memory>

class StringTable;

class ToolTipWin : public FormattedTextWin {
public:
    // The first tooltip made becomes the library's tooltip window.
    ToolTipWin(MWin* parent, uint32_t id);
    // Also destroys the tooltip text table.
    ~ToolTipWin() override;

    void UpdateRects() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    // Only marks the tooltip hidden: no focus, lock or pointer work.
    int32_t Hide(int32_t alsoParent) override;

    void SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void SetOutlineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void SetOutlineWidth(int16_t width) { m_outlineWidth = width; }
    // A null text hides the tooltip; a new text sizes it (about three lines) and places it at the
    // point, above it when asked; the tooltip is then raised and shown.
    int32_t ShowTip(const char* text, int32_t x, int32_t y, uint32_t above);
    // Moves the tooltip above, right of, left of or below the control, the first side that fits
    // the screen; with keep set it stays where ShowTip put it. Either way it is then kept inside
    // the screen, so no edge cuts its text off.
    void PlaceBesideControl(const WindowRect& control, int32_t screenWidth, int32_t screenHeight, uint32_t keep);
    // The control the tip is shown for: when it, or a window it lies in, hides or is destroyed, the
    // tip hides with it (HideToolTipWithin).
    void SetAnchor(MWin* control) { m_anchor = control; }
    MWin* GetAnchor() const { return m_anchor; }
    // Sizes the tooltip for a text without showing it.
    void SizeForText(const char* text);

    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    uint32_t GetOutlineColor() const { return m_outlineColor; }

private:
    static void CornerVertices(PainterVertex* v, const WindowRect& r, uint32_t color);

    PainterVertex m_background[4];
    PainterVertex m_outline[4];
    int16_t m_outlineWidth = 3;
    uint32_t m_backgroundColor = 0xFFFFFFFFu;
    uint32_t m_outlineColor = 0xFF000000u;
    MWin* m_anchor = nullptr;
};

// The library's tooltip window, null until the program makes one.
ToolTipWin* GetToolTipWindow();
// A window hides or goes: the tooltip shown for it or for a control inside it hides, so no tip
// stays on screen after its window has closed.
void HideToolTipWithin(const MWin* window);
// The texts control creation looks tooltips up in (section: the layout's name, key: the control's
// name). The library owns the table; null removes it.
void SetToolTipTable(std::unique_ptr<StringTable> table);
StringTable* GetToolTipTable();
// The delay before a tooltip shows, in seconds (1.0 at start). It is kept for the program's
// options; the tooltip shows on the first hover event.
void SetToolTipDelay(float seconds);
float GetToolTipDelay();
