// State keeping, validation and resource creation shared by the devices.
#include "Platform/Gfx/DeviceBase.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/VertexLayout.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <string>

namespace gfx {

// Keeps the fixed-function state, the bound surfaces and the scene flag of a device, and checks
// calls before they go on to the drawing hooks. A state setter checks its arguments and the
// calling thread, then announces the change through BeforeStateChange, BeforeWorldChange or
// FlushPendingDraws before it writes, so work that depends on the old values can be dealt with
// first. Clear, Present and the two draw calls end in DoClear, DoPresent and DoDraw.
// InitialiseTargets must succeed first, since it supplies the hub, the surfaces and the default
// state, and draws are then accepted between BeginScene and EndScene. Textures and surfaces can be
// bound only if they belong to the same m_hub.
bool IsValidPrimitive(PrimitiveType t) {
    // The value is tested as a number because an enum passed in by a caller can hold an integer
    // that matches no enumerator.
    uint32_t v = static_cast<uint32_t>(t);
    return v >= 1 && v <= 6;
}

// Turns a primitive count into the number of vertices, or of indices for an indexed draw. Lists
// use fresh vertices for each primitive, while strips and fans reuse earlier ones: 4 triangles
// take 12 vertices as a list but 6 as a strip or fan. An unknown type gives 0, so the draw calls
// check IsValidPrimitive before they use the result.
uint32_t VertexCountFor(PrimitiveType type, uint32_t n) {
    switch (type) {
    case PrimitiveType::PointList:
        return n;
    case PrimitiveType::LineList:
        return n * 2;
    case PrimitiveType::LineStrip:
        return n + 1;
    case PrimitiveType::TriangleList:
        return n * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return n + 2;
    }
    return 0;
}

namespace {

// Writes straight into the table without a range check or a change notice, so it suits only the
// known enumerators that ResetState passes.
void SetRs(DeviceState& s, RenderState r, uint32_t v) {
    s.render[static_cast<uint32_t>(r)] = v;
}

} // namespace

DeviceBase::DeviceBase() = default;
DeviceBase::~DeviceBase() = default;

// The result is the same kInvalidCall that bad arguments give, so the debug text is what tells a
// caller that the thread was the cause.
Result DeviceBase::Refused(const char* call) const {
    os::DebugOutput(std::string("Graphics device: ") + call + " called from a thread that does not own the device\n");
    return kInvalidCall;
}

// Rebuilds the default state from m_params, which must therefore already hold the new parameters.
// No change hook is called here, so pending draws have to be flushed earlier, as Reset does.
void DeviceBase::ResetState() {
    DeviceState& s = m_state;
    // Value-initialised state is the starting point, which also drops bound textures and the
    // vertex declaration; the lines below then set the defaults that are spelled out.
    s = DeviceState();
    // Depth testing starts enabled only if the device was asked to create its own depth surface.
    SetRs(s, RenderState::ZEnable, m_params.autoDepthStencil ? zbuffer::True : zbuffer::False);
    SetRs(s, RenderState::FillMode, fill::Solid);
    SetRs(s, RenderState::ShadeMode, shade::Gouraud);
    SetRs(s, RenderState::ZWriteEnable, 1);
    SetRs(s, RenderState::LastPixel, 1);
    // One and Zero make the blend equation source * 1 + destination * 0, so a blended pixel simply
    // replaces the old one until the factors are changed.
    SetRs(s, RenderState::SrcBlend, blend::One);
    SetRs(s, RenderState::DestBlend, blend::Zero);
    SetRs(s, RenderState::CullMode, cull::CounterClockwise);
    SetRs(s, RenderState::ZFunc, cmp::LessEqual);
    SetRs(s, RenderState::AlphaFunc, cmp::Always);
    SetRs(s, RenderState::TextureFactor, 0xFFFFFFFFu);
    SetRs(s, RenderState::Lighting, 1);
    SetRs(s, RenderState::ColorVertex, 1);
    SetRs(s, RenderState::LocalViewer, 1);
    SetRs(s, RenderState::DiffuseMaterialSource, mcs::Color1);
    SetRs(s, RenderState::SpecularMaterialSource, mcs::Color2);
    SetRs(s, RenderState::AmbientMaterialSource, mcs::Material);
    SetRs(s, RenderState::EmissiveMaterialSource, mcs::Material);
    // The render state table holds uint32_t values, so float states are stored as their bit
    // patterns and must be read back the same way, not converted as integers.
    SetRs(s, RenderState::PointSize, FloatBits(1.0f));
    SetRs(s, RenderState::PointSizeMin, FloatBits(1.0f));
    SetRs(s, RenderState::PointScaleA, FloatBits(1.0f));
    SetRs(s, RenderState::PointScaleB, FloatBits(0.0f));
    SetRs(s, RenderState::PointScaleC, FloatBits(0.0f));
    SetRs(s, RenderState::MultisampleAntialias, 1);
    // This limit equals maxPointSize in FillCaps; change the two together.
    SetRs(s, RenderState::PointSizeMax, FloatBits(64.0f));
    SetRs(s, RenderState::ColorWriteEnable, colorwrite::All);
    SetRs(s, RenderState::BlendOp, blendop::Add);
    s.world = s.view = s.projection = Matrix::Identity();
    for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
        auto& st = s.stages[i];
        // Only stage 0 starts active: its colour is the texture multiplied by the current colour
        // and its alpha comes from the texture alone. The other stages are disabled until a caller
        // sets their operations.
        st[static_cast<uint32_t>(TextureStageState::ColorOp)] = i == 0 ? texop::Modulate : texop::Disable;
        st[static_cast<uint32_t>(TextureStageState::ColorArg1)] = texarg::Texture;
        st[static_cast<uint32_t>(TextureStageState::ColorArg2)] = texarg::Current;
        st[static_cast<uint32_t>(TextureStageState::AlphaOp)] = i == 0 ? texop::SelectArg1 : texop::Disable;
        st[static_cast<uint32_t>(TextureStageState::AlphaArg1)] = texarg::Texture;
        st[static_cast<uint32_t>(TextureStageState::AlphaArg2)] = texarg::Current;
        // Stage i reads texture coordinate set i by default, so stage 2 uses set 2.
        st[static_cast<uint32_t>(TextureStageState::TexCoordIndex)] = i;
        st[static_cast<uint32_t>(TextureStageState::ColorArg0)] = texarg::Current;
        st[static_cast<uint32_t>(TextureStageState::AlphaArg0)] = texarg::Current;
        st[static_cast<uint32_t>(TextureStageState::ResultArg)] = texarg::Current;
        s.textureTransforms[i] = Matrix::Identity();
        auto& sa = s.samplers[i];
        sa[static_cast<uint32_t>(SamplerState::AddressU)] = texaddress::Wrap;
        sa[static_cast<uint32_t>(SamplerState::AddressV)] = texaddress::Wrap;
        sa[static_cast<uint32_t>(SamplerState::AddressW)] = texaddress::Wrap;
        sa[static_cast<uint32_t>(SamplerState::MagFilter)] = texfilter::Point;
        sa[static_cast<uint32_t>(SamplerState::MinFilter)] = texfilter::Point;
        sa[static_cast<uint32_t>(SamplerState::MipFilter)] = texfilter::None;
        sa[static_cast<uint32_t>(SamplerState::MaxAnisotropy)] = 1;
    }
    // The viewport and the scissor both cover the whole back buffer, which is also the render
    // target that InitialiseTargets binds just before this runs.
    s.viewport = Viewport{0, 0, m_params.backBufferWidth, m_params.backBufferHeight, 0.0f, 1.0f};
    s.scissor =
        Rect{0, 0, static_cast<int32_t>(m_params.backBufferWidth), static_cast<int32_t>(m_params.backBufferHeight)};
    // Forgets which lights were set, so GetLight and GetLightEnable fail again until SetLight or
    // LightEnable is called for that index.
    m_lightSet.fill(false);
}

