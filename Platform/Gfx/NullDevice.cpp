// The recording null device.
#include "Platform/Gfx/NullDevice.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace gfx {

// Implements a device that notes calls in m_calls and then passes them to DeviceBase, which keeps
// the state and does the checking. A typical method makes an entry with Record, adds what does not
// fit in its four numbers, and hands the real work to Run, which may substitute a failure queued
// by FailNext and stores the result in the entry. Draw calls also publish their entry through
// m_drawRecord, so that DoDraw can attach the vertices and indices used. Clearing and presenting
// work on real pixels in memory, with m_front holding the last presented picture.
const char* CallKindName(CallKind kind) {
    // Indexed by the numeric value of the kind, so the order here must follow the enumerators
    // exactly; a name put in the wrong place shifts the ones after it.
    static const char* const kNames[] = {
        "BeginScene",
        "EndScene",
        "Present",
        "Clear",
        "Reset",
        "SetRenderState",
        "GetRenderState",
        "SetTransform",
        "GetTransform",
        "MultiplyTransform",
        "SetTexture",
        "SetTextureStageState",
        "SetSamplerState",
        "SetMaterial",
        "SetLight",
        "LightEnable",
        "SetFVF",
        "SetViewport",
        "GetViewport",
        "SetRenderTarget",
        "GetRenderTarget",
        "SetDepthStencilSurface",
        "DrawPrimitiveUP",
        "DrawIndexedPrimitiveUP",
        "CreateTexture",
        "CreateOffscreenPlainSurface",
        "CreateRenderTarget",
        "CreateDepthStencilSurface",
        "GetRenderTargetData",
        "GetFrontBufferData",
        "CreateVertexBuffer",
        "CreateIndexBuffer",
        "SetVertexDeclaration",
        "SetStreamSource",
        "SetIndices",
        "DrawPrimitive",
        "DrawIndexedPrimitive",
        "CreateCubeTexture",
        "CreateVolumeTexture",
        "UpdateSurface",
        "SetShaderProgram",
        "SetShaderParameters",
        "SetShaderTexture",
        "SetScissorRect",
    };
    uint32_t i = static_cast<uint32_t>(kind);
    // The bound comes from the table itself, so a kind past its end yields "Unknown" instead of
    // reading beyond it.
    return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "Unknown";
}

namespace {

const char* TransformName(uint32_t t) {
    switch (static_cast<TransformState>(t)) {
    case TransformState::World:
        return "World";
    case TransformState::View:
        return "View";
    case TransformState::Projection:
        return "Projection";
    default:
        // Values 16 to 23 are the texture matrices of stages 0 to 7; they share one name, so the
        // text does not tell the stage.
        return t >= 16 && t < 24 ? "Texture" : "Unknown";
    }
}

// Declared separately because GCC does not accept the attribute on a definition. It lets the
// compiler check the arguments against the format string.
std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    // Text longer than 255 characters is cut off, still terminated.
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

} // namespace

