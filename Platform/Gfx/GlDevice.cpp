// The OpenGL device.
#include "Platform/Gfx/GlDevice.h"

#include "Platform/Gfx/GlTextures.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/VertexLayout.h"
#include "Platform/Os/DebugOutput.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace gfx {

// The GL device's side of its resources: read-backs and flushes go to the device when called on its
// thread; GL names of images freed elsewhere wait for the device's next frame.
class GlHub : public ResourceHub {
public:
    // The thread id is fixed here and not changed afterwards, so it can be compared without the
    // lock; the device pointer and the garbage list need it.
    GlHub(GlDevice* device, std::thread::id thread) : m_device(device), m_thread(thread) {}

    // Called as the device goes away. Resources released later still reach the hub, but Free then
    // finds no device and ignores their names; names still queued are dropped.
    void Detach() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_device = nullptr;
        m_garbage.clear();
    }

    // On the device's thread the texels are brought up to date first. Elsewhere no GL call can be
    // made, so the read goes ahead with what the CPU has, and a log line is written if the GPU's
    // image is newer or there is no CPU copy.
    void BeforeCpuRead(TexelStore& store) override {
        if (GlDevice* d = OwnerHere()) {
            d->SyncForRead(store);
        } else if (store.gpuNewer || !store.HoldsCpuCopy()) {
            os::DebugOutput("Graphics device: an image drawn by the device was read on another thread\n");
        }
    }

    // Draws waiting in the batch must go out before the texels change, or they would be drawn with
    // contents written after they were queued.
    void BeforeCpuWrite(TexelStore&) override {
        if (GlDevice* d = OwnerHere()) {
            d->FlushBatch();
        }
    }

    void BeforeCpuWrite(BufferStore&) override { FlushPending(); }

    void FlushPending() override {
        if (GlDevice* d = OwnerHere()) {
            d->FlushBatch();
        }
    }

    // Exchanging the name for 0 makes a second Dispose harmless, since Free ignores 0.
    void Dispose(TexelStore& store) override { Free(Garbage::Texture, std::exchange(store.gpuName, 0)); }
    void Dispose(BufferStore& store) override { Free(Garbage::Buffer, std::exchange(store.gpuName, 0)); }
    void DisposeTextureName(uint32_t name) override { Free(Garbage::Texture, name); }
    void DisposeProgramName(uint32_t name) override { Free(Garbage::Program, name); }

    enum class Garbage { Texture, Buffer, Program };
    // Swaps the list out under the lock and returns it, so the device can delete the names without
    // holding the mutex.
    std::vector<std::pair<Garbage, uint32_t>> TakeGarbage() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_garbage, {});
    }

    // Deletes a GL object now when on the device's thread, else at the device's next frame.
    void Free(Garbage kind, uint32_t name) {
        if (name == 0) {
            return;
        }
        // The lock is held through the device's delete call, so that Detach cannot slip in
        // between. The mutex is not recursive: nothing that DeleteTexture, DeleteBuffer or
        // DeleteProgram reaches may call back into a hub method that locks it.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_device == nullptr) {
            return;
        }
        if (std::this_thread::get_id() != m_thread) {
            m_garbage.emplace_back(kind, name);
        } else if (kind == Garbage::Texture) {
            m_device->DeleteTexture(name);
        } else if (kind == Garbage::Buffer) {
            m_device->DeleteBuffer(name);
        } else {
            m_device->DeleteProgram(name);
        }
    }

private:
    // Gives the device only to its own thread, and null to others or after Detach. The pointer is
    // used after the lock is released, which relies on the device being destroyed on that same
    // thread.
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
    std::vector<std::pair<Garbage, uint32_t>> m_garbage;
};

// The user pointer is the device registered with glDebugMessageCallback in Create; the destructor
// unregisters it before the device is gone. Messages other than errors, such as performance hints,
// are ignored.
void OnGlMessage(uint32_t source, uint32_t type, uint32_t, uint32_t, int32_t, const char* message, const void* user) {
    // A shader that does not compile is reported where it is compiled, not as a misuse of the GL.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER) {
        ++static_cast<GlDevice*>(const_cast<void*>(user))->m_glErrors;
        os::DebugOutput(std::string("Graphics device: GL error: ") + message + "\n");
    }
}

namespace {

// Has the calling convention the GL requires of a callback and passes on to OnGlMessage, which
// takes plain integer types.
void GLAPIENTRY GlMessageThunk(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                               const GLchar* message, const void* user) {
    OnGlMessage(source, type, id, severity, length, message, user);
}

} // namespace

