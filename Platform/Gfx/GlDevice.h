// The OpenGL 4.5 device: the device interface drawn with OpenGL on an SDL2 window (or off-screen).
// Draws are gathered while the state stays the same and sent as one GL multi-draw when it changes
// or the frame ends. The world transform is not part of that state: every draw keeps its own world
// matrix in a table the shaders index, so objects that differ only in where they stand go out
// together. Vertex and index buffers stay on the GPU; render state and uniforms are sent only when
// they differ from what the GL already holds. Every GL call happens on the thread that made the
// device; resources made on other threads keep their CPU copy and are uploaded when first drawn with.
#pragma once

#include "Platform/Gfx/DeviceBase.h"
#include "Platform/Gfx/GlContext.h"
#include "Platform/Gfx/GlPipeline.h"

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Window;

namespace gfx {

class GlHub;

struct GlDeviceParams {
    PresentParams present;
    std::string caption = "Halvane";
    bool hidden = false;
    // Every GL error is counted (GlErrorCount) and written to the debugger output.
    bool debug = false;
    // A window made with SDL_WINDOW_OPENGL that the device draws into instead of making its own;
    // it stays the caller's.
    SDL_Window* window = nullptr;
    // A host's context to draw with instead (see GlContext.h).
    AdoptedGlContext adopted;
};

class GlDevice : public DeviceBase {
public:
    // kNotAvailable, with the reason in error and in the debugger output, when no 4.5 core context
    // can be had.
    static Result Create(const GlDeviceParams& params, GlDevice** out, std::string* error = nullptr);

    Result GetDisplayMode(DisplayMode* out) override;

    // The multisample types the GL offers for the back buffer (0 first, then each sample count
    // its colour and depth-stencil buffers both take, ascending). Without a current context of its
    // own it asks a hidden one. software: whether that GL draws on the processor.
    static std::vector<uint32_t> SupportedMultisampleTypes(bool* software = nullptr);
    // Samples per pixel the back buffer is drawn with; 0 without multisampling.
    uint32_t BackBufferSamples() const { return m_msSamples; }
    // Draws the back buffer with the multisample type given (0: without samples) from now on, as a
    // reset to present parameters with that type would, making its buffers at once. False, with the
    // device drawing without samples, when the GL cannot make them.
    bool DrawWithSamples(uint32_t multisampleType);

    SDL_Window* Window() const;
    std::string Renderer() const;
    GlDriverInfo DriverInfo() const;
    uint32_t GlErrorCount() const { return m_glErrors; }
    // GL draw calls issued so far; fewer than device draws when draws were gathered.
    uint64_t GlDrawCount() const { return m_glDraws; }
    size_t ProgramCount() const { return m_programs.Size(); }

    // Sends the gathered draws.
    void FlushBatch();
    // Sends the gathered draws and waits until the GL has carried out everything sent (for timing).
    void Finish();
    // Brings an image's CPU copy up to date with what was drawn into it.
    void SyncForRead(TexelStore& store);
    // Deletes a GL texture and forgets any attachment or binding of it (GL reuses names).
    void DeleteTexture(uint32_t name);
    void DeleteBuffer(uint32_t name);
    void DeleteProgram(uint32_t name);

protected:
    GlDevice();
    ~GlDevice() override;

    // A state change does not send the gathered draws at once: the batch keeps the state it was
    // gathered under, and the next draw sends it only when the state then differs (state pushed
    // and popped around a node's drawing comes back the same).
    void BeforeStateChange() override;
    void FlushPendingDraws() override { FlushBatch(); }
    void BeforeWorldChange() override { m_worldChanged = true; }
    bool OnDeviceThread() const override { return std::this_thread::get_id() == m_thread; }
    Result DoDraw(const DrawRequest& draw) override;
    Result DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                   uint32_t stencil) override;
    Result DoPresent() override;
    Result DoReadFront(std::vector<uint32_t>& pixels) override;
    void BeforeReset() override;
    void AfterReset(const PresentParams& params) override;
    void FillCaps(DeviceCaps& caps) const override;
    Result CompileProgram(ShaderProgram& program, std::string* errors) override;

private:
    // Draws a batch holds at most; the draw-index attribute counts up to it.
    static constexpr uint32_t kMaxBatchDraws = 65536;
    // The per-draw record the shaders index: the draw's world matrix, world x view, and the matrix
    // that carries its normals into eye space.
    struct DrawData {
        float world[16];
        float worldView[16];
        float normal[16];
    };
    // What the draws of a batch share beyond the device state (any change of which sends it).
    struct Batch {
        bool streamed = false; // drawn from memory: vertices and indices gathered below
        bool indexed = false;
        uint32_t mode = 0, stride = 0;
        // Gathered from memory.
        std::vector<uint8_t> vertices;
        std::vector<uint32_t> indices;
        uint32_t vertexCount = 0;
        // Indirect draw commands: five words per indexed draw, four otherwise.
        std::vector<uint32_t> commands;
        uint32_t commandCount = 0;
        uint32_t lastDraw = 0xFFFFFFFFu; // draw record of the last command
    };
    // The GL's fixed state as last set, so that only differences are sent.
    struct GlState {
        bool valid = false;
        Viewport viewport;
        bool depthTest = false, blend = false, cull = false, scissor = false;
        Rect scissorRect;
        uint32_t depthFunc = 0, depthMask = 0, blendSrc = 0, blendDst = 0, blendEq = 0, cullFace = 0, polygonMode = 0;
        uint32_t colorMask = 0;
        bool multisample = true;
    };

