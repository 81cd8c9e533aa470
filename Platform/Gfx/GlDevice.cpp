// The OpenGL device.
#include "Platform/Gfx/GlDevice.h"

#include "Platform/Gfx/GlTextures.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/VertexLayout.h"
#include "Platform/Os/DebugOutput.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace gfx {

// The GL device's side of its resources: read-backs and flushes go to the device when called on its
// thread; GL names of images freed elsewhere wait for the device's next frame.
class GlHub : public ResourceHub {
public:
    GlHub(GlDevice* device, std::thread::id thread) : m_device(device), m_thread(thread) {}

    void Detach() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_device = nullptr;
        m_garbage.clear();
    }

    void BeforeCpuRead(TexelStore& store) override {
        if (GlDevice* d = OwnerHere()) {
            d->SyncForRead(store);
        } else if (store.gpuNewer) {
            os::DebugOutput("Graphics device: an image drawn by the device was read on another thread\n");
        }
    }

    void BeforeCpuWrite(TexelStore&) override {
        if (GlDevice* d = OwnerHere()) {
            d->FlushBatch();
        }
    }

    void Dispose(TexelStore& store) override {
        if (store.gpuName == 0) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_device != nullptr) {
            if (std::this_thread::get_id() == m_thread) {
                m_device->DeleteTexture(store.gpuName);
            } else {
                m_garbage.push_back(store.gpuName);
            }
        }
        store.gpuName = 0;
    }

    std::vector<uint32_t> TakeGarbage() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_garbage, {});
    }

private:
    GlDevice* OwnerHere() {
        if (std::this_thread::get_id() != m_thread) {
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_device;
    }

    std::mutex m_mutex;
    GlDevice* m_device;
    std::thread::id m_thread;
    std::vector<uint32_t> m_garbage;
};

void OnGlMessage(uint32_t, uint32_t type, uint32_t, uint32_t, int32_t, const char* message, const void* user) {
    if (type == GL_DEBUG_TYPE_ERROR) {
        ++static_cast<GlDevice*>(const_cast<void*>(user))->m_glErrors;
        os::DebugOutput(std::string("Graphics device: GL error: ") + message + "\n");
    }
}

namespace {

void GLAPIENTRY GlMessageThunk(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                               const GLchar* message, const void* user) {
    OnGlMessage(source, type, id, severity, length, message, user);
}

uint32_t Rs(const DeviceState& s, RenderState r) {
    return s.render[static_cast<uint32_t>(r)];
}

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

GLenum ModeOf(PrimitiveType t) {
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

} // namespace

GlDevice::GlDevice() : m_thread(std::this_thread::get_id()) {}

GlDevice::~GlDevice() {
    if (m_context) {
        m_context->MakeCurrent();
        glDebugMessageCallback(nullptr, nullptr);
        m_batch = Batch();
        ReleaseAll();
        m_programs.Clear();
        for (auto& [key, sampler] : m_samplers) {
            glDeleteSamplers(1, &sampler);
        }
        GLuint buffers[3] = {m_vbo, m_ibo, m_ubo};
        glDeleteBuffers(3, buffers);
        glDeleteVertexArrays(1, &m_vao);
        GLuint fbos[2] = {m_fbo, m_presentFbo};
        glDeleteFramebuffers(2, fbos);
        DeleteGlTexture(m_front);
        DrainGarbage();
    }
    if (m_glHub) {
        m_glHub->Detach();
    }
}

Result GlDevice::Create(const GlDeviceParams& params, GlDevice** out, std::string* error) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    Ref<GlDevice> device = Ref<GlDevice>::Adopt(new (std::nothrow) GlDevice());
    if (!device) {
        return kOutOfMemory;
    }
    GlContextParams cp;
    cp.caption = params.caption;
    cp.width = params.present.backBufferWidth;
    cp.height = params.present.backBufferHeight;
    cp.fullScreen = !params.present.windowed;
    cp.hidden = params.hidden;
    cp.debug = params.debug;
    std::string why;
    device->m_context = GlContext::Create(cp, &why);
    if (!device->m_context) {
        os::DebugOutput("Graphics device: " + why + "\n");
        if (error != nullptr) {
            *error = why;
        }
        return kNotAvailable;
    }
    if (params.debug) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(GlMessageThunk, device.Get());
    }
    device->InitGl();
    device->m_context->SetSwapInterval(params.present.presentInterval);
    device->m_glHub = std::make_shared<GlHub>(device.Get(), device->m_thread);
    Result r = device->InitialiseTargets(params.present, device->m_glHub);
    if (Failed(r)) {
        return r;
    }
    *out = device.Detach();
    return kOk;
}

