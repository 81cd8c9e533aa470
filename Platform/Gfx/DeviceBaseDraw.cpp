// The device's buffers, vertex declarations, draws from buffers, cube and volume textures, surface
// copies and shader programs: state kept, calls checked, resources made in memory.
#include "Platform/Gfx/DeviceBase.h"

#include "Platform/Gfx/CubeTexture.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"

#include <cstring>

namespace gfx {

// Turns calls on buffers, declarations, surfaces and shader programs into checked changes of the
// shared m_state, or into requests for the concrete device. A setter announces a real change
// through BeforeStateChange before it writes, so draws already gathered are still finished under
// the old state; setting the same value again costs nothing. The draw calls take the layout,
// stream and indices from m_state, check that the vertices used lie inside the stream buffer and
// hand a DrawRequest to DoDraw. Buffers, textures and programs are created with m_hub, by which
// the setters here later refuse those of another device.
bool SameDrawState(const DeviceState& a, const DeviceState& b) {
    auto samePointers = [](const auto& x, const auto& y) {
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i].Get() != y[i].Get()) {
                return false;
            }
        }
        return true;
    };
    // Resources compare by address, so equal states say nothing about whether a buffer or texture
    // was rewritten in between. Shader parameters compare byte for byte. A field added to
    // DeviceState that affects drawing needs its own term here, or draws that differ in it would
    // count as alike.
    return a.render == b.render && a.view == b.view && a.projection == b.projection &&
           a.textureTransforms == b.textureTransforms && a.stages == b.stages && a.samplers == b.samplers &&
           samePointers(a.textures, b.textures) && a.material == b.material && a.lights == b.lights &&
           a.lightEnabled == b.lightEnabled && a.fvf == b.fvf && a.declaration.Get() == b.declaration.Get() &&
           a.viewport == b.viewport && a.scissor == b.scissor && a.stream.Get() == b.stream.Get() &&
           a.streamOffset == b.streamOffset && a.streamStride == b.streamStride && a.indices.Get() == b.indices.Get() &&
           a.program.Get() == b.program.Get() && samePointers(a.shaderTextures, b.shaderTextures) &&
           a.shaderParameters == b.shaderParameters;
}

// Works from the given state alone, so it also suits a saved copy, and leaves the layout cached by
// CurrentLayout untouched. A declaration takes precedence over the vertex format.
VertexLayout LayoutOfState(const DeviceState& s) {
    if (s.declaration) {
        std::vector<VertexElement> elements = s.declaration->Elements();
        // LayoutOf receives a bare pointer with no count, so the end marker has to close the list.
        elements.push_back(kDeclEnd);
        return LayoutOf(elements.data());
    }
    return LayoutOf(s.fvf);
}

// Rebuilds m_layout only when its source changes. The two keys name that source: a declaration
// pointer with m_layoutFvf at 0xFFFFFFFF, or a null pointer with the vertex format. Both are
// tested because either kind of source can follow the other. On a new device the keys are null and
// 0xFFFFFFFF, so a first call with format 0 and no declaration still builds a layout. The returned
// reference is to the member itself, which a later call may overwrite.
const VertexLayout& DeviceBase::CurrentLayout() {
    const VertexDeclaration* decl = m_state.declaration.Get();
    if (decl != nullptr) {
        if (m_layoutDeclaration != decl || m_layoutFvf != 0xFFFFFFFFu) {
            std::vector<VertexElement> elements = decl->Elements();
            elements.push_back(kDeclEnd);
            m_layout = LayoutOf(elements.data());
            m_layoutDeclaration = decl;
            m_layoutFvf = 0xFFFFFFFFu;
        }
    } else if (m_layoutDeclaration != nullptr || m_layoutFvf != m_state.fvf) {
        m_layout = LayoutOf(m_state.fvf);
        m_layoutFvf = m_state.fvf;
        m_layoutDeclaration = nullptr;
    }
    return m_layout;
}

// The hub given to the buffer is what SetStreamSource compares to tell whether the buffer belongs
// to this device.
Result DeviceBase::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    return VertexBuffer::Create(length, usage, fvf, pool, m_hub, out);
}

Result DeviceBase::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    return IndexBuffer::Create(length, usage, format, pool, m_hub, out);
}

// Takes no hub, unlike the buffers, so a declaration is not tied to one device and
// SetVertexDeclaration has no ownership test to make.
Result DeviceBase::CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) {
    return VertexDeclaration::Create(elements, out);
}

Result DeviceBase::SetVertexDeclaration(VertexDeclaration* declaration) {
    if (!OnDeviceThread()) {
        return Refused("SetVertexDeclaration");
    }
    if (m_state.declaration.Get() != declaration) {
        BeforeStateChange();
        m_state.declaration = Ref<VertexDeclaration>::Share(declaration);
        // The vertex format follows the declaration, so a format set earlier does not come back
        // when the declaration is removed: a null declaration leaves 0.
        m_state.fvf = declaration != nullptr ? declaration->Fvf() : 0;
    }
    return kOk;
}