// What a, b, c and d mean depends on the kind, so each case must agree with the Record call in the
// method of that name; changing the one means changing the other.
std::string DeviceCall::ToString() const {
    const char* name = CallKindName(kind);
    switch (kind) {
    case CallKind::SetRenderState:
    case CallKind::GetRenderState:
        return Printf("%s(%s, %u)", name, RenderStateName(static_cast<RenderState>(a)), b);
    case CallKind::SetTransform:
    case CallKind::GetTransform:
    case CallKind::MultiplyTransform:
        return Printf("%s(%s)", name, TransformName(a));
    case CallKind::SetTexture:
        return Printf("%s(%u, %s)", name, a, object != nullptr ? "texture" : "null");
    case CallKind::SetTextureStageState:
        return Printf("%s(%u, %s, %u)", name, a, TextureStageStateName(static_cast<TextureStageState>(b)), c);
    case CallKind::SetSamplerState:
        return Printf("%s(%u, %s, %u)", name, a, SamplerStateName(static_cast<SamplerState>(b)), c);
    case CallKind::SetLight:
    case CallKind::LightEnable:
        return Printf("%s(%u, %u)", name, a, b);
    case CallKind::SetFVF:
        return Printf("%s(0x%X)", name, a);
    case CallKind::SetViewport:
    case CallKind::GetViewport:
        return Printf("%s(%u, %u, %u, %u)", name, a, b, c, d);
    case CallKind::SetScissorRect:
        // Record stores the edges as unsigned, so they are turned back here: a left edge of -5 is
        // kept as 0xFFFFFFFB and prints as -5.
        return Printf("%s(%d, %d, %d, %d)", name, static_cast<int32_t>(a), static_cast<int32_t>(b),
                      static_cast<int32_t>(c), static_cast<int32_t>(d));
    case CallKind::Clear:
        // Depth and stencil are in c and d of the entry but are left out of the text.
        return Printf("%s(%u, 0x%08X)", name, a, b);
    case CallKind::DrawPrimitiveUP:
    case CallKind::DrawIndexedPrimitiveUP:
    case CallKind::DrawPrimitive:
    case CallKind::DrawIndexedPrimitive:
        // b is the primitive count and c the stride; the start position that the buffer draws keep
        // in d is not printed.
        return Printf("%s(%s, %u, %u)", name, PrimitiveTypeName(static_cast<PrimitiveType>(a)), b, c);
    case CallKind::SetStreamSource:
        return Printf("%s(%u, %s, %u, %u)", name, a, object != nullptr ? "buffer" : "null", b, c);
    case CallKind::SetIndices:
    case CallKind::SetVertexDeclaration:
    case CallKind::SetShaderProgram:
        return Printf("%s(%s)", name, object != nullptr ? "object" : "null");
    case CallKind::SetShaderTexture:
        return Printf("%s(%u, %s)", name, a, object != nullptr ? "texture" : "null");
    case CallKind::SetShaderParameters:
        return Printf("%s(%u)", name, a);
    case CallKind::CreateTexture:
    case CallKind::CreateOffscreenPlainSurface:
    case CallKind::CreateRenderTarget:
    case CallKind::CreateDepthStencilSurface:
        return Printf("%s(%u, %u, %s)", name, a, b, FormatName(static_cast<gfx::Format>(c)));
    // Kinds without a case, cube and volume texture creation among them, print only their name,
    // though their entries may hold numbers.
    default:
        return Printf("%s()", name);
    }
}

// Reads four bytes of the vertices captured by DoDraw. It depends on c being the stride, so it
// makes sense only for draw entries, and vertex counts from the first captured vertex. With stride
// 24, vertex 2 at offset 16 is byte 64, which needs at least 68 bytes captured; beyond the end the
// answer is 0.
uint32_t DeviceCall::VertexWord(size_t vertex, size_t offset) const {
    uint32_t stride = c;
    size_t at = vertex * stride + offset;
    uint32_t v = 0;
    if (at + 4 <= vertices.size()) {
        std::memcpy(&v, vertices.data() + at, 4);
    }
    return v;
}

float DeviceCall::VertexFloat(size_t vertex, size_t offset) const {
    // The word is taken as the bit pattern of a float, not converted by value; a read past the end
    // thus gives 0.0.
    return BitsFloat(VertexWord(vertex, offset));
}

NullDevice::NullDevice() = default;

// Writes null to out before anything can fail, so the caller sees a device only on success. Until
// Detach hands it over, the local Ref owns the device, and a failed initialisation releases it on
// return.
Result NullDevice::Create(const PresentParams& params, NullDevice** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    Ref<NullDevice> device = Ref<NullDevice>::Adopt(new (std::nothrow) NullDevice());
    if (!device) {
        return kOutOfMemory;
    }
    Result r = device->InitialiseTargets(params, std::make_shared<ResourceHub>());
    if (Failed(r)) {
        return r;
    }
    *out = device.Detach();
    return kOk;
}

