// Meshes: creation, locking, the attribute table, drawing subsets and cloning.
#include "Platform/Gfx/Mesh.h"

#include "Platform/Gfx/MathTypes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gfx {

// Builds indexed triangle meshes from a device's buffers, keeps one attribute id per face, and
// draws or clones them. Create runs Init before handing a mesh out, so the other methods use the
// buffers without checking them. DrawSubset takes its face ranges from the attribute table, or,
// when that is empty, from runs that CurrentRuns derives from the ids and caches. Version counters
// tell CurrentRuns when ids or indices may have changed, so code that alters the ids has to go
// through the attribute lock.
Result DataBuffer::Create(size_t size, DataBuffer** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = new (std::nothrow) DataBuffer(size);
    return *out != nullptr ? kOk : kOutOfMemory;
}

Result Mesh::Create(uint32_t faces, uint32_t vertices, uint32_t options, const VertexElement* declaration,
                    Device* device, Mesh** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // The Ref owns the mesh until Detach, so a failed Init releases the half-built object and the
    // caller's pointer stays null.
    Ref<Mesh> mesh = Ref<Mesh>::Adopt(new (std::nothrow) Mesh());
    if (!mesh) {
        return kOutOfMemory;
    }
    Result r = mesh->Init(faces, vertices, options, declaration, device);
    if (Failed(r)) {
        return r;
    }
    *out = mesh.Detach();
    return kOk;
}

Result Mesh::CreateFVF(uint32_t faces, uint32_t vertices, uint32_t options, uint32_t fvf, Device* device, Mesh** out) {
    // Cleared here as well, because a refused FVF returns before Create can do it. Create rejects
    // a null out.
    if (out != nullptr) {
        *out = nullptr;
    }
    VertexElement declaration[kMaxDeclLength];
    Result r = DeclaratorFromFVF(fvf, declaration);
    if (Failed(r)) {
        return r;
    }
    return Create(faces, vertices, options, declaration, device, out);
}

Result Mesh::Init(uint32_t faces, uint32_t vertices, uint32_t options, const VertexElement* declaration,
                  Device* device) {
    // Without 32-bit indices at most 65535 vertices are allowed, so the highest index is 65534.
    // The face limit keeps the index buffer size within 32 bits: 2^26 faces * 3 * 4 bytes is
    // 805306368.
    if (device == nullptr || declaration == nullptr || faces == 0 || vertices == 0 ||
        ((options & meshflag::Use32Bit) == 0 && vertices > 0xFFFF) || faces > (1u << 26)) {
        return kInvalidCall;
    }
    uint32_t length = DeclLength(declaration);
    m_elements.assign(declaration, declaration + length);
    // The end marker is stored too, since the device call and GetDeclaration need a terminated
    // list.
    m_elements.push_back(kDeclEnd);
    m_stride = DeclVertexSize(declaration, 0);
    // Checked in 64 bits because the buffer size below is multiplied in 32. With a stride of 32
    // the limit is 8388608 vertices.
    if (m_stride == 0 || static_cast<uint64_t>(m_stride) * vertices > (256u << 20)) {
        return kInvalidCall;
    }
    Result r = device->CreateVertexDeclaration(m_elements.data(), m_declaration.Out());
    if (Failed(r)) {
        return r;
    }
    // DrawSubset later uses this code when it is not 0, and the declaration otherwise.
    m_fvf = m_declaration->Fvf();
    auto pool = [](bool systemMemory) { return systemMemory ? Pool::SystemMem : Pool::Managed; };
    uint32_t vbUsage = ((options & meshflag::VbWriteOnly) ? usage::WriteOnly : 0u) |
                       ((options & meshflag::VbDynamic) ? usage::Dynamic : 0u);
    uint32_t ibUsage = ((options & meshflag::IbWriteOnly) ? usage::WriteOnly : 0u) |
                       ((options & meshflag::IbDynamic) ? usage::Dynamic : 0u);
    r = device->CreateVertexBuffer(m_stride * vertices, vbUsage, m_fvf, pool(options & meshflag::VbSystemMem),
                                   m_vb.Out());
    if (Failed(r)) {
        return r;
    }
    bool wide = (options & meshflag::Use32Bit) != 0;
    // Three indices per face: 100 faces take 600 bytes with 16-bit indices and 1200 with 32-bit
    // ones.
    r = device->CreateIndexBuffer(faces * 3 * (wide ? 4 : 2), ibUsage, wide ? Format::Index32 : Format::Index16,
                                  pool(options & meshflag::IbSystemMem), m_ib.Out());
    if (Failed(r)) {
        return r;
    }
    m_device = Ref<Device>::Share(device);
    // Each face starts with id 0, so DrawSubset(0) draws a whole new mesh until ids are set.
    m_attributes.assign(faces, 0);
    m_faces = faces;
    m_vertices = vertices;
    m_options = options;
    return kOk;
}

