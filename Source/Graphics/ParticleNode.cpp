// The particle node.
#include "Graphics/ParticleNode.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"

// The emitter is made once here and held until the destructor releases it. Each override and
// forwarding call uses the pointer directly, so a node needs its emitter for its whole life.
CParticleNode::CParticleNode() : m_emitter(CreateParticleEmitter()) {}

CParticleNode::~CParticleNode() {
    if (m_emitter != nullptr) {
        m_emitter->Release();
    }
}

gfx::Result CParticleNode::FrameMove(float seconds) {
    return m_emitter->Update(seconds);
}

gfx::Result CParticleNode::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, emitterPosition.x, emitterPosition.y, emitterPosition.z);
    states->PushMatrix(&at);
    gfx::Matrix local;
    GetLocalTransform(&local);
    // The success of this second push is remembered, so that PostRender pops the local matrix only
    // when it went on the stack.
    m_pushedLocal = gfx::Succeeded(states->PushMatrix(&local));
    return gfx::kOk;
}

gfx::Result CParticleNode::Render(IScene* scene) {
    const gfx::Result r = m_emitter->Render(scene);
    // The device lets go of the emitter's texture: it is the resource manager's to free.
    if (gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr) {
        device->SetTexture(0, nullptr);
    }
    return r;
}

gfx::Result CParticleNode::PostRender(IScene* scene) {
    // Without a state manager PreRender pushed nothing, so nothing is popped here either.
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    // The matrices come off in reverse order, local transform first and emitter offset last.
    // Clearing the flag keeps a later call from popping the local matrix again.
    if (m_pushedLocal) {
        states->PopMatrix();
        m_pushedLocal = false;
    }
    return states->PopMatrix();
}

gfx::Result CParticleNode::InvalidateDeviceObjects(IScene* /*scene*/) {
    return m_emitter->InvalidateDeviceObjects();
}

gfx::Result CParticleNode::RestoreDeviceObjects(IScene* scene) {
    return m_emitter->RestoreDeviceObjects(scene);
}

CParticleNode* CreateParticleNode(const char* settingsFile) {
    auto* node = new CParticleNode();
    node->AddRef();
    if (settingsFile != nullptr) {
        // The load's result does not reach the caller: a node comes back even when the file could
        // not be read.
        node->LoadSettings(settingsFile);
    }
    node->SetTransparent(true);
    return node;
}