// Appends an entry and returns its index, not a pointer, since m_calls may move its storage when
// it grows. While recording is off it returns kNoRecord, which callers must test before indexing.
size_t NullDevice::Record(CallKind kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (!m_recording) {
        return kNoRecord;
    }
    DeviceCall call;
    call.kind = kind;
    call.a = a;
    call.b = b;
    call.c = c;
    call.d = d;
    m_calls.push_back(std::move(call));
    return m_calls.size() - 1;
}

// Removes and returns the oldest failure queued for the kind, leaving those of other kinds in
// place. Two failures queued for one kind therefore hit its next two calls, in the order queued.
Result NullDevice::TakeFailure(CallKind kind) {
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (it->first == kind) {
            Result r = it->second;
            m_failures.erase(it);
            return r;
        }
    }
    return kOk;
}

// The entry is already made when this runs, so a call that fails, or is made to fail, is still on
// record. An injected failure replaces the body entirely: DeviceBase is not reached and its state
// stays as it was. Injection works with recording off too.
template <class F> Result NullDevice::Run(size_t record, CallKind kind, F&& body) {
    Result injected = TakeFailure(kind);
    Result r = Failed(injected) ? injected : body();
    if (record != kNoRecord) {
        // Looked up only after the body has run, as the body may have added entries and moved the
        // storage.
        m_calls[record].result = r;
    }
    return r;
}

// The failure waits until a call of that kind comes, however many other calls happen before it.
void NullDevice::FailNext(CallKind kind, Result result) {
    m_failures.emplace_back(kind, result);
}

// m_lost is 0 for a working device, 1 for lost and 2 for ready to be reset. Passing false only
// moves 1 to 2; getting back to 0 takes a successful Reset. This gives callers the usual sequence
// of waiting, resetting and going on.
void NullDevice::SetLost(bool lost) {
    if (lost) {
        m_lost = 1;
    } else if (m_lost == 1) {
        m_lost = 2;
    }
}

// Counts entries whatever their result, so failed calls are included and calls made with recording
// off are not.
size_t NullDevice::CountCalls(CallKind kind) const {
    size_t n = 0;
    for (const DeviceCall& c : m_calls) {
        n += c.kind == kind ? 1 : 0;
    }
    return n;
}

std::vector<std::string> NullDevice::CallLines() const {
    std::vector<std::string> lines;
    for (const DeviceCall& c : m_calls) {
        lines.push_back(c.ToString());
    }
    return lines;
}

// Makes no entry, so polling it does not fill the call list.
Result NullDevice::TestCooperativeLevel() {
    return m_lost == 1 ? kDeviceLost : m_lost == 2 ? kDeviceNotReset : kOk;
}

Result NullDevice::BeginScene() {
    return Run(Record(CallKind::BeginScene), CallKind::BeginScene, [&] { return DeviceBase::BeginScene(); });
}

Result NullDevice::EndScene() {
    return Run(Record(CallKind::EndScene), CallKind::EndScene, [&] { return DeviceBase::EndScene(); });
}

Result NullDevice::Present() {
    return Run(Record(CallKind::Present), CallKind::Present, [&] { return DeviceBase::Present(); });
}

Result NullDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) {
    // The depth is stored by its bit pattern, because the entry holds whole numbers; the
    // rectangles are not recorded.
    return Run(Record(CallKind::Clear, flags, color, FloatBits(z), stencil), CallKind::Clear,
               [&] { return DeviceBase::Clear(rectCount, rects, flags, color, z, stencil); });
}

Result NullDevice::Reset(const PresentParams& params) {
    return Run(Record(CallKind::Reset, params.backBufferWidth, params.backBufferHeight), CallKind::Reset, [&] {
        Result r = DeviceBase::Reset(params);
        // Only a successful reset ends the lost state. The old front picture goes with it, so a
        // read before the next present gives black.
        if (Succeeded(r)) {
            m_lost = 0;
            m_front.clear();
        }
        return r;
    });
}

Result NullDevice::SetRenderState(RenderState state, uint32_t value) {
    return Run(Record(CallKind::SetRenderState, static_cast<uint32_t>(state), value), CallKind::SetRenderState,
               [&] { return DeviceBase::SetRenderState(state, value); });
}