// Clearing the state first lets go of the textures and declaration it holds. The render target and
// back buffer usually refer to the same surface, so both references have to be dropped for the
// device to let go of it.
void DeviceBase::ReleaseAll() {
    m_state = DeviceState();
    m_renderTarget.Reset();
    m_depthStencil.Reset();
    m_backBuffer.Reset();
    m_autoDepth.Reset();
}

// Builds the surfaces for a new set of parameters and then resets all state. Parameters that fail
// the first check leave the device as it was. A surface creation that fails later returns its
// error with m_params already replaced and no render target bound, so SetViewport and
// GetBackBuffer may then refuse calls.
Result DeviceBase::InitialiseTargets(const PresentParams& params, const std::shared_ptr<ResourceHub>& hub) {
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
        (params.backBufferFormat != Format::X8R8G8B8 && params.backBufferFormat != Format::A8R8G8B8) ||
        (params.autoDepthStencil && !IsDepthFormat(params.depthStencilFormat))) {
        return kInvalidCall;
    }
    m_hub = hub;
    m_params = params;
    // The old surfaces are released before new ones are made, so both sets need not exist at once
    // unless someone else still holds a reference.
    m_renderTarget.Reset();
    m_depthStencil.Reset();
    m_backBuffer.Reset();
    m_autoDepth.Reset();
    Result r = Surface::CreateStandalone(params.backBufferWidth, params.backBufferHeight, params.backBufferFormat,
                                         usage::RenderTarget, Pool::Default, hub, m_backBuffer.Out());
    if (Failed(r)) {
        return r;
    }
    if (params.autoDepthStencil) {
        r = Surface::CreateStandalone(params.backBufferWidth, params.backBufferHeight, params.depthStencilFormat,
                                      usage::DepthStencil, Pool::Default, hub, m_autoDepth.Out());
        if (Failed(r)) {
            return r;
        }
    }
    // The bound targets start as the device's own surfaces. m_backBuffer and m_autoDepth keep
    // their references, so the device's surfaces survive when a caller binds others. Without
    // autoDepthStencil, m_autoDepth is empty and no depth surface is bound.
    m_renderTarget = m_backBuffer;
    m_depthStencil = m_autoDepth;
    // A scene left open before a reset is closed here, so the next BeginScene succeeds.
    m_inScene = false;
    ResetState();
    return kOk;
}

