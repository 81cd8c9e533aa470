// The OpenGL device's drawing: draws gathered into batches and sent as GL multi-draws, each draw
// with its own record in the draw table; fixed state, textures, vertex layout, buffers and
// uniforms sent only when they differ from what the GL holds.
#include "Platform/Gfx/GlDevice.h"

#include "Platform/Gfx/CubeTexture.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/GlTextures.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Os/DebugOutput.h"

#include <epoxy/gl.h>

#include <cstring>

namespace gfx {
namespace {

uint32_t Rs(const DeviceState& s, RenderState r) {
    return s.render[static_cast<uint32_t>(r)];
}

// Maps a comparison value to GL's. A value outside the list compares as Always, so a depth test
// with an unlisted function lets every fragment through instead of handing the GL an invalid enum.
GLenum CompareFunc(uint32_t f) {
    switch (f) {
    case cmp::Never:
        return GL_NEVER;
    case cmp::Less:
        return GL_LESS;
    case cmp::Equal:
        return GL_EQUAL;
    case cmp::LessEqual:
        return GL_LEQUAL;
    case cmp::Greater:
        return GL_GREATER;
    case cmp::NotEqual:
        return GL_NOTEQUAL;
    case cmp::GreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// One table serves both the source and the destination factor. Values without a case become
// GL_ONE, so an unlisted factor leaves its side of the blend unscaled.
GLenum BlendFactor(uint32_t b) {
    switch (b) {
    case blend::Zero:
        return GL_ZERO;
    case blend::One:
        return GL_ONE;
    case blend::SrcColor:
        return GL_SRC_COLOR;
    case blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case blend::DestAlpha:
        return GL_DST_ALPHA;
    case blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case blend::DestColor:
        return GL_DST_COLOR;
    case blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case blend::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Unlisted operations add, which is also GL's own default equation.
GLenum BlendEquation(uint32_t op) {
    switch (op) {
    case blendop::Subtract:
        return GL_FUNC_SUBTRACT;
    case blendop::RevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case blendop::Min:
        return GL_MIN;
    case blendop::Max:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Border picks the wrap mode that reads the sampler's border colour, which SamplerFor sets from
// the same state. Unlisted modes repeat.
GLint AddressMode(uint32_t a) {
    switch (a) {
    case texaddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case texaddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    case texaddress::Border:
        return GL_CLAMP_TO_BORDER;
    case texaddress::MirrorOnce:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// Draws gathered from memory become lists, so that draws of any kind can go out together.
GLenum GatheredMode(PrimitiveType t) {
    // Strips and fans have no case of their own because DoDraw rewrites their corners as separate
    // lines or triangles. The mode returned here has to agree with the index lists it builds, two
    // indices per line and three per triangle.
    switch (t) {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
    case PrimitiveType::LineStrip:
        return GL_LINES;
    default:
        return GL_TRIANGLES;
    }
}

// Draws from buffers keep their kind: each goes out as a command of its own.
GLenum BufferMode(PrimitiveType t) {
    // Strips and fans stay as they are since their corners are read straight from the buffer. The
    // mode belongs to the whole multi-draw, so DoDraw sends the batch when the next draw needs
    // another one.
    switch (t) {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// The arguments glVertexArrayAttribFormat takes for one element. The size is usually a component
// count, but may also be the enum GL_BGRA, so it must not be used to work out how many bytes an
// element takes.
struct AttribFormat {
    GLint size = 3;
    GLenum type = GL_FLOAT;
    GLboolean normalised = GL_FALSE;
};

// Decides how the shader sees an element's numbers. Formats that are not normalised arrive at
// their plain value, so a UByte4 byte of 200 reads as 200.0, while the normalised UByte4N gives
// 200 / 255, about 0.784. Unlisted types are read as three floats.
AttribFormat FormatOfElement(uint8_t type) {
    switch (type) {
    case elemtype::Float1:
        return {1, GL_FLOAT, GL_FALSE};
    case elemtype::Float2:
        return {2, GL_FLOAT, GL_FALSE};
    case elemtype::Float4:
        return {4, GL_FLOAT, GL_FALSE};
    case elemtype::Color:
        // The colour's bytes lie in memory as blue, green, red, alpha. GL_BGRA as the size makes
        // the GL swap them to red first, and it accepts that size with normalised data only.
        return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case elemtype::UByte4:
        return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case elemtype::Short2:
        return {2, GL_SHORT, GL_FALSE};
    case elemtype::Short4:
        return {4, GL_SHORT, GL_FALSE};
    case elemtype::UByte4N:
        return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case elemtype::Short2N:
        return {2, GL_SHORT, GL_TRUE};
    case elemtype::Short4N:
        return {4, GL_SHORT, GL_TRUE};
    case elemtype::UShort2N:
        return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case elemtype::UShort4N:
        return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case elemtype::Float16x2:
        return {2, GL_HALF_FLOAT, GL_FALSE};
    case elemtype::Float16x4:
        return {4, GL_HALF_FLOAT, GL_FALSE};
    default:
        return {3, GL_FLOAT, GL_FALSE};
    }
}

// Whether two layouts feed the same attribute slots from the same places.
bool SameAttributes(const VertexLayout& a, const VertexLayout& b) {
    if (a.pretransformed != b.pretransformed) {
        return false;
    }
    // The loop stops short of the draw-index slot, which is not part of a caller's layout. Offsets
    // alone would not do: two layouts can put different element types at the same offset, and
    // these need different attribute formats.
    for (uint32_t slot = 0; slot < attrib::DrawIndex; ++slot) {
        if (a.OffsetOf(slot) != b.OffsetOf(slot) || a.types[slot] != b.types[slot]) {
            return false;
        }
    }
    return true;
}

void PutMatrix(float* dst, const Matrix& m) {
    std::memcpy(dst, m.m, sizeof m.m);
}

} // namespace

// Returns the index of the record the next draw uses, adding one when the world matrix was set
// since the last or the table is empty. FlushBatch empties the table, so the first draw after it
// gets a new record 0 even if the world stayed the same. Draws between two world changes share a
// record, which lets DoDraw join them.
uint32_t GlDevice::CurrentDrawRecord() {
    if (m_worldChanged || m_draws.empty()) {
        const DeviceState& s = State();
        DrawData d;
        Matrix worldView = s.world * s.view, inverse, normal;
        // Normals need the inverse transpose to stay perpendicular to a surface under uneven
        // scaling: where x is stretched by 2, a normal's x has to shrink by 0.5. A matrix without
        // an inverse, such as one that flattens an axis to zero, falls back to world x view
        // itself.
        if (MatrixInverse(&inverse, nullptr, &worldView) != nullptr) {
            MatrixTranspose(&normal, &inverse);
        } else {
            normal = worldView;
        }
        PutMatrix(d.world, s.world);
        PutMatrix(d.worldView, worldView);
        PutMatrix(d.normal, normal);
        m_draws.push_back(d);
        m_worldChanged = false;
    }
    return static_cast<uint32_t>(m_draws.size() - 1);
}

// Makes the GL buffer hold what the CPU copy holds. The first call creates it and uploads
// everything; later calls send something only if the dirty range, begin included and end excluded,
// is not empty. New storage goes in under the same name, so the vertex array's binding and the
// cached names stay good. False for a store that belongs to another hub.
bool GlDevice::EnsureBuffer(BufferStore& store, bool dynamic) {
    if (store.Hub() != Hub().get()) {
        return false;
    }
    auto length = static_cast<GLsizeiptr>(store.Length());
    if (store.gpuName == 0) {
        GLuint name = 0;
        glCreateBuffers(1, &name);
        glNamedBufferData(name, length, store.Data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        store.gpuName = name;
        store.dirtyBegin = store.dirtyEnd = 0;
        return true;
    }
    if (store.dirtyEnd > store.dirtyBegin) {
        // A dynamic buffer gets fresh storage (the GL may still be drawing from the old); a static
        // one, rarely changed, takes the changed bytes in place.
        if (dynamic || (store.dirtyBegin == 0 && store.dirtyEnd == store.Length())) {
            glNamedBufferData(store.gpuName, length, store.Data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        } else {
            // Sends just the changed span: with bytes 100 up to 140 dirty, 40 bytes go to offset
            // 100.
            glNamedBufferSubData(store.gpuName, store.dirtyBegin, store.dirtyEnd - store.dirtyBegin,
                                 store.Data() + store.dirtyBegin);
        }
        store.dirtyBegin = store.dirtyEnd = 0;
    }
    return true;
}

void GlDevice::BeforeStateChange() {
    // One snapshot per batch is enough. If the state goes from A to B to C between two draws, the
    // first change keeps A and the second leaves it alone, since A is what the gathered draws
    // need. With nothing gathered there is no state worth keeping.
    if (m_batch.commandCount == 0 || m_stateChanged || !OnDeviceThread()) {
        return;
    }
    // The old snapshot goes only once the new one is in place: releasing what it held may free a
    // texture, which sends the batch with the snapshot in force.
    DeviceState snapshot = State();
    std::swap(m_batchState, snapshot);
    m_stateChanged = true;
}

// Adds one draw to the batch, sending the batch first if the draw cannot join it. Draws from
// memory are copied and rewritten as 32-bit index lists; draws from buffers add just a command, or
// one more instance to the last command. No GL draw is issued here except through FlushBatch.
Result GlDevice::DoDraw(const DrawRequest& d) {
    if (m_stateChanged) {
        if (SameDrawState(m_batchState, State())) {
            // The state came back to what the batch was gathered under, so gathering goes on and
            // the snapshot is let go.
            m_stateChanged = false;
            DeviceState none;
            std::swap(m_batchState, none);
        } else {
            FlushBatch();
        }
    }
    Batch& b = m_batch;
    bool gathered = d.vertexBuffer == nullptr;
    bool indexed = gathered || d.indexBuffer != nullptr;
    GLenum mode = gathered ? GatheredMode(d.type) : BufferMode(d.type);
    // A multi-draw has one primitive mode and is either indexed or not, and gathered vertices
    // share one binding stride. Draws from buffers skip the stride test because FlushBatch takes
    // their stride from the device state.
    if (b.commandCount > 0 &&
        (b.streamed != gathered || b.indexed != indexed || b.mode != mode || (gathered && b.stride != d.stride))) {
        FlushBatch();
    }
    // The size is tested before the new draw is added, so 8 MiB (8,388,608 bytes) is the point
    // after which the next draw starts a new batch, not a hard upper bound. The record limit keeps
    // every record index below 65536, within what the draw-index attribute counts to.
    if ((gathered && b.vertices.size() > (8u << 20)) || m_draws.size() >= kMaxBatchDraws) {
        FlushBatch();
    }
    if (!gathered) {
        bool dynamicVertices = (d.vertexBuffer->GetUsage() & usage::Dynamic) != 0;
        bool dynamicIndices = d.indexBuffer != nullptr && (d.indexBuffer->GetUsage() & usage::Dynamic) != 0;
        // Uploading comes before the batch's fields are written, so a refused draw leaves the
        // draws already gathered as they were described.
        if (!EnsureBuffer(d.vertexBuffer->Store(), dynamicVertices) ||
            (d.indexBuffer != nullptr && !EnsureBuffer(d.indexBuffer->Store(), dynamicIndices))) {
            return kInvalidCall;
        }
    }
    b.streamed = gathered;
    b.indexed = indexed;
    b.mode = mode;
    b.stride = d.stride;
    // Has to follow every flush above: a flush empties the record table, and an index taken
    // earlier would point to a record that is gone.
    uint32_t draw = CurrentDrawRecord();
    if (!gathered) {
        // The same geometry again under the next draw record (the same mesh somewhere else) becomes
        // one more instance of the command before: instance i reads record base + i.
        uint32_t count = indexed ? d.indexCount : d.vertexCount, first = indexed ? d.startIndex : d.startVertex;
        // The command sizes the GL reads: count, instances, first index, base vertex and base
        // instance when indexed; count, instances, first vertex and base instance otherwise. The
        // base instance is the last word of both and holds the draw record.
        size_t words = indexed ? 5 : 4;
        if (b.commandCount > 0) {
            uint32_t* last = &b.commands[b.commands.size() - words];
            uint32_t lastBase = last[words - 1];
            bool sameGeometry =
                last[0] == count && last[2] == first && (!indexed || last[3] == static_cast<uint32_t>(d.baseVertex));
            // An instance can be added only if its record directly follows those the command
            // covers. A command with base 7 and one instance takes record 8, then record 9. The
            // same mesh drawn twice under record 7 fails the test, as 7 + 1 is not 7, and gets a
            // command of its own.
            if (sameGeometry && lastBase + last[1] == draw) {
                ++last[1];
                b.lastDraw = draw;
                return kOk;
            }
        }
        if (indexed) {
            b.commands.insert(b.commands.end(), {count, 1u, first, static_cast<uint32_t>(d.baseVertex), draw});
        } else {
            b.commands.insert(b.commands.end(), {count, 1u, first, draw});
        }
        ++b.commandCount;
        b.lastDraw = draw;
        return kOk;
    }
    // Taken before the new vertices are counted, so it is where this draw's vertices begin in the
    // gathered array.
    uint32_t base = b.vertexCount;
    const uint8_t* first = d.vertices + static_cast<size_t>(d.firstVertex) * d.stride;
    b.vertices.insert(b.vertices.end(), first, first + static_cast<size_t>(d.vertexCount) * d.stride);
    b.vertexCount += d.vertexCount;
    // Gives the place of the draw's i-th corner in the gathered vertices. Only the vertices from
    // firstVertex on were copied, so a caller's index is moved down by that much: with base 100
    // and firstVertex 20, index 23 becomes 103. The indices must therefore lie within the
    // vertexCount vertices that start at firstVertex.
    auto at = [&](uint32_t i) -> uint32_t {
        if (d.indices == nullptr) {
            return base + i;
        }
        uint32_t raw = d.indexFormat == Format::Index16 ? static_cast<const uint16_t*>(d.indices)[i]
                                                        : static_cast<const uint32_t*>(d.indices)[i];
        return base + raw - d.firstVertex;
    };
    uint32_t n = d.primitiveCount;
    std::vector<uint32_t>& ix = b.indices;
    auto firstIndex = static_cast<uint32_t>(ix.size());
    switch (d.type) {
    case PrimitiveType::PointList:
    case PrimitiveType::LineList:
    case PrimitiveType::TriangleList:
        for (uint32_t i = 0, count = VertexCountFor(d.type, n); i < count; ++i) {
            ix.push_back(at(i));
        }
        break;
    case PrimitiveType::LineStrip:
        // Each line after the first repeats the end of the one before: three lines become 0 1, 1
        // 2, 2 3.
        for (uint32_t i = 0; i < n; ++i) {
            ix.push_back(at(i));
            ix.push_back(at(i + 1));
        }
        break;
    case PrimitiveType::TriangleStrip:
        // Every other triangle swaps its first two corners so all keep the strip's facing.
        for (uint32_t i = 0; i < n; ++i) {
            // Three triangles come out as 0 1 2, 2 1 3 and 2 3 4.
            ix.push_back(at(i % 2 == 0 ? i : i + 1));
            ix.push_back(at(i % 2 == 0 ? i + 1 : i));
            ix.push_back(at(i + 2));
        }
        break;
    case PrimitiveType::TriangleFan:
        // Each triangle starts again from the fan's centre: two become 0 1 2 and 0 2 3.
        for (uint32_t i = 0; i < n; ++i) {
            ix.push_back(at(0));
            ix.push_back(at(i + 1));
            ix.push_back(at(i + 2));
        }
        break;
    }
    auto count = static_cast<uint32_t>(ix.size()) - firstIndex;
    if (b.commandCount > 0 && b.lastDraw == draw) {
        // Same world matrix as the draw before: the indices simply continue its command.
        b.commands[b.commands.size() - 5] += count;
    } else {
        // The base vertex is 0 because the gathered indices already count from the start of the
        // gathered vertices.
        b.commands.insert(b.commands.end(), {count, 1u, firstIndex, 0u, draw});
        ++b.commandCount;
        b.lastDraw = draw;
    }
    return kOk;
}

// Readies the current render target and the framebuffer that draws into it, and leaves in
// m_targetFbo and m_targetDepth what was bound. False when there is no target or its GL texture
// cannot be had; the caller must then not draw.
bool GlDevice::BindTarget(bool wholeClear) {
    Surface* rt = CurrentRenderTarget();
    if (rt == nullptr || !EnsureGlTexture(rt->Store(), wholeClear ? static_cast<int32_t>(rt->LevelIndex()) : -1)) {
        return false;
    }
    Surface* ds = CurrentDepthStencil();
    // The back buffer drawn with samples: its multisampled buffers, made again after a reset.
    if (rt == BackBufferSurface() && GetPresentParams().multisampleType > 0 &&
        (m_msFbo != 0 || CreateMultisampleTargets(GetPresentParams()))) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_msFbo);
        m_targetFbo = m_msFbo;
        // The multisampled framebuffer has its own depth buffer, so the device's depth surface is
        // not attached here. Whether one is set decides if depth testing may be on.
        m_targetDepth = ds != nullptr;
        m_msDirty = true;
        return true;
    }
    // The mip level is compared along with the texture, since two levels of one texture are
    // different targets under the same name.
    if (m_attachedColor != rt->Store().gpuName || m_attachedColorLevel != rt->LevelIndex()) {
        glNamedFramebufferTexture(m_fbo, GL_COLOR_ATTACHMENT0, rt->Store().gpuName,
                                  static_cast<GLint>(rt->LevelIndex()));
        m_attachedColor = rt->Store().gpuName;
        m_attachedColorLevel = rt->LevelIndex();
    }
    uint32_t depth = 0;
    // A depth surface smaller than the target in either direction is left off, and drawing goes on
    // without a depth test.
    if (ds != nullptr && ds->Width() >= rt->Width() && ds->Height() >= rt->Height() && EnsureGlTexture(ds->Store())) {
        depth = ds->Store().gpuName;
    }
    if (m_attachedDepth != depth) {
        // Both attachment points are emptied first. Going from a depth-stencil surface to a D16
        // one replaces just the depth attachment, and the old surface would otherwise stay
        // attached as stencil.
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_ATTACHMENT, 0, 0);
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
        if (depth != 0) {
            bool stencil = ds->GetFormat() != Format::D16;
            glNamedFramebufferTexture(m_fbo, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, depth, 0);
        }
        m_attachedDepth = depth;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
    m_targetFbo = m_fbo;
    m_targetDepth = depth != 0;
    return true;
}

// Translates the render state into GL terms, then compares it with the record of what was last
// set. It needs depthAttached from the BindTarget call before it: without a depth buffer the test
// is turned off whatever ZEnable says, and with the test off the GL writes no depth either.
void GlDevice::ApplyFixedState(const DeviceState& s, bool depthAttached) {
    GlState want;
    want.valid = true;
    want.viewport = s.viewport;
    want.depthTest = depthAttached && Rs(s, RenderState::ZEnable) != zbuffer::False;
    want.depthFunc = CompareFunc(Rs(s, RenderState::ZFunc));
    want.depthMask = Rs(s, RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE;
    want.blend = Rs(s, RenderState::AlphaBlendEnable) != 0;
    want.blendSrc = BlendFactor(Rs(s, RenderState::SrcBlend));
    want.blendDst = BlendFactor(Rs(s, RenderState::DestBlend));
    want.blendEq = BlendEquation(Rs(s, RenderState::BlendOp));
    // The stored image is upright, so screen-clockwise triangles are counter-clockwise to GL.
    uint32_t cullMode = Rs(s, RenderState::CullMode);
    want.cull = cullMode == cull::Clockwise || cullMode == cull::CounterClockwise;
    // Clockwise triangles are front faces to the GL here, so culling them means GL_FRONT. With
    // culling off the value has no effect.
    want.cullFace = cullMode == cull::Clockwise ? GL_FRONT : GL_BACK;
    uint32_t fillMode = Rs(s, RenderState::FillMode);
    want.polygonMode = fillMode == fill::Point ? GL_POINT : fillMode == fill::Wireframe ? GL_LINE : GL_FILL;
    want.colorMask = Rs(s, RenderState::ColorWriteEnable) & colorwrite::All;
    want.scissor = Rs(s, RenderState::ScissorTestEnable) != 0;
    want.scissorRect = s.scissor;
    want.multisample = Rs(s, RenderState::MultisampleAntialias) != 0;

    GlState& have = m_gl;
    // An invalid record says nothing about what the GL holds, so its values must not be used to
    // skip a call.
    bool all = !have.valid;
    if (all || have.scissor != want.scissor) {
        want.scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    }
    if (want.scissor && (all || !(have.scissorRect == want.scissorRect))) {
        // Rows are stored top first in the target, so the rectangle needs no flip.
        const Rect& r = want.scissorRect;
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (all || !(have.viewport == want.viewport)) {
        const Viewport& vp = want.viewport;
        glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
                   static_cast<GLsizei>(vp.height));
        // The depth range belongs to the viewport, so a change of minZ or maxZ alone also brings
        // us here.
        glDepthRangef(vp.minZ, vp.maxZ);
    }
    if (all || have.depthTest != want.depthTest) {
        want.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    if (all || have.depthFunc != want.depthFunc) {
        glDepthFunc(want.depthFunc);
    }
    if (all || have.depthMask != want.depthMask) {
        glDepthMask(static_cast<GLboolean>(want.depthMask));
    }
    if (all || have.blend != want.blend) {
        want.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    if (all || have.blendSrc != want.blendSrc || have.blendDst != want.blendDst) {
        glBlendFunc(want.blendSrc, want.blendDst);
    }
    if (all || have.blendEq != want.blendEq) {
        glBlendEquation(want.blendEq);
    }
    if (all || have.cull != want.cull) {
        want.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    if (all || have.cullFace != want.cullFace) {
        glCullFace(want.cullFace);
    }
    if (all || have.polygonMode != want.polygonMode) {
        glPolygonMode(GL_FRONT_AND_BACK, want.polygonMode);
    }
    if (all || have.multisample != want.multisample) {
        want.multisample ? glEnable(GL_MULTISAMPLE) : glDisable(GL_MULTISAMPLE);
    }
    if (all || have.colorMask != want.colorMask) {
        uint32_t mask = want.colorMask;
        glColorMask((mask & colorwrite::Red) != 0, (mask & colorwrite::Green) != 0, (mask & colorwrite::Blue) != 0,
                    (mask & colorwrite::Alpha) != 0);
    }
    have = want;
}

// Finds or makes the GL sampler object for one stage's sampler states. Stages with equal states
// share an object, which stays in m_samplers for later draws.
uint32_t GlDevice::SamplerFor(const DeviceState& s, uint32_t stage) {
    const auto& sa = s.samplers[stage];
    auto get = [&](SamplerState st) { return sa[static_cast<uint32_t>(st)]; };
    // Packs the states side by side: U in bits 0-2, V in 3-5, the three filters in 6-11, the mip
    // level in 12-19, the border colour in 20-51 and W in 52-54. A state added to the sampler must
    // get bits here too, or samplers that differ only in it would be taken for the same.
    uint64_t key =
        (uint64_t{get(SamplerState::AddressU) & 7}) | (uint64_t{get(SamplerState::AddressV) & 7} << 3) |
        (uint64_t{get(SamplerState::MagFilter) & 3} << 6) | (uint64_t{get(SamplerState::MinFilter) & 3} << 8) |
        (uint64_t{get(SamplerState::MipFilter) & 3} << 10) | (uint64_t{get(SamplerState::MaxMipLevel) & 0xFF} << 12) |
        (uint64_t{get(SamplerState::BorderColor)} << 20) | (uint64_t{get(SamplerState::AddressW) & 7} << 52);
    auto it = m_samplers.find(key);
    if (it != m_samplers.end()) {
        return it->second;
    }
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(get(SamplerState::AddressU)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(get(SamplerState::AddressV)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressMode(get(SamplerState::AddressW)));
    bool magLinear = get(SamplerState::MagFilter) >= texfilter::Linear;
    bool minLinear = get(SamplerState::MinFilter) >= texfilter::Linear;
    uint32_t mip = get(SamplerState::MipFilter);
    // GL joins the filter within a level and the one between levels in a single enum. A mip filter
    // below Point keeps the plain value, which reads no smaller levels.
    GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    if (mip == texfilter::Point) {
        minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    } else if (mip >= texfilter::Linear) {
        minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    // The state names the most detailed level that may be used, which is GL's lowest level of
    // detail: a value of 2 keeps levels 0 and 1 from being sampled.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(get(SamplerState::MaxMipLevel)));
    Color border = Color::FromArgb(get(SamplerState::BorderColor));
    float rgba[4] = {border.r, border.g, border.b, border.a};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, rgba);
    m_samplers.emplace(key, sampler);
    return sampler;
}

void GlDevice::BindTextureUnit(uint32_t unit, uint32_t target, uint32_t name, uint32_t sampler) {
    (void)target;
    if (m_unitTexture[unit] != name) {
        // The GL takes the target from the texture itself, which is why the target parameter is
        // not needed for this call.
        glBindTextureUnit(unit, name);
        m_unitTexture[unit] = name;
    }
    if (m_unitSampler[unit] != sampler) {
        glBindSampler(unit, sampler);
        m_unitSampler[unit] = sampler;
    }
}

// Binds the textures the program key says its stages read. Stages without one keep their old
// binding, which the program does not sample. False, which makes FlushBatch skip the draw, for a
// texture of another hub or one that cannot be uploaded.
bool GlDevice::BindTextures(const DeviceState& s, const ProgramKey& key) {
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        if (!key.stages[i].hasTexture) {
            continue;
        }
        TexelStore& store = s.textures[i]->Store();
        if (store.Hub() != Hub().get() || !EnsureGlTexture(store)) {
            os::DebugOutput("Graphics device: a texture of another device cannot be drawn with\n");
            return false;
        }
        BindTextureUnit(i, GL_TEXTURE_2D, store.gpuName, SamplerFor(s, i));
    }
    return true;
}

// A shader's needs are not known here, so every unit with a texture is bound and empty units are
// passed over. Each resource type has its own way to be uploaded and its own place for the GL
// name; a type without a branch leaves ready false and stops the draw.
bool GlDevice::BindShaderTextures(const DeviceState& s) {
    for (uint32_t unit = 0; unit < kMaxShaderTextures; ++unit) {
        BaseTexture* texture = s.shaderTextures[unit].Get();
        if (texture == nullptr) {
            continue;
        }
        bool ready = false;
        uint32_t name = 0, target = GL_TEXTURE_2D;
        if (texture->GetType() == ResourceType::Texture) {
            TexelStore& store = static_cast<Texture*>(texture)->Store();
            ready = EnsureGlTexture(store);
            name = store.gpuName;
        } else if (texture->GetType() == ResourceType::CubeTexture) {
            auto* cube = static_cast<CubeTexture*>(texture);
            ready = EnsureGlCubeTexture(*cube);
            name = cube->gpuName, target = GL_TEXTURE_CUBE_MAP;
        } else if (texture->GetType() == ResourceType::VolumeTexture) {
            auto* volume = static_cast<VolumeTexture*>(texture);
            ready = EnsureGlVolumeTexture(*volume);
            name = volume->gpuName, target = GL_TEXTURE_3D;
        }
        if (!ready) {
            os::DebugOutput("Graphics device: a shader texture cannot be drawn with\n");
            return false;
        }
        BindTextureUnit(unit, target, name, SamplerFor(s, unit));
    }
    return true;
}

// Buffer and attribute formats are kept apart in the vertex array. Another buffer, offset or
// stride is one call, and the formats are redone only when the layout differs.
void GlDevice::SetupVertexLayout(const VertexLayout& l, uint32_t vertexBuffer, uint32_t offset, uint32_t stride) {
    if (m_boundVbo != vertexBuffer || m_boundOffset != offset || m_boundStride != stride) {
        glVertexArrayVertexBuffer(m_vao, 0, vertexBuffer, offset, static_cast<GLsizei>(stride));
        m_boundVbo = vertexBuffer, m_boundOffset = offset, m_boundStride = stride;
    }
    if (m_layoutValid && SameAttributes(m_boundLayout, l)) {
        return;
    }
    for (uint32_t slot = 0; slot < attrib::DrawIndex; ++slot) {
        int32_t at = l.OffsetOf(slot);
        // A negative offset means the layout lacks this attribute. It must be disabled, or the
        // slot would go on reading with the format of an earlier layout.
        if (at < 0) {
            glDisableVertexArrayAttrib(m_vao, slot);
            continue;
        }
        AttribFormat f = FormatOfElement(l.types[slot]);
        glEnableVertexArrayAttrib(m_vao, slot);
        glVertexArrayAttribFormat(m_vao, slot, f.size, f.type, f.normalised, static_cast<GLuint>(at));
        glVertexArrayAttribBinding(m_vao, slot, 0);
    }
    m_boundLayout = l;
    m_layoutValid = true;
}

// Links the program on first use. The failed flag keeps a broken program from being linked again
// at every draw, and the log stays in the program so that later callers still get the errors.
bool GlDevice::EnsureProgram(ShaderProgram& program, std::string* errors) {
    if (program.gpuName == 0 && !program.failed) {
        std::string log;
        program.gpuName = LinkProgram(ProgramVertexPrelude() + program.VertexSource() + ProgramVertexEpilogue(),
                                      ProgramFragmentPrelude() + program.FragmentSource(), &log);
        program.failed = program.gpuName == 0;
        program.errors = log;
    }
    if (errors != nullptr) {
        *errors = program.errors;
    }
    return program.gpuName != 0;
}

Result GlDevice::CompileProgram(ShaderProgram& program, std::string* errors) {
    return EnsureProgram(program, errors) ? kOk : kFail;
}

void GlDevice::UploadUniforms(const DeviceState& s) {
    FixedUniforms u;
    FillUniforms(s, &u);
    // Fresh storage each time: the GL may still be drawing with the old values.
    if (!m_uniformsValid || std::memcmp(&u, &m_uniforms, sizeof u) != 0) {
        glNamedBufferData(m_ubo, sizeof u, &u, GL_STREAM_DRAW);
        m_uniforms = u;
        m_uniformsValid = true;
    }
    // The block is compared and remembered at its own length, but sent padded with zeros to at
    // least 16 bytes, so a program without parameters still has storage behind its block. Four
    // bytes of parameters go out as 16.
    if (s.program && (!m_parametersValid || m_parameters != s.shaderParameters)) {
        std::vector<uint8_t> block = s.shaderParameters;
        block.resize(std::max<size_t>(block.size(), 16), 0);
        glNamedBufferData(m_parameterUbo, static_cast<GLsizeiptr>(block.size()), block.data(), GL_STREAM_DRAW);
        m_parameters = s.shaderParameters;
        m_parametersValid = true;
    }
}

// Sends the batch as one GL multi-draw, then empties it. When the target, the program or a texture
// cannot be had the draws are dropped, so they do not pile up and fail again at the next flush.
// Off the device's thread it does nothing and leaves the batch as it is.
void GlDevice::FlushBatch() {
    Batch& b = m_batch;
    if (b.commandCount == 0 || !OnDeviceThread()) {
        return;
    }
    // The state the draws were gathered under: the current one, or what was kept when it changed.
    const DeviceState& s = m_stateChanged ? m_batchState : State();
    m_batchLayout = m_stateChanged ? LayoutOfState(s) : CurrentLayout();
    const VertexLayout& layout = m_batchLayout;
    // The target is the device's current one, not part of the snapshot in s, so gathered draws
    // must be sent before the target is changed.
    if (BindTarget()) {
        GLuint program = 0;
        bool textures = false;
        if (s.program) {
            program = EnsureProgram(*s.program, nullptr) ? s.program->gpuName : 0;
            textures = program != 0 && BindShaderTextures(s);
        } else {
            // How points are drawn is part of the program key. Batches of lines and triangles get
            // None whatever the sprite state says, so that state does not split them into more
            // programs.
            PointMode points = b.mode != GL_POINTS                          ? PointMode::None
                               : Rs(s, RenderState::PointSpriteEnable) != 0 ? PointMode::Sprites
                                                                            : PointMode::Points;
            ProgramKey key = MakeProgramKey(s, layout, points);
            program = m_programs.Get(key);
            textures = program != 0 && BindTextures(s, key);
        }
        if (program != 0 && textures) {
            // BindTarget has set m_targetDepth for the framebuffer just bound, so this must come
            // after it.
            ApplyFixedState(s, m_targetDepth);
            if (m_currentProgram != program) {
                glUseProgram(program);
                m_currentProgram = program;
            }
            UploadUniforms(s);
            glNamedBufferData(m_drawSsbo, static_cast<GLsizeiptr>(m_draws.size() * sizeof(DrawData)), m_draws.data(),
                              GL_STREAM_DRAW);
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, m_drawSsbo);
            GLenum indexType = GL_UNSIGNED_INT;
            if (b.streamed) {
                // Upload comes before the layout is set up, and the name stays the same from batch
                // to batch, so the vertex array is usually left untouched.
                glNamedBufferData(m_streamVbo, static_cast<GLsizeiptr>(b.vertices.size()), b.vertices.data(),
                                  GL_STREAM_DRAW);
                glNamedBufferData(m_streamIbo, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)),
                                  b.indices.data(), GL_STREAM_DRAW);
                SetupVertexLayout(layout, m_streamVbo, 0, b.stride);
                if (m_boundIbo != m_streamIbo) {
                    glVertexArrayElementBuffer(m_vao, m_streamIbo);
                    m_boundIbo = m_streamIbo;
                }
            } else {
                SetupVertexLayout(layout, s.stream->Store().gpuName, s.streamOffset, s.streamStride);
                if (b.indexed) {
                    uint32_t ibo = s.indices->Store().gpuName;
                    if (m_boundIbo != ibo) {
                        glVertexArrayElementBuffer(m_vao, ibo);
                        m_boundIbo = ibo;
                    }
                    indexType = s.indices->GetFormat() == Format::Index16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
                }
            }
            glNamedBufferData(m_indirect, static_cast<GLsizeiptr>(b.commands.size() * sizeof(uint32_t)),
                              b.commands.data(), GL_STREAM_DRAW);
            if (b.indexed) {
                // The null pointer is offset 0 in the bound indirect buffer. The stride of 0 says
                // the commands are tightly packed, 20 bytes each here and 16 in the other call,
                // matching the five and four words DoDraw writes.
                glMultiDrawElementsIndirect(b.mode, indexType, nullptr, static_cast<GLsizei>(b.commandCount), 0);
            } else {
                glMultiDrawArraysIndirect(b.mode, nullptr, static_cast<GLsizei>(b.commandCount), 0);
            }
            ++m_glDraws;
            // Marks the CPU copy as out of date, so that a later read knows to fetch the image
            // from the GL.
            CurrentRenderTarget()->Store().gpuNewer = true;
        }
    }
    b.vertices.clear();
    b.indices.clear();
    b.vertexCount = 0;
    b.commands.clear();
    b.commandCount = 0;
    b.lastDraw = 0xFFFFFFFFu;
    m_draws.clear();
    // Comes after the batch is emptied: letting go of the snapshot may free a texture and lead
    // back into this method, which then finds no commands and returns.
    if (m_stateChanged) {
        m_stateChanged = false;
        DeviceState none;
        std::swap(m_batchState, none);
    }
}

void GlDevice::Finish() {
    // Called from another thread this returns at once and waits for nothing.
    if (OnDeviceThread()) {
        FlushBatch();
        glFinish();
    }
}

} // namespace gfx
