// The device: the one interface through which the scene and window libraries draw. It keeps the
// render, transform, texture-stage, sampler, material and light state (every value can be read
// back), draws primitives from the caller's memory in the flexible vertex formats, and makes
// textures and surfaces. Two implementations: the OpenGL device and the recording null device.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/MathTypes.h"
#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/VertexDeclaration.h"

#include <cstdint>
#include <string>

namespace gfx {

class BaseTexture;
class CubeTexture;
class IndexBuffer;
class ShaderProgram;
class Surface;
class Texture;
class VertexBuffer;
class VolumeTexture;

// Texture units a shader program reads (sampled as sampler states 0 .. 7 say).
constexpr uint32_t kMaxShaderTextures = 8;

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

    // Buffers and vertex declarations. Setting a declaration replaces the vertex format (GetFVF then
    // answers the declaration's equivalent format, or 0) and setting a format drops the declaration.
    virtual Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** out) = 0;
    virtual Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** out) = 0;
    virtual Result CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) = 0;
    virtual Result SetVertexDeclaration(VertexDeclaration* declaration) = 0;
    // The declaration with a reference added, or null while a vertex format is in force.
    virtual Result GetVertexDeclaration(VertexDeclaration** out) = 0;
    // Vertices are read from stream 0; the device holds a reference to the buffer while it is set.
    virtual Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual Result GetStreamSource(uint32_t stream, VertexBuffer** out, uint32_t* offset, uint32_t* stride) = 0;
    virtual Result SetIndices(IndexBuffer* buffer) = 0;
    virtual Result GetIndices(IndexBuffer** out) = 0;
    // Draws from the stream source: primitives from vertex startVertex on, or (indexed) indices from
    // startIndex on, each added to baseVertex. Indices are checked against the buffer: a draw that
    // would read outside it is refused.
    virtual Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t startIndex, uint32_t primitiveCount) = 0;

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
    virtual Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                     CubeTexture** out) = 0;
    virtual Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                       Format format, Pool pool, VolumeTexture** out) = 0;
    // Copies a rectangle of a surface (null: all of it) to a point of another (null: the corner),
    // converting formats.
    virtual Result UpdateSurface(Surface* source, const Rect* sourceRect, Surface* dest, const Point* destPoint) = 0;
    // Copies a render target into a surface of the same size and format.
    virtual Result GetRenderTargetData(Surface* renderTarget, Surface* dest) = 0;
    // Copies what was last presented into an A8R8G8B8 surface of the back buffer's size.
    virtual Result GetFrontBufferData(Surface* dest) = 0;

    // Programmable drawing, what effects draw with. A program is a GLSL vertex and fragment shader
    // pair (version and attribute declarations are supplied by the device, see ShaderProgram.h);
    // while one is set, draws run it in place of the fixed pipeline, with the render states still
    // deciding depth, blending and culling. errors receives the compiler's complaints when the
    // device can compile at once; a device that cannot (the null device, another thread) compiles
    // on first use and logs them.
    virtual Result CreateShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                       ShaderProgram** out, std::string* errors) = 0;
    virtual Result SetShaderProgram(ShaderProgram* program) = 0;
    virtual Result GetShaderProgram(ShaderProgram** out) = 0;
    // The bytes of the program's parameter block (std140, binding 2), copied.
    virtual Result SetShaderParameters(const void* data, uint32_t size) = 0;
    // The texture (of any kind) read through a sampler bound to the unit; null unbinds.
    virtual Result SetShaderTexture(uint32_t unit, BaseTexture* texture) = 0;
};

bool IsValidPrimitive(PrimitiveType type);
// Vertex count that a primitive count of a kind draws.
uint32_t VertexCountFor(PrimitiveType type, uint32_t primitiveCount);

} // namespace gfx