// Scenes do not nest: a second BeginScene before EndScene is refused and leaves the first scene
// open.
Result DeviceBase::BeginScene() {
    if (!OnDeviceThread()) {
        return Refused("BeginScene");
    }
    if (m_inScene) {
        return kInvalidCall;
    }
    m_inScene = true;
    return kOk;
}

Result DeviceBase::EndScene() {
    if (!OnDeviceThread()) {
        return Refused("EndScene");
    }
    if (!m_inScene) {
        return kInvalidCall;
    }
    m_inScene = false;
    return kOk;
}

// Refused while a scene is open, so EndScene has to come first.
Result DeviceBase::Present() {
    if (!OnDeviceThread()) {
        return Refused("Present");
    }
    if (m_inScene) {
        return kInvalidCall;
    }
    Result r = TestCooperativeLevel();
    // Whatever failure the level test gives is reported as kDeviceLost; a caller that needs the
    // exact reason must call TestCooperativeLevel itself.
    if (Failed(r)) {
        return kDeviceLost;
    }
    return DoPresent();
}

// Clips the requested rectangles to the viewport. Without rectangles the result is the whole
// viewport, whereas rectangles that all lie outside it give an empty list, which means nothing is
// to be cleared. With a viewport of 100 by 100 at the origin, the rectangle 50, 50, 200, 80
// becomes 50, 50, 100, 80.
std::vector<Rect> DeviceBase::ClearAreas(const Viewport& vp, uint32_t rectCount, const Rect* rects) {
    Rect view{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
              static_cast<int32_t>(vp.y + vp.height)};
    std::vector<Rect> out;
    if (rectCount == 0 || rects == nullptr) {
        out.push_back(view);
        return out;
    }
    for (uint32_t i = 0; i < rectCount; ++i) {
        Rect r{std::max(view.left, rects[i].left), std::max(view.top, rects[i].top),
               std::min(view.right, rects[i].right), std::min(view.bottom, rects[i].bottom)};
        // Clipping a rectangle that lies outside the viewport leaves its edges touching or
        // crossed; those are dropped, and so are ones that were empty to begin with.
        if (r.left < r.right && r.top < r.bottom) {
            out.push_back(r);
        }
    }
    return out;
}

Result DeviceBase::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) {
    if (!OnDeviceThread()) {
        return Refused("Clear");
    }
    // At least one known clear flag is needed, and a rectangle count above zero needs an array to
    // go with it.
    if ((flags & (clear::Target | clear::ZBuffer | clear::Stencil)) == 0 || (rectCount > 0 && rects == nullptr)) {
        return kInvalidCall;
    }
    // Clearing depth or stencil needs a bound depth surface; the call is refused as a whole, so
    // the colour target is not cleared either.
    if ((flags & (clear::ZBuffer | clear::Stencil)) != 0 && !m_depthStencil) {
        return kInvalidCall;
    }
    // Draws issued before the clear must land first, or the clear would fail to erase them.
    FlushPendingDraws();
    return DoClear(rectCount, rects, flags, color, std::clamp(z, 0.0f, 1.0f), stencil);
}

