// A multi-line text: the window's text word-wrapped to its width, the lines that fit shown from a
// top line on, scrolled through an attached scroll bar; it can grow its height to its text up to a
// limit, centre its lines vertically, and run its text as a crawl that rises through the window.
#pragma once

#include "Window/MWin.h"

#include <string>
#include <vector>

class ScrollbarWin;

class FormattedTextWin : public MWin {
public:
    FormattedTextWin(MWin* parent, uint32_t id);
    // Stops a crawl that still runs.
    ~FormattedTextWin() override;

    // Marks the layout dirty: the next draw lays the text out again.
    void UpdateRects() override;
    // Drawn as any window (painter, text, children); the text is the lines shown or crawling.
    gfx::Result RenderText(gfx::Device* device, FontManager* fonts) override;
    void Show() override;

    // Lays a changed text out (a text equal to the shown one is laid out only once) and fits the
    // scroll bar to it.
    void SetText(const char* text, gfx::Device* device, FontManager* fonts);
    // The window library's own text setter (a layout's field text) lays the text out the same way,
    // so the next draw shows the new text and not the lines of the old one.
    void SetText(const char* text) override;
    // kOk, or kFail for an empty text or font or a text of no area.
    gfx::Result Layout(FontManager* fonts);
    void SetTopLine(int32_t line) { m_topLine = static_cast<int16_t>(line); }
    void UpdateVisibleText();
    // Registers for timer ticks when asked; the text then rises at speed pixels a second.
    void StartCrawl(int32_t speed, bool tickList);
    void StopCrawl();
    void CrawlStep(float seconds);
    void HideAll();
    void SetScrollBar(ScrollbarWin* scrollBar);
    ScrollbarWin* GetScrollBar() const { return m_scrollBar; }
    void SetAutoHeight(int32_t on, int32_t maximumHeight) {
        m_autoHeight = on;
        m_maximumHeight = maximumHeight;
    }
    int32_t GetAutoHeight() const { return m_autoHeight; }
    int32_t GetMaximumHeight() const { return m_maximumHeight; }

    int32_t GetTopLine() const { return m_topLine; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    int32_t GetTotalLines() const { return m_totalLines; }
    int32_t GetVisibleLines();
    const std::string& GetLaidOutText() const { return m_laidOut; }
    const std::string& GetVisibleText() const { return m_visibleText; }
    int32_t GetCrawlSpeed() const { return m_crawlSpeed; }
    const std::vector<std::string>& GetLineTexts() const { return m_lineTexts; }
    // Each crawling line's place (left, top, right, bottom) on the screen.
    const std::vector<WindowRect>& GetCrawlPositions();
    int32_t GetFirstCrawlLine() const { return m_firstCrawlLine; }
    bool IsLayoutDirty() const { return m_layoutDirty != 0; }

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

protected:
    FontManager* Fonts(FontManager* given) const;

    int32_t m_layoutDirty = 0;
    int16_t m_topLine = 0;
    int16_t m_lineHeight = 0;
    int16_t m_totalLines = 0;
    int32_t m_visibleLines = -1;
    int16_t m_crawlSpeed = 0;
    bool m_crawlTicking = false;
    ScrollbarWin* m_scrollBar = nullptr;
    std::string m_laidOut;
    std::string m_visibleText;
    std::vector<std::string> m_lineTexts;
    std::vector<WindowRect> m_lineRects;
    struct CrawlRect {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    std::vector<CrawlRect> m_crawl;
    std::vector<WindowRect> m_crawlShown;
    int32_t m_firstCrawlLine = -1;
    int32_t m_autoHeight = 0;
    int32_t m_maximumHeight = 0;
};
