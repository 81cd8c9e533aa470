// Pie bars and pie graphs.
#include "Window/PieChartWin.h"

#include "Window/RenderStateStack.h"

#include <algorithm>
#include <cmath>

namespace {

// Shaded charts multiply the colour by this at the edge and keep it full at the middle.
constexpr float kShade = 0.4f;
constexpr uint32_t kPiePercent = 100;

// Clamps to 0..1 and rounds to the nearest byte, so 0.5 becomes 128.
uint32_t ChannelByte(float c) {
    if (c >= 1.0f) {
        return 255;
    }
    if (c <= 0.0f) {
        return 0;
    }
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

// Appends a segment or slice of a value; one of 0 is not added.
template <class Piece> bool AddPiece(std::vector<Piece>& pieces, uint32_t& total, uint32_t value, ChartColor color) {
    if (value == 0) {
        return false;
    }
    Piece piece;
    piece.value = value;
    piece.color = color;
    pieces.push_back(std::move(piece));
    // A new total changes the share of every earlier piece, so their vertices are out of date
    // until the next Rebuild.
    total += value;
    return true;
}

// Moves the point by half a pixel, as AddIcon does for pictographs. The texture coordinates stay 0
// because charts are drawn with no texture bound.
PainterVertex At(float x, float y, uint32_t color) {
    return {x - 0.5f, y - 0.5f, 0, 1.0f, color, 0, 0};
}

} // namespace

// The factor darkens red, green and blue only, so a shaded edge is as opaque as the middle.
uint32_t ChartColor::Pack(float factor) const {
    return ChannelByte(alpha) << 24 | ChannelByte(red * factor) << 16 | ChannelByte(green * factor) << 8 |
           ChannelByte(blue * factor);
}

// Sets the device up for untextured, unlit drawing for as long as the object lives. The sampler
// address modes are read before they are overwritten so that the destructor can put them back; the
// vertex format and the texture are not restored.
ChartDrawStates::ChartDrawStates(gfx::Device* device) : m_device(device) {
    PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    PushRenderState(gfx::RenderState::Lighting, 0);
    if (device != nullptr) {
        device->SetFVF(kPainterVertexFvf);
        device->GetSamplerState(0, gfx::SamplerState::AddressU, &m_addressU);
        device->GetSamplerState(0, gfx::SamplerState::AddressV, &m_addressV);
        device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::texaddress::Clamp);
        device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::texaddress::Clamp);
        device->SetTexture(0, nullptr);
    }
}

// Undoes the constructor, popping the render states in reverse order. The null test matches the
// constructor's, which saved no address modes without a device.
ChartDrawStates::~ChartDrawStates() {
    if (m_device != nullptr) {
        m_device->SetSamplerState(0, gfx::SamplerState::AddressU, m_addressU);
        m_device->SetSamplerState(0, gfx::SamplerState::AddressV, m_addressV);
    }
    PopRenderState(gfx::RenderState::Lighting);
    PopRenderState(gfx::RenderState::ZWriteEnable);
}

void PieBarWin::Clear() {
    m_segments.clear();
    m_total = 0;
}

// Passing 0 for rebuild lets a caller add several segments and lay them out once, through a last
// call that rebuilds or through Rebuild itself.
void PieBarWin::AddSegment(uint32_t value, float red, float green, float blue, float alpha, int32_t rebuild) {
    if (AddPiece(m_segments, m_total, value, {red, green, blue, alpha}) && rebuild) {
        Rebuild();
    }
}

// Each segment gets its share of the bar: values 1 and 3 in a bar 200 wide become 50 and 150. The
// vertices hold screen positions, so they are right only for the place and size the window had at
// this moment.
void PieBarWin::Rebuild() {
    const WindowRect& r = GetScreenRect();
    const bool horizontal = m_horizontal != 0;
    const float barLength = static_cast<float>(horizontal ? m_width : m_height);
    float start = static_cast<float>(horizontal ? r.left : r.top);
    for (Segment& s : m_segments) {
        s.vertices.clear();
        s.length = m_total > 0 ? static_cast<float>(s.value) / static_cast<float>(m_total) * barLength : 0.0f;
        // A segment shorter than a pixel gets no vertices and does not advance the start, so the
        // next one closes the gap.
        if (s.length < 1.0f) {
            continue;
        }
        const uint32_t full = s.color.Pack(), edge = m_shaded ? s.color.Pack(kShade) : full;
        const float end = start + s.length;
        if (horizontal) {
            const float top = static_cast<float>(r.top), bottom = static_cast<float>(r.bottom);
            const float middle = static_cast<float>(m_height) * 0.5f + top - 1.0f;
            // Three pairs across the bar, edge, middle and edge, form one strip; the colours blend
            // between them and make a shaded bar look round.
            s.vertices = {At(start, top, edge),  At(end, top, edge),      At(start, middle, full),
                          At(end, middle, full), At(start, bottom, edge), At(end, bottom, edge)};
        } else {
            const float left = static_cast<float>(r.left), right = static_cast<float>(r.right);
            const float middle = static_cast<float>(m_width) * 0.5f + left - 1.0f;
            s.vertices = {At(left, start, edge), At(left, end, edge),    At(middle, start, full),
                          At(middle, end, full), At(right, start, edge), At(right, end, edge)};
        }
        start = end;
    }
}