void GlDevice::InitGl() {
    glCreateVertexArrays(1, &m_vao);
    GLuint buffers[3];
    glCreateBuffers(3, buffers);
    m_vbo = buffers[0], m_ibo = buffers[1], m_ubo = buffers[2];
    glNamedBufferData(m_ubo, sizeof(FixedUniforms), nullptr, GL_DYNAMIC_DRAW);
    glVertexArrayElementBuffer(m_vao, m_ibo);
    glBindVertexArray(m_vao);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_ubo);
    GLuint fbos[2];
    glCreateFramebuffers(2, fbos);
    m_fbo = fbos[0], m_presentFbo = fbos[1];
    // Depth from 0 to 1 as the game's projections produce it.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CCW);
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Sprite texture coordinates start at the top, where the stored image starts.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    GLfloat range[2] = {1, 64};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    m_maxPointSize = range[1];
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
}

SDL_Window* GlDevice::Window() const {
    return m_context ? m_context->Window() : nullptr;
}

std::string GlDevice::Renderer() const {
    return m_context ? m_context->Renderer() : std::string();
}

Result GlDevice::GetDisplayMode(DisplayMode* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_context->DesktopMode();
    return kOk;
}

void GlDevice::FillCaps(DeviceCaps& caps) const {
    DeviceBase::FillCaps(caps);
    caps.maxTextureWidth = caps.maxTextureHeight = static_cast<uint32_t>(std::min(m_maxTextureSize, 16384));
    caps.maxPointSize = m_maxPointSize;
}

void GlDevice::DrainGarbage() {
    if (!m_glHub) {
        return;
    }
    for (uint32_t name : m_glHub->TakeGarbage()) {
        DeleteTexture(name);
    }
}

void GlDevice::DeleteTexture(uint32_t name) {
    if (name == 0) {
        return;
    }
    if (m_attachedColor == name) {
        glNamedFramebufferTexture(m_fbo, GL_COLOR_ATTACHMENT0, 0, 0);
        m_attachedColor = 0;
    }
    if (m_attachedDepth == name) {
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_ATTACHMENT, 0, 0);
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
        m_attachedDepth = 0;
    }
    DeleteGlTexture(name);
}

void GlDevice::SyncForRead(TexelStore& store) {
    FlushBatch();
    if (store.Hub() == m_glHub.get()) {
        ReadBackGlTexture(store);
    }
}

Result GlDevice::DoDraw(const DrawRequest& d) {
    uint32_t fvf = State().fvf;
    GLenum mode = ModeOf(d.type);
    Batch& b = m_batch;
    if (!b.indices.empty() && (b.mode != mode || b.fvf != fvf || b.stride != d.stride)) {
        FlushBatch();
    }
    if (b.vertices.size() > (8u << 20)) {
        FlushBatch();
    }
    b.mode = mode;
    b.fvf = fvf;
    b.stride = d.stride;
    uint32_t base = b.vertexCount;
    const uint8_t* first = d.vertices + static_cast<size_t>(d.firstVertex) * d.stride;
    b.vertices.insert(b.vertices.end(), first, first + static_cast<size_t>(d.vertexCount) * d.stride);
    b.vertexCount += d.vertexCount;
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
    switch (d.type) {
    case PrimitiveType::PointList:
    case PrimitiveType::LineList:
    case PrimitiveType::TriangleList:
        for (uint32_t i = 0, count = VertexCountFor(d.type, n); i < count; ++i) {
            ix.push_back(at(i));
        }
        break;
    case PrimitiveType::LineStrip:
        for (uint32_t i = 0; i < n; ++i) {
            ix.push_back(at(i));
            ix.push_back(at(i + 1));
        }
        break;
    case PrimitiveType::TriangleStrip:
        // Every other triangle swaps its first two corners so all keep the strip's facing.
        for (uint32_t i = 0; i < n; ++i) {
            ix.push_back(at(i % 2 == 0 ? i : i + 1));
            ix.push_back(at(i % 2 == 0 ? i + 1 : i));
            ix.push_back(at(i + 2));
        }
        break;
    case PrimitiveType::TriangleFan:
        for (uint32_t i = 0; i < n; ++i) {
            ix.push_back(at(0));
            ix.push_back(at(i + 1));
            ix.push_back(at(i + 2));
        }
        break;
    }
    return kOk;
}

