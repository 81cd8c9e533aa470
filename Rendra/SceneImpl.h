// The library's scene.
#pragma once

#include "Rendra/Scene.h"

#include <memory>

// Keeps the state behind IScene and answers the plain queries inline, while moving, rendering and
// device handling are left to the out-of-line methods. The root, device and managers sit in owning
// handles, and their getters return the bare pointer without adding a reference. The cameras and
// queued transparent nodes are raw pointers, so their lifetime has to be managed by hand.
class CScene : public IScene {
public:
    explicit CScene(gfx::Device* device);
    // IScene's destructor is protected and not virtual, so an IScene pointer cannot be deleted;
    // holders of the interface go through Destroy.
    virtual ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result Render() override;
    gfx::Device* GetDevice() override { return m_device.Get(); }
    ISceneNode* GetRoot() override { return m_root.Get(); }
    gfx::Result AddNode(ISceneNode* node) override;
    IRenderStateManager* GetRenderStateManager() override { return m_states.get(); }
    IResManager* GetResourceManager() override { return m_resources.Get(); }
    gfx::Result RestoreDeviceObjects() override;
    gfx::Result InvalidateDeviceObjects() override;
    gfx::Result ReleaseDeviceObjects() override;
    void SetRenderFlags(uint32_t flags) override { m_flags = flags; }
    uint32_t GetRenderFlags() override { return m_flags; }
    int AddCamera(ICamera* camera) override;
    void SelectCamera(int index) override;
    ICamera* SetCamera(ICamera* camera) override;
    ICamera* GetCamera() override { return m_camera; }
    gfx::Result SetClearColor(uint32_t argb) override;
    void AddTransparentNode(ISceneNode* node) override;
    void Destroy() override;
    int GetPolyCount() override { return m_polyCount; }
    int AddPolyCount(int count) override;
    void RequestPolyCountReport() override { m_reportRequested = true; }
    bool IsPolyCountReportRequested() override { return m_reportRequested; }
    uint64_t GetRenderPass() override { return m_renderPass; }
    const ViewFrustum* GetViewFrustum() override { return &m_frustum; }

private:
    gfx::Result FrameMoveNode(ISceneNode* node, float elapsedSeconds);
    gfx::Result RenderNode(ISceneNode* node);
    gfx::Result RenderTransparent();
    template <class Visit> void EveryNode(ISceneNode* node, Visit&& visit);

    // Members are destroyed last to first: any device reference still held goes before the root,
    // then the resource manager, then this. Reordering the fields changes that teardown.
    std::unique_ptr<CRenderStateManager> m_states;
    CoreRef<IResManager> m_resources;
    CoreRef<ISceneNode> m_root;
    gfx::Ref<gfx::Device> m_device;
    CCamera* m_camera = nullptr;
    ViewFrustum m_frustum;
    uint32_t m_flags = 0;
    std::vector<CCamera*> m_cameras;
    uint32_t m_clearColor = 0;
    int m_polyCount = 0;
    bool m_reportRequested = false;
    // Erasing an entry does not release its node; the reference taken on queuing needs its own
    // Release.
    std::vector<ISceneNode*> m_transparent;
    uint64_t m_renderPass = 0;
};
