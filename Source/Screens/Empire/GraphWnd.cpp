// The line-graph control: its tiles, the drawing of a data set into them and their display.
#include "Screens/Empire/GraphWnd.h"

#include "Foundation/DebugLog.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/TextureIO.h"

#include "Window/AppHooks.h"
#include "Window/LayeredCanvas.h"
#include "Window/MWinEditFields.h"
#include "Window/PrimitiveBatch.h"
#include "Window/QV3DLib3.h"
#include "Window/RenderStateStack.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Draws sets of coloured lines into an off-screen canvas and shows them as a grid of textured
// tiles. Create builds the canvas and the tiles; callers then fill a data set with AddLine, give
// it its ranges and call DrawDataSet, which renders the lines and copies the canvas into the
// tiles. Render only puts the tiles on the screen, so a changed data set stays unseen until it is
// drawn again. Data sets can be filled without a device, but drawing them needs the canvas.
constexpr uint32_t kGraphTileFvf = gfx::fvf::XyzRhw | gfx::fvf::Diffuse | gfx::fvf::Tex1;
constexpr uint32_t kGraphBackground = 0xFF000000u;

// Zeroes every row of a tile's level 0.
void ClearGraphTile(gfx::Texture* texture, uint32_t rows) {
    gfx::LockedRect locked{};
    if (texture == nullptr || gfx::Failed(texture->LockRect(0, &locked, nullptr, 0))) {
        return;
    }
    auto* bits = static_cast<uint8_t*>(locked.bits);
    for (uint32_t row = 0; row < rows && bits != nullptr; ++row) {
        // Rows are stepped by the pitch, which may be larger than the bytes of the visible pixels.
        std::memset(bits + static_cast<size_t>(row) * static_cast<size_t>(locked.pitch), 0,
                    static_cast<size_t>(locked.pitch));
    }
    texture->UnlockRect(0);
}
} // namespace

CGraphWnd::CGraphWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("GraphWnd");
}

CGraphWnd::~CGraphWnd() = default;

MWin* CGraphWnd::CreateFromLayout(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    auto* graph = new (std::nothrow) CGraphWnd(parent);
    if (graph != nullptr) {
        graph->SetId(id);
    }
    return graph;
}

int32_t CGraphWnd::RegisterLayoutType(MWinEditFields& controls) {
    return controls.RegisterCustomType(kLayoutType, &CGraphWnd::CreateFromLayout, nullptr, nullptr, "GraphWnd");
}

int32_t CGraphWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    // Without a device neither canvas nor tiles are made; DrawDataSet and Render then leave early,
    // while the window itself still counts as created.
    if (device != nullptr) {
        CreateCanvas(device);
        m_textureFormat = hooks->GetBackBufferFormat();
        CreateTiles(device);
    }
    return classEditFieldWin::Create();
}

void CGraphWnd::CreateCanvas(gfx::Device* device) {
    m_canvas.reset();
    auto canvas = std::make_unique<LayeredCanvas>();
    canvas->SetName("GraphWnd");
    canvas->SetLayerCount(1);
    // A window of no width or height still asks for a canvas of at least one pixel.
    const auto width = static_cast<uint32_t>(std::max<int16_t>(GetWidth(), 1));
    const auto height = static_cast<uint32_t>(std::max<int16_t>(GetHeight(), 1));
    if (gfx::Failed(canvas->Create(device, width, height, gfx::Format::X8R8G8B8, false, false))) {
        DebugMessage("GraphWnd: cannot create the canvas");
    }
    canvas->SetClearColor(kGraphBackground);
    m_canvas = std::move(canvas);
}