bool GlDevice::BindTarget() {
    Surface* rt = CurrentRenderTarget();
    if (rt == nullptr || !EnsureGlTexture(rt->Store())) {
        return false;
    }
    if (m_attachedColor != rt->Store().gpuName || m_attachedColorLevel != rt->LevelIndex()) {
        glNamedFramebufferTexture(m_fbo, GL_COLOR_ATTACHMENT0, rt->Store().gpuName,
                                  static_cast<GLint>(rt->LevelIndex()));
        m_attachedColor = rt->Store().gpuName;
        m_attachedColorLevel = rt->LevelIndex();
    }
    Surface* ds = CurrentDepthStencil();
    uint32_t depth = 0;
    if (ds != nullptr && ds->Width() >= rt->Width() && ds->Height() >= rt->Height() && EnsureGlTexture(ds->Store())) {
        depth = ds->Store().gpuName;
    }
    if (m_attachedDepth != depth) {
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_ATTACHMENT, 0, 0);
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
        if (depth != 0) {
            bool stencil = ds->GetFormat() != Format::D16;
            glNamedFramebufferTexture(m_fbo, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, depth, 0);
        }
        m_attachedDepth = depth;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
    return true;
}

void GlDevice::ApplyFixedState(bool depthAttached) {
    const DeviceState& s = State();
    const Viewport& vp = s.viewport;
    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
               static_cast<GLsizei>(vp.height));
    glDepthRangef(vp.minZ, vp.maxZ);
    if (Rs(s, RenderState::ScissorTestEnable) != 0) {
        // Rows are stored top first in the target, so the rectangle needs no flip.
        const Rect& r = s.scissor;
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (depthAttached && Rs(s, RenderState::ZEnable) != zbuffer::False) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(Rs(s, RenderState::ZFunc)));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(Rs(s, RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    if (Rs(s, RenderState::AlphaBlendEnable)) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(Rs(s, RenderState::SrcBlend)), BlendFactor(Rs(s, RenderState::DestBlend)));
        glBlendEquation(BlendEquation(Rs(s, RenderState::BlendOp)));
    } else {
        glDisable(GL_BLEND);
    }
    // The stored image is upright, so screen-clockwise triangles are counter-clockwise to GL.
    switch (Rs(s, RenderState::CullMode)) {
    case cull::Clockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case cull::CounterClockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }
    uint32_t fillMode = Rs(s, RenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fillMode == fill::Point       ? GL_POINT
                                     : fillMode == fill::Wireframe ? GL_LINE
                                                                   : GL_FILL);
    uint32_t mask = Rs(s, RenderState::ColorWriteEnable);
    glColorMask((mask & colorwrite::Red) != 0, (mask & colorwrite::Green) != 0, (mask & colorwrite::Blue) != 0,
                (mask & colorwrite::Alpha) != 0);
}

