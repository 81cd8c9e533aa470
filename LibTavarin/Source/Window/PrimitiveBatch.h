// Batches of untextured, pre-transformed coloured vertices for lines, line strips, circles,
// triangles, rectangles and thick lines, drawn from memory: one call per batch or per element.
#pragma once

#include "Platform/Gfx/Device.h"

#include <cstdint>
#include <vector>

struct BatchVertex {
    float x = 0, y = 0, z = 0, rhw = 1.0f;
    uint32_t color = 0;
};
static_assert(sizeof(BatchVertex) == 20, "batch vertices are 20 bytes");

// XYZRHW | DIFFUSE.
constexpr uint32_t kBatchVertexFvf = 0x44;

// Segments of a circle asked for with 0.
constexpr uint32_t kDefaultCircleSegments = 60;

class PrimitiveBatch {
public:
    enum Kind : int32_t { LineList = 1, LineStrip = 2, TriangleList = 3, TriangleStrip = 4, TriangleFan = 5, Quad = 6 };

    virtual ~PrimitiveBatch() = default;
    // Forgets the primitives and gives back their memory.
    virtual void Clear();
    // Forgets the primitives and keeps their memory for the next ones, for a batch that is
    // filled again every repaint.
    virtual void Empty();
    // Issues the batch's primitives; kFail without vertices.
    virtual gfx::Result Draw(gfx::Device* device) = 0;
    // Puts the device into the state the batch needs (no depth writes, no lighting, the batch's
    // vertex format, no texture, an all-zero material), draws, and restores depth writes and
    // lighting; kFail and no change without vertices.
    virtual gfx::Result Render(gfx::Device* device);

    int32_t GetKind() const { return m_kind; }
    const std::vector<BatchVertex>& Vertices() const { return m_vertices; }
    int32_t ElementCount() const { return m_elementCount; }
    const std::vector<int32_t>& ElementSizes() const { return m_elementSizes; }

protected:
    explicit PrimitiveBatch(int32_t kind) : m_kind(kind) {}
    void Add(float x, float y, float z, uint32_t color) { m_vertices.push_back({x, y, z, 1.0f, color}); }
    // The draw result, with the failure text written to the debugger output.
    static gfx::Result Report(gfx::Result r, const char* what);

    int32_t m_id = -1;
    int32_t m_kind;
    std::vector<BatchVertex> m_vertices;
    int32_t m_elementCount = 0;
    std::vector<int32_t> m_elementSizes;
};

class LineListBatch : public PrimitiveBatch {
public:
    static constexpr int32_t kKind = LineList;
    LineListBatch() : PrimitiveBatch(kKind) {}
    void AddLine(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t color);
    gfx::Result Draw(gfx::Device* device) override;
};

class LineStripBatch : public PrimitiveBatch {
public:
    enum StripMode : int32_t { Start = 0, Continue = 1, Finish = 2 };
    static constexpr int32_t kKind = LineStrip;
    LineStripBatch() : PrimitiveBatch(kKind) {}
    // Strips are built one at a time: the count of the strip being built is shared by all batches.
    void AddStripPoint(float x, float y, float z, uint32_t color, int32_t mode);
    // The outline as one strip of segments + 2 vertices (the first point repeated).
    void AddCircle(float cx, float cy, float z, float radius, uint32_t color, uint32_t segments);
    gfx::Result Draw(gfx::Device* device) override;
};

class TriangleListBatch : public PrimitiveBatch {
public:
    static constexpr int32_t kKind = TriangleList;
    TriangleListBatch() : PrimitiveBatch(kKind) {}
    void AddTriangle(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2, float z2,
                     uint32_t color);
    gfx::Result Draw(gfx::Device* device) override;
};

class TriangleStripBatch : public PrimitiveBatch {
public:
    static constexpr int32_t kKind = TriangleStrip;
    TriangleStripBatch() : PrimitiveBatch(kKind) {}
    // An axis-aligned rectangle from (x0, y0) to (x1, y1).
    void AddStripQuad(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t color);
    gfx::Result Draw(gfx::Device* device) override;
};

class TriangleFanBatch : public PrimitiveBatch {
public:
    static constexpr int32_t kKind = TriangleFan;
    TriangleFanBatch() : PrimitiveBatch(kKind) {}
    void AddFilledCircle(float cx, float cy, float z, float radius, uint32_t color, uint32_t segments);
    void Empty() override;
    gfx::Result Draw(gfx::Device* device) override;

private:
    std::vector<int32_t> m_fanVertexCounts;
};

class QuadBatch : public PrimitiveBatch {
public:
    static constexpr int32_t kKind = Quad;
    QuadBatch() : PrimitiveBatch(kKind) {}
    // A line of a width as a rectangle (z is not used).
    void AddThickLine(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t width, uint32_t color);
    gfx::Result Draw(gfx::Device* device) override;
};
