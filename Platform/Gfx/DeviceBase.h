// The part both devices share: state kept with its defaults and read back, validation of every call,
// scene bracketing, targets and the creation of resources in memory. A device adds the work behind
// the hooks (drawing, clearing, presenting) and is told before any state that drawing reads changes.
#pragma once

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Resource.h"
#include "Platform/Gfx/ShaderProgram.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/VertexLayout.h"

#include <array>
#include <memory>
#include <vector>

namespace gfx {

// A draw after validation. Drawn from the caller's memory its data is still the caller's; drawn
// from buffers, vertices is null and the buffers are the stream source and index buffer.
struct DrawRequest {
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    const uint8_t* vertices = nullptr; // vertex 0 of the caller's data
    uint32_t stride = 0;
    uint32_t firstVertex = 0; // first vertex used (from buffers: counted from the stream offset)
    uint32_t vertexCount = 0; // vertices used from firstVertex on
    const void* indices = nullptr;
    Format indexFormat = Format::Unknown;
    uint32_t indexCount = 0;
    // Buffer draws.
    VertexBuffer* vertexBuffer = nullptr;
    uint32_t streamOffset = 0;
    IndexBuffer* indexBuffer = nullptr; // null for DrawPrimitive
    int32_t baseVertex = 0;
    uint32_t startIndex = 0;  // indexed: first index read
    uint32_t startVertex = 0; // not indexed: first vertex drawn
    // Where the elements of a vertex lie, from the declaration or the vertex format in force.
    const VertexLayout* layout = nullptr;
};

// Everything that decides how a draw looks.
struct DeviceState {
    std::array<uint32_t, kRenderStateCount> render{};
    Matrix world, view, projection;
    std::array<Matrix, kMaxTextureStages> textureTransforms;
    std::array<std::array<uint32_t, kTextureStageStateCount>, kMaxTextureStages> stages{};
    std::array<std::array<uint32_t, kSamplerStateCount>, kMaxTextureStages> samplers{};
    std::array<Ref<Texture>, kMaxTextureStages> textures;
    Material material;
    std::array<Light, kMaxLights> lights;
    std::array<bool, kMaxLights> lightEnabled{};
    uint32_t fvf = 0;
    Ref<VertexDeclaration> declaration;
    Viewport viewport;
    Ref<VertexBuffer> stream;
    uint32_t streamOffset = 0, streamStride = 0;
    Ref<IndexBuffer> indices;
    Ref<ShaderProgram> program;
    std::array<Ref<BaseTexture>, kMaxShaderTextures> shaderTextures;
    std::vector<uint8_t> shaderParameters;
    Rect scissor;
};

class DeviceBase : public Device {
public:
    Result BeginScene() override;
    Result EndScene() override;
    Result Present() override;
    Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                 uint32_t stencil) override;
    Result TestCooperativeLevel() override { return kOk; }
    Result Reset(const PresentParams& params) override;
    Result GetDeviceCaps(DeviceCaps* out) override;
    Result GetDisplayMode(DisplayMode* out) override;
    const PresentParams& GetPresentParams() const override { return m_params; }

    Result SetRenderState(RenderState state, uint32_t value) override;
    Result GetRenderState(RenderState state, uint32_t* value) override;
    Result SetTransform(TransformState state, const Matrix* m) override;
    Result GetTransform(TransformState state, Matrix* out) override;
    Result MultiplyTransform(TransformState state, const Matrix* m) override;
    Result SetTexture(uint32_t stage, Texture* texture) override;
    Result GetTexture(uint32_t stage, Texture** out) override;
    Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    Result GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* value) override;
    Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) override;
    Result GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) override;
    Result SetMaterial(const Material* m) override;
    Result GetMaterial(Material* out) override;
    Result SetLight(uint32_t index, const Light* light) override;
    Result GetLight(uint32_t index, Light* out) override;
    Result LightEnable(uint32_t index, bool enable) override;
    Result GetLightEnable(uint32_t index, bool* out) override;
    Result SetFVF(uint32_t fvf) override;
    Result GetFVF(uint32_t* out) override;
    Result SetViewport(const Viewport* vp) override;
    Result GetViewport(Viewport* out) override;
    Result SetScissorRect(const Rect* rect) override;
    Result GetScissorRect(Rect* out) override;

    Result GetBackBuffer(uint32_t index, Surface** out) override;
    Result GetRenderTarget(uint32_t index, Surface** out) override;
    Result SetRenderTarget(uint32_t index, Surface* target) override;
    Result GetDepthStencilSurface(Surface** out) override;
    Result SetDepthStencilSurface(Surface* surface) override;

    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** out) override;
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** out) override;
    Result CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) override;
    Result SetVertexDeclaration(VertexDeclaration* declaration) override;
    Result GetVertexDeclaration(VertexDeclaration** out) override;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    Result GetStreamSource(uint32_t stream, VertexBuffer** out, uint32_t* offset, uint32_t* stride) override;
    Result SetIndices(IndexBuffer* buffer) override;
    Result GetIndices(IndexBuffer** out) override;
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                uint32_t startIndex, uint32_t primitiveCount) override;
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
    Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                  const void* indices, Format indexFormat, const void* vertices,
                                  uint32_t stride) override;

    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** out) override;
    Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                       Surface** out) override;
    Result CreateRenderTarget(uint32_t width, uint32_t height, Format format, bool lockable, Surface** out) override;
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface** out) override;
    Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             CubeTexture** out) override;
    Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                               Format format, Pool pool, VolumeTexture** out) override;
    Result UpdateSurface(Surface* source, const Rect* sourceRect, Surface* dest, const Point* destPoint) override;
    Result GetRenderTargetData(Surface* renderTarget, Surface* dest) override;
    Result GetFrontBufferData(Surface* dest) override;
    Result CreateShaderProgram(const std::string& vertexSource, const std::string& fragmentSource, ShaderProgram** out,
                               std::string* errors) override;
    Result SetShaderProgram(ShaderProgram* program) override;
    Result GetShaderProgram(ShaderProgram** out) override;
    Result SetShaderParameters(const void* data, uint32_t size) override;
    Result SetShaderTexture(uint32_t unit, BaseTexture* texture) override;

    // Read-only views for the implementations and for tests.
    const DeviceState& State() const { return m_state; }
    Surface* CurrentRenderTarget() const { return m_renderTarget.Get(); }
    Surface* CurrentDepthStencil() const { return m_depthStencil.Get(); }
    Surface* BackBufferSurface() const { return m_backBuffer.Get(); }
    bool InScene() const { return m_inScene; }
    const std::shared_ptr<ResourceHub>& Hub() const { return m_hub; }