Result NullDevice::GetRenderState(RenderState state, uint32_t* value) {
    size_t rec = Record(CallKind::GetRenderState, static_cast<uint32_t>(state));
    return Run(rec, CallKind::GetRenderState, [&] {
        Result r = DeviceBase::GetRenderState(state, value);
        // The value is known only after the base call, so it is added to the entry afterwards, and
        // only on success, when value is known to be filled.
        if (Succeeded(r) && rec != kNoRecord) {
            m_calls[rec].b = *value;
        }
        return r;
    });
}

Result NullDevice::SetTransform(TransformState state, const Matrix* m) {
    size_t rec = Record(CallKind::SetTransform, static_cast<uint32_t>(state));
    // Stored before the call runs, so the entry shows the requested matrix even when the call
    // fails. A null matrix is still recorded as a call and passed on for DeviceBase to judge.
    if (rec != kNoRecord && m != nullptr) {
        m_calls[rec].matrix = *m;
    }
    return Run(rec, CallKind::SetTransform, [&] { return DeviceBase::SetTransform(state, m); });
}

Result NullDevice::GetTransform(TransformState state, Matrix* out) {
    size_t rec = Record(CallKind::GetTransform, static_cast<uint32_t>(state));
    return Run(rec, CallKind::GetTransform, [&] {
        Result r = DeviceBase::GetTransform(state, out);
        // The opposite order from SetTransform: here the matrix is an output and exists only once
        // the base call has succeeded.
        if (Succeeded(r) && rec != kNoRecord) {
            m_calls[rec].matrix = *out;
        }
        return r;
    });
}

Result NullDevice::MultiplyTransform(TransformState state, const Matrix* m) {
    size_t rec = Record(CallKind::MultiplyTransform, static_cast<uint32_t>(state));
    if (rec != kNoRecord && m != nullptr) {
        // This is the factor passed in, not the product that results.
        m_calls[rec].matrix = *m;
    }
    return Run(rec, CallKind::MultiplyTransform, [&] { return DeviceBase::MultiplyTransform(state, m); });
}

Result NullDevice::SetTexture(uint32_t stage, Texture* texture) {
    size_t rec = Record(CallKind::SetTexture, stage);
    if (rec != kNoRecord) {
        m_calls[rec].object = texture;
    }
    return Run(rec, CallKind::SetTexture, [&] { return DeviceBase::SetTexture(stage, texture); });
}

Result NullDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    return Run(Record(CallKind::SetTextureStageState, stage, static_cast<uint32_t>(state), value),
               CallKind::SetTextureStageState, [&] { return DeviceBase::SetTextureStageState(stage, state, value); });
}

Result NullDevice::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    return Run(Record(CallKind::SetSamplerState, sampler, static_cast<uint32_t>(state), value),
               CallKind::SetSamplerState, [&] { return DeviceBase::SetSamplerState(sampler, state, value); });
}

Result NullDevice::SetMaterial(const Material* m) {
    // The entry shows only that a material was set, not its values.
    return Run(Record(CallKind::SetMaterial), CallKind::SetMaterial, [&] { return DeviceBase::SetMaterial(m); });
}

Result NullDevice::SetLight(uint32_t index, const Light* light) {
    // Only the index is recorded; the contents of the light are not.
    return Run(Record(CallKind::SetLight, index), CallKind::SetLight,
               [&] { return DeviceBase::SetLight(index, light); });
}

Result NullDevice::LightEnable(uint32_t index, bool enable) {
    return Run(Record(CallKind::LightEnable, index, enable ? 1 : 0), CallKind::LightEnable,
               [&] { return DeviceBase::LightEnable(index, enable); });
}

Result NullDevice::SetFVF(uint32_t fvf) {
    return Run(Record(CallKind::SetFVF, fvf), CallKind::SetFVF, [&] { return DeviceBase::SetFVF(fvf); });
}

