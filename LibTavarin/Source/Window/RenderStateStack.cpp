// The render-state stack.
#include "Window/RenderStateStack.h"

#include "Window/AppHooks.h"

#include <deque>
#include <map>

namespace {

// Keeps a separate last-in, first-out stack of saved values for each render state, shared by the
// whole process. PushRenderState saves the device's current value and writes the new one, and
// PopRenderState writes the saved one back, so the pushes and pops of one state must pair up,
// while different states do not affect each other. SetInterfaceDrawingStates writes to the device
// directly and leaves nothing to pop.
std::map<gfx::RenderState, std::deque<uint32_t>>& Stacks() {
    static auto* stacks = new std::map<gfx::RenderState, std::deque<uint32_t>>();
    return *stacks;
}

} // namespace

void PushRenderState(gfx::RenderState state, uint32_t value) {
    gfx::Device* device = GetAppHooks()->GetDevice();
    uint32_t current = 0;
    // The save and the change are skipped together, so the state is not changed when its old value
    // could not be kept.
    if (device == nullptr || gfx::Failed(device->GetRenderState(state, &current))) {
        return;
    }
    Stacks()[state].push_back(current);
    device->SetRenderState(state, value);
}

gfx::Result PopRenderState(gfx::RenderState state) {
    auto it = Stacks().find(state);
    if (it == Stacks().end() || it->second.empty()) {
        return gfx::kInvalidArg;
    }
    uint32_t value = it->second.back();
    // The entry leaves the stack before the device is asked for, so a pop without a device returns
    // kFail and still uses it up.
    it->second.pop_back();
    gfx::Device* device = GetAppHooks()->GetDevice();
    return device != nullptr ? device->SetRenderState(state, value) : gfx::kFail;
}

// Only the saved values go; the device keeps whatever states were last set on it.
void ResetRenderStateStack() {
    Stacks().clear();
}

void SetInterfaceDrawingStates(gfx::Device* device) {
    if (device == nullptr) {
        return;
    }
    using gfx::RenderState;
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
    // With a source alpha of 0.25 the result is a quarter of the new colour plus three quarters of
    // what was there.
    device->SetRenderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    device->SetRenderState(RenderState::BlendOp, gfx::blendop::Add);
    device->SetRenderState(RenderState::ZEnable, gfx::zbuffer::False);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::CullMode, gfx::cull::None);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::texop::Modulate);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::texarg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::texarg::Diffuse);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::Modulate);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::texarg::Diffuse);
    device->SetTextureStageState(1, gfx::TextureStageState::ColorOp, gfx::texop::Disable);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::texaddress::Clamp);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::texaddress::Clamp);
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::texfilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::texfilter::Linear);
}
