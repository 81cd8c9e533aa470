// The recording null device: it keeps every state and resource like the real device and records
// each call with its arguments (draws with a copy of their vertices), so the layers above can be
// tested without a display. Clears fill the render target's memory; presenting copies the back
// buffer to the front. Failures and device loss can be injected.
#pragma once

#include "Platform/Gfx/DeviceBase.h"

#include <string>
#include <vector>

namespace gfx {

enum class CallKind : uint32_t {
    BeginScene,
    EndScene,
    Present,
    Clear,
    Reset,
    SetRenderState,
    GetRenderState,
    SetTransform,
    GetTransform,
    MultiplyTransform,
    SetTexture,
    SetTextureStageState,
    SetSamplerState,
    SetMaterial,
    SetLight,
    LightEnable,
    SetFVF,
    SetViewport,
    GetViewport,
    SetRenderTarget,
    GetRenderTarget,
    SetDepthStencilSurface,
    DrawPrimitiveUP,
    DrawIndexedPrimitiveUP,
    CreateTexture,
    CreateOffscreenPlainSurface,
    CreateRenderTarget,
    CreateDepthStencilSurface,
    GetRenderTargetData,
    GetFrontBufferData,
    CreateVertexBuffer,
    CreateIndexBuffer,
    SetVertexDeclaration,
    SetStreamSource,
    SetIndices,
    DrawPrimitive,
    DrawIndexedPrimitive,
    CreateCubeTexture,
    CreateVolumeTexture,
    UpdateSurface,
    SetShaderProgram,
    SetShaderParameters,
    SetShaderTexture,
    SetScissorRect,
};

const char* CallKindName(CallKind kind);

struct DeviceCall {
    CallKind kind = CallKind::BeginScene;
    // The call's numeric arguments in order: a state key and value, a stage, a primitive kind and
    // count with the stride, a size, ... (floats as their bits).
    uint32_t a = 0, b = 0, c = 0, d = 0;
    Matrix matrix;                 // SetTransform, MultiplyTransform
    const void* object = nullptr;  // the texture, surface, buffer or program passed; for draws, the texture on stage 0
    uint32_t fvf = 0;              // draws: the vertex format in force
    std::vector<uint8_t> vertices; // draws: the vertices used, from the first one used
    std::vector<uint32_t> indices; // indexed draws: indices made relative to the first vertex used
    std::vector<uint8_t> bytes;    // SetShaderParameters: the block
    Result result = kOk;

    // One line such as "SetRenderState(ZWriteEnable, 0)" or "DrawPrimitiveUP(TriangleStrip, 2, 28)".
    std::string ToString() const;
    // A 32-bit element of recorded vertex i at a byte offset (floats as their bits).
    uint32_t VertexWord(size_t vertex, size_t offset) const;
    float VertexFloat(size_t vertex, size_t offset) const;
};

class NullDevice : public DeviceBase {
public:
    static Result Create(const PresentParams& params, NullDevice** out);

    Result BeginScene() override;
    Result EndScene() override;
    Result Present() override;
    Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                 uint32_t stencil) override;
    Result TestCooperativeLevel() override;
    Result Reset(const PresentParams& params) override;
    Result SetRenderState(RenderState state, uint32_t value) override;
    Result GetRenderState(RenderState state, uint32_t* value) override;
    Result SetTransform(TransformState state, const Matrix* m) override;
    Result GetTransform(TransformState state, Matrix* out) override;
    Result MultiplyTransform(TransformState state, const Matrix* m) override;
    Result SetTexture(uint32_t stage, Texture* texture) override;
    Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) override;
    Result SetMaterial(const Material* m) override;
    Result SetLight(uint32_t index, const Light* light) override;
    Result LightEnable(uint32_t index, bool enable) override;
    Result SetFVF(uint32_t fvf) override;
    Result SetViewport(const Viewport* vp) override;
    Result GetViewport(Viewport* out) override;
    Result SetScissorRect(const Rect* rect) override;
    Result SetRenderTarget(uint32_t index, Surface* target) override;
    Result GetRenderTarget(uint32_t index, Surface** out) override;
    Result SetDepthStencilSurface(Surface* surface) override;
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
    Result GetRenderTargetData(Surface* renderTarget, Surface* dest) override;
    Result GetFrontBufferData(Surface* dest) override;
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** out) override;
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** out) override;
    Result SetVertexDeclaration(VertexDeclaration* declaration) override;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    Result SetIndices(IndexBuffer* buffer) override;
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                uint32_t startIndex, uint32_t primitiveCount) override;
    Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             CubeTexture** out) override;
    Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                               Format format, Pool pool, VolumeTexture** out) override;
    Result UpdateSurface(Surface* source, const Rect* sourceRect, Surface* dest, const Point* destPoint) override;
    Result SetShaderProgram(ShaderProgram* program) override;
    Result SetShaderParameters(const void* data, uint32_t size) override;
    Result SetShaderTexture(uint32_t unit, BaseTexture* texture) override;

    // The recording.
    const std::vector<DeviceCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    size_t CountCalls(CallKind kind) const;
    // Every recorded call as ToString lines, optionally only those of one kind.
    std::vector<std::string> CallLines() const;
    void SetRecording(bool on) { m_recording = on; }

    // The next call of the kind does nothing and returns the result (recorded with it).
    void FailNext(CallKind kind, Result result);
    // While lost, TestCooperativeLevel gives kDeviceLost and Present fails; once found again it
    // gives kDeviceNotReset until Reset.
    void SetLost(bool lost);

protected:
    explicit NullDevice();
    Result DoDraw(const DrawRequest& draw) override;
    Result DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                   uint32_t stencil) override;
    Result DoPresent() override;
    Result DoReadFront(std::vector<uint32_t>& pixels) override;

private:
    // Index of the new record, or kNoRecord while recording is off.
    size_t Record(CallKind kind, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
    // A pending injected failure for the kind, consumed; kOk when there is none.
    Result TakeFailure(CallKind kind);
    template <class F> Result Run(size_t record, CallKind kind, F&& body);
    static constexpr size_t kNoRecord = static_cast<size_t>(-1);

    std::vector<DeviceCall> m_calls;
    std::vector<std::pair<CallKind, Result>> m_failures;
    std::vector<uint32_t> m_front;
    bool m_recording = true;
    size_t m_drawRecord = kNoRecord;
    int m_lost = 0; // 0 fine, 1 lost, 2 not reset
};

} // namespace gfx
