// The OpenGL 4.5 device: the device interface drawn with OpenGL on an SDL2 window (or off-screen).
// Draws are gathered while the state stays the same and sent as one GL draw when it changes or the
// frame ends. Every GL call happens on the thread that made the device; resources made on other
// threads keep their CPU copy and are uploaded when first drawn with.
#pragma once

#include "Platform/Gfx/DeviceBase.h"
#include "Platform/Gfx/GlContext.h"
#include "Platform/Gfx/GlPipeline.h"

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
};

class GlDevice : public DeviceBase {
public:
    // kNotAvailable, with the reason in error and in the debugger output, when no 4.5 core context
    // can be had.
    static Result Create(const GlDeviceParams& params, GlDevice** out, std::string* error = nullptr);

    Result GetDisplayMode(DisplayMode* out) override;

    SDL_Window* Window() const;
    std::string Renderer() const;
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
    // Deletes a GL texture and forgets any attachment of it (GL reuses names).
    void DeleteTexture(uint32_t name);

protected:
    GlDevice();
    ~GlDevice() override;

    void BeforeStateChange() override { FlushBatch(); }
    bool OnDeviceThread() const override { return std::this_thread::get_id() == m_thread; }
    Result DoDraw(const DrawRequest& draw) override;
    Result DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                   uint32_t stencil) override;
    Result DoPresent() override;
    Result DoReadFront(std::vector<uint32_t>& pixels) override;
    void BeforeReset() override;
    void FillCaps(DeviceCaps& caps) const override;

private:
    struct Batch {
        uint32_t mode = 0, fvf = 0, stride = 0, vertexCount = 0;
        std::vector<uint8_t> vertices;
        std::vector<uint32_t> indices;
    };

    void InitGl();
    bool BindTarget();
    void ApplyFixedState(bool depthAttached);
    bool BindTextures(const ProgramKey& key);
    uint32_t SamplerFor(uint32_t stage);
    void SetupVertexLayout(uint32_t fvf, uint32_t stride);
    void DrainGarbage();
    friend void OnGlMessage(uint32_t, uint32_t, uint32_t, uint32_t, int32_t, const char*, const void*);

    std::unique_ptr<GlContext> m_context;
    std::shared_ptr<GlHub> m_glHub;
    std::thread::id m_thread;
    GlProgramCache m_programs;
    Batch m_batch;
    uint32_t m_vao = 0, m_vbo = 0, m_ibo = 0, m_ubo = 0, m_fbo = 0, m_presentFbo = 0, m_front = 0;
    uint32_t m_layoutFvf = 0xFFFFFFFFu, m_layoutStride = 0;
    uint32_t m_attachedColor = 0, m_attachedColorLevel = 0, m_attachedDepth = 0;
    std::unordered_map<uint64_t, uint32_t> m_samplers;
    uint32_t m_glErrors = 0;
    uint64_t m_glDraws = 0;
    float m_maxPointSize = 64.0f;
    int32_t m_maxTextureSize = 16384;
};

} // namespace gfx