// The constructing thread becomes the device's thread: GlHub compares against it to decide whether
// GL calls can be made at once.
GlDevice::GlDevice() : m_thread(std::this_thread::get_id()) {}

GlDevice::~GlDevice() {
    if (m_context) {
        // The glDelete calls below act on the current context, which may by now be another one.
        m_context->MakeCurrent();
        glDebugMessageCallback(nullptr, nullptr);
        // Pending draws are dropped, not drawn. Emptying the batch first leaves the flushes made
        // by the delete functions with no old draws whose resources are already going away.
        m_batch = Batch();
        m_stateChanged = false;
        m_batchState = DeviceState();
        ReleaseAll();
        m_programs.Clear();
        for (auto& [key, sampler] : m_samplers) {
            glDeleteSamplers(1, &sampler);
        }
        GLuint buffers[] = {m_streamVbo, m_streamIbo, m_ubo, m_parameterUbo, m_drawSsbo, m_drawIndexVbo, m_indirect};
        glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
        glDeleteVertexArrays(1, &m_vao);
        DeleteMultisampleTargets();
        GLuint fbos[2] = {m_fbo, m_presentFbo};
        glDeleteFramebuffers(2, fbos);
        DeleteGlTexture(m_front);
        // Names freed on other threads are deleted while the context still exists; the hub must
        // still be attached for this.
        DrainGarbage();
    }
    if (m_glHub) {
        // Comes last because resources released in ReleaseAll may still hand their names to the
        // device through the hub.
        m_glHub->Detach();
    }
}

Result GlDevice::Create(const GlDeviceParams& params, GlDevice** out, std::string* error) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // The Ref holds the only reference while the device is built, so each failing return below
    // destroys it along with whatever it had made. Detach at the end passes that reference to the
    // caller.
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
    cp.window = params.window;
    cp.adopted = params.adopted;
    std::string why;
    device->m_context = GlContext::Create(cp, &why);
    if (!device->m_context) {
        os::DebugOutput("Graphics device: " + why + "\n");
        if (error != nullptr) {
            *error = why;
        }
        return kNotAvailable;
    }
    // Set up before InitGl so that errors in the first GL calls are reported too. Synchronous
    // output delivers a message inside the call that caused it, on the same thread, so the error
    // counter needs no lock.
    if (params.debug) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(GlMessageThunk, device.Get());
    }
    device->InitGl();
    device->m_context->SetSwapInterval(params.present.presentInterval);
    // The hub must exist before the targets, because InitialiseTargets is given it for the
    // surfaces it makes.
    device->m_glHub = std::make_shared<GlHub>(device.Get(), device->m_thread);
    Result r = device->InitialiseTargets(params.present, device->m_glHub);
    if (Failed(r)) {
        return r;
    }
    // Type 0 skips this. A refusal fails the whole creation instead of quietly drawing without
    // samples.
    if (params.present.multisampleType > 0 && !device->CreateMultisampleTargets(params.present)) {
        const std::string why =
            "the back buffer cannot be drawn with " + std::to_string(params.present.multisampleType) + " samples";
        os::DebugOutput("Graphics device: " + why + "\n");
        if (error != nullptr) {
            *error = why;
        }
        return kNotAvailable;
    }
    *out = device.Detach();
    return kOk;
}