// Keeps the existing hub, so textures made before the reset still pass the hub check in
// SetTexture. The flush and BeforeReset run even if the new parameters are then rejected, while
// AfterReset runs only on success.
Result DeviceBase::Reset(const PresentParams& params) {
    if (!OnDeviceThread()) {
        return Refused("Reset");
    }
    FlushPendingDraws();
    BeforeReset();
    const Result result = InitialiseTargets(params, m_hub);
    if (Succeeded(result)) {
        AfterReset(params);
    }
    return result;
}

void DeviceBase::FillCaps(DeviceCaps& caps) const {
    caps.maxTextureWidth = caps.maxTextureHeight = 16384;
    caps.maxTextureBlendStages = 4;
    caps.maxSimultaneousTextures = 4;
    caps.maxActiveLights = 4;
    caps.maxPointSize = 64.0f;
    caps.nonPow2Textures = true;
    caps.pointSprites = true;
}

// The structure is set to its defaults before FillCaps, so a field that FillCaps leaves alone does
// not keep the caller's old content.
Result DeviceBase::GetDeviceCaps(DeviceCaps* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = DeviceCaps();
    FillCaps(*out);
    return kOk;
}

// Reports the size and format from m_params, so it describes the device's back buffer and does not
// query the screen.
Result DeviceBase::GetDisplayMode(DisplayMode* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = DisplayMode{m_params.backBufferWidth, m_params.backBufferHeight, 60, m_params.backBufferFormat};
    return kOk;
}

// Common path for state setters. A value equal to the stored one returns kOk without a notice,
// which keeps repeated settings from disturbing pending work. Callers must check the index or
// pointer behind field and value first, since both are used here as references.
template <class T> Result DeviceBase::StoreState(T& field, const T& value, const char* call) {
    if (!OnDeviceThread()) {
        return Refused(call);
    }
    if (!(field == value)) {
        // The notice has to come before the write, because after it the old value that earlier
        // draws relied on is gone.
        BeforeStateChange();
        field = value;
    }
    return kOk;
}

// The range check comes before StoreState because forming the reference to render[i] already needs
// a valid index.
Result DeviceBase::SetRenderState(RenderState state, uint32_t value) {
    uint32_t i = static_cast<uint32_t>(state);
    if (i >= kRenderStateCount) {
        return kInvalidCall;
    }
    return StoreState(m_state.render[i], value, "SetRenderState");
}

Result DeviceBase::GetRenderState(RenderState state, uint32_t* value) {
    uint32_t i = static_cast<uint32_t>(state);
    if (i >= kRenderStateCount || value == nullptr) {
        return kInvalidCall;
    }
    *value = m_state.render[i];
    return kOk;
}

namespace {

// Maps a transform name to its matrix in the state, or returns nullptr for a name that has none.
// Texture transforms are numbered in sequence, so the value Texture0 + 2 gives
// textureTransforms[2].
Matrix* TransformSlot(DeviceState& s, TransformState state) {
    uint32_t v = static_cast<uint32_t>(state);
    if (state == TransformState::World) {
        return &s.world;
    }
    if (state == TransformState::View) {
        return &s.view;
    }
    if (state == TransformState::Projection) {
        return &s.projection;
    }
    uint32_t first = static_cast<uint32_t>(TransformState::Texture0);
    if (v >= first && v < first + kMaxTextureStages) {
        return &s.textureTransforms[v - first];
    }
    return nullptr;
}

} // namespace

Result DeviceBase::SetTransform(TransformState state, const Matrix* m) {
    Matrix* slot = TransformSlot(m_state, state);
    if (slot == nullptr || m == nullptr) {
        return kInvalidCall;
    }
    // The world matrix has its own notice, BeforeWorldChange, so a change between draws can be
    // handled apart from other state changes. This branch otherwise repeats the steps of
    // StoreState: thread check, comparison, notice, write.
    if (state == TransformState::World) {
        if (!OnDeviceThread()) {
            return Refused("SetTransform");
        }
        if (!(*slot == *m)) {
            BeforeWorldChange();
            *slot = *m;
        }
        return kOk;
    }
    return StoreState(*slot, *m, "SetTransform");
}