// Copies the device's Ref into a temporary and detaches that, so the caller gets a reference of
// its own while the device keeps the one in m_state. The other getters here work the same way.
Result DeviceBase::GetVertexDeclaration(VertexDeclaration** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<VertexDeclaration>(m_state.declaration).Detach();
    return kOk;
}

Result DeviceBase::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    // An offset must fall inside the buffer: with a length of 1000, 999 is accepted and 1000
    // refused. The draw calls rely on this when they subtract the offset from the length without a
    // test of their own.
    if (stream != 0 || (buffer != nullptr && (!Ours(buffer->Store().Hub()) || offset >= buffer->Length()))) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetStreamSource");
    }
    if (m_state.stream.Get() != buffer || m_state.streamOffset != offset || m_state.streamStride != stride) {
        BeforeStateChange();
        m_state.stream = Ref<VertexBuffer>::Share(buffer);
        // Unbinding also clears offset and stride, so states without a stream don't differ by
        // leftovers of the last one.
        m_state.streamOffset = buffer != nullptr ? offset : 0;
        m_state.streamStride = buffer != nullptr ? stride : 0;
    }
    return kOk;
}

Result DeviceBase::GetStreamSource(uint32_t stream, VertexBuffer** out, uint32_t* offset, uint32_t* stride) {
    if (stream != 0 || out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<VertexBuffer>(m_state.stream).Detach();
    if (offset != nullptr) {
        *offset = m_state.streamOffset;
    }
    if (stride != nullptr) {
        *stride = m_state.streamStride;
    }
    return kOk;
}

Result DeviceBase::SetIndices(IndexBuffer* buffer) {
    if (buffer != nullptr && !Ours(buffer->Store().Hub())) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetIndices");
    }
    if (m_state.indices.Get() != buffer) {
        BeforeStateChange();
        m_state.indices = Ref<IndexBuffer>::Share(buffer);
    }
    return kOk;
}

Result DeviceBase::GetIndices(IndexBuffer** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<IndexBuffer>(m_state.indices).Detach();
    return kOk;
}

Result DeviceBase::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    if (!OnDeviceThread()) {
        return Refused("DrawPrimitive");
    }
    // Comes after the thread check because it may rewrite the cached layout, which belongs to the
    // device's thread.
    const VertexLayout& layout = CurrentLayout();
    VertexBuffer* vb = m_state.stream.Get();
    uint32_t stride = m_state.streamStride;
    if (!m_inScene || vb == nullptr || vb->Store().IsLocked() || primitiveCount == 0 || !IsValidPrimitive(type) ||
        !layout.valid || stride < layout.size) {
        return kInvalidCall;
    }
    uint64_t count = VertexCountFor(type, primitiveCount);
    // Whole vertices left after the offset; a partial one at the end doesn't count. With length
    // 1000, offset 100 and stride 32, 900 / 32 gives 28, so a start of 20 allows 8 vertices and no
    // more. The 64-bit sum below keeps a huge startVertex from wrapping round to a small number
    // and passing.
    uint64_t capacity = (vb->Length() - m_state.streamOffset) / stride;
    if (startVertex + count > capacity) {
        return kInvalidCall;
    }
    DrawRequest d;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.stride = stride;
    d.firstVertex = startVertex;
    d.vertexCount = static_cast<uint32_t>(count);
    d.vertexBuffer = vb;
    d.streamOffset = m_state.streamOffset;
    d.startVertex = startVertex;
    // Points at the device's cached layout, so a device that keeps the draw beyond DoDraw has to
    // copy what it needs.
    d.layout = &layout;
    return DoDraw(d);
}

