// The device: the one interface through which the scene and window libraries draw. It keeps the
// render, transform, texture-stage, sampler, material and light state (every value can be read
// back), draws primitives from the caller's memory in the flexible vertex formats, and makes
// textures and surfaces. Two implementations: the OpenGL device and the recording null device.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/MathTypes.h"
#include "Platform/Gfx/RefCounted.h"

#include <cstdint>

namespace gfx {

class Surface;
class Texture;

class Device : public RefCounted {
public:
    // Frame. Drawing happens between BeginScene and EndScene; Present shows the back buffer.
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    virtual Result Present() = 0;
    // Clears the viewport (or the given rectangles within it) of the render target, depth and stencil.
    virtual Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) = 0;
    // kOk, or kDeviceLost / kDeviceNotReset while the device is lost.
    virtual Result TestCooperativeLevel() = 0;
    // New back-buffer size and format; every state returns to its default.
    virtual Result Reset(const PresentParams& params) = 0;
    virtual Result GetDeviceCaps(DeviceCaps* out) = 0;
    virtual Result GetDisplayMode(DisplayMode* out) = 0;
    virtual const PresentParams& GetPresentParams() const = 0;

    // State.
    virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
    virtual Result GetRenderState(RenderState state, uint32_t* value) = 0;
    virtual Result SetTransform(TransformState state, const Matrix* m) = 0;
    virtual Result GetTransform(TransformState state, Matrix* out) = 0;
    // The slot's matrix becomes m times the matrix it held.
    virtual Result MultiplyTransform(TransformState state, const Matrix* m) = 0;
    // The device holds a reference to the texture while it is set; a texture made by another device
    // is refused.
    virtual Result SetTexture(uint32_t stage, Texture* texture) = 0;
    // The texture with a reference added, or null.
    virtual Result GetTexture(uint32_t stage, Texture** out) = 0;
    virtual Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual Result GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* value) = 0;
    virtual Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) = 0;
    virtual Result GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) = 0;
    virtual Result SetMaterial(const Material* m) = 0;
    virtual Result GetMaterial(Material* out) = 0;
    virtual Result SetLight(uint32_t index, const Light* light) = 0;
    virtual Result GetLight(uint32_t index, Light* out) = 0;
    virtual Result LightEnable(uint32_t index, bool enable) = 0;
    virtual Result GetLightEnable(uint32_t index, bool* out) = 0;
    virtual Result SetFVF(uint32_t fvf) = 0;
    virtual Result GetFVF(uint32_t* out) = 0;
    virtual Result SetViewport(const Viewport* vp) = 0;
    virtual Result GetViewport(Viewport* out) = 0;
    // The rectangle drawing is cut to while ScissorTestEnable is on, in render-target pixels; it
    // covers the whole target after a reset and whenever render target 0 changes.
    virtual Result SetScissorRect(const Rect* rect) = 0;
    virtual Result GetScissorRect(Rect* out) = 0;

    // Targets. Setting render target 0 also sets the viewport to the whole target.
    virtual Result GetBackBuffer(uint32_t index, Surface** out) = 0;
    virtual Result GetRenderTarget(uint32_t index, Surface** out) = 0;
    virtual Result SetRenderTarget(uint32_t index, Surface* target) = 0;
    virtual Result GetDepthStencilSurface(Surface** out) = 0;
    virtual Result SetDepthStencilSurface(Surface* surface) = 0;

    // Drawing from the caller's memory in the current vertex format; the data is copied before return.
    virtual Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                   uint32_t stride) = 0;
    // Indices (16- or 32-bit) refer to vertices minIndex .. minIndex + vertexCount - 1 of the data.
    virtual Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                          uint32_t primitiveCount, const void* indices, Format indexFormat,
                                          const void* vertices, uint32_t stride) = 0;

    // Resources. Creation touches only memory, so any thread may create.
    virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, Texture** out) = 0;
    virtual Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                               Surface** out) = 0;
    virtual Result CreateRenderTarget(uint32_t width, uint32_t height, Format format, bool lockable, Surface** out) = 0;
    virtual Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface** out) = 0;
    // Copies a render target into a surface of the same size and format.
    virtual Result GetRenderTargetData(Surface* renderTarget, Surface* dest) = 0;
    // Copies what was last presented into an A8R8G8B8 surface of the back buffer's size.
    virtual Result GetFrontBufferData(Surface* dest) = 0;
};

// Vertex count that a primitive count of a kind draws.
uint32_t VertexCountFor(PrimitiveType type, uint32_t primitiveCount);

} // namespace gfx