Result DeviceBase::GetTransform(TransformState state, Matrix* out) {
    Matrix* slot = TransformSlot(m_state, state);
    if (slot == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    *out = *slot;
    return kOk;
}

// Puts the given matrix on the left of the stored one, so the order of the factors matters.
Result DeviceBase::MultiplyTransform(TransformState state, const Matrix* m) {
    Matrix* slot = TransformSlot(m_state, state);
    if (slot == nullptr || m == nullptr) {
        return kInvalidCall;
    }
    // The product is kept in a local, because SetTransform compares it with the slot and gives its
    // notice before it overwrites the slot.
    Matrix product = *m * *slot;
    // The qualified name calls this class's SetTransform even where a derived class overrides it.
    return DeviceBase::SetTransform(state, &product);
}

// A null texture is accepted and unbinds the stage. A texture from another hub is refused.
Result DeviceBase::SetTexture(uint32_t stage, Texture* texture) {
    if (stage >= kMaxTextureStages || (texture != nullptr && texture->Store().Hub() != m_hub.get())) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetTexture");
    }
    // Binding the texture that is already bound changes nothing and gives no notice; textures are
    // compared by address, not by content.
    if (m_state.textures[stage].Get() != texture) {
        BeforeStateChange();
        m_state.textures[stage] = Ref<Texture>::Share(texture);
    }
    return kOk;
}

Result DeviceBase::GetTexture(uint32_t stage, Texture** out) {
    if (stage >= kMaxTextureStages || out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<Texture>(m_state.textures[stage]).Detach();
    return kOk;
}

namespace {
// Reads one entry of a per-stage state table; refuses a stage or state outside it.
template <size_t Rows, size_t Columns>
Result ReadStageTable(const std::array<std::array<uint32_t, Columns>, Rows>& table, uint32_t row, uint32_t column,
                      uint32_t* value) {
    if (row >= Rows || column >= Columns || value == nullptr) {
        return kInvalidCall;
    }
    *value = table[row][column];
    return kOk;
}
} // namespace

// The table bounds are deduced from the array type, so the same code checks both the stage and the
// sampler tables against their own sizes, and before the element is referenced.
template <size_t Rows, size_t Columns>
Result DeviceBase::WriteStageTable(std::array<std::array<uint32_t, Columns>, Rows>& table, uint32_t row,
                                   uint32_t column, uint32_t value, const char* call) {
    if (row >= Rows || column >= Columns) {
        return kInvalidCall;
    }
    return StoreState(table[row][column], value, call);
}

Result DeviceBase::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    return WriteStageTable(m_state.stages, stage, static_cast<uint32_t>(state), value, "SetTextureStageState");
}

Result DeviceBase::GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* value) {
    return ReadStageTable(m_state.stages, stage, static_cast<uint32_t>(state), value);
}

Result DeviceBase::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    return WriteStageTable(m_state.samplers, sampler, static_cast<uint32_t>(state), value, "SetSamplerState");
}

Result DeviceBase::GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) {
    return ReadStageTable(m_state.samplers, sampler, static_cast<uint32_t>(state), value);
}

Result DeviceBase::SetMaterial(const Material* m) {
    if (m == nullptr) {
        return kInvalidCall;
    }
    return StoreState(m_state.material, *m, "SetMaterial");
}

Result DeviceBase::GetMaterial(Material* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_state.material;
    return kOk;
}

// Unlike the setters built on StoreState, this gives the change notice even if the light is the
// same as before. It also marks the index as set, which GetLight and GetLightEnable require.
Result DeviceBase::SetLight(uint32_t index, const Light* light) {
    if (index >= kMaxLights || light == nullptr) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetLight");
    }
    BeforeStateChange();
    m_state.lights[index] = *light;
    m_lightSet[index] = true;
    return kOk;
}

Result DeviceBase::GetLight(uint32_t index, Light* out) {
    if (index >= kMaxLights || out == nullptr || !m_lightSet[index]) {
        return kInvalidCall;
    }
    *out = m_state.lights[index];
    return kOk;
}

