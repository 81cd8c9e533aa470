// Primitive batches.
#include "Window/PrimitiveBatch.h"

#include "Window/RenderStateStack.h"

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Collects coloured vertices in memory and hands them to the device straight from there. The Add
// methods append vertices and count an element; for strips, fans and thick lines they also record
// its size, and the strip and fan Draws walk those sizes from vertex 0, so vertices and sizes must
// stay in step. Render wraps Draw in the render states it needs. A line strip built point by point
// must run from Start to Finish before another one begins in any batch, because the running count
// is one variable for the whole program.
constexpr float kFullTurn = 6.2831855f;
// Ends closer than this on one axis make AddThickLine treat the line as vertical or horizontal. It
// also keeps the slope division there away from a divisor of zero.
constexpr float kStraight = 0.00001f;

// The strip being built, shared by every line-strip batch.
int32_t g_stripCount = 0;

} // namespace

// Empty is virtual, so a fan batch drops its own counts here too. Clearing a vector keeps its
// capacity, hence the separate request to shrink the vertex storage.
void PrimitiveBatch::Clear() {
    Empty();
    m_vertices.shrink_to_fit();
}

// Vertices and sizes go together: a size left behind would make Draw cut the next vertices at the
// wrong places.
void PrimitiveBatch::Empty() {
    m_vertices.clear();
    m_elementCount = 0;
    m_elementSizes.clear();
}

// Passes the result through unchanged, so a Draw can return it directly; a null text silences the
// message.
gfx::Result PrimitiveBatch::Report(gfx::Result r, const char* what) {
    if (gfx::Failed(r) && what != nullptr) {
        os::DebugOutput(std::string(what) + gfx::ResultName(r) + "\n");
    }
    return r;
}

gfx::Result PrimitiveBatch::Render(gfx::Device* device) {
    if (device == nullptr || m_vertices.empty()) {
        return gfx::kFail;
    }
    PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    PushRenderState(gfx::RenderState::Lighting, 0);
    device->SetFVF(kBatchVertexFvf);
    device->SetTexture(0, nullptr);
    // A material that is never written: every colour and the power zero.
    static const gfx::Material kZeroMaterial = [] {
        gfx::Material m;
        m.diffuse = m.ambient = m.specular = m.emissive = gfx::Color{0, 0, 0, 0};
        return m;
    }();
    device->SetMaterial(&kZeroMaterial);
    gfx::Result r = Draw(device);
    // Popped in the reverse order of the pushes and whatever Draw returned, so a failed draw still
    // leaves the state stack balanced.
    PopRenderState(gfx::RenderState::Lighting);
    PopRenderState(gfx::RenderState::ZWriteEnable);
    return r;
}

void LineListBatch::AddLine(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t color) {
    Add(x0, y0, z0, color);
    Add(x1, y1, z1, color);
    ++m_elementCount;
}

gfx::Result LineListBatch::Draw(gfx::Device* device) {
    auto lines = static_cast<uint32_t>(m_vertices.size() / 2);
    if (lines == 0) {
        return gfx::kFail;
    }
    return Report(device->DrawPrimitiveUP(gfx::PrimitiveType::LineList, lines, m_vertices.data(), sizeof(BatchVertex)),
                  "Error drawing line list: ");
}

// Start sets the count to 1, each later point adds one, and Finish stores it as the element's
// size: Start, Continue, Finish stores 3. Until Finish the points are in the vertex list but
// belong to no element, so Draw does not reach them.
void LineStripBatch::AddStripPoint(float x, float y, float z, uint32_t color, int32_t mode) {
    Add(x, y, z, color);
    if (mode == Start) {
        g_stripCount = 1;
        return;
    }
    ++g_stripCount;
    if (mode == Finish) {
        m_elementSizes.push_back(g_stripCount);
        ++m_elementCount;
        g_stripCount = 0;
    }
}

