// Meshes: a vertex buffer, an index buffer of triangles and an attribute (material number) per
// face, with an attribute table that names each material's run of faces and vertices once the
// faces are sorted. Meshes are drawn a subset (one attribute) at a time, cloned into other vertex
// layouts, and optimised in place: faces sorted by attribute, reordered for the vertex cache,
// unused vertices dropped.
#pragma once

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/VertexDeclaration.h"

#include <vector>

namespace gfx {

// Creation options.
namespace meshflag {
enum : uint32_t {
    Use32Bit = 0x001,
    DoNotClip = 0x002,
    Points = 0x004,
    VbSystemMem = 0x010,
    VbManaged = 0x020,
    VbWriteOnly = 0x040,
    VbDynamic = 0x080,
    IbSystemMem = 0x100,
    IbManaged = 0x200,
    IbWriteOnly = 0x400,
    IbDynamic = 0x800,
    SystemMem = 0x110,
    Managed = 0x220,
    WriteOnly = 0x440,
    Dynamic = 0x880,
};
}

// Optimisation steps.
namespace meshopt {
enum : uint32_t {
    Compact = 0x01000000,     // drop vertices no face uses
    AttrSort = 0x02000000,    // faces grouped by attribute, and the attribute table built
    VertexCache = 0x04000000, // faces of each group reordered for the vertex cache (implies AttrSort)
    StripReorder = 0x08000000,
    IgnoreVerts = 0x10000000, // faces only: the vertices keep their order
    DoNotSplit = 0x20000000,
    DeviceIndependent = 0x00400000,
};
}

struct AttributeRange {
    uint32_t attribId = 0;
    uint32_t faceStart = 0, faceCount = 0;
    uint32_t vertexStart = 0, vertexCount = 0;
    bool operator==(const AttributeRange&) const = default;
};

// Adjacency entries for an edge with no neighbour.
constexpr uint32_t kNoFace = 0xFFFFFFFFu;

// A block of bytes handed out by the mesh functions (remaps, adjacency, materials).
class DataBuffer : public RefCounted {
public:
    static Result Create(size_t size, DataBuffer** out);
    void* GetBufferPointer() { return m_bytes.data(); }
    size_t GetBufferSize() const { return m_bytes.size(); }

private:
    explicit DataBuffer(size_t size) : m_bytes(size, 0) {}
    std::vector<uint8_t> m_bytes;
};

class Mesh : public RefCounted {
public:
    // A mesh of zeroed vertices and faces (attribute 0 each). kInvalidCall for no faces or vertices,
    // more than 65535 vertices without Use32Bit, or a declaration the device refuses.
    static Result Create(uint32_t faces, uint32_t vertices, uint32_t options, const VertexElement* declaration,
                         Device* device, Mesh** out);
    static Result CreateFVF(uint32_t faces, uint32_t vertices, uint32_t options, uint32_t fvf, Device* device,
                            Mesh** out);

    uint32_t GetNumFaces() const { return m_faces; }
    uint32_t GetNumVertices() const { return m_vertices; }
    // The equivalent vertex format, 0 when the declaration has none.
    uint32_t GetFVF() const { return m_fvf; }
    uint32_t GetOptions() const { return m_options; }
    uint32_t GetNumBytesPerVertex() const { return m_stride; }
    Result GetDeclaration(VertexElement out[kMaxDeclLength]) const;
    // The device, vertex buffer and index buffer with a reference added.
    Result GetDevice(Device** out) const;
    Result GetVertexBuffer(VertexBuffer** out) const;
    Result GetIndexBuffer(IndexBuffer** out) const;
    Device* DeviceOf() const { return m_device.Get(); }

    Result LockVertexBuffer(uint32_t flags, void** data);
    Result UnlockVertexBuffer();
    Result LockIndexBuffer(uint32_t flags, void** data);
    Result UnlockIndexBuffer();
    Result LockAttributeBuffer(uint32_t flags, uint32_t** data);
    Result UnlockAttributeBuffer();

    // With a null table, only the size is written.
    Result GetAttributeTable(AttributeRange* table, uint32_t* size) const;
    Result SetAttributeTable(const AttributeRange* table, uint32_t size);

    // Draws the faces of one attribute: its range of the table, or (without a table) every run of
    // faces that carry it.
    Result DrawSubset(uint32_t attribId);

    Result CloneMeshFVF(uint32_t options, uint32_t fvf, Device* device, Mesh** out) const;
    // Elements the two layouts share (by meaning) are copied, converted between float widths;
    // the others start at zero.
    Result CloneMesh(uint32_t options, const VertexElement* declaration, Device* device, Mesh** out) const;

    // For every face, the face across each of its three edges (kNoFace where there is none); two
    // vertices count as one when their positions lie within epsilon on every axis.
    Result GenerateAdjacency(float epsilon, uint32_t* adjacency) const;
    // adjacencyIn (3 per face) may be null; adjacencyOut, faceRemap (new face -> old) and
    // vertexRemap (new vertex -> old, a buffer of uint32) are written when given.
    Result OptimizeInplace(uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut, uint32_t* faceRemap,
                           DataBuffer** vertexRemap);

    // The index at a position of the index buffer.
    uint32_t IndexAt(uint32_t position) const;

private:
    Mesh() = default;
    Result Init(uint32_t faces, uint32_t vertices, uint32_t options, const VertexElement* declaration, Device* device);
    // The runs of attributes of a mesh without a table, worked out again only when the indices or the
    // attributes have changed since the last draw.
    const std::vector<AttributeRange>& CurrentRuns();

    Ref<Device> m_device;
    Ref<VertexBuffer> m_vb;
    Ref<IndexBuffer> m_ib;
    Ref<VertexDeclaration> m_declaration;
    std::vector<VertexElement> m_elements; // with the end marker
    std::vector<uint32_t> m_attributes;
    std::vector<AttributeRange> m_table;
    std::vector<AttributeRange> m_runs;
    // Counts the writes to the attributes; the runs hold for the versions they were made from.
    uint64_t m_attributeVersion = 0;
    uint64_t m_runsIndexVersion = ~0ull, m_runsAttributeVersion = ~0ull;
    uint32_t m_faces = 0, m_vertices = 0, m_options = 0, m_fvf = 0, m_stride = 0;
    bool m_attributesLocked = false;
};

// Makes the faces' runs of attributes into a table: one range per run, in face order.
std::vector<AttributeRange> AttributeRuns(const Mesh& mesh, const uint32_t* attributes);

} // namespace gfx