Result DeviceBase::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t startIndex, uint32_t primitiveCount) {
    if (!OnDeviceThread()) {
        return Refused("DrawIndexedPrimitive");
    }
    const VertexLayout& layout = CurrentLayout();
    VertexBuffer* vb = m_state.stream.Get();
    IndexBuffer* ib = m_state.indices.Get();
    uint32_t stride = m_state.streamStride;
    if (!m_inScene || vb == nullptr || ib == nullptr || vb->Store().IsLocked() || ib->Store().IsLocked() ||
        primitiveCount == 0 || !IsValidPrimitive(type) || !layout.valid || stride < layout.size) {
        return kInvalidCall;
    }
    uint32_t indexCount = VertexCountFor(type, primitiveCount);
    uint32_t low = 0, high = 0;
    // The lowest and highest index actually used decide which vertices the draw touches.
    if (!ib->IndexRange(startIndex, indexCount, &low, &high)) {
        return kInvalidCall;
    }
    // Every vertex the indices reach must lie in the buffer; the announced range is only a hint.
    int64_t first = static_cast<int64_t>(baseVertex) + low, last = static_cast<int64_t>(baseVertex) + high;
    int64_t capacity = (vb->Length() - m_state.streamOffset) / stride;
    // Signed 64-bit values let a negative base vertex through as long as the sum stays in the
    // buffer: base -3 with lowest index 4 starts at vertex 1, while lowest index 2 gives -1 and is
    // refused.
    if (first < 0 || last >= capacity) {
        return kInvalidCall;
    }
    (void)minIndex;
    (void)vertexCount;
    DrawRequest d;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.stride = stride;
    d.firstVertex = static_cast<uint32_t>(first);
    // Both ends are included: base 10 with indices from 2 to 5 uses vertices 12 to 15, hence 4.
    d.vertexCount = static_cast<uint32_t>(last - first + 1);
    d.indexFormat = ib->GetFormat();
    d.indexCount = indexCount;
    d.vertexBuffer = vb;
    d.streamOffset = m_state.streamOffset;
    d.indexBuffer = ib;
    d.baseVertex = baseVertex;
    d.startIndex = startIndex;
    d.layout = &layout;
    return DoDraw(d);
}

Result DeviceBase::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                     CubeTexture** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    return CubeTexture::Create(edge, levels, usage, format, pool, m_hub, out);
}

Result DeviceBase::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                       Format format, Pool pool, VolumeTexture** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    return VolumeTexture::Create(width, height, depth, levels, usage, format, pool, m_hub, out);
}

Result DeviceBase::UpdateSurface(Surface* source, const Rect* sourceRect, Surface* dest, const Point* destPoint) {
    if (source == nullptr || dest == nullptr) {
        return kInvalidCall;
    }
    Rect from{0, 0, static_cast<int32_t>(source->Width()), static_cast<int32_t>(source->Height())};
    if (sourceRect != nullptr) {
        from = *sourceRect;
    }
    Point at = destPoint != nullptr ? *destPoint : Point{};
    // The source rectangle gives the size and the point only the position: a 16 by 8 source placed
    // at (4, 2) fills (4, 2) to (20, 10). Nothing is clipped; a target reaching past the
    // destination is refused.
    Rect to{at.x, at.y, at.x + (from.right - from.left), at.y + (from.bottom - from.top)};
    if (to.left < 0 || to.top < 0 || to.right > static_cast<int32_t>(dest->Width()) ||
        to.bottom > static_cast<int32_t>(dest->Height())) {
        return kInvalidCall;
    }
    return CopySurfaceRect(source, from, dest, to);
}

Result DeviceBase::CreateShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                       ShaderProgram** out, std::string* errors) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    // Held in a Ref until the end, so a failed compile releases the program and out is written
    // only on success.
    Ref<ShaderProgram> program;
    Result r = ShaderProgram::Create(vertexSource, fragmentSource, m_hub, program.Out());
    if (Failed(r)) {
        return r;
    }
    // Compiling is tied to the device's thread. From another thread the program is handed out
    // uncompiled and this call leaves errors untouched.
    if (OnDeviceThread()) {
        r = CompileProgram(*program, errors);
        if (Failed(r)) {
            return r;
        }
    }
    *out = program.Detach();
    return kOk;
}

Result DeviceBase::SetShaderProgram(ShaderProgram* program) {
    if (program != nullptr && !Ours(program->Hub())) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetShaderProgram");
    }
    if (m_state.program.Get() != program) {
        BeforeStateChange();
        m_state.program = Ref<ShaderProgram>::Share(program);
    }
    return kOk;
}

Result DeviceBase::GetShaderProgram(ShaderProgram** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<ShaderProgram>(m_state.program).Detach();
    return kOk;
}

Result DeviceBase::SetShaderParameters(const void* data, uint32_t size) {
    if (data == nullptr && size != 0) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetShaderParameters");
    }
    std::vector<uint8_t>& block = m_state.shaderParameters;
    // The size is compared first, so memcmp never reads past the stored block, and it is skipped
    // for size 0, where data may be null. Null with size 0 empties the block.
    if (block.size() != size || (size != 0 && std::memcmp(block.data(), data, size) != 0)) {
        BeforeStateChange();
        const auto* bytes = static_cast<const uint8_t*>(data);
        block.assign(bytes, bytes + size);
    }
    return kOk;
}

Result DeviceBase::SetShaderTexture(uint32_t unit, BaseTexture* texture) {
    // The unit is checked before it indexes the array below.
    if (unit >= kMaxShaderTextures || (texture != nullptr && !Ours(texture->OwnerHub()))) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetShaderTexture");
    }
    if (m_state.shaderTextures[unit].Get() != texture) {
        BeforeStateChange();
        m_state.shaderTextures[unit] = Ref<BaseTexture>::Share(texture);
    }
    return kOk;
}

} // namespace gfx