Result NullDevice::SetViewport(const Viewport* vp) {
    // A null viewport cannot be read for its numbers, so it gets a plain entry and the base call
    // decides the result.
    size_t rec = vp != nullptr ? Record(CallKind::SetViewport, vp->x, vp->y, vp->width, vp->height)
                               : Record(CallKind::SetViewport);
    return Run(rec, CallKind::SetViewport, [&] { return DeviceBase::SetViewport(vp); });
}

Result NullDevice::SetScissorRect(const Rect* rect) {
    // Edges may be negative; the casts keep their bits, and ToString casts them back.
    size_t rec = rect != nullptr ? Record(CallKind::SetScissorRect, static_cast<uint32_t>(rect->left),
                                          static_cast<uint32_t>(rect->top), static_cast<uint32_t>(rect->right),
                                          static_cast<uint32_t>(rect->bottom))
                                 : Record(CallKind::SetScissorRect);
    return Run(rec, CallKind::SetScissorRect, [&] { return DeviceBase::SetScissorRect(rect); });
}

Result NullDevice::GetViewport(Viewport* out) {
    size_t rec = Record(CallKind::GetViewport);
    return Run(rec, CallKind::GetViewport, [&] {
        Result r = DeviceBase::GetViewport(out);
        if (Succeeded(r) && rec != kNoRecord) {
            // Filled in after success, in the same order as SetViewport, so that both print alike.
            m_calls[rec].a = out->x, m_calls[rec].b = out->y, m_calls[rec].c = out->width, m_calls[rec].d = out->height;
        }
        return r;
    });
}

Result NullDevice::SetRenderTarget(uint32_t index, Surface* target) {
    size_t rec = Record(CallKind::SetRenderTarget, index);
    if (rec != kNoRecord) {
        m_calls[rec].object = target;
    }
    return Run(rec, CallKind::SetRenderTarget, [&] { return DeviceBase::SetRenderTarget(index, target); });
}

Result NullDevice::GetRenderTarget(uint32_t index, Surface** out) {
    size_t rec = Record(CallKind::GetRenderTarget, index);
    return Run(rec, CallKind::GetRenderTarget, [&] {
        Result r = DeviceBase::GetRenderTarget(index, out);
        if (rec != kNoRecord && out != nullptr) {
            m_calls[rec].object = *out;
        }
        return r;
    });
}

Result NullDevice::SetDepthStencilSurface(Surface* surface) {
    size_t rec = Record(CallKind::SetDepthStencilSurface);
    if (rec != kNoRecord) {
        m_calls[rec].object = surface;
    }
    return Run(rec, CallKind::SetDepthStencilSurface, [&] { return DeviceBase::SetDepthStencilSurface(surface); });
}

Result NullDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    // m_drawRecord is set just for the length of the base call, which is how DoDraw finds the
    // entry to fill. It has to be cleared afterwards, or a later draw could write into this one.
    // If a failure is injected, DoDraw is not reached and the entry has no vertices.
    m_drawRecord = Record(CallKind::DrawPrimitiveUP, static_cast<uint32_t>(type), primitiveCount, stride);
    Result r = Run(m_drawRecord, CallKind::DrawPrimitiveUP,
                   [&] { return DeviceBase::DrawPrimitiveUP(type, primitiveCount, vertices, stride); });
    m_drawRecord = kNoRecord;
    return r;
}

Result NullDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                          uint32_t primitiveCount, const void* indices, Format indexFormat,
                                          const void* vertices, uint32_t stride) {
    // minIndex and vertexCount are not recorded as numbers; the captured vertices and indices take
    // their place.
    m_drawRecord = Record(CallKind::DrawIndexedPrimitiveUP, static_cast<uint32_t>(type), primitiveCount, stride);
    Result r = Run(m_drawRecord, CallKind::DrawIndexedPrimitiveUP, [&] {
        return DeviceBase::DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, indexFormat,
                                                  vertices, stride);
    });
    m_drawRecord = kNoRecord;
    return r;
}