Result Mesh::GetDeclaration(VertexElement out[kMaxDeclLength]) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    // Copies the end marker along with the elements.
    std::copy(m_elements.begin(), m_elements.end(), out);
    return kOk;
}

Result Mesh::GetDevice(Device** out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<Device>(m_device).Detach();
    return kOk;
}

Result Mesh::GetVertexBuffer(VertexBuffer** out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<VertexBuffer>(m_vb).Detach();
    return kOk;
}

Result Mesh::GetIndexBuffer(IndexBuffer** out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<IndexBuffer>(m_ib).Detach();
    return kOk;
}

Result Mesh::LockVertexBuffer(uint32_t flags, void** data) {
    // Offset 0 and size 0 ask for the whole buffer, which CloneMesh relies on when it fills the
    // copy.
    return m_vb->Lock(0, 0, data, flags);
}

Result Mesh::UnlockVertexBuffer() {
    return m_vb->Unlock();
}

Result Mesh::LockIndexBuffer(uint32_t flags, void** data) {
    return m_ib->Lock(0, 0, data, flags);
}

Result Mesh::UnlockIndexBuffer() {
    return m_ib->Unlock();
}

Result Mesh::LockAttributeBuffer(uint32_t flags, uint32_t** data) {
    // Only one attribute lock can be open at a time, whether for reading or writing.
    if (data == nullptr || m_attributesLocked) {
        return kInvalidCall;
    }
    m_attributesLocked = true;
    *data = m_attributes.data();
    // A caller that may change the attributes makes the table and the runs stale.
    if ((flags & lock::ReadOnly) == 0) {
        // With the table empty, DrawSubset falls back to the runs until a new table is set.
        m_table.clear();
        ++m_attributeVersion;
    }
    return kOk;
}

Result Mesh::UnlockAttributeBuffer() {
    if (!m_attributesLocked) {
        return kInvalidCall;
    }
    m_attributesLocked = false;
    // A draw during the lock may have cached runs from half-written ids under the current version.
    // Counting up again makes the next draw rebuild them from the final ids.
    ++m_attributeVersion;
    return kOk;
}

Result Mesh::GetAttributeTable(AttributeRange* table, uint32_t* size) const {
    if (size == nullptr) {
        return kInvalidCall;
    }
    // A caller can pass a null table to learn the size first, then call again with room for that
    // many entries.
    if (table != nullptr) {
        std::copy(m_table.begin(), m_table.end(), table);
    }
    *size = static_cast<uint32_t>(m_table.size());
    return kOk;
}

Result Mesh::SetAttributeTable(const AttributeRange* table, uint32_t size) {
    if (table == nullptr && size != 0) {
        return kInvalidCall;
    }
    for (uint32_t i = 0; i < size; ++i) {
        const AttributeRange& a = table[i];
        // Subtracting instead of adding avoids wraparound: start 10 plus count 0xFFFFFFFF would
        // wrap to 9 and pass. The start is tested first so that the subtraction can't go below
        // zero.
        if (a.faceStart > m_faces || a.faceCount > m_faces - a.faceStart || a.vertexStart > m_vertices ||
            a.vertexCount > m_vertices - a.vertexStart) {
            return kInvalidCall;
        }
    }
    // A null table with size 0 gets here and clears the table, which sends DrawSubset back to the
    // runs.
    m_table.assign(table, table + size);
    return kOk;
}