void CGraphWnd::CreateTiles(gfx::Device* device) {
    const auto width = static_cast<uint32_t>(std::max<int16_t>(GetWidth(), 0));
    const auto height = static_cast<uint32_t>(std::max<int16_t>(GetHeight(), 0));
    m_tileWidth = std::min(kLargestTile, NextPowerOfTwo(width));
    m_tileHeight = std::min(kLargestTile, NextPowerOfTwo(height));
    // Rounded up so that a partly used tile counts: a height of 300 with tiles of 256 gives (300 +
    // 255) / 256 = 2 rows.
    m_tileRows = static_cast<int32_t>((height + m_tileHeight - 1) / m_tileHeight);
    m_tileColumns = static_cast<int32_t>((width + m_tileWidth - 1) / m_tileWidth);
    m_tiles.clear();
    m_vertices.clear();
    m_tiles.resize(static_cast<size_t>(m_tileRows) * static_cast<size_t>(m_tileColumns));
    const WindowRect screen = GetScreenRect();
    int32_t top = screen.top;
    size_t index = 0;
    for (int32_t row = 0; row < m_tileRows; ++row) {
        int32_t left = screen.left;
        for (int32_t column = 0; column < m_tileColumns; ++column, ++index) {
            Tile& tile = m_tiles[index];
            // A tile whose texture fails stays empty and is skipped later. Its vertices are still
            // added below, since Render finds a tile's four vertices at its index times four.
            if (gfx::Succeeded(device->CreateTexture(m_tileWidth, m_tileHeight, 1, 0, m_textureFormat,
                                                     gfx::Pool::Managed, tile.texture.Out()))) {
                ClearGraphTile(tile.texture.Get(), m_tileHeight);
            }
            // The last column and row are cut at the window's edge. With a width of 300 and tiles
            // of 256, the second tile covers 44 pixels and u becomes 44 / 256, about 0.17, so the
            // unused part of the texture is not shown.
            const int32_t right = std::min<int32_t>(left + static_cast<int32_t>(m_tileWidth), screen.right);
            const int32_t bottom = std::min<int32_t>(top + static_cast<int32_t>(m_tileHeight), screen.bottom);
            tile.u = static_cast<float>(right - left) / static_cast<float>(m_tileWidth);
            tile.v = static_cast<float>(bottom - top) / static_cast<float>(m_tileHeight);
            // The rect is relative to the window, matching the canvas that DrawDataSet copies
            // from, whereas the vertices below hold screen positions.
            tile.rect = WindowRect{left - screen.left, top - screen.top, right - screen.left, bottom - screen.top};
            // Vertices already in screen space are moved by half a pixel so that texels fall
            // exactly on pixels, as Direct3D 9 rasterization requires.
            const float l = static_cast<float>(left) - 0.5f, t = static_cast<float>(top) - 0.5f;
            const float r = static_cast<float>(right) - 0.5f, b = static_cast<float>(bottom) - 0.5f;
            // The corner order, bottom left, top left, bottom right, top right, is what a
            // two-triangle strip needs.
            m_vertices.push_back({l, b, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, tile.v});
            m_vertices.push_back({l, t, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f});
            m_vertices.push_back({r, b, 0.0f, 1.0f, 0xFFFFFFFFu, tile.u, tile.v});
            m_vertices.push_back({r, t, 0.0f, 1.0f, 0xFFFFFFFFu, tile.u, 0.0f});
            left += static_cast<int32_t>(m_tileWidth);
        }
        top += static_cast<int32_t>(m_tileHeight);
    }
}