// Copies what the draw uses into its entry, so the data can be examined after the caller has
// reused or freed its memory. Only the vertices in the draw's range are taken, and indices are
// renumbered to count from the first of them.
Result NullDevice::DoDraw(const DrawRequest& draw) {
    if (m_drawRecord == kNoRecord) {
        return kOk;
    }
    // This reference holds only as long as nothing is added to m_calls, so no recorded method may
    // be called below.
    DeviceCall& call = m_calls[m_drawRecord];
    call.fvf = State().fvf;
    call.object = State().textures[0].Get();
    // Vertices come either from a bound buffer, starting at the stream offset, or from the
    // caller's own memory.
    const uint8_t* base =
        draw.vertexBuffer != nullptr ? draw.vertexBuffer->Store().Data() + draw.streamOffset : draw.vertices;
    const uint8_t* first = base + static_cast<size_t>(draw.firstVertex) * draw.stride;
    call.vertices.assign(first, first + static_cast<size_t>(draw.vertexCount) * draw.stride);
    if (draw.indexBuffer != nullptr) {
        for (uint32_t i = 0; i < draw.indexCount; ++i) {
            // Adding baseVertex gives the vertex number in the buffer, and subtracting firstVertex
            // gives its place in the copy: index 5 with baseVertex 100 and firstVertex 102 becomes
            // 3. The sum is signed and 64 bits wide because baseVertex may be negative.
            int64_t index = static_cast<int64_t>(draw.indexBuffer->IndexAt(draw.startIndex + i)) + draw.baseVertex;
            call.indices.push_back(static_cast<uint32_t>(index - draw.firstVertex));
        }
        return kOk;
    }
    // Draws without indices have a null pointer here and leave the list empty.
    for (uint32_t i = 0; i < draw.indexCount && draw.indices != nullptr; ++i) {
        uint32_t index = draw.indexFormat == Format::Index16 ? static_cast<const uint16_t*>(draw.indices)[i]
                                                             : static_cast<const uint32_t*>(draw.indices)[i];
        // Indices from caller memory have no base vertex: index 12 with firstVertex 10 becomes 2.
        call.indices.push_back(index - draw.firstVertex);
    }
    return kOk;
}

// Clears colour only; the depth and stencil values are ignored, and a clear without the target
// flag succeeds without touching a pixel.
Result NullDevice::DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float, uint32_t) {
    Surface* target = CurrentRenderTarget();
    if ((flags & clear::Target) == 0 || target == nullptr) {
        return kOk;
    }
    for (const Rect& r : ClearAreas(State().viewport, rectCount, rects)) {
        LockedRect locked;
        // An area that cannot be locked is skipped, and the others are still cleared.
        if (Failed(target->LockRect(&locked, &r, lock::Discard))) {
            continue;
        }
        uint32_t bpp = BytesPerPixel(target->GetFormat());
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // The locked bits begin at the corner of the rectangle, not of the surface, so rows
            // and columns are counted from r.top and r.left. Rows are pitch bytes apart, which may
            // be more than their pixels take.
            uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y - r.top) * locked.pitch;
            for (int32_t x = r.left; x < r.right; ++x) {
                EncodePixel(target->GetFormat(), color, row + static_cast<size_t>(x - r.left) * bpp);
            }
        }
        target->UnlockRect();
    }
    return kOk;
}

// Keeps the back buffer as the front picture, decoded to one 32-bit value per pixel whatever the
// surface format. Later drawing to the back buffer therefore does not change what a front read
// returns.
Result NullDevice::DoPresent() {
    Surface* back = BackBufferSurface();
    uint32_t w = back->Width(), h = back->Height();
    m_front.assign(static_cast<size_t>(w) * h, 0);
    LockedRect locked;
    if (Failed(back->LockRect(&locked, nullptr, lock::ReadOnly))) {
        return kFail;
    }
    for (uint32_t y = 0; y < h; ++y) {
        // Source rows are pitch bytes apart, while m_front is packed with exactly w pixels a row.
        DecodeRow(back->GetFormat(), static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                  m_front.data() + static_cast<size_t>(y) * w, w);
    }
    back->UnlockRect();
    return kOk;
}