uint32_t Mesh::IndexAt(uint32_t position) const {
    return m_ib->IndexAt(position);
}

std::vector<AttributeRange> AttributeRuns(const Mesh& mesh, const uint32_t* attributes) {
    std::vector<AttributeRange> runs;
    uint32_t faces = mesh.GetNumFaces();
    // The inner loop moves f on by at least one face, so each run has faces and low ends up no
    // greater than high. Ids 0, 0, 1, 0 give three runs, two of them with id 0.
    for (uint32_t f = 0; f < faces;) {
        AttributeRange r;
        r.attribId = attributes[f];
        r.faceStart = f;
        uint32_t low = 0xFFFFFFFFu, high = 0;
        while (f < faces && attributes[f] == r.attribId) {
            for (uint32_t k = 0; k < 3; ++k) {
                uint32_t v = mesh.IndexAt(f * 3 + k);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            ++f;
        }
        r.faceCount = f - r.faceStart;
        r.vertexStart = low;
        // The range spans the lowest to the highest index used, including unused vertices between
        // them: indices from 4 to 9 give start 4 and count 6.
        r.vertexCount = high - low + 1;
        runs.push_back(r);
    }
    return runs;
}

const std::vector<AttributeRange>& Mesh::CurrentRuns() {
    const uint64_t indexVersion = m_ib->Store().Version();
    // While either buffer is locked, the holder can write through the pointer without a version
    // changing, so the runs are rebuilt on each call. Otherwise matching versions mean that the
    // cache still fits.
    if (m_attributesLocked || m_ib->Store().IsLocked() || indexVersion != m_runsIndexVersion ||
        m_attributeVersion != m_runsAttributeVersion) {
        m_runs = AttributeRuns(*this, m_attributes.data());
        m_runsIndexVersion = indexVersion;
        m_runsAttributeVersion = m_attributeVersion;
    }
    return m_runs;
}

Result Mesh::DrawSubset(uint32_t attribId) {
    Device* device = m_device.Get();
    Result r = m_fvf != 0 ? device->SetFVF(m_fvf) : device->SetVertexDeclaration(m_declaration.Get());
    if (Failed(r)) {
        return r;
    }
    device->SetStreamSource(0, m_vb.Get(), 0, m_stride);
    device->SetIndices(m_ib.Get());
    const std::vector<AttributeRange>* ranges = m_table.empty() ? &CurrentRuns() : &m_table;
    r = kOk;
    for (const AttributeRange& a : *ranges) {
        // An id that no range carries draws nothing and still returns kOk.
        if (a.attribId != attribId || a.faceCount == 0) {
            continue;
        }
        r = device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, a.vertexStart, a.vertexCount, a.faceStart * 3,
                                         a.faceCount);
        // In a table the first non-empty range with the id is taken as the whole subset. Runs can
        // repeat an id, so there the loop goes on to the end.
        if (Failed(r) || !m_table.empty()) {
            break;
        }
    }
    return r;
}

Result Mesh::CloneMeshFVF(uint32_t options, uint32_t fvf, Device* device, Mesh** out) const {
    // Cleared before the FVF conversion, which can fail before CloneMesh is reached.
    if (out != nullptr) {
        *out = nullptr;
    }
    VertexElement declaration[kMaxDeclLength];
    Result r = DeclaratorFromFVF(fvf, declaration);
    if (Failed(r)) {
        return r;
    }
    return CloneMesh(options, declaration, device, out);
}