// Sets up the objects and state that last for the device's whole life. It needs a current context
// and runs once, before any target exists.
void GlDevice::InitGl() {
    glCreateVertexArrays(1, &m_vao);
    GLuint buffers[7];
    glCreateBuffers(7, buffers);
    m_streamVbo = buffers[0], m_streamIbo = buffers[1], m_ubo = buffers[2], m_parameterUbo = buffers[3];
    m_drawSsbo = buffers[4], m_drawIndexVbo = buffers[5], m_indirect = buffers[6];
    glNamedBufferData(m_ubo, sizeof(FixedUniforms), nullptr, GL_DYNAMIC_DRAW);
    // Only a minimal size, so that binding point 2 has a buffer with storage behind it.
    glNamedBufferData(m_parameterUbo, 16, nullptr, GL_DYNAMIC_DRAW);
    // Draw i of a batch reads record i of the draw table: the index comes from this attribute,
    // stepped once per instance and started at the draw's base instance.
    std::vector<uint32_t> ordinals(kMaxBatchDraws);
    for (uint32_t i = 0; i < kMaxBatchDraws; ++i) {
        ordinals[i] = i;
    }
    // The numbers never change, so the storage is immutable. A draw whose base instance is 5 reads
    // element 5, which holds 5, and so finds record 5.
    glNamedBufferStorage(m_drawIndexVbo, static_cast<GLsizeiptr>(ordinals.size() * sizeof(uint32_t)), ordinals.data(),
                         0);
    glVertexArrayVertexBuffer(m_vao, 1, m_drawIndexVbo, 0, sizeof(uint32_t));
    // A divisor of 1 steps the attribute per instance instead of per vertex; the base instance is
    // added to the element index only for such stepped attributes.
    glVertexArrayBindingDivisor(m_vao, 1, 1);
    glEnableVertexArrayAttrib(m_vao, attrib::DrawIndex);
    glVertexArrayAttribIFormat(m_vao, attrib::DrawIndex, 1, GL_UNSIGNED_INT, 0);
    glVertexArrayAttribBinding(m_vao, attrib::DrawIndex, 1);
    glBindVertexArray(m_vao);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_ubo);
    glBindBufferBase(GL_UNIFORM_BUFFER, 2, m_parameterUbo);
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, m_indirect);
    GLuint fbos[2];
    glCreateFramebuffers(2, fbos);
    m_fbo = fbos[0], m_presentFbo = fbos[1];
    // Depth from 0 to 1 as the game's projections produce it.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CCW);
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Sprite texture coordinates start at the top, where the stored image starts.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    // The defaults remain if the query fails.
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

GlDriverInfo GlDevice::DriverInfo() const {
    return m_context ? m_context->DriverInfo() : GlDriverInfo{};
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
    // Capped at 16384 even when the driver offers more: 32768 is reported as 16384, while 8192
    // stays 8192.
    caps.maxTextureWidth = caps.maxTextureHeight = static_cast<uint32_t>(std::min(m_maxTextureSize, 16384));
    caps.maxPointSize = m_maxPointSize;
}

// Must run on the device's thread with its context current. The list is taken out whole, so names
// queued meanwhile by other threads wait for the next call.
void GlDevice::DrainGarbage() {
    if (!m_glHub) {
        return;
    }
    for (auto [kind, name] : m_glHub->TakeGarbage()) {
        if (kind == GlHub::Garbage::Texture) {
            DeleteTexture(name);
        } else if (kind == GlHub::Garbage::Buffer) {
            DeleteBuffer(name);
        } else {
            DeleteProgram(name);
        }
    }
}

void GlDevice::DeleteTexture(uint32_t name) {
    if (name == 0) {
        return;
    }
    // Queued draws may still use this texture, so they are issued before it is deleted.
    FlushBatch();
    // The GL may hand a deleted name out again. If the cached attachment kept the old number, a
    // new texture with the same name would be taken as already attached.
    if (m_attachedColor == name) {
        glNamedFramebufferTexture(m_fbo, GL_COLOR_ATTACHMENT0, 0, 0);
        m_attachedColor = 0;
    }
    // A depth image may sit at the depth point or at the combined depth-stencil point, so both are
    // cleared.
    if (m_attachedDepth == name) {
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_ATTACHMENT, 0, 0);
        glNamedFramebufferTexture(m_fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
        m_attachedDepth = 0;
    }
    // The unit cache is cleared for the same reason: a reused name must not look as if it were
    // already bound.
    for (uint32_t& bound : m_unitTexture) {
        if (bound == name) {
            bound = 0;
        }
    }
    DeleteGlTexture(name);
}

void GlDevice::DeleteBuffer(uint32_t name) {
    if (name == 0) {
        return;
    }
    FlushBatch();
    // The vertex layout refers to the buffer, so it has to be set again along with the next
    // binding.
    if (m_boundVbo == name) {
        m_boundVbo = 0;
        m_layoutValid = false;
    }
    if (m_boundIbo == name) {
        m_boundIbo = 0;
    }
    GLuint n = name;
    glDeleteBuffers(1, &n);
}

void GlDevice::DeleteProgram(uint32_t name) {
    if (name == 0) {
        return;
    }
    FlushBatch();
    // Forgetting the name makes the next draw select its program afresh, even if the GL reuses the
    // number.
    if (m_currentProgram == name) {
        m_currentProgram = 0;
    }
    glDeleteProgram(name);
}

