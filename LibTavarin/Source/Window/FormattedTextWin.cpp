// Formatted text: wrapping, scrolling, fitting the height, vertical centring and the crawl.
#include "Window/FormattedTextWin.h"

#include "Window/EventRouting.h"
#include "Window/FontManager.h"
#include "Window/ScrollbarWin.h"
#include "Window/StaticStringWin.h"

#include "Platform/Gfx/Font.h"

#include <algorithm>

namespace {

// The longest step a crawl takes, so a stalled frame does not throw the lines out of the window.
constexpr float kMaxCrawlStep = 0.5f;
// Pixels a second, used when a crawl is started by the StartCrawl event, which brings no speed of
// its own.
constexpr int32_t kDefaultCrawlSpeed = 60;

// The offsets of the starts of the lines of a text (lines end at line feeds, which stay with the
// line they end). For crawling, a break at the very start does not split.
std::vector<size_t> LineStarts(const std::string& text, bool crawling = false) {
    // Even an empty text has one line start, so callers can rely on at least one entry.
    std::vector<size_t> starts{0};
    // With crawling set, "\nA\nB" gives the starts 0 and 3 instead of 0, 1 and 3: the leading line
    // feed stays in the first crawled line.
    for (size_t i = crawling ? 1 : 0; i < text.size(); ++i) {
        // A line feed that ends the text opens no further line: "A\nB\n" gives the starts 0 and 2.
        if (text[i] == '\n' && i + 1 < text.size()) {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

} // namespace

FormattedTextWin::FormattedTextWin(MWin* parent, uint32_t id) : MWin(parent) {
    SetId(id);
    m_callback = &FormattedTextWin::OnWindowEvent;
}

FormattedTextWin::~FormattedTextWin() {
    StopCrawl();
}

// A manager passed in wins over the shared one. The result can still be null, which Layout and
// RenderText both check for.
FontManager* FormattedTextWin::Fonts(FontManager* given) const {
    return given != nullptr ? given : GetTextFontManager();
}

void FormattedTextWin::UpdateRects() {
    MWin::UpdateRects();
    m_layoutDirty = 1;
}

// The count is cached and -1 means not worked out yet. A height of 100 with lines of 16 gives 6,
// as a partly fitting line does not count. Layout sets the value afresh whenever it measures the
// line height.
int32_t FormattedTextWin::GetVisibleLines() {
    if (m_visibleLines < 0) {
        m_visibleLines = m_lineHeight > 0 ? m_height / m_lineHeight : 0;
    }
    return m_visibleLines;
}

void FormattedTextWin::SetScrollBar(ScrollbarWin* scrollBar) {
    m_scrollBar = scrollBar;
    if (scrollBar != nullptr) {
        // The slider's value changes then arrive in OnWindowEvent as ValueChanged, which moves the
        // top line.
        scrollBar->GetSlider()->AddNotifyTarget(this);
    }
}

void FormattedTextWin::SetText(const char* text, gfx::Device*, FontManager* fonts) {
    if (text == nullptr) {
        m_text.clear();
        m_laidOut.clear();
        m_visibleText.clear();
        m_totalLines = 0;
        m_topLine = 0;
        if (m_scrollBar != nullptr) {
            m_scrollBar->Hide(1);
        }
        return;
    }
    // An equal text skips the layout and keeps the top line, unless a redraw was asked for.
    if (m_text != text || m_redraw) {
        m_laidOut.clear();
        m_visibleText.clear();
        if (m_scrollBar != nullptr) {
            m_scrollBar->Hide(1);
        }
        m_text = text;
        m_topLine = 0;
        // The order matters: Layout fills the wrapped text and the line count, from which
        // UpdateVisibleText then cuts the lines from the top line, already reset to 0.
        Layout(Fonts(fonts));
        UpdateVisibleText();
        m_redraw = 0;
    }
    // Under a hidden window the bar is left alone; Show fits it to the line count later.
    if (IsHiddenInTree() || m_scrollBar == nullptr) {
        return;
    }
    const int32_t visible = GetVisibleLines();
    if (visible < m_totalLines) {
        if (m_scrollBar->GetSlider()->GetMaximum() != m_totalLines - visible) {
            m_scrollBar->SetMaximum(m_totalLines - visible);
        }
        m_scrollBar->Show();
        m_scrollBar->SetPosition(0);
    } else {
        m_scrollBar->Hide(1);
    }
}

void FormattedTextWin::SetText(const char* text) {
    SetText(text, nullptr, nullptr);
}

// Wraps and measures at full width first, since only the resulting line count tells whether a
// scroll bar is needed. The height, the narrower wrapping, the centring and the crawl lines all
// build on that measurement, so the steps cannot be swapped.
gfx::Result FormattedTextWin::Layout(FontManager* fonts) {
    // Without fonts the text is laid out by the first draw that has them.
    m_layoutDirty = fonts == nullptr ? 1 : 0;
    if (m_text.empty() || m_fontName.empty() || fonts == nullptr) {
        m_laidOut.clear();
        m_totalLines = 0;
        return gfx::kFail;
    }
    const char* font = m_fontName.c_str();
    fonts->WrapText(font, m_text.c_str(), m_width, &m_laidOut);
    // A copy, because measuring overwrites the rectangle it is given.
    WindowRect rect = GetScreenRect();
    fonts->MeasureTextRect(font, m_laidOut.c_str(), &rect, GetTextFormat() | gfx::dt::NoClip, false, nullptr);
    const int32_t textWidth = rect.right - rect.left, textHeight = rect.bottom - rect.top;
    if (textWidth <= 0 || textHeight <= 0) {
        m_totalLines = 0;
        return gfx::kFail;
    }
    if (textHeight != m_height && m_autoHeight) {
        // The height grows or shrinks to the text but stops at the maximum: a text of 250 with a
        // maximum of 200 gives 200, and the rest has to be scrolled. A maximum of 0 leaves the
        // size as it is.
        const auto height = static_cast<int16_t>(std::min(textHeight, m_maximumHeight));
        if (height != m_height && height > 0) {
            SetSize(m_width, height);
        }
    }
    WindowRect probe = GetScreenRect();
    // The sample has a capital and a descender, so it stands for a full line. A negative result
    // becomes 0, which the divisions below test for.
    m_lineHeight = static_cast<int16_t>(std::max(fonts->CalcTextRect(font, "Ag", &probe, GetTextFormat()), 0));
    // Worked out after the height was fitted, so that it counts lines in the final height.
    m_visibleLines = m_lineHeight > 0 ? m_height / m_lineHeight : 0;
    m_totalLines = static_cast<int16_t>(m_lineHeight > 0 ? textHeight / m_lineHeight : 0);
    const int32_t barX = m_scrollBar != nullptr ? m_scrollBar->GetX() : -1;
    // Only a bar whose x lies inside the text's width takes room from it. With a width of 300 and
    // the bar at 284, the text is wrapped again at 284 and usually gets more lines, so the total
    // is measured again too.
    if (m_scrollBar != nullptr && m_visibleLines < m_totalLines && barX > 0 && barX < m_width) {
        fonts->WrapText(font, m_text.c_str(), barX, &m_laidOut);
        WindowRect narrow = GetScreenRect();
        narrow.right = narrow.left + barX;
        fonts->MeasureTextRect(font, m_laidOut.c_str(), &narrow, GetTextFormat() | gfx::dt::NoClip, false, nullptr);
        m_totalLines = static_cast<int16_t>(m_lineHeight > 0 ? (narrow.bottom - narrow.top) / m_lineHeight : 0);
    } else if ((GetTextFormat() & gfx::dt::VCenter) && m_visibleLines > m_totalLines) {
        // Centring is done with blank lines in front: 10 visible and 4 used lines give 3 line
        // feeds. The total stays at 4, so UpdateVisibleText still takes the whole text.
        m_laidOut.insert(0, static_cast<size_t>((m_visibleLines - m_totalLines) / 2), '\n');
    }
    if (m_crawlSpeed > 0) {
        // Makes the next CrawlStep place all lines anew below the window, since the old positions
        // belong to the old lines.
        m_firstCrawlLine = -1;
        m_lineTexts.clear();
        m_lineRects.clear();
        const std::vector<size_t> starts = LineStarts(m_laidOut, true);
        for (size_t i = 0; i < starts.size(); ++i) {
            const size_t end = i + 1 < starts.size() ? starts[i + 1] : m_laidOut.size();
            m_lineTexts.push_back(m_laidOut.substr(starts[i], end - starts[i]));
            // The top is 0 for each line, so the rectangle carries a height and no place;
            // CrawlStep adds the place.
            WindowRect r{m_screenRect.left, 0, m_screenRect.right, m_lineHeight};
            fonts->MeasureTextRect(font, m_lineTexts.back().c_str(), &r, GetTextFormat(), false, nullptr);
            // Measuring changes the sides to those of the text. The full window width is put back
            // so that the text format can align the line within it.
            r.left = m_screenRect.left;
            r.right = m_screenRect.right;
            m_lineRects.push_back(r);
        }
    }
    // Cleared again at the end, because a size change made above that reaches UpdateRects would
    // set the flag and cause another layout at the next draw.
    m_layoutDirty = 0;
    return gfx::kOk;
}

void FormattedTextWin::UpdateVisibleText() {
    if (m_laidOut.empty()) {
        m_visibleText.clear();
        return;
    }
    const int32_t visible = GetVisibleLines();
    if (visible >= m_totalLines) {
        m_visibleText = m_laidOut;
        return;
    }
    const std::vector<size_t> starts = LineStarts(m_laidOut);
    // A negative top line counts as 0.
    const auto top = static_cast<size_t>(std::max<int32_t>(m_topLine, 0));
    if (top >= starts.size()) {
        m_visibleText.clear();
        return;
    }
    const size_t last = top + static_cast<size_t>(std::max(visible, 0));
    size_t end = last < starts.size() ? starts[last] : m_laidOut.size();
    // The line feed closing the last shown line is dropped, so it cannot add an empty line to the
    // drawn text.
    if (end > starts[top] && m_laidOut[end - 1] == '\n') {
        --end;
    }
    m_visibleText = m_laidOut.substr(starts[top], end - starts[top]);
}

void FormattedTextWin::StartCrawl(int32_t speed, bool tickList) {
    m_crawlSpeed = static_cast<int16_t>(speed);
    // The flag keeps the window from being registered twice. Without tickList the caller has to
    // see to it that CrawlStep runs.
    if (tickList && !m_crawlTicking) {
        EnableTickEvents(this);
        m_crawlTicking = true;
    }
    // Lines entering or leaving are drawn in cut rectangles, and clipping must be on for these to
    // hide the rest of the line.
    m_textFormat &= ~static_cast<uint32_t>(gfx::dt::NoClip);
    m_textRect = GetScreenRect();
    // The lines are cut for crawling by the next layout.
    m_layoutDirty = 1;
}

void FormattedTextWin::StopCrawl() {
    m_crawlSpeed = 0;
    // Ticks are given up only if StartCrawl registered for them, so calling this repeatedly, as
    // the destructor may, does no harm.
    if (m_crawlTicking) {
        DisableTickEvents(this);
        m_crawlTicking = false;
    }
}

// Lines enter one after another: each moves up until its bottom is inside the window, and only
// then does the next one move by itself. Lines further down wait at their starting place.
void FormattedTextWin::CrawlStep(float seconds) {
    if (m_text.empty() || m_crawlSpeed <= 0) {
        return;
    }
    if (m_layoutDirty || m_lineRects.empty()) {
        Layout(Fonts(nullptr));
    }
    seconds = std::min(seconds, kMaxCrawlStep);
    const WindowRect& text = GetScreenRect();
    const auto lines = static_cast<int32_t>(m_lineRects.size());
    // True after a layout and also once the last line has left at the top, so the crawl starts
    // over from below.
    if (m_firstCrawlLine < 0 || m_firstCrawlLine >= lines) {
        m_crawl.clear();
        const auto below = static_cast<float>(text.bottom + 1);
        for (const WindowRect& r : m_lineRects) {
            m_crawl.push_back({static_cast<float>(r.left), static_cast<float>(r.top) + below,
                               static_cast<float>(r.right), static_cast<float>(r.bottom) + below});
        }
        m_firstCrawlLine = 0;
    }
    // At speed 60 a frame of 0.016 seconds moves 0.96 pixels, which is why positions are kept as
    // floats; whole numbers would lose it.
    const float distance = static_cast<float>(m_crawlSpeed) * seconds;
    int32_t gone = 0;
    for (int32_t i = m_firstCrawlLine; i < lines; ++i) {
        CrawlRect& line = m_crawl[static_cast<size_t>(i)];
        line.top -= distance;
        line.bottom -= distance;
        if (line.bottom < static_cast<float>(text.top)) {
            ++gone;
        }
        // This line is still entering. The next one is pinned directly under it with its own
        // height kept, and the loop stops, so the later lines do not move yet.
        if (!(line.bottom < static_cast<float>(text.bottom))) {
            if (i + 1 < lines) {
                CrawlRect& next = m_crawl[static_cast<size_t>(i + 1)];
                const float height = next.bottom - next.top;
                next.top = line.bottom;
                next.bottom = line.bottom + height;
            }
            break;
        }
    }
    // Added after the loop, because the loop's indices start from the old value.
    m_firstCrawlLine += gone;
}

// Rebuilds one shared list on each call, cutting fractions off, so a reference kept by the caller
// shows the later positions.
const std::vector<WindowRect>& FormattedTextWin::GetCrawlPositions() {
    m_crawlShown.clear();
    for (const CrawlRect& r : m_crawl) {
        m_crawlShown.push_back({static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                                static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)});
    }
    return m_crawlShown;
}

void FormattedTextWin::HideAll() {
    Hide(1);
    if (m_scrollBar != nullptr) {
        m_scrollBar->Hide(1);
    }
}

void FormattedTextWin::Show() {
    if (m_scrollBar != nullptr) {
        const int32_t visible = GetVisibleLines();
        // Unlike SetText, this leaves the bar's position alone, so a window shown again keeps its
        // place in the text.
        if (visible < m_totalLines) {
            if (m_scrollBar->GetSlider()->GetMaximum() != m_totalLines - visible) {
                m_scrollBar->SetMaximum(m_totalLines - visible);
            }
            m_scrollBar->Show();
        } else {
            m_scrollBar->Hide(1);
        }
    }
    MWin::Show();
}

gfx::Result FormattedTextWin::RenderText(gfx::Device*, FontManager* given) {
    FontManager* fonts = Fonts(given);
    if (fonts == nullptr) {
        return gfx::kFail;
    }
    // Catches up on a layout put off by a size change, a crawl start or a lack of fonts.
    if (m_layoutDirty) {
        Layout(fonts);
        UpdateVisibleText();
    }
    // A window lower than one line draws nothing.
    if (m_visibleText.empty() || GetVisibleLines() == 0) {
        return gfx::kFail;
    }
    gfx::Sprite* sprite = FindSprite();
    if (sprite == nullptr) {
        return gfx::kFail;
    }
    gfx::Result r = sprite->Begin(gfx::spriteflag::AlphaBlend);
    if (gfx::Failed(r)) {
        return r;
    }
    const WindowRect& textRect = GetTextRect();
    if (m_crawlSpeed <= 0 || m_crawl.empty()) {
        fonts->DrawText(m_fontName.c_str(), m_visibleText.c_str(), textRect, GetTextFormat(), m_textColor, sprite,
                        GetTextBorderSize(), HasTextBorder() != 0, GetTextBorderColor(), 0);
    } else {
        // Both sizes are checked because a layout can cut new lines while the positions are still
        // those of the last step. A first line of -1 counts as 0.
        for (size_t i = static_cast<size_t>(std::max(m_firstCrawlLine, 0));
             i < m_crawl.size() && i < m_lineTexts.size(); ++i) {
            const CrawlRect& c = m_crawl[i];
            const auto top = static_cast<int32_t>(c.top), bottom = static_cast<int32_t>(c.bottom);
            const bool topIn = top >= textRect.top && top <= textRect.bottom;
            const bool bottomIn = bottom >= textRect.top && bottom <= textRect.bottom;
            if (!topIn && !bottomIn) {
                continue;
            }
            // In a box from 100 to 200, a line at 190 to 206 is drawn in 190 to 200, so it appears
            // to slide in at the edge.
            const WindowRect clipped{static_cast<int32_t>(c.left), std::max(top, textRect.top),
                                     static_cast<int32_t>(c.right), std::min(bottom, textRect.bottom)};
            fonts->DrawText(m_fontName.c_str(), m_lineTexts[i].c_str(), clipped, GetTextFormat(), m_textColor, sprite,
                            GetTextBorderSize(), HasTextBorder() != 0, GetTextBorderColor(), 0);
        }
    }
    return sprite->End();
}

int32_t FormattedTextWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<FormattedTextWin*>(window);
    switch (EventKind(code)) {
    case wevent::LeftDown:
        return 1;
    case wevent::Wheel:
        if (ScrollbarWin* bar = self->m_scrollBar) {
            // The wheel over the text is handed on under the bar's own id, as if it had been
            // turned over the bar.
            ScrollbarWin::OnWindowEvent(bar, EventCode(wevent::Wheel, bar->GetId()), p1, p2);
        }
        return 1;
    case wevent::ValueChanged:
        if (self->m_scrollBar != nullptr) {
            self->m_topLine = static_cast<int16_t>(self->m_scrollBar->GetSlider()->GetValue());
            self->UpdateVisibleText();
            self->OnStateChanged();
        }
        return 1;
    case wevent::TimerTick:
        // The tick carries milliseconds, while CrawlStep takes seconds: 16 becomes 0.016.
        self->CrawlStep(static_cast<float>(static_cast<uint32_t>(p1)) * 0.001f);
        return 1;
    case wevent::StartCrawl:
        // Does not register for ticks; the lines then move only when ticks or CrawlStep calls come
        // from elsewhere.
        self->StartCrawl(kDefaultCrawlSpeed, false);
        return 1;
    case wevent::Hover:
        return PassControlNotice(self, wevent::Hover, p1, p2);
    default:
        return 0;
    }
}
