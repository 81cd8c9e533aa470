// The render-state stack.
#include "Window/RenderStateStack.h"

#include "Window/AppHooks.h"

#include <deque>
#include <map>

namespace {

std::map<gfx::RenderState, std::deque<uint32_t>>& Stacks() {
    static auto* stacks = new std::map<gfx::RenderState, std::deque<uint32_t>>();
    return *stacks;
}

} // namespace

void PushRenderState(gfx::RenderState state, uint32_t value) {
    gfx::Device* device = GetAppHooks()->GetDevice();
    uint32_t current = 0;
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
    it->second.pop_back();
    gfx::Device* device = GetAppHooks()->GetDevice();
    return device != nullptr ? device->SetRenderState(state, value) : gfx::kFail;
}

void ResetRenderStateStack() {
    Stacks().clear();
}