Result DeviceBase::LightEnable(uint32_t index, bool enable) {
    if (index >= kMaxLights) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("LightEnable");
    }
    BeforeStateChange();
    // This applies whichever way enable is set: switching off a light that was never set also
    // creates the default, and GetLight then succeeds for that index.
    if (!m_lightSet[index]) {
        // A light enabled before it was set is a white directional light along +z.
        Light l;
        l.type = LightType::Directional;
        l.diffuse = Color(1, 1, 1, 0);
        l.direction = Vec3(0, 0, 1);
        m_state.lights[index] = l;
        m_lightSet[index] = true;
    }
    m_state.lightEnabled[index] = enable;
    return kOk;
}

Result DeviceBase::GetLightEnable(uint32_t index, bool* out) {
    if (index >= kMaxLights || out == nullptr || !m_lightSet[index]) {
        return kInvalidCall;
    }
    *out = m_state.lightEnabled[index];
    return kOk;
}

// A vertex declaration and an FVF code are alternatives here, so setting the code drops the
// declaration, even if the code itself is unchanged and StoreState has nothing to write.
Result DeviceBase::SetFVF(uint32_t fvf) {
    // The thread is tested here as well because the declaration is dropped before StoreState makes
    // its own check; on a wrong thread nothing changes and StoreState reports the refusal.
    if (m_state.declaration && OnDeviceThread()) {
        BeforeStateChange();
        m_state.declaration.Reset();
    }
    return StoreState(m_state.fvf, fvf, "SetFVF");
}

Result DeviceBase::GetFVF(uint32_t* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_state.fvf;
    return kOk;
}

// Needs a bound render target, whose size it is measured against. An empty viewport is refused,
// but minZ equal to maxZ is allowed, which puts all depth at one value.
Result DeviceBase::SetViewport(const Viewport* vp) {
    if (vp == nullptr || !m_renderTarget) {
        return kInvalidCall;
    }
    if (vp->width == 0 || vp->height == 0 || vp->x + vp->width > m_renderTarget->Width() ||
        vp->y + vp->height > m_renderTarget->Height() || vp->minZ < 0.0f || vp->maxZ > 1.0f || vp->minZ > vp->maxZ) {
        return kInvalidCall;
    }
    return StoreState(m_state.viewport, *vp, "SetViewport");
}

Result DeviceBase::GetViewport(Viewport* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_state.viewport;
    return kOk;
}

// An empty rectangle, with left equal to right or top equal to bottom, is accepted. The size of
// the render target is not consulted.
Result DeviceBase::SetScissorRect(const Rect* rect) {
    if (rect == nullptr || rect->left < 0 || rect->top < 0 || rect->right < rect->left || rect->bottom < rect->top) {
        return kInvalidCall;
    }
    return StoreState(m_state.scissor, *rect, "SetScissorRect");
}

Result DeviceBase::GetScissorRect(Rect* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_state.scissor;
    return kOk;
}

Result DeviceBase::GetBackBuffer(uint32_t index, Surface** out) {
    if (out == nullptr || index != 0 || !m_backBuffer) {
        return kInvalidCall;
    }
    *out = Ref<Surface>(m_backBuffer).Detach();
    return kOk;
}

Result DeviceBase::GetRenderTarget(uint32_t index, Surface** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    // There is one render target slot. Another index gives kNotFound, while slot 0 without a
    // surface gives kInvalidCall; in both cases the caller's pointer is cleared.
    if (index != 0 || !m_renderTarget) {
        *out = nullptr;
        return index != 0 ? kNotFound : kInvalidCall;
    }
    *out = Ref<Surface>(m_renderTarget).Detach();
    return kOk;
}

// The single slot cannot be emptied through this call, since null is refused. The surface must
// have been created with render target usage.
Result DeviceBase::SetRenderTarget(uint32_t index, Surface* target) {
    if (index != 0 || target == nullptr || (target->GetUsage() & usage::RenderTarget) == 0 ||
        target->Store().Hub() != m_hub.get()) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetRenderTarget");
    }
    // Draws that are still pending were meant for the old target and viewport, so they are flushed
    // before either changes.
    FlushPendingDraws();
    m_renderTarget = Ref<Surface>::Share(target);
    // Viewport and scissor are reset to the full new target, so a caller that wants a smaller area
    // must set it after this call, not before.
    m_state.viewport = Viewport{0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    m_state.scissor = Rect{0, 0, static_cast<int32_t>(target->Width()), static_cast<int32_t>(target->Height())};
    return kOk;
}