// The order matters: the flush gets queued draws into the target, the resolve carries samples into
// the back buffer's texture and marks it newer, and only then can the read-back fetch the finished
// picture.
void GlDevice::SyncForRead(TexelStore& store) {
    FlushBatch();
    if (BackBufferSurface() != nullptr && &store == &BackBufferSurface()->Store()) {
        ResolveBackBuffer();
    }
    // A store that belongs to another hub has no texture of this device to read from.
    if (store.Hub() == m_glHub.get()) {
        ReadBackGlTexture(store);
    }
}

Result GlDevice::DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) {
    // Draws queued before the clear must land before it, or they would show on top of the cleared
    // target.
    FlushBatch();
    const std::vector<Rect> areas = ClearAreas(State().viewport, rectCount, rects);
    // A fresh target cleared whole needs no zeroes first (the sky's six faces were zeroed on the
    // main thread only to be cleared again; the back buffer always has its picture).
    Surface* rt = CurrentRenderTarget();
    // For a 64 by 64 target, a single area from 0,0 to 64,64 counts as whole; one that is 32 wide
    // does not, as the other half would keep undefined texels. Only a colour clear qualifies,
    // because it is the colour image that gets overwritten.
    const bool whole = (flags & clear::Target) != 0 && rt != nullptr && rt != BackBufferSurface() &&
                       areas.size() == 1 && areas[0].left <= 0 && areas[0].top <= 0 &&
                       areas[0].right >= static_cast<int32_t>(rt->Width()) &&
                       areas[0].bottom >= static_cast<int32_t>(rt->Height());
    if (!BindTarget(whole)) {
        return kFail;
    }
    Color c = Color::FromArgb(color);
    float rgba[4] = {c.r, c.g, c.b, c.a};
    GLint s = static_cast<GLint>(stencil);
    Surface* ds = CurrentDepthStencil();
    // GL clears obey the scissor rectangle and the write masks, so each area is cut out by the
    // scissor and the masks are opened, whatever the last draw left.
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    for (const Rect& r : areas) {
        // The rectangle needs no flip: images are stored with their top row first, so y counts in
        // the same direction.
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (flags & clear::Target) {
            glClearNamedFramebufferfv(m_targetFbo, GL_COLOR, 0, rgba);
        }
        if (m_targetDepth && (flags & clear::ZBuffer)) {
            glClearNamedFramebufferfv(m_targetFbo, GL_DEPTH, 0, &z);
        }
        // D16 has no stencil bits, so a stencil clear on it is skipped.
        if (m_targetDepth && (flags & clear::Stencil) && ds->GetFormat() != Format::D16) {
            glClearNamedFramebufferiv(m_targetFbo, GL_STENCIL, 0, &s);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // The clear left masks and scissoring as it needed them.
    m_gl.valid = false;
    if (flags & clear::Target) {
        // The CPU copy no longer matches, so a later read has to fetch the image from the GPU.
        CurrentRenderTarget()->Store().gpuNewer = true;
    }
    return kOk;
}

// Finishes the frame, keeps a copy for DoReadFront and shows it. The flush precedes the resolve so
// that the last queued draws are among the samples resolved.
Result GlDevice::DoPresent() {
    FlushBatch();
    ResolveBackBuffer();
    Surface* back = BackBufferSurface();
    if (!EnsureGlTexture(back->Store())) {
        return kFail;
    }
    auto w = static_cast<GLsizei>(back->Width()), h = static_cast<GLsizei>(back->Height());
    // Made at the first present and again after a reset, which sets it to 0, so its size matches
    // the back buffer's.
    if (m_front == 0) {
        glCreateTextures(GL_TEXTURE_2D, 1, &m_front);
        glTextureStorage2D(m_front, 1, GL_RGBA8, w, h);
    }
    // Copied before the swap, because the next frame will draw over the back buffer while
    // DoReadFront must still return what was last shown.
    glCopyImageSubData(back->Store().gpuName, GL_TEXTURE_2D, 0, 0, 0, 0, m_front, GL_TEXTURE_2D, 0, 0, 0, 0, w, h, 1);
    glNamedFramebufferTexture(m_presentFbo, GL_COLOR_ATTACHMENT0, back->Store().gpuName, 0);
    int dw = 0, dh = 0;
    m_context->DrawableSize(&dw, &dh);
    // Framebuffer 0 is the window's own; the scissor is turned off because it would cut the blit.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The stored image has its top row first; the window's framebuffer has its bottom row first.
    glBlitNamedFramebuffer(m_presentFbo, 0, 0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                           dw == w && dh == h ? GL_NEAREST : GL_LINEAR);
    m_context->Swap();
    // The calls above bypassed the cached state, so the next draw has to set all of it again.
    m_gl.valid = false;
    // Once a frame, names that other threads freed are deleted here.
    DrainGarbage();
    return kOk;
}

Result GlDevice::DoReadFront(std::vector<uint32_t>& pixels) {
    const PresentParams& p = GetPresentParams();
    // Before the first present the result is opaque black at the back buffer's size.
    pixels.assign(static_cast<size_t>(p.backBufferWidth) * p.backBufferHeight, 0xFF000000u);
    if (m_front == 0) {
        return kOk;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // BGRA in reversed 8-bit order puts alpha in the top byte of each 32-bit value and blue in the
    // lowest, the layout of 0xAARRGGBB.
    glGetTextureImage(m_front, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      static_cast<GLsizei>(pixels.size() * sizeof(uint32_t)), pixels.data());
    // A format without alpha may leave anything in the top byte, so it is made opaque: 0x00102030
    // becomes 0xFF102030.
    if (!FormatHasAlpha(p.backBufferFormat)) {
        for (uint32_t& px : pixels) {
            px |= 0xFF000000u;
        }
    }
    return kOk;
}

void GlDevice::BeforeReset() {
    FlushBatch();
    // The samples of the old size are dropped; the next draw into the back buffer makes them anew.
    DeleteMultisampleTargets();
    DeleteGlTexture(m_front);
    // Zero tells DoPresent to create the texture again at the new size.
    m_front = 0;
    // The old images are detached and the cached names cleared, so the framebuffer does not hold
    // on to surfaces about to be replaced and a reused name is attached afresh.
    glNamedFramebufferTexture(m_fbo, GL_COLOR_ATTACHMENT0, 0, 0);
    glNamedFramebufferTexture(m_fbo, GL_DEPTH_ATTACHMENT, 0, 0);
    glNamedFramebufferTexture(m_fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    m_attachedColor = m_attachedDepth = 0;
}

void GlDevice::AfterReset(const PresentParams& params) {
    // A change between windowed and full screen changes whether presenting waits for the
    // vertical blank.
    m_context->SetSwapInterval(params.presentInterval);
}

namespace {

// The sample counts the GL takes for a renderbuffer of the format, largest first.
std::vector<GLint> SampleCounts(GLenum format) {
    // The first query gives how many counts there are, the second fills the list; a format without
    // any gives an empty list.
    GLint count = 0;
    glGetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> counts(static_cast<size_t>(std::max(count, 0)));
    if (!counts.empty()) {
        glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, count, counts.data());
    }
    return counts;
}

// A framebuffer needs the same sample count for colour and depth, so only counts both formats
// offer are listed. With colour 8, 4, 2 and depth 8, 4 the result is 0, 4, 8. Zero, no
// multisampling, is there in any case, and the rising order is what CreateMultisampleTargets
// relies on.
std::vector<uint32_t> CurrentContextMultisampleTypes() {
    std::vector<uint32_t> types = {0};
    const std::vector<GLint> depth = SampleCounts(GL_DEPTH24_STENCIL8);
    std::vector<GLint> colour = SampleCounts(GL_RGBA8);
    std::sort(colour.begin(), colour.end());
    for (GLint samples : colour) {
        // The device's types go up to 16 samples.
        if (samples >= 2 && samples <= 16 && std::find(depth.begin(), depth.end(), samples) != depth.end()) {
            types.push_back(static_cast<uint32_t>(samples));
        }
    }
    return types;
}

} // namespace

std::vector<uint32_t> GlDevice::SupportedMultisampleTypes(bool* software) {
    const auto tellSoftware = [software] {
        if (software != nullptr) {
            const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            *software = IsSoftwareRenderer(renderer != nullptr ? renderer : "");
        }
    };
    // A context that is already current is asked directly, which spares making a window.
    if (SDL_GL_GetCurrentContext() != nullptr) {
        tellSoftware();
        return CurrentContextMultisampleTypes();
    }
    // Otherwise a small hidden window is made just for the question; probe destroys it on return,
    // after the answer has been collected.
    GlContextParams params;
    params.width = params.height = 16;
    params.hidden = true;
    std::string why;
    std::unique_ptr<GlContext> probe = GlContext::Create(params, &why);
    if (!probe) {
        os::DebugOutput("Graphics device: no context to ask for multisampling: " + why + "\n");
        // Without a context only 0 is offered, and the software flag keeps the value the caller
        // gave it.
        return {0};
    }
    tellSoftware();
    return CurrentContextMultisampleTypes();
}

// Changes the sample count through a full Reset, whose BeforeReset drops the old samples. If the
// new targets cannot be made, a second Reset goes back to drawing without samples and false is
// returned.
bool GlDevice::DrawWithSamples(uint32_t multisampleType) {
    PresentParams params = GetPresentParams();
    params.multisampleType = multisampleType;
    if (Failed(Reset(params))) {
        return false;
    }
    if (multisampleType == 0 || CreateMultisampleTargets(params)) {
        return true;
    }
    params.multisampleType = 0;
    Reset(params);
    return false;
}

// Needs a current context. Existing targets are deleted first, so a failure leaves the device with
// none.
bool GlDevice::CreateMultisampleTargets(const PresentParams& params) {
    DeleteMultisampleTargets();
    const std::vector<uint32_t> types = CurrentContextMultisampleTypes();
    // The fewest samples offered that are at least the type asked for (type 1: the fewest).
    uint32_t samples = 0;
    for (uint32_t offered : types) {
        // With 0, 2, 4, 8 offered, type 1 is raised to 2 and gets 2, type 3 gets 4, and type 16
        // finds nothing and fails. Raising to at least 2 also steps over the leading 0.
        if (offered >= std::max(params.multisampleType, 2u)) {
            samples = offered;
            break;
        }
    }
    if (samples == 0) {
        return false;
    }
    const auto w = static_cast<GLsizei>(params.backBufferWidth), h = static_cast<GLsizei>(params.backBufferHeight);
    GLuint buffers[2] = {0, 0};
    glCreateRenderbuffers(2, buffers);
    m_msColor = buffers[0];
    m_msDepth = buffers[1];
    glNamedRenderbufferStorageMultisample(m_msColor, static_cast<GLsizei>(samples), GL_RGBA8, w, h);
    glNamedRenderbufferStorageMultisample(m_msDepth, static_cast<GLsizei>(samples), GL_DEPTH24_STENCIL8, w, h);
    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    m_msFbo = fbo;
    glNamedFramebufferRenderbuffer(m_msFbo, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msColor);
    glNamedFramebufferRenderbuffer(m_msFbo, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_msDepth);
    // The driver may still refuse the combination; everything made so far is then deleted again.
    if (glCheckNamedFramebufferStatus(m_msFbo, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DeleteMultisampleTargets();
        return false;
    }
    m_msSamples = samples;
    m_msDirty = false;
    return true;
}

void GlDevice::DeleteMultisampleTargets() {
    if (m_msFbo != 0) {
        // If draws currently go to this framebuffer, it is unbound and the remembered target
        // cleared, so the next draw must bind one again instead of trusting a deleted name.
        if (m_targetFbo == m_msFbo) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            m_targetFbo = 0;
        }
        GLuint fbo = m_msFbo;
        glDeleteFramebuffers(1, &fbo);
    }
    GLuint buffers[2] = {m_msColor, m_msDepth};
    // The GL ignores the name 0 here, so this also works when no targets were made.
    glDeleteRenderbuffers(2, buffers);
    m_msFbo = m_msColor = m_msDepth = m_msSamples = 0;
    m_msDirty = false;
}

// Copies the samples into the back buffer's single-sample texture. It does nothing without samples
// or when nothing was drawn since the last resolve, so callers may ask freely. Only colour is
// resolved; depth stays in the multisample buffer.
void GlDevice::ResolveBackBuffer() {
    Surface* back = BackBufferSurface();
    if (!m_msDirty || m_msFbo == 0 || back == nullptr || !EnsureGlTexture(back->Store())) {
        return;
    }
    auto w = static_cast<GLint>(back->Width()), h = static_cast<GLint>(back->Height());
    // The presenting framebuffer serves as the destination here; DoPresent then attaches the same
    // texture to read from it.
    glNamedFramebufferTexture(m_presentFbo, GL_COLOR_ATTACHMENT0, back->Store().gpuName, 0);
    // A blit is cut by the scissor rectangle: the whole image is resolved.
    glDisable(GL_SCISSOR_TEST);
    // Source and destination rectangles are the same size, as the GL demands when it resolves
    // samples; the picture is not flipped until it is presented.
    glBlitNamedFramebuffer(m_msFbo, m_presentFbo, 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m_gl.valid = false;
    m_msDirty = false;
    // The texture now holds a newer picture than the CPU copy, so SyncForRead's read-back will
    // fetch it.
    back->Store().gpuNewer = true;
}

} // namespace gfx