Result NullDevice::DoReadFront(std::vector<uint32_t>& pixels) {
    const PresentParams& p = GetPresentParams();
    pixels = m_front;
    // Before the first present, and after a reset, m_front is empty, so the whole picture comes
    // out opaque black. Pixels already there are kept; only added ones get the fill value.
    pixels.resize(static_cast<size_t>(p.backBufferWidth) * p.backBufferHeight, 0xFF000000u);
    return kOk;
}

Result NullDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, Texture** out) {
    // The fourth number is the level count; usage and pool are passed on but not recorded.
    return Run(Record(CallKind::CreateTexture, width, height, static_cast<uint32_t>(format), levels),
               CallKind::CreateTexture,
               [&] { return DeviceBase::CreateTexture(width, height, levels, usage, format, pool, out); });
}

Result NullDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                               Surface** out) {
    return Run(Record(CallKind::CreateOffscreenPlainSurface, width, height, static_cast<uint32_t>(format)),
               CallKind::CreateOffscreenPlainSurface,
               [&] { return DeviceBase::CreateOffscreenPlainSurface(width, height, format, pool, out); });
}

Result NullDevice::CreateRenderTarget(uint32_t width, uint32_t height, Format format, bool lockable, Surface** out) {
    return Run(Record(CallKind::CreateRenderTarget, width, height, static_cast<uint32_t>(format)),
               CallKind::CreateRenderTarget,
               [&] { return DeviceBase::CreateRenderTarget(width, height, format, lockable, out); });
}

Result NullDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface** out) {
    return Run(Record(CallKind::CreateDepthStencilSurface, width, height, static_cast<uint32_t>(format)),
               CallKind::CreateDepthStencilSurface,
               [&] { return DeviceBase::CreateDepthStencilSurface(width, height, format, out); });
}

Result NullDevice::GetRenderTargetData(Surface* renderTarget, Surface* dest) {
    // Neither surface is recorded, only the call and its result.
    return Run(Record(CallKind::GetRenderTargetData), CallKind::GetRenderTargetData,
               [&] { return DeviceBase::GetRenderTargetData(renderTarget, dest); });
}

Result NullDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** out) {
    // For buffers a is the length in bytes, not a width, and c is the vertex format.
    return Run(Record(CallKind::CreateVertexBuffer, length, usage, fvf), CallKind::CreateVertexBuffer,
               [&] { return DeviceBase::CreateVertexBuffer(length, usage, fvf, pool, out); });
}

Result NullDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** out) {
    return Run(Record(CallKind::CreateIndexBuffer, length, usage, static_cast<uint32_t>(format)),
               CallKind::CreateIndexBuffer,
               [&] { return DeviceBase::CreateIndexBuffer(length, usage, format, pool, out); });
}

Result NullDevice::SetVertexDeclaration(VertexDeclaration* declaration) {
    size_t rec = Record(CallKind::SetVertexDeclaration);
    if (rec != kNoRecord) {
        m_calls[rec].object = declaration;
    }
    return Run(rec, CallKind::SetVertexDeclaration, [&] { return DeviceBase::SetVertexDeclaration(declaration); });
}

Result NullDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    // The order is stream, offset, stride, unlike the parameters, which have the buffer second;
    // ToString relies on it.
    size_t rec = Record(CallKind::SetStreamSource, stream, offset, stride);
    if (rec != kNoRecord) {
        m_calls[rec].object = buffer;
    }
    return Run(rec, CallKind::SetStreamSource,
               [&] { return DeviceBase::SetStreamSource(stream, buffer, offset, stride); });
}

Result NullDevice::SetIndices(IndexBuffer* buffer) {
    size_t rec = Record(CallKind::SetIndices);
    if (rec != kNoRecord) {
        m_calls[rec].object = buffer;
    }
    return Run(rec, CallKind::SetIndices, [&] { return DeviceBase::SetIndices(buffer); });
}

