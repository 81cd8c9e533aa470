// The one place through which a scene's drawing changes device state, so that every change can be
// undone in reverse: a stack of saved values per render state, the world-matrix stack of the node
// tree, and the matrices derived from world, view and projection that drawing code reads.
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/MatrixStack.h"

#include <map>
#include <vector>

// Owned and deleted by its scene; not reference-counted.
class RENDRA_API IRenderStateManager {
public:
    // The top of the world-matrix stack: while a node draws, its world transform.
    virtual gfx::Matrix* GetWorldMatrix() = 0;
    virtual gfx::Matrix* GetViewMatrix() = 0;
    virtual gfx::Matrix* GetProjectionMatrix() = 0;
    // As of the most recent PushMatrix (a pop does not recompute them).
    virtual gfx::Matrix* GetWorldViewProjectionMatrix() = 0;
    virtual gfx::Matrix* GetWorldViewMatrix() = 0;
    virtual gfx::Matrix* GetInverseViewMatrix() = 0;
    virtual gfx::Matrix* GetInverseWorldMatrix() = 0;
    // Pushes the world stack with local x top (null: the identity, so the node draws in world
    // space) and makes it the device's world transform. kFail without a stack or a device.
    virtual gfx::Result PushMatrix(const gfx::Matrix* local) = 0;
    // Pops the world stack and makes the new top the device's world transform.
    virtual gfx::Result PopMatrix() = 0;
    virtual gfx::Result SetViewProjection(const gfx::Matrix* view, const gfx::Matrix* projection) = 0;
    // Saves the device's current value of the state on that state's stack and sets the new one
    // (float states pass the float's bits).
    virtual gfx::Result PushRenderState(gfx::RenderState state, uint32_t value) = 0;
    // Restores the most recently saved value; kInvalidArg when nothing is saved for the state.
    virtual gfx::Result PopRenderState(gfx::RenderState state) = 0;
    // Colour (or alpha) operation and its two arguments of a stage; device errors are ignored.
    virtual gfx::Result SetColorOperation(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) = 0;
    virtual gfx::Result SetAlphaOperation(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) = 0;

protected:
    ~IRenderStateManager() = default;
};

class RENDRA_API CRenderStateManager : public IRenderStateManager {
public:
    CRenderStateManager();
    virtual ~CRenderStateManager();
    CRenderStateManager(const CRenderStateManager&) = delete;
    CRenderStateManager& operator=(const CRenderStateManager&) = delete;

    // Holds a reference to the device (null while the device is lost).
    void SetDevice(gfx::Device* device);
    gfx::Device* GetDevice() const { return m_device.Get(); }
    // Depth of the world-matrix stack (1 when every push was popped); 0 without a stack.
    size_t MatrixDepth() const { return m_stack ? m_stack->Depth() : 0; }
    // Values saved for a state and not yet restored.
    size_t SavedCount(gfx::RenderState state) const;

    gfx::Matrix* GetWorldMatrix() override;
    gfx::Matrix* GetViewMatrix() override { return &m_view; }
    gfx::Matrix* GetProjectionMatrix() override { return &m_projection; }
    gfx::Matrix* GetWorldViewProjectionMatrix() override { return &m_worldViewProjection; }
    gfx::Matrix* GetWorldViewMatrix() override { return &m_worldView; }
    gfx::Matrix* GetInverseViewMatrix() override { return &m_inverseView; }
    gfx::Matrix* GetInverseWorldMatrix() override { return &m_inverseWorld; }
    gfx::Result PushMatrix(const gfx::Matrix* local) override;
    gfx::Result PopMatrix() override;
    gfx::Result SetViewProjection(const gfx::Matrix* view, const gfx::Matrix* projection) override;
    gfx::Result PushRenderState(gfx::RenderState state, uint32_t value) override;
    gfx::Result PopRenderState(gfx::RenderState state) override;
    gfx::Result SetColorOperation(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) override;
    gfx::Result SetAlphaOperation(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) override;

private:
    std::map<gfx::RenderState, std::vector<uint32_t>> m_saved;
    gfx::Ref<gfx::Device> m_device;
    gfx::Ref<gfx::MatrixStack> m_stack;
    gfx::Matrix m_view = gfx::Matrix::Identity();
    gfx::Matrix m_projection = gfx::Matrix::Identity();
    gfx::Matrix m_viewProjection = gfx::Matrix::Identity();
    gfx::Matrix m_worldViewProjection = gfx::Matrix::Identity();
    gfx::Matrix m_worldView = gfx::Matrix::Identity();
    gfx::Matrix m_inverseView = gfx::Matrix::Identity();
    gfx::Matrix m_inverseWorld = gfx::Matrix::Identity();
};