protected:
    DeviceBase();
    ~DeviceBase() override;

    // Makes the back buffer and depth buffer for the parameters and puts every state to its default.
    Result InitialiseTargets(const PresentParams& params, const std::shared_ptr<ResourceHub>& hub);
    void ResetState();
    // Drops every texture and surface the device holds (before the device's own objects go).
    void ReleaseAll();

    // Called before a state that drawing reads is changed, while the old state is still in force.
    virtual void BeforeStateChange() {}
    // Called before the world transform changes; a device that keeps each draw's world matrix with
    // the draw need not finish what it gathered.
    virtual void BeforeWorldChange() { BeforeStateChange(); }
    // Called before what gathered draws draw into changes (targets, a clear, a reset): they must
    // be finished now.
    virtual void FlushPendingDraws() { BeforeStateChange(); }
    // Lets a device compile a new program at once (on its own thread), filling errors.
    virtual Result CompileProgram(ShaderProgram&, std::string*) { return kOk; }
    // Whether the calling thread may use the device's state and drawing.
    virtual bool OnDeviceThread() const { return true; }
    virtual Result DoDraw(const DrawRequest& draw) = 0;
    virtual Result DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                           uint32_t stencil) = 0;
    virtual Result DoPresent() = 0;
    // The image last presented as ARGB rows, back-buffer sized.
    virtual Result DoReadFront(std::vector<uint32_t>& pixels) = 0;
    // Lets the device release what it holds for the old targets before a reset replaces them.
    virtual void BeforeReset() {}
    // Lets the device take the reset's presentation settings (the wait for the vertical blank).
    virtual void AfterReset(const PresentParams&) {}
    virtual void FillCaps(DeviceCaps& caps) const;

    // The area a clear covers: the viewport, intersected with each rectangle when rectangles are given.
    static std::vector<Rect> ClearAreas(const Viewport& vp, uint32_t rectCount, const Rect* rects);

    // The layout of the declaration or vertex format in force.
    const VertexLayout& CurrentLayout();

private:
    Result Refused(const char* call) const;
    // Whether a resource was made by this device.
    bool Ours(const ResourceHub* hub) const { return hub == m_hub.get(); }
    // Stores a state value from the device's thread, noting a change before it is made.
    template <class T> Result StoreState(T& field, const T& value, const char* call);
    // Writes one entry of a per-stage state table from the device's thread, noting the change.
    template <size_t Rows, size_t Columns>
    Result WriteStageTable(std::array<std::array<uint32_t, Columns>, Rows>& table, uint32_t row, uint32_t column,
                           uint32_t value, const char* call);

    DeviceState m_state;
    PresentParams m_params;
    std::shared_ptr<ResourceHub> m_hub;
    Ref<Surface> m_backBuffer;
    Ref<Surface> m_autoDepth;
    Ref<Surface> m_renderTarget;
    Ref<Surface> m_depthStencil;
    std::array<bool, kMaxLights> m_lightSet{};
    bool m_inScene = false;
    VertexLayout m_layout;
    uint32_t m_layoutFvf = 0xFFFFFFFFu;
    const VertexDeclaration* m_layoutDeclaration = nullptr;
};

// Whether two states draw alike: everything but the world transform, which each draw keeps.
bool SameDrawState(const DeviceState& a, const DeviceState& b);
// The layout of a state's declaration or vertex format.
VertexLayout LayoutOfState(const DeviceState& s);

// Copies a rectangle of one surface into a rectangle of another, converting formats; both must be
// colour formats and the rectangles the same size. The caller has made both CPU copies current.
Result CopySurfaceRect(Surface* src, const Rect& srcRect, Surface* dest, const Rect& destRect);

} // namespace gfx