Result DeviceBase::GetDepthStencilSurface(Surface** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = Ref<Surface>(m_depthStencil).Detach();
    // Having no depth surface bound is reported as kNotFound with a null pointer.
    return *out != nullptr ? kOk : kNotFound;
}

// Null is allowed and leaves the device without a depth surface, after which Clear refuses the
// depth and stencil flags.
Result DeviceBase::SetDepthStencilSurface(Surface* surface) {
    if (surface != nullptr && (!IsDepthFormat(surface->GetFormat()) || surface->Store().Hub() != m_hub.get())) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("SetDepthStencilSurface");
    }
    FlushPendingDraws();
    m_depthStencil = Ref<Surface>::Share(surface);
    return kOk;
}

// Draws from vertices in the caller's own memory. The request carries that pointer and a pointer
// to the current layout rather than copies.
Result DeviceBase::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    if (!OnDeviceThread()) {
        return Refused("DrawPrimitiveUP");
    }
    const VertexLayout& layout = CurrentLayout();
    // The stride may be larger than the layout, which lets a caller keep extra data in each
    // vertex, but a smaller one would make neighbouring vertices overlap.
    if (!m_inScene || vertices == nullptr || primitiveCount == 0 || !IsValidPrimitive(type) || !layout.valid ||
        stride < layout.size) {
        return kInvalidCall;
    }
    DrawRequest d;
    d.layout = &layout;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.vertices = static_cast<const uint8_t*>(vertices);
    d.stride = stride;
    d.vertexCount = VertexCountFor(type, primitiveCount);
    return DoDraw(d);
}

Result DeviceBase::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                          uint32_t primitiveCount, const void* indices, Format indexFormat,
                                          const void* vertices, uint32_t stride) {
    if (!OnDeviceThread()) {
        return Refused("DrawIndexedPrimitiveUP");
    }
    const VertexLayout& layout = CurrentLayout();
    if (!m_inScene || vertices == nullptr || indices == nullptr || primitiveCount == 0 || vertexCount == 0 ||
        !IsValidPrimitive(type) || !layout.valid || stride < layout.size ||
        (indexFormat != Format::Index16 && indexFormat != Format::Index32)) {
        return kInvalidCall;
    }
    DrawRequest d;
    d.layout = &layout;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.vertices = static_cast<const uint8_t*>(vertices);
    d.stride = stride;
    d.firstVertex = minIndex;
    d.vertexCount = vertexCount;
    d.indices = indices;
    d.indexFormat = indexFormat;
    // For an indexed draw this formula counts indices: 2 triangles as a list read 6 of them,
    // however few vertices they share.
    d.indexCount = VertexCountFor(type, primitiveCount);
    // An index outside the announced range would read past the caller's data.
    uint64_t end = static_cast<uint64_t>(minIndex) + vertexCount;
    // Each index is checked against the range from minIndex up to but not including end. With
    // minIndex 10 and vertexCount 4, indices 10 to 13 pass and 14 refuses the whole draw. The end
    // is held in 64 bits so that the sum cannot wrap round.
    for (uint32_t i = 0; i < d.indexCount; ++i) {
        uint32_t index = indexFormat == Format::Index16 ? static_cast<const uint16_t*>(indices)[i]
                                                        : static_cast<const uint32_t*>(indices)[i];
        if (index < minIndex || index >= end) {
            return kInvalidCall;
        }
    }
    return DoDraw(d);
}

Result DeviceBase::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, Texture** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    return Texture::Create(width, height, levels, usage, format, pool, m_hub, out);
}

Result DeviceBase::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                               Surface** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // The output is cleared before this check, so a refused format or pool leaves the caller with
    // null and not an old pointer.
    if (pool == Pool::Managed || !IsColorFormat(format)) {
        return kInvalidCall;
    }
    return Surface::CreateStandalone(width, height, format, 0, pool, m_hub, out);
}

// The unnamed bool is accepted but has no effect on the surface that is created.
Result DeviceBase::CreateRenderTarget(uint32_t width, uint32_t height, Format format, bool, Surface** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (!IsColorFormat(format)) {
        return kInvalidCall;
    }
    return Surface::CreateStandalone(width, height, format, usage::RenderTarget, Pool::Default, m_hub, out);
}

Result DeviceBase::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (!IsDepthFormat(format)) {
        return kInvalidCall;
    }
    return Surface::CreateStandalone(width, height, format, usage::DepthStencil, Pool::Default, m_hub, out);
}