void LineStripBatch::AddCircle(float cx, float cy, float z, float radius, uint32_t color, uint32_t segments) {
    if (segments == 0) {
        segments = kDefaultCircleSegments;
    }
    float step = kFullTurn / static_cast<float>(segments);
    float angle = 0;
    // The batch may already hold other strips, so the circle's first point is found by index.
    size_t first = m_vertices.size();
    for (uint32_t i = 0; i <= segments; ++i) {
        Add(std::cos(angle) * radius + cx, std::sin(angle) * radius + cy, z, color);
        angle += step;
    }
    // The loop already ends a full turn on, but the summed angle carries rounding error; repeating
    // the first point closes the outline exactly. With 60 segments that makes 61 + 1 = 62
    // vertices.
    BatchVertex start = m_vertices[first];
    Add(start.x, start.y, start.z, color);
    m_elementSizes.push_back(static_cast<int32_t>(segments) + 2);
    ++m_elementCount;
}

gfx::Result LineStripBatch::Draw(gfx::Device* device) {
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    gfx::Result r = gfx::kOk;
    size_t first = 0;
    for (int32_t size : m_elementSizes) {
        // A strip of n vertices has n - 1 lines, so a single point is passed over; the second test
        // keeps the read inside the vertex list.
        if (size >= 2 && first + static_cast<size_t>(size) <= m_vertices.size()) {
            r = Report(device->DrawPrimitiveUP(gfx::PrimitiveType::LineStrip, static_cast<uint32_t>(size - 1),
                                               &m_vertices[first], sizeof(BatchVertex)),
                       "Error drawing line strip: ");
        }
        // Advances past skipped strips as well, so the next one starts at its own first vertex.
        first += static_cast<size_t>(std::max(size, 0));
    }
    return r;
}

void TriangleListBatch::AddTriangle(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2,
                                    float z2, uint32_t color) {
    Add(x0, y0, z0, color);
    Add(x1, y1, z1, color);
    Add(x2, y2, z2, color);
    ++m_elementCount;
}

gfx::Result TriangleListBatch::Draw(gfx::Device* device) {
    auto triangles = static_cast<uint32_t>(m_vertices.size() / 3);
    if (triangles == 0) {
        return gfx::kFail;
    }
    return Report(
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, triangles, m_vertices.data(), sizeof(BatchVertex)),
        "Error drawing triangle list: ");
}

// The corners zigzag between the y1 and y0 edges, as a triangle strip needs to fill the rectangle.
// The recorded size is 2 triangles, not 4 vertices.
void TriangleStripBatch::AddStripQuad(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t color) {
    Add(x0, y1, z1, color);
    Add(x0, y0, z0, color);
    Add(x1, y1, z1, color);
    Add(x1, y0, z0, color);
    m_elementSizes.push_back(2);
    ++m_elementCount;
}

gfx::Result TriangleStripBatch::Draw(gfx::Device* device) {
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    gfx::Result r = gfx::kOk;
    size_t first = 0;
    for (int32_t size : m_elementSizes) {
        // Sizes count triangles here, and a strip of n triangles takes n + 2 vertices: 2 triangles
        // use 4.
        if (size >= 1 && first + static_cast<size_t>(size) + 2 <= m_vertices.size()) {
            r = Report(device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, static_cast<uint32_t>(size),
                                               &m_vertices[first], sizeof(BatchVertex)),
                       "Error drawing triangle strip: ");
        }
        first += static_cast<size_t>(std::max(size, 0)) + 2;
    }
    return r;
}

