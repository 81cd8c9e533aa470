// The render-state manager: saved render states, the world-matrix stack and derived matrices.
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/GfxMath.h"

// Keeps the world-matrix stack and one stack of saved values per render state, passing each change
// on to the device. Pushes and pops must pair up, per state and for matrices. SetViewProjection
// has to come before the PushMatrix calls that depend on it, since the world-derived matrices are
// computed only there.
CRenderStateManager::CRenderStateManager() {
    if (gfx::Succeeded(gfx::CreateMatrixStack(0, m_stack.Out()))) {
        m_stack->LoadIdentity();
    }
}

CRenderStateManager::~CRenderStateManager() = default;

// Changing the device leaves the matrix stack and the saved values as they are.
void CRenderStateManager::SetDevice(gfx::Device* device) {
    m_device = gfx::Ref<gfx::Device>::Share(device);
}

size_t CRenderStateManager::SavedCount(gfx::RenderState state) const {
    // Looks up with find, since indexing the map would add an entry and is not possible in a const
    // method.
    auto it = m_saved.find(state);
    return it == m_saved.end() ? 0 : it->second.size();
}

gfx::Matrix* CRenderStateManager::GetWorldMatrix() {
    return m_stack ? m_stack->GetTop() : nullptr;
}

gfx::Result CRenderStateManager::PushMatrix(const gfx::Matrix* local) {
    if (!m_stack || !m_device) {
        return gfx::kFail;
    }
    gfx::Result r = m_stack->Push();
    if (gfx::Failed(r)) {
        return r;
    }
    // Push has duplicated the top, so a child's local transform combines with its parent's, while
    // the identity replaces the copy only; the parent's entry returns on the pop.
    r = local != nullptr ? m_stack->MultMatrixLocal(local) : m_stack->LoadIdentity();
    if (gfx::Failed(r)) {
        return r;
    }
    const gfx::Matrix* world = m_stack->GetTop();
    r = m_device->SetTransform(gfx::TransformState::World, world);
    // World comes first in each product, then view, then projection.
    gfx::MatrixMultiply(&m_worldView, world, &m_view);
    gfx::MatrixMultiply(&m_worldViewProjection, world, &m_viewProjection);
    gfx::MatrixInverse(&m_inverseWorld, nullptr, world);
    return r;
}

gfx::Result CRenderStateManager::PopMatrix() {
    if (!m_stack || !m_device) {
        return gfx::kFail;
    }
    gfx::Result r = m_stack->Pop();
    if (gfx::Failed(r)) {
        return r;
    }
    return m_device->SetTransform(gfx::TransformState::World, m_stack->GetTop());
}

gfx::Result CRenderStateManager::SetViewProjection(const gfx::Matrix* view, const gfx::Matrix* projection) {
    if (view == nullptr || projection == nullptr) {
        return gfx::kPointer;
    }
    m_view = *view;
    m_projection = *projection;
    // The world-derived products keep their old values until the next PushMatrix.
    gfx::MatrixMultiply(&m_viewProjection, &m_view, &m_projection);
    gfx::MatrixInverse(&m_inverseView, nullptr, &m_view);
    return gfx::kOk;
}

gfx::Result CRenderStateManager::PushRenderState(gfx::RenderState state, uint32_t value) {
    if (!m_device) {
        return gfx::kFail;
    }
    uint32_t current = 0;
    // Read before anything is saved, so a failed read leaves the stack unchanged. With the device
    // at 1, pushing 0 and then 5 saves 1 and 0; two pops set 0, then 1.
    gfx::Result r = m_device->GetRenderState(state, &current);
    if (gfx::Failed(r)) {
        return r;
    }
    m_saved[state].push_back(current);
    return m_device->SetRenderState(state, value);
}

gfx::Result CRenderStateManager::PopRenderState(gfx::RenderState state) {
    auto it = m_saved.find(state);
    if (it == m_saved.end() || it->second.empty()) {
        return gfx::kInvalidArg;
    }
    // Checked before the value is taken off, so without a device it stays saved.
    if (!m_device) {
        return gfx::kFail;
    }
    uint32_t saved = it->second.back();
    it->second.pop_back();
    return m_device->SetRenderState(state, saved);
}

gfx::Result CRenderStateManager::SetColorOperation(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) {
    // Stage states are set directly and not saved, so no pop brings the earlier operation back.
    if (m_device) {
        m_device->SetTextureStageState(stage, gfx::TextureStageState::ColorOp, op);
        m_device->SetTextureStageState(stage, gfx::TextureStageState::ColorArg1, arg1);
        m_device->SetTextureStageState(stage, gfx::TextureStageState::ColorArg2, arg2);
    }
    return gfx::kOk;
}

gfx::Result CRenderStateManager::SetAlphaOperation(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) {
    if (m_device) {
        m_device->SetTextureStageState(stage, gfx::TextureStageState::AlphaOp, op);
        m_device->SetTextureStageState(stage, gfx::TextureStageState::AlphaArg1, arg1);
        m_device->SetTextureStageState(stage, gfx::TextureStageState::AlphaArg2, arg2);
    }
    return gfx::kOk;
}