// Copies between colour surfaces of possibly different formats, without scaling, so both
// rectangles must have the same size. Each successful lock is released again on the later error
// paths.
Result CopySurfaceRect(Surface* src, const Rect& srcRect, Surface* dest, const Rect& destRect) {
    if (src == nullptr || dest == nullptr || !IsColorFormat(src->GetFormat()) || !IsColorFormat(dest->GetFormat())) {
        return kInvalidCall;
    }
    uint32_t w = static_cast<uint32_t>(srcRect.right - srcRect.left);
    uint32_t h = static_cast<uint32_t>(srcRect.bottom - srcRect.top);
    if (w != static_cast<uint32_t>(destRect.right - destRect.left) ||
        h != static_cast<uint32_t>(destRect.bottom - destRect.top)) {
        return kInvalidCall;
    }
    LockedRect from, to;
    Result r = src->LockRect(&from, &srcRect, lock::ReadOnly);
    if (Failed(r)) {
        return r;
    }
    // Source and destination may share a store if they are different levels of it; the same level
    // is refused, even for rectangles that do not overlap.
    if (&src->Store() == &dest->Store() && src->LevelIndex() == dest->LevelIndex()) {
        src->UnlockRect();
        return kInvalidCall;
    }
    r = dest->LockRect(&to, &destRect, 0);
    if (Failed(r)) {
        src->UnlockRect();
        return r;
    }
    std::vector<uint32_t> row(w);
    for (uint32_t y = 0; y < h; ++y) {
        // Rows go through a 32-bit buffer, decoded from one format and encoded to the other. Each
        // surface steps by its own pitch, which may be wider than the pixels of a row, and the
        // offset is computed in size_t so that it does not wrap at 32 bits.
        DecodeRow(src->GetFormat(), static_cast<const uint8_t*>(from.bits) + static_cast<size_t>(y) * from.pitch,
                  row.data(), w);
        EncodeRow(dest->GetFormat(), row.data(), static_cast<uint8_t*>(to.bits) + static_cast<size_t>(y) * to.pitch, w);
    }
    dest->UnlockRect();
    src->UnlockRect();
    return kOk;
}

// Copies the whole target, so the sizes must match exactly. The colour format check and any
// conversion are left to CopySurfaceRect.
Result DeviceBase::GetRenderTargetData(Surface* renderTarget, Surface* dest) {
    if (renderTarget == nullptr || dest == nullptr || (renderTarget->GetUsage() & usage::RenderTarget) == 0 ||
        renderTarget->Width() != dest->Width() || renderTarget->Height() != dest->Height()) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("GetRenderTargetData");
    }
    Rect all{0, 0, static_cast<int32_t>(dest->Width()), static_cast<int32_t>(dest->Height())};
    return CopySurfaceRect(renderTarget, all, dest, all);
}

// Copies the front image into the top left corner of dest, which may be larger than the back
// buffer but not smaller.
Result DeviceBase::GetFrontBufferData(Surface* dest) {
    if (dest == nullptr || !IsColorFormat(dest->GetFormat()) || dest->Width() < m_params.backBufferWidth ||
        dest->Height() < m_params.backBufferHeight) {
        return kInvalidCall;
    }
    if (!OnDeviceThread()) {
        return Refused("GetFrontBufferData");
    }
    std::vector<uint32_t> pixels;
    Result r = DoReadFront(pixels);
    if (Failed(r)) {
        return r;
    }
    uint32_t w = m_params.backBufferWidth, h = m_params.backBufferHeight;
    // The loop below reads w * h pixels, so a shorter result from DoReadFront has to stop here
    // before dest is locked.
    if (pixels.size() < static_cast<size_t>(w) * h) {
        return kFail;
    }
    Rect area{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    LockedRect to;
    r = dest->LockRect(&to, &area, lock::Discard);
    if (Failed(r)) {
        return r;
    }
    for (uint32_t y = 0; y < h; ++y) {
        // The pixels are packed without padding, so row y starts at y * w; for a width of 640, row
        // 2 starts at element 1280. The destination uses its own pitch in bytes.
        EncodeRow(dest->GetFormat(), pixels.data() + static_cast<size_t>(y) * w,
                  static_cast<uint8_t*>(to.bits) + static_cast<size_t>(y) * to.pitch, w);
    }
    return dest->UnlockRect();
}

} // namespace gfx