gfx::Result CGraphWnd::Render(gfx::Device* device, FontManager* fonts) {
    const gfx::Result base = classEditFieldWin::Render(device, fonts);
    if (device == nullptr || IsHiddenInTree() != 0 || m_tiles.empty()) {
        return base;
    }
    // The tiles are opaque pictures: drawn without blending, whatever their alpha bytes hold.
    PushRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    PushRenderState(gfx::RenderState::Lighting, 0);
    device->SetFVF(kGraphTileFvf);
    uint32_t addressU = 0, addressV = 0;
    // The address modes are read first so they can be put back after the loop. Clamping keeps
    // filtering at a tile's edge from picking up texels of the opposite edge.
    device->GetSamplerState(0, gfx::SamplerState::AddressU, &addressU);
    device->GetSamplerState(0, gfx::SamplerState::AddressV, &addressV);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::texaddress::Clamp);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::texaddress::Clamp);
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        gfx::Ref<gfx::Texture> texture = m_tiles[i].texture;
        if (!texture) {
            continue;
        }
        device->SetTexture(0, texture.Get());
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, &m_vertices[i * 4], sizeof(TileVertex));
    }
    // The last tile is unbound so that it does not stay set for whatever is drawn next.
    device->SetTexture(0, nullptr);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, addressU);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, addressV);
    // The states are popped in the reverse order of their pushes.
    PopRenderState(gfx::RenderState::Lighting);
    PopRenderState(gfx::RenderState::ZWriteEnable);
    PopRenderState(gfx::RenderState::AlphaBlendEnable);
    return base;
}

void CGraphWnd::OnLostDevice() {
    // Only the canvas needs handling here: the tiles are in the managed pool, which Direct3D
    // restores by itself after a lost device.
    if (m_canvas) {
        m_canvas->Invalidate();
    }
    classEditFieldWin::OnLostDevice();
}

void CGraphWnd::OnResetDevice() {
    ITavarinAppHooks* hooks = GetAppHooks();
    if (m_canvas && hooks != nullptr && hooks->GetDevice() != nullptr) {
        m_canvas->Restore(hooks->GetDevice());
    }
    classEditFieldWin::OnResetDevice();
}

const std::vector<GraphLine>* CGraphWnd::GetDataSet(int32_t index) const {
    // The pointer leads to the live set, so a later AddLine or ClearDataSet changes what the
    // caller sees.
    return IsDataSet(index) ? &m_dataSets[static_cast<size_t>(index)] : nullptr;
}

void CGraphWnd::ClearDataSet(int32_t index) {
    if (IsDataSet(index)) {
        m_dataSets[static_cast<size_t>(index)].clear();
    }
}

// Appends a copy of the points and returns the line's position in the set, or -1 for an index out
// of range. The line gets its ranges from a later SetDataSetRanges call.
int32_t CGraphWnd::AddLine(int32_t index, uint32_t colour, const std::vector<GraphPoint>& points) {
    if (!IsDataSet(index)) {
        DebugMessage("GraphWnd: data set %d is outside 0-9", index);
        return -1;
    }
    std::vector<GraphLine>& set = m_dataSets[static_cast<size_t>(index)];
    GraphLine line;
    line.colour = colour;
    line.points = points;
    set.push_back(std::move(line));
    return static_cast<int32_t>(set.size()) - 1;
}

void CGraphWnd::SetDataSetRanges(int32_t index, uint32_t xMin, uint32_t xMax, uint32_t yMin, uint32_t yMax) {
    if (!IsDataSet(index)) {
        return;
    }
    // The ranges are kept per line, so lines added after this call are not covered by it.
    for (GraphLine& line : m_dataSets[static_cast<size_t>(index)]) {
        line.xMin = xMin;
        // An upper bound of 0 is raised to 1, so a range of 0 to 0 becomes 0 to 1.
        line.xMax = xMax == 0 ? 1 : xMax;
        line.yMin = yMin;
        line.yMax = yMax == 0 ? 1 : yMax;
    }
}