gfx::Result PieBarWin::Render(gfx::Device* device, FontManager* fonts) {
    // The base window is drawn first so that the segments lie on top of it.
    gfx::Result result = MWin::Render(device, fonts);
    if (IsHiddenInTree() || device == nullptr) {
        return result;
    }
    ChartDrawStates states(device);
    for (const Segment& s : m_segments) {
        if (s.length > 1.0f && s.vertices.size() >= 4) {
            // Six vertices in a strip make four triangles.
            result =
                device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 4, s.vertices.data(), sizeof(PainterVertex));
        }
    }
    return result;
}

// Rounds up, so a small value still gets a visible slice: 1 of 1000 gives 1 step, and 25 of 100
// gives 25. The product is taken in 64 bits because value times 100 can overflow 32.
uint32_t PieGraphWin::StepsOf(uint32_t value, uint32_t total) {
    if (total == 0) {
        return 0;
    }
    return static_cast<uint32_t>((static_cast<uint64_t>(value) * kPiePercent + total - 1) / total);
}

void PieGraphWin::Clear() {
    m_slices.clear();
    m_total = 0;
}

void PieGraphWin::AddSlice(uint32_t value, float red, float green, float blue, float alpha, int32_t rebuild) {
    if (AddPiece(m_slices, m_total, value, {red, green, blue, alpha}) && rebuild) {
        Rebuild();
    }
}

// Slices follow one another around the centre, beginning at angle 0, to its right. The radius is
// half the shorter side, so the pie stays round in an oblong window.
void PieGraphWin::Rebuild() {
    const WindowRect& r = GetScreenRect();
    const float cx = static_cast<float>(r.left + r.right) * 0.5f, cy = static_cast<float>(r.top + r.bottom) * 0.5f;
    const float radius = static_cast<float>(std::min(m_width, m_height)) * 0.5f;
    float angle = 0.0f;
    for (Slice& s : m_slices) {
        s.vertices.clear();
        if (s.value == 0) {
            continue;
        }
        const uint32_t steps = StepsOf(s.value, m_total);
        const uint32_t full = s.color.Pack(), rim = m_shaded ? s.color.Pack(kShade) : full;
        // The centre goes in twice: the first starts the fan, and the second makes a first
        // triangle of no area.
        s.vertices.push_back(At(cx, cy, full));
        s.vertices.push_back(At(cx, cy, full));
        // One rim vertex more than there are steps, since each step needs both of its ends; 25
        // steps give 26.
        for (uint32_t i = 0; i <= steps; ++i) {
            s.vertices.push_back(At(cx + std::cos(angle) * radius, cy + std::sin(angle) * radius, rim));
            angle += kStepAngle;
        }
        // The next slice starts on this slice's last rim vertex.
        angle -= kStepAngle;
    }
}

gfx::Result PieGraphWin::Render(gfx::Device* device, FontManager* fonts) {
    gfx::Result result = MWin::Render(device, fonts);
    if (IsHiddenInTree() || device == nullptr) {
        return result;
    }
    // Must stay in scope until the last slice is drawn, because its destructor restores the
    // states.
    ChartDrawStates states(device);
    for (const Slice& s : m_slices) {
        if (s.value != 0 && s.vertices.size() > 2) {
            // A fan has two triangles fewer than vertices: 25 steps make 28 vertices and 26
            // triangles, counting the empty first one.
            result =
                device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleFan, static_cast<uint32_t>(s.vertices.size() - 2),
                                        s.vertices.data(), sizeof(PainterVertex));
        }
    }
    return result;
}