uint32_t GlDevice::SamplerFor(uint32_t stage) {
    const auto& sa = State().samplers[stage];
    auto get = [&](SamplerState st) { return sa[static_cast<uint32_t>(st)]; };
    uint64_t key =
        (uint64_t{get(SamplerState::AddressU) & 7}) | (uint64_t{get(SamplerState::AddressV) & 7} << 3) |
        (uint64_t{get(SamplerState::MagFilter) & 3} << 6) | (uint64_t{get(SamplerState::MinFilter) & 3} << 8) |
        (uint64_t{get(SamplerState::MipFilter) & 3} << 10) | (uint64_t{get(SamplerState::MaxMipLevel) & 0xFF} << 12) |
        (uint64_t{get(SamplerState::BorderColor)} << 20);
    auto it = m_samplers.find(key);
    if (it != m_samplers.end()) {
        return it->second;
    }
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(get(SamplerState::AddressU)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(get(SamplerState::AddressV)));
    bool magLinear = get(SamplerState::MagFilter) >= texfilter::Linear;
    bool minLinear = get(SamplerState::MinFilter) >= texfilter::Linear;
    uint32_t mip = get(SamplerState::MipFilter);
    GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    if (mip == texfilter::Point) {
        minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    } else if (mip >= texfilter::Linear) {
        minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(get(SamplerState::MaxMipLevel)));
    Color border = Color::FromArgb(get(SamplerState::BorderColor));
    float rgba[4] = {border.r, border.g, border.b, border.a};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, rgba);
    m_samplers.emplace(key, sampler);
    return sampler;
}

bool GlDevice::BindTextures(const ProgramKey& key) {
    const DeviceState& s = State();
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        if (!key.stages[i].hasTexture) {
            continue;
        }
        TexelStore& store = s.textures[i]->Store();
        if (store.Hub() != m_glHub.get() || !EnsureGlTexture(store)) {
            os::DebugOutput("Graphics device: a texture of another device cannot be drawn with\n");
            return false;
        }
        glBindTextureUnit(i, store.gpuName);
        glBindSampler(i, SamplerFor(i));
    }
    return true;
}