void CGraphWnd::DrawDataSet(int32_t index) {
    if (!IsDataSet(index) || !m_canvas) {
        return;
    }
    const std::vector<GraphLine>& lines = m_dataSets[static_cast<size_t>(index)];
    // The canvas is emptied first, or the lines of the set drawn before would remain.
    m_canvas->ClearLayer(-1);
    const auto w = static_cast<float>(GetWidth());
    // Two rows are held back and the result is shifted down by one, which keeps lines off the
    // borders: at a height of 100 the lowest value lands at 99 and the highest at 1.
    const auto h = static_cast<float>(GetHeight() - 2);
    LineStripBatch* strip = nullptr;
    for (const GraphLine& line : lines) {
        // A line needs both a start and a finish. A single point would be marked as a start and
        // leave the strip open.
        if (line.points.size() < 2) {
            continue;
        }
        // An empty or reversed range counts as a span of 1, which avoids a division by zero.
        const float xSpan = line.xMax > line.xMin ? static_cast<float>(line.xMax - line.xMin) : 1.0f;
        const float ySpan = line.yMax > line.yMin ? static_cast<float>(line.yMax - line.yMin) : 1.0f;
        for (size_t i = 0; i < line.points.size(); ++i) {
            const GraphPoint& p = line.points[i];
            // The subtraction is unsigned, so the ranges must reach down to the smallest point: a
            // point below the minimum would wrap to a huge value. With a width of 200 and a range
            // of 0 to 39, point 39 lands at 200.
            const float x = w * static_cast<float>(p.x - line.xMin) / xSpan;
            const float y = h - h * static_cast<float>(p.y - line.yMin) / ySpan + 1.0f;
            const int32_t mark = i == 0 ? LineStripBatch::Start
                                 : i + 1 == line.points.size() ? LineStripBatch::Finish
                                                                : LineStripBatch::Continue;
            m_canvas->AddStripPoint(0, x, y, 0.0f, line.colour, mark, &strip);
        }
    }
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    if (device == nullptr) {
        return;
    }
    // A screen asks for the drawing from its refresh, outside the frame's scene: the canvas then
    // draws in a scene of its own.
    const bool ownScene = gfx::Succeeded(device->BeginScene());
    const gfx::Result drawn = m_canvas->Render(device);
    // BeginScene fails inside a scene that is already open; the drawing then joins that scene, and
    // ending it is left to whoever began it.
    if (ownScene) {
        device->EndScene();
    }
    // After a failed render the tiles keep their former picture.
    if (gfx::Failed(drawn)) {
        return;
    }
    gfx::Ref<gfx::Surface> canvas = gfx::Ref<gfx::Surface>::Adopt(m_canvas->GetSurface());
    if (!canvas) {
        return;
    }
    for (Tile& tile : m_tiles) {
        if (!tile.texture) {
            continue;
        }
        gfx::Ref<gfx::Surface> target;
        if (gfx::Failed(tile.texture->GetSurfaceLevel(0, target.Out()))) {
            continue;
        }
        // Source and target have the same size, so the copy is one to one and needs no filter.
        const gfx::Rect from{tile.rect.left, tile.rect.top, tile.rect.right, tile.rect.bottom};
        const gfx::Rect to{0, 0, tile.rect.right - tile.rect.left, tile.rect.bottom - tile.rect.top};
        gfx::LoadSurfaceFromSurface(target.Get(), &to, canvas.Get(), &from, gfx::imagefilter::None, 0);
    }
}

uint32_t CGraphWnd::ReadPixel(int32_t x, int32_t y) {
    // Finds the tile holding a window position; right and bottom edges belong to the next tile. A
    // position outside the tiles, or in a tile without a texture, reads as 0.
    for (Tile& tile : m_tiles) {
        if (!tile.texture || x < tile.rect.left || x >= tile.rect.right || y < tile.rect.top || y >= tile.rect.bottom) {
            continue;
        }
        gfx::LockedRect locked{};
        if (gfx::Failed(tile.texture->LockRect(0, &locked, nullptr, 0)) || locked.bits == nullptr) {
            return 0;
        }
        const auto* row = static_cast<const uint8_t*>(locked.bits) +
                          static_cast<size_t>(y - tile.rect.top) * static_cast<size_t>(locked.pitch);
        uint32_t pixel = 0;
        // The position is made relative to the tile and taken as four bytes per pixel, so it
        // relies on a 32-bit tile format. With tiles of 256, x = 300 is read at column 44 of the
        // second tile.
        std::memcpy(&pixel, row + static_cast<size_t>(x - tile.rect.left) * 4, sizeof pixel);
        tile.texture->UnlockRect(0);
        return pixel;
    }
    return 0;
}