void TriangleFanBatch::AddFilledCircle(float cx, float cy, float z, float radius, uint32_t color, uint32_t segments) {
    if (segments == 0) {
        segments = kDefaultCircleSegments;
    }
    float step = kFullTurn / static_cast<float>(segments);
    Add(cx, cy, z, color);
    size_t firstRim = m_vertices.size();
    float angle = 0;
    for (uint32_t i = 1; i <= segments; ++i) {
        Add(std::cos(angle) * radius + cx, std::sin(angle) * radius + cy, z, color);
        angle += step;
    }
    // The loop stops one step short of the full turn, so the first rim point is repeated to close
    // the last triangle. With 60 segments the fan has 1 + 60 + 1 = 62 vertices and 60 triangles.
    BatchVertex rim = m_vertices[firstRim];
    Add(rim.x, rim.y, rim.z, color);
    m_fanVertexCounts.push_back(static_cast<int32_t>(segments) + 2);
    m_elementSizes.push_back(static_cast<int32_t>(segments));
    ++m_elementCount;
}

// The vertex counts run parallel to the element sizes, so both lists must be emptied together.
void TriangleFanBatch::Empty() {
    PrimitiveBatch::Empty();
    m_fanVertexCounts.clear();
}

gfx::Result TriangleFanBatch::Draw(gfx::Device* device) {
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    gfx::Result r = gfx::kOk;
    size_t first = 0;
    for (size_t e = 0; e < m_elementSizes.size() && e < m_fanVertexCounts.size(); ++e) {
        if (m_elementSizes[e] >= 1 && first + static_cast<size_t>(m_fanVertexCounts[e]) <= m_vertices.size()) {
            r = Report(device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleFan,
                                               static_cast<uint32_t>(m_elementSizes[e]), &m_vertices[first],
                                               sizeof(BatchVertex)),
                       "Error drawing triangle fan: ");
        }
        first += static_cast<size_t>(std::max(m_fanVertexCounts[e], 0));
    }
    return r;
}

// Widens the line by half its width to each side: from (10, 0) to (10, 20) with width 4 it covers
// x 8 to 12 and y 0 to 20.
void QuadBatch::AddThickLine(float x0, float y0, float, float x1, float y1, float, uint32_t width, uint32_t color) {
    float h = static_cast<float>(width) / 2.0f;
    if (std::fabs(x1 - x0) < kStraight) {
        float top = std::min(y0, y1), bottom = std::max(y0, y1);
        Add(x0 - h, bottom, 0, color);
        Add(x1 - h, top, 0, color);
        Add(x0 + h, bottom, 0, color);
        Add(x1 + h, top, 0, color);
    } else if (std::fabs(y1 - y0) < kStraight) {
        float left = std::min(x0, x1), right = std::max(x0, x1);
        Add(left, y1 + h, 0, color);
        Add(left, y1 - h, 0, color);
        Add(right, y0 + h, 0, color);
        Add(right, y0 - h, 0, color);
    } else {
        // Slanted lines are ordered left to right, so the half width always pushes the ends
        // outwards in x. From (0, 0) to (10, 10) with width 2 the corners are (-1, 1), (-1, -1),
        // (11, 11) and (11, 9).
        float xa = x0, ya = y0, xb = x1, yb = y1;
        if (x0 > x1) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        if ((yb - ya) / (xb - xa) > 0) {
            Add(xa - h, ya + h, 0, color);
            Add(xa - h, ya - h, 0, color);
            Add(xb + h, yb + h, 0, color);
            Add(xb + h, yb - h, 0, color);
        } else {
            Add(xa - h, ya - h, 0, color);
            Add(xa - h, ya + h, 0, color);
            Add(xb + h, yb - h, 0, color);
            Add(xb + h, yb + h, 0, color);
        }
    }
    m_elementSizes.push_back(4);
    ++m_elementCount;
}

gfx::Result QuadBatch::Draw(gfx::Device* device) {
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    gfx::Result r = gfx::kOk;
    // Each thick line adds exactly four vertices, so a fixed stride finds them without the
    // recorded sizes.
    for (size_t first = 0; first + 4 <= m_vertices.size(); first += 4) {
        r = device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, &m_vertices[first], sizeof(BatchVertex));
    }
    return r;
}