    void InitGl();
    // Binds the current render target; wholeClear when the caller clears all of it next.
    bool BindTarget(bool wholeClear = false);
    // The multisampled colour and depth-stencil buffers of the back buffer's size, when the present
    // parameters ask for samples; false when the GL cannot make them.
    bool CreateMultisampleTargets(const PresentParams& params);
    void DeleteMultisampleTargets();
    // Carries what was drawn multisampled into the back buffer's image.
    void ResolveBackBuffer();
    void ApplyFixedState(const DeviceState& s, bool depthAttached);
    bool BindTextures(const DeviceState& s, const ProgramKey& key);
    bool BindShaderTextures(const DeviceState& s);
    void BindTextureUnit(uint32_t unit, uint32_t target, uint32_t name, uint32_t sampler);
    uint32_t SamplerFor(const DeviceState& s, uint32_t stage);
    void SetupVertexLayout(const VertexLayout& layout, uint32_t vertexBuffer, uint32_t offset, uint32_t stride);
    bool EnsureBuffer(BufferStore& store, bool dynamic);
    bool EnsureProgram(ShaderProgram& program, std::string* errors);
    uint32_t CurrentDrawRecord();
    void UploadUniforms(const DeviceState& s);
    void DrainGarbage();
    friend void OnGlMessage(uint32_t, uint32_t, uint32_t, uint32_t, int32_t, const char*, const void*);

    std::unique_ptr<GlContext> m_context;
    std::shared_ptr<GlHub> m_glHub;
    std::thread::id m_thread;
    GlProgramCache m_programs;
    Batch m_batch;
    std::vector<DrawData> m_draws;
    bool m_worldChanged = true;
    // The state the gathered draws were made under, kept once it has changed since.
    DeviceState m_batchState;
    bool m_stateChanged = false;
    VertexLayout m_batchLayout;
    GlState m_gl;
    FixedUniforms m_uniforms{};
    bool m_uniformsValid = false;
    std::vector<uint8_t> m_parameters; // the shader parameter block as last sent
    bool m_parametersValid = false;
    uint32_t m_vao = 0, m_streamVbo = 0, m_streamIbo = 0, m_ubo = 0, m_parameterUbo = 0, m_drawSsbo = 0;
    uint32_t m_drawIndexVbo = 0, m_indirect = 0, m_fbo = 0, m_presentFbo = 0, m_front = 0;
    size_t m_drawSsboSize = 0, m_streamVboSize = 0, m_streamIboSize = 0, m_indirectSize = 0;
    // Vertex layout and buffers as last given to the vertex array.
    VertexLayout m_boundLayout;
    bool m_layoutValid = false;
    uint32_t m_boundVbo = 0, m_boundOffset = 0, m_boundStride = 0, m_boundIbo = 0;
    uint32_t m_currentProgram = 0;
    std::array<uint32_t, kMaxShaderTextures> m_unitTexture{}, m_unitSampler{};
    uint32_t m_attachedColor = 0, m_attachedColorLevel = 0, m_attachedDepth = 0;
    // The framebuffer the last BindTarget bound and whether it has depth.
    uint32_t m_targetFbo = 0;
    bool m_targetDepth = false;
    // Drawing into the back buffer with samples goes to these; m_msDirty until resolved.
    uint32_t m_msFbo = 0, m_msColor = 0, m_msDepth = 0, m_msSamples = 0;
    bool m_msDirty = false;
    std::unordered_map<uint64_t, uint32_t> m_samplers;
    uint32_t m_glErrors = 0;
    uint64_t m_glDraws = 0;
    float m_maxPointSize = 64.0f;
    int32_t m_maxTextureSize = 16384;
};

} // namespace gfx