Result NullDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    // The call itself brings no stride, so it is taken from the stream set earlier. It must land
    // in c, where VertexWord looks for it.
    m_drawRecord =
        Record(CallKind::DrawPrimitive, static_cast<uint32_t>(type), primitiveCount, State().streamStride, startVertex);
    Result r = Run(m_drawRecord, CallKind::DrawPrimitive,
                   [&] { return DeviceBase::DrawPrimitive(type, startVertex, primitiveCount); });
    m_drawRecord = kNoRecord;
    return r;
}

Result NullDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t startIndex, uint32_t primitiveCount) {
    // Here d is the first index, whereas DrawPrimitive keeps the first vertex there. baseVertex is
    // not recorded, but its effect is already worked into the indices DoDraw stores.
    m_drawRecord = Record(CallKind::DrawIndexedPrimitive, static_cast<uint32_t>(type), primitiveCount,
                          State().streamStride, startIndex);
    Result r = Run(m_drawRecord, CallKind::DrawIndexedPrimitive, [&] {
        return DeviceBase::DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
    });
    m_drawRecord = kNoRecord;
    return r;
}

Result NullDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                     CubeTexture** out) {
    // The edge is recorded twice, as width and height, to match the layout used for flat textures.
    return Run(Record(CallKind::CreateCubeTexture, edge, edge, static_cast<uint32_t>(format), levels),
               CallKind::CreateCubeTexture,
               [&] { return DeviceBase::CreateCubeTexture(edge, levels, usage, format, pool, out); });
}

Result NullDevice::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                       Format format, Pool pool, VolumeTexture** out) {
    // The fourth number is the depth here, while for flat and cube textures it is the level count.
    return Run(Record(CallKind::CreateVolumeTexture, width, height, static_cast<uint32_t>(format), depth),
               CallKind::CreateVolumeTexture,
               [&] { return DeviceBase::CreateVolumeTexture(width, height, depth, levels, usage, format, pool, out); });
}

Result NullDevice::UpdateSurface(Surface* source, const Rect* sourceRect, Surface* dest, const Point* destPoint) {
    // A null source rectangle leaves the four numbers at their defaults. The entry's object is the
    // destination; the source surface and the destination point are not recorded.
    size_t rec = sourceRect != nullptr
                     ? Record(CallKind::UpdateSurface, static_cast<uint32_t>(sourceRect->left),
                              static_cast<uint32_t>(sourceRect->top), static_cast<uint32_t>(sourceRect->right),
                              static_cast<uint32_t>(sourceRect->bottom))
                     : Record(CallKind::UpdateSurface);
    if (rec != kNoRecord) {
        m_calls[rec].object = dest;
    }
    return Run(rec, CallKind::UpdateSurface,
               [&] { return DeviceBase::UpdateSurface(source, sourceRect, dest, destPoint); });
}

Result NullDevice::SetShaderProgram(ShaderProgram* program) {
    size_t rec = Record(CallKind::SetShaderProgram);
    if (rec != kNoRecord) {
        m_calls[rec].object = program;
    }
    return Run(rec, CallKind::SetShaderProgram, [&] { return DeviceBase::SetShaderProgram(program); });
}

Result NullDevice::SetShaderParameters(const void* data, uint32_t size) {
    size_t rec = Record(CallKind::SetShaderParameters, size);
    if (rec != kNoRecord && data != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied, so the entry keeps the values of this call even if the caller
        // reuses its buffer for the next one.
        m_calls[rec].bytes.assign(bytes, bytes + size);
    }
    return Run(rec, CallKind::SetShaderParameters, [&] { return DeviceBase::SetShaderParameters(data, size); });
}

Result NullDevice::SetShaderTexture(uint32_t unit, BaseTexture* texture) {
    size_t rec = Record(CallKind::SetShaderTexture, unit);
    if (rec != kNoRecord) {
        m_calls[rec].object = texture;
    }
    return Run(rec, CallKind::SetShaderTexture, [&] { return DeviceBase::SetShaderTexture(unit, texture); });
}

Result NullDevice::GetFrontBufferData(Surface* dest) {
    return Run(Record(CallKind::GetFrontBufferData), CallKind::GetFrontBufferData,
               [&] { return DeviceBase::GetFrontBufferData(dest); });
}

} // namespace gfx