namespace {

// Copies one element of a vertex into another layout's element, converting between float widths
// and packed colours.
void ConvertElement(const uint8_t* from, uint8_t fromType, uint8_t* to, uint8_t toType) {
    // Equal types are copied byte for byte, which also covers the kinds that the conversion below
    // doesn't handle.
    if (fromType == toType) {
        std::memcpy(to, from, ElementTypeSize(toType));
        return;
    }
    // Components that the source lacks stay 0, so a Float3 turned into a Float4 gets w = 0.
    float values[4] = {0, 0, 0, 0};
    if (fromType <= elemtype::Float4) {
        // Relies on the float types being numbered from 0 by component count: type 2 holds three
        // floats, 12 bytes.
        std::memcpy(values, from, (fromType + 1u) * 4);
    } else if (fromType == elemtype::Color) {
        uint32_t argb = 0;
        std::memcpy(&argb, from, 4);
        Color c = Color::FromArgb(argb);
        values[0] = c.r, values[1] = c.g, values[2] = c.b, values[3] = c.a;
    } else {
        // Other source kinds have no conversion, and the destination bytes are left as they are.
        return;
    }
    if (toType <= elemtype::Float4) {
        std::memcpy(to, values, (toType + 1u) * 4);
    } else if (toType == elemtype::Color) {
        // Packing clamps each channel to 0 to 255, so floats outside 0 to 1 are not restored by
        // converting back.
        uint32_t argb = Color(values[0], values[1], values[2], values[3]).ToArgb();
        std::memcpy(to, &argb, 4);
    }
}

} // namespace

Result Mesh::CloneMesh(uint32_t options, const VertexElement* declaration, Device* device, Mesh** out) const {
    if (out == nullptr || declaration == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // A null device means the clone lives on the same device as this mesh.
    if (device == nullptr) {
        device = m_device.Get();
    }
    Ref<Mesh> clone;
    Result r = Create(m_faces, m_vertices, options, declaration, device, clone.Out());
    if (Failed(r)) {
        return r;
    }
    // Reads the stored bytes directly, without locking the source.
    const uint8_t* src = m_vb->Store().Data();
    uint8_t* dst = nullptr;
    r = clone->LockVertexBuffer(0, reinterpret_cast<void**>(&dst));
    if (Failed(r)) {
        return r;
    }
    uint32_t newLength = DeclLength(declaration), oldLength = DeclLength(m_elements.data());
    for (uint32_t e = 0; e < newLength; ++e) {
        const VertexElement& to = declaration[e];
        const VertexElement* from = nullptr;
        for (uint32_t o = 0; o < oldLength; ++o) {
            // Elements are paired by meaning, usage and usage index, so offsets, order and types
            // may differ between the layouts. The first match wins.
            if (m_elements[o].usage == to.usage && m_elements[o].usageIndex == to.usageIndex) {
                from = &m_elements[o];
                break;
            }
        }
        // An element that the source lacks is not written in the clone.
        if (from == nullptr) {
            continue;
        }
        for (uint32_t v = 0; v < m_vertices; ++v) {
            // Each side steps by its own stride, as the two layouts can differ in size.
            ConvertElement(src + static_cast<size_t>(v) * m_stride + from->offset, from->type,
                           dst + static_cast<size_t>(v) * clone->m_stride + to.offset, to.type);
        }
    }
    clone->UnlockVertexBuffer();
    uint8_t* indices = nullptr;
    clone->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    bool wide = (options & meshflag::Use32Bit) != 0;
    for (uint32_t i = 0; i < m_faces * 3; ++i) {
        uint32_t v = IndexAt(i);
        if (wide) {
            std::memcpy(indices + i * 4, &v, 4);
        } else {
            // Create has refused more than 65535 vertices without Use32Bit, so an index below the
            // vertex count keeps its value in 16 bits.
            auto s = static_cast<uint16_t>(v);
            std::memcpy(indices + i * 2, &s, 2);
        }
    }
    clone->UnlockIndexBuffer();
    clone->m_attributes = m_attributes;
    // The table is copied without the checks of SetAttributeTable, because the clone has the same
    // face and vertex counts and the same face order.
    clone->m_table = m_table;
    *out = clone.Detach();
    return kOk;
}

} // namespace gfx
