// Pictographs.
#include "Window/PictoGraph.h"

#include "Window/AppHooks.h"

#include "Foundation/DebugLog.h"

#include <algorithm>

namespace {
// This caps the overlap: SetValue divides the icon width by its row count, so neighbouring icons
// stand at least about a fifth of their width apart.
constexpr int32_t kMaxRows = 5;
}

// The base class's SetSize is named outright because a constructor cannot dispatch to a derived
// override. Without a parent the window keeps the size MWin gave it. Three levels give the scales
// 1, 0.75 and 0.5.
PictoGraph::PictoGraph(MWin* parent) : MWin(parent) {
    m_textOffsetX = m_textOffsetY = 5;
    if (parent != nullptr) {
        MWin::SetSize(parent->GetWidth(), parent->GetHeight());
    }
    SetLevels(3);
}

// The highest level always gets scale 1, because (n - 1) c + 2c = (n + 1) c. Icons already laid
// out are not touched, so a new level count shows only after the next SetValue.
void PictoGraph::SetLevels(int32_t levels) {
    m_levels = std::max(levels, 0);
    m_scales.clear();
    const float c = 1.0f / static_cast<float>(m_levels + 1);
    for (int32_t level = m_levels - 1; level >= 0; --level) {
        m_scales.push_back(static_cast<float>(level) * c + 2.0f * c);
    }
}

// Appends one icon as four corners in triangle strip order. The position is relative to the window
// and is made absolute here; the half pixel shift lines texels up with pixels.
void PictoGraph::AddIcon(int32_t left, int32_t top, int32_t width, int32_t height) {
    const uint32_t color = static_cast<uint32_t>(m_alpha) << 24 | 0xFFFFFFu;
    const float l = static_cast<float>(m_screenRect.left + left) - 0.5f;
    const float t = static_cast<float>(m_screenRect.top + top) - 0.5f;
    const float r = l + static_cast<float>(width), b = t + static_cast<float>(height);
    m_quads.push_back({l, b, 0, 1.0f, color, 0, 1});
    m_quads.push_back({l, t, 0, 1.0f, color, 0, 0});
    m_quads.push_back({r, b, 0, 1.0f, color, 1, 1});
    m_quads.push_back({r, t, 0, 1.0f, color, 1, 0});
    ++m_iconCount;
}

// Splits the value into one digit per level, then places that many icons for each. The highest
// level takes all that is left above it: with 3 levels, 1234 gives 12, 3 and 4. A negative value
// counts as zero icons in every level.
int32_t PictoGraph::SetValue(int32_t value) {
    m_value = value;
    if (m_levels <= 0) {
        return 0;
    }
    m_quads.clear();
    m_digitCounts.clear();
    m_iconCount = 0;
    if (value == 0) {
        return 0;
    }
    // The returned rectangle is not needed, but the call must come before the layout because
    // AddIcon reads m_screenRect.
    GetScreenRect();
    int64_t rest = value < 0 ? 0 : value;
    int64_t d = 1;
    for (int32_t i = 1; i < m_levels; ++i) {
        d *= 10;
    }
    for (int32_t level = 0; level < m_levels; ++level) {
        m_digitCounts.push_back(static_cast<int32_t>(rest / d));
        rest %= d;
        d = std::max<int64_t>(d / 10, 1);
    }

    const int32_t windowW = m_width, windowH = m_height;
    std::vector<int32_t> widths, heights;
    int64_t total = 0;
    for (int32_t level = 0; level < m_levels; ++level) {
        widths.push_back(static_cast<int32_t>(static_cast<float>(m_iconWidth) * m_scales[level]));
        heights.push_back(static_cast<int32_t>(static_cast<float>(m_iconHeight) * m_scales[level]));
        total += static_cast<int64_t>(widths.back()) * m_digitCounts[level];
    }
    int32_t rows = 1;
    // The row count serves only as the overlap divisor below. With a total width of 250 in a
    // window 100 wide and 20 high and icons 20 high, one row would need 40, while at two 125 / 100
    // gives one row of 20, so it stops at 2 and icons stand half a width apart.
    while (rows < kMaxRows && windowW > 0 && total / rows > windowW &&
           windowH < std::max<int64_t>(1, total / rows / windowW) * m_iconHeight) {
        ++rows;
    }

    int32_t x = 0, y = 0;
    int32_t laidOut = 0;
    bool full = false;
    for (int32_t level = 0; level < m_levels && !full; ++level, ++laidOut) {
        const int32_t w = widths[level], h = heights[level];
        // At least 1, since the spacing divides the free width below and an icon width of 0 would
        // otherwise divide by zero.
        const int32_t spacing = std::max(w / rows, 1);
        int32_t left = m_digitCounts[level];
        while (left > 0) {
            int32_t n = (windowW - x) / spacing;
            // An overlapped icon is wider than its spacing, so the last one can stick out. With w
            // 20, spacing 10 and a window of 100, 10 icons would end at 110 and 9 end at 100.
            if (n > 1 && x + (n - 1) * spacing + w > windowW) {
                --n;
            }
            if (n <= 0) {
                // Nothing fits in what is left of the row: a new row, unless the row was empty,
                // in which case no icon fits the window at all and the layout ends here.
                if (x == 0) {
                    full = true;
                    break;
                }
                x = 0;
                y += m_iconHeight;
                continue;
            }
            n = std::min(n, left);
            for (int32_t i = 0; i < n; ++i) {
                // Smaller icons stand on the bottom line of their row; one that would pass the
                // window's lower edge moves to the top of the row instead.
                int32_t top = y + (m_iconHeight - h);
                if (top + h > windowH) {
                    top = y;
                }
                AddIcon(x + i * spacing, top, w, h);
            }
            left -= n;
            x += n * spacing;
            // The wrap is judged by this level's icon width, so a narrower next level also starts
            // on the new row.
            if (x + w > windowW) {
                x = 0;
                y += m_iconHeight;
            }
        }
    }
    return laidOut;
}

// The icon size comes from the loaded image, so SetValue must run afterwards for the layout to use
// it. A null name clears only the stored name.
void PictoGraph::SetImageName(const char* name) {
    if (name == nullptr) {
        m_imageName.clear();
        return;
    }
    if (m_imageName == name) {
        return;
    }
    m_imageName = name;
    if (!m_painter) {
        DebugMessage("PictoGraph:SetImageName: pTexturePainter is NULL. Image in: %s", name);
        return;
    }
    m_painter->Clear();
    m_painter->SetImage(GetAppHooks()->GetDevice(), name, painterstate::Normal, true);
    m_painter->SetState(painterstate::Normal);
    m_iconWidth = m_painter->GetImageWidth();
    m_iconHeight = m_painter->GetImageHeight();
}

// Recolours the icons in place, so no new layout is needed; AddIcon uses the stored alpha for
// later ones.
void PictoGraph::SetAlpha(uint8_t alpha) {
    m_alpha = alpha;
    for (PainterVertex& v : m_quads) {
        v.color = static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
    }
}

gfx::Result PictoGraph::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree()) {
        return gfx::kFail;
    }
    // SetValue returns before clearing the quads when there are no levels, so the level test keeps
    // an old layout from being drawn.
    if (m_value != 0 && m_levels > 0 && m_painter && m_iconCount > 0) {
        m_painter->RenderQuads(device, painterstate::Normal, m_quads, m_iconCount);
    }
    gfx::Result result = RenderText(device, fonts);
    RenderChildren(device, fonts);
    return result;
}