void GlDevice::SetupVertexLayout(uint32_t fvf, uint32_t stride) {
    glVertexArrayVertexBuffer(m_vao, 0, m_vbo, 0, static_cast<GLsizei>(stride));
    if (fvf == m_layoutFvf && stride == m_layoutStride) {
        return;
    }
    m_layoutFvf = fvf;
    m_layoutStride = stride;
    VertexLayout l = LayoutOf(fvf);
    auto attrib = [&](GLuint index, int32_t offset, GLint size, GLenum type, GLboolean normalised) {
        if (offset < 0) {
            glDisableVertexArrayAttrib(m_vao, index);
            return;
        }
        glEnableVertexArrayAttrib(m_vao, index);
        glVertexArrayAttribFormat(m_vao, index, size, type, normalised, static_cast<GLuint>(offset));
        glVertexArrayAttribBinding(m_vao, index, 0);
    };
    attrib(0, 0, l.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE);
    attrib(1, l.normal, 3, GL_FLOAT, GL_FALSE);
    attrib(2, l.pointSize, 1, GL_FLOAT, GL_FALSE);
    attrib(3, l.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    attrib(4, l.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    for (uint32_t i = 0; i < 8; ++i) {
        attrib(5 + i, i < l.texCount ? l.texOffset[i] : -1, static_cast<GLint>(l.texDims[i]), GL_FLOAT, GL_FALSE);
    }
}

void GlDevice::FlushBatch() {
    if (m_batch.indices.empty() || !OnDeviceThread()) {
        return;
    }
    Batch& b = m_batch;
    const DeviceState& s = State();
    if (BindTarget()) {
        VertexLayout layout = LayoutOf(b.fvf);
        PointMode points = b.mode != GL_POINTS                          ? PointMode::None
                           : Rs(s, RenderState::PointSpriteEnable) != 0 ? PointMode::Sprites
                                                                        : PointMode::Points;
        ProgramKey key = MakeProgramKey(s, layout, points);
        GLuint program = m_programs.Get(key);
        if (program != 0 && BindTextures(key)) {
            ApplyFixedState(m_attachedDepth != 0);
            glUseProgram(program);
            FixedUniforms u;
            FillUniforms(s, &u);
            glNamedBufferSubData(m_ubo, 0, sizeof u, &u);
            glNamedBufferData(m_vbo, static_cast<GLsizeiptr>(b.vertices.size()), b.vertices.data(), GL_STREAM_DRAW);
            glNamedBufferData(m_ibo, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)), b.indices.data(),
                              GL_STREAM_DRAW);
            SetupVertexLayout(b.fvf, b.stride);
            glDrawElements(b.mode, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
            ++m_glDraws;
            CurrentRenderTarget()->Store().gpuNewer = true;
        }
    }
    b.vertices.clear();
    b.indices.clear();
    b.vertexCount = 0;
}

void GlDevice::Finish() {
    if (OnDeviceThread()) {
        FlushBatch();
        glFinish();
    }
}

Result GlDevice::DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) {
    FlushBatch();
    if (!BindTarget()) {
        return kFail;
    }
    Color c = Color::FromArgb(color);
    float rgba[4] = {c.r, c.g, c.b, c.a};
    GLint s = static_cast<GLint>(stencil);
    Surface* ds = CurrentDepthStencil();
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    for (const Rect& r : ClearAreas(State().viewport, rectCount, rects)) {
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (flags & clear::Target) {
            glClearNamedFramebufferfv(m_fbo, GL_COLOR, 0, rgba);
        }
        if (m_attachedDepth != 0 && (flags & clear::ZBuffer)) {
            glClearNamedFramebufferfv(m_fbo, GL_DEPTH, 0, &z);
        }
        if (m_attachedDepth != 0 && (flags & clear::Stencil) && ds->GetFormat() != Format::D16) {
            glClearNamedFramebufferiv(m_fbo, GL_STENCIL, 0, &s);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    if (flags & clear::Target) {
        CurrentRenderTarget()->Store().gpuNewer = true;
    }
    return kOk;
}

Result GlDevice::DoPresent() {
    FlushBatch();
    Surface* back = BackBufferSurface();
    if (!EnsureGlTexture(back->Store())) {
        return kFail;
    }
    auto w = static_cast<GLsizei>(back->Width()), h = static_cast<GLsizei>(back->Height());
    if (m_front == 0) {
        glCreateTextures(GL_TEXTURE_2D, 1, &m_front);
        glTextureStorage2D(m_front, 1, GL_RGBA8, w, h);
    }
    glCopyImageSubData(back->Store().gpuName, GL_TEXTURE_2D, 0, 0, 0, 0, m_front, GL_TEXTURE_2D, 0, 0, 0, 0, w, h, 1);
    glNamedFramebufferTexture(m_presentFbo, GL_COLOR_ATTACHMENT0, back->Store().gpuName, 0);
    int dw = 0, dh = 0;
    m_context->DrawableSize(&dw, &dh);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The stored image has its top row first; the window's framebuffer has its bottom row first.
    glBlitNamedFramebuffer(m_presentFbo, 0, 0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                           dw == w && dh == h ? GL_NEAREST : GL_LINEAR);
    m_context->Swap();
    DrainGarbage();
    return kOk;
}

Result GlDevice::DoReadFront(std::vector<uint32_t>& pixels) {
    const PresentParams& p = GetPresentParams();
    pixels.assign(static_cast<size_t>(p.backBufferWidth) * p.backBufferHeight, 0xFF000000u);
    if (m_front == 0) {
        return kOk;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureImage(m_front, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      static_cast<GLsizei>(pixels.size() * sizeof(uint32_t)), pixels.data());
    if (!FormatHasAlpha(p.backBufferFormat)) {
        for (uint32_t& px : pixels) {
            px |= 0xFF000000u;
        }
    }
    return kOk;
}

void GlDevice::BeforeReset() {
    FlushBatch();
    DeleteGlTexture(m_front);
    m_front = 0;
    glNamedFramebufferTexture(m_fbo, GL_COLOR_ATTACHMENT0, 0, 0);
    glNamedFramebufferTexture(m_fbo, GL_DEPTH_ATTACHMENT, 0, 0);
    glNamedFramebufferTexture(m_fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    m_attachedColor = m_attachedDepth = 0;
}

} // namespace gfx
