// The scene: frame move, the render walk with culling and the transparent pass, device loss.
#include "Rendra/SceneImpl.h"

#include "Rendra/ResourceManager.h"

#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>

namespace {

// Builds a scene around a device and drives each frame over its node tree. FrameMove updates the
// current camera and then the nodes, refreshing bounds from the leaves up; Render relies on those
// bounds to cull whole subtrees against the camera's frustum. Render walks the tree once, drawing
// opaque nodes on the way and queuing transparent ones, then draws the queue with blending on. The
// queue holds a counted reference to each node, so whatever empties it must also release. After
// ReleaseDeviceObjects the root, state manager and device are gone, and AddNode, FrameMove and
// Render return kPointer.
constexpr size_t kTransparentCapacity = 1024;

// Render passes of every scene count from one counter, so no two passes share a number.
uint64_t NextRenderPass() {
    // Counting starts at 1, so a pass number of 0 is not handed out. The counter is atomic, so
    // scenes rendering on different threads still get distinct numbers.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

} // namespace

IScene* CreateScene(gfx::Device* device) {
    if (device == nullptr) {
        return nullptr;
    }
    // Only a failed allocation of the scene object itself gives null; the constructor's own
    // allocations use plain new and can still throw.
    return new (std::nothrow) CScene(device);
}

gfx::Texture* GetTextureFromFile(IScene* scene, const char* folder, const char* file, const char* alternateExtension,
                                 int load) {
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (resources == nullptr) {
        return nullptr;
    }
    return resources->GetTexture(scene->GetDevice(), folder, file, alternateExtension, load);
}

CScene::CScene(gfx::Device* device) : m_device(gfx::Ref<gfx::Device>::Share(device)) {
    auto* root = new CSceneNode();
    m_root = CoreRef<ISceneNode>(root);
    root->SetName("Root");
    auto* camera = new CCamera();
    // The default camera takes index 0 and belongs to the scene like those passed to AddCamera.
    m_cameras.push_back(camera);
    m_camera = camera;
    InitializeGlobalResourceManager();
    m_resources = CoreRef<IResManager>::Adopt(rendra::AcquireGlobalResourceManager());
    m_states = std::make_unique<CRenderStateManager>();
    m_states->SetDevice(device);
    m_transparent.reserve(kTransparentCapacity);
    m_renderPass = NextRenderPass();
}

CScene::~CScene() {
    // The list owns its cameras, so one given to AddCamera must come from new and must not be
    // deleted by the caller.
    for (CCamera* camera : m_cameras) {
        delete camera;
    }
    // Nodes still queued (a render cut short) give back the queue's references.
    for (ISceneNode* node : m_transparent) {
        node->Release();
    }
}

void CScene::Destroy() {
    delete this;
}

gfx::Result CScene::AddNode(ISceneNode* node) {
    return m_root ? m_root->AddChild(node) : gfx::kPointer;
}

// Parents are visited before their children. The child count is read again at each step, and empty
// child slots are skipped.
template <class Visit> void CScene::EveryNode(ISceneNode* node, Visit&& visit) {
    visit(node);
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (ISceneNode* child = node->GetChild(i)) {
            EveryNode(child, visit);
        }
    }
}

// The state manager gets the device back before any node is told to restore. Results of the nodes'
// own calls are dropped, so the answer is kOk even if one of them fails.
gfx::Result CScene::RestoreDeviceObjects() {
    if (m_states) {
        m_states->SetDevice(m_device.Get());
    }
    if (m_root) {
        EveryNode(m_root.Get(), [this](ISceneNode* node) { node->RestoreDeviceObjects(this); });
    }
    return gfx::kOk;
}

gfx::Result CScene::InvalidateDeviceObjects() {
    if (m_states) {
        m_states->SetDevice(nullptr);
    }
    if (m_root) {
        EveryNode(m_root.Get(), [this](ISceneNode* node) { node->InvalidateDeviceObjects(this); });
    }
    return gfx::kOk;
}

gfx::Result CScene::ReleaseDeviceObjects() {
    // The nodes go first, while the scene still holds its device reference. RestoreDeviceObjects
    // does not rebuild what is dropped here.
    m_root.Reset();
    m_states.reset();
    m_device.Reset();
    return gfx::kOk;
}

int CScene::AddCamera(ICamera* camera) {
    auto* ours = dynamic_cast<CCamera*>(camera);
    if (ours == nullptr) {
        return -1;
    }
    // A camera listed twice would be deleted twice: it keeps the index it has.
    auto it = std::find(m_cameras.begin(), m_cameras.end(), ours);
    if (it != m_cameras.end()) {
        return static_cast<int>(it - m_cameras.begin());
    }
    m_cameras.push_back(ours);
    return static_cast<int>(m_cameras.size() - 1);
}

void CScene::SelectCamera(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_cameras.size() || m_cameras[index] == nullptr) {
        return;
    }
    m_camera = m_cameras[index];
}

// The camera becomes current without joining m_cameras, so the scene does not delete it and
// SelectCamera cannot reach it; unless it was also added, its owner must keep it alive while it is
// current.
ICamera* CScene::SetCamera(ICamera* camera) {
    auto* ours = dynamic_cast<CCamera*>(camera);
    if (ours == nullptr) {
        return nullptr;
    }
    m_camera = ours;
    return ours;
}

gfx::Result CScene::SetClearColor(uint32_t argb) {
    m_clearColor = argb;
    return gfx::kOk;
}

void CScene::AddTransparentNode(ISceneNode* node) {
    if (node == nullptr) {
        return;
    }
    node->AddRef();
    m_transparent.push_back(node);
}

// Returns the amount just added, not the running total, which Render sets back to 0 at the start
// of each frame.
int CScene::AddPolyCount(int count) {
    m_polyCount += count;
    return count;
}

gfx::Result CScene::FrameMove(float elapsedSeconds) {
    if (m_camera != nullptr) {
        m_camera->Update(elapsedSeconds);
    }
    return m_root ? FrameMoveNode(m_root.Get(), elapsedSeconds) : gfx::kPointer;
}

// A failure skips the remaining siblings and climbs to the root, yet dirty bounds on the way up
// are still refreshed. With children A, B and C, a failing B leaves C unmoved, but the parent's
// bounds are updated before B's result is returned.
gfx::Result CScene::FrameMoveNode(ISceneNode* node, float elapsedSeconds) {
    gfx::Result r = node->FrameMove(elapsedSeconds);
    if (gfx::Succeeded(r)) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            ISceneNode* child = node->GetChild(i);
            if (child == nullptr) {
                continue;
            }
            r = FrameMoveNode(child, elapsedSeconds);
            if (gfx::Failed(r)) {
                break;
            }
        }
    }
    // Children first, so that a dirty parent sees their fresh bounds.
    if (node->AreBoundsDirty()) {
        node->UpdateBounds();
    }
    return r;
}

gfx::Result CScene::Render() {
    // A scene whose device objects were released has nothing to draw with.
    if (!m_root || !m_device || !m_states) {
        return gfx::kPointer;
    }
    if (m_reportRequested) {
        os::DebugOutput("REPORTING SCENE NODE POLY COUNT:\n");
    }
    m_polyCount = 0;
    m_renderPass = NextRenderPass();
    // Copied once, so that BeginScene and EndScene stay paired even if a node changes m_flags
    // during the walk.
    uint32_t flags = m_flags;
    if (flags & sceneflags::Clear) {
        m_device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, m_clearColor, 1.0f, 0);
    }
    if (m_camera != nullptr) {
        m_camera->Apply(m_device.Get());
        const gfx::Matrix* view = m_camera->GetMatrix(static_cast<int>(gfx::TransformState::View));
        const gfx::Matrix* projection = m_camera->GetMatrix(static_cast<int>(gfx::TransformState::Projection));
        m_states->SetViewProjection(view, projection);
        m_frustum.Build(*view, *projection);
    }
    if (flags & sceneflags::BeginEnd) {
        m_device->BeginScene();
    }
    // Nodes queued since the last pass are dropped, not drawn. The vector holds raw pointers, so
    // clearing it without these releases would leak a reference for each entry.
    for (ISceneNode* node : m_transparent) {
        node->Release();
    }
    m_transparent.clear();
    RenderNode(m_root.Get());
    gfx::Result r = RenderTransparent();
    if (flags & sceneflags::BeginEnd) {
        // With BeginEnd set, the result of EndScene replaces that of the transparent pass.
        r = m_device->EndScene();
    }
    m_reportRequested = false;
    return r;
}

gfx::Result CScene::RenderNode(ISceneNode* node) {
    if (node->IsHidden()) {
        return gfx::kOk;
    }
    CBoundBox bounds;
    node->GetBounds(&bounds);
    // A node with empty bounds is never culled. For others, a box outside the frustum skips the
    // children too, so a parent's bounds have to enclose its subtree.
    if (!bounds.IsEmpty()) {
        gfx::Matrix world;
        node->GetWorldTransform(&world);
        bounds.TransformBy(&world);
        if (m_frustum.IsOutside(bounds)) {
            return gfx::kOk;
        }
    }
    gfx::Result r = node->PreRender(this);
    // When PreRender fails, PostRender is not called, so a PreRender that fails must leave nothing
    // pushed.
    if (gfx::Failed(r)) {
        return r;
    }
    // Only the node's own drawing is put off; its children are still walked now, and its polygons
    // are counted now.
    if (node->IsTransparent()) {
        AddTransparentNode(node);
        r = gfx::kOk;
    } else {
        r = node->Render(this);
    }
    int polys = node->GetPolyCount();
    m_polyCount += polys;
    if (m_reportRequested) {
        char line[512];
        std::snprintf(line, sizeof line, "Node Name: '%s'  Poly Count: %d   Total:%d\n", node->GetName(), polys,
                      m_polyCount);
        os::DebugOutput(line);
    }
    if (gfx::Failed(r)) {
        // The children are skipped, but what PreRender pushed is still undone: a push left on the
        // stack would move every node drawn after it, in this frame and the next ones.
        node->PostRender(this);
        return r;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        ISceneNode* child = node->GetChild(i);
        if (child == nullptr || child->IsHidden()) {
            continue;
        }
        r = RenderNode(child);
        if (gfx::Failed(r)) {
            break;
        }
    }
    // A failing child ends the loop over its siblings, but PostRender's result is what goes back,
    // so the failure does not travel further up.
    return node->PostRender(this);
}

gfx::Result CScene::RenderTransparent() {
    if (m_transparent.empty()) {
        return gfx::kOk;
    }
    // Transparent nodes leave the depth buffer unwritten, so they do not hide one another. The
    // four states are popped below in reverse order of these pushes.
    m_states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    m_states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    // Blending on with the device's first factors (one, zero) would still draw every transparent
    // node opaque (a billboard's picture as a solid square), so the pass sets the usual
    // source-alpha factors; a node wanting others pushes its own.
    m_states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    m_states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    // Last queued is drawn first: A, B, C are drawn as C, B, A. Nothing sorts by distance.
    for (auto it = m_transparent.rbegin(); it != m_transparent.rend(); ++it) {
        ISceneNode* node = *it;
        gfx::Matrix world;
        node->GetWorldTransform(&world);
        // The walk has already undone its own matrix pushes, so each node's world transform is put
        // back for its draw.
        m_states->PushMatrix(&world);
        node->Render(this);
        m_states->PopMatrix();
        // This may be the last reference, so the node is not touched afterwards.
        node->Release();
    }
    m_transparent.clear();
    m_states->PopRenderState(gfx::RenderState::DestBlend);
    m_states->PopRenderState(gfx::RenderState::SrcBlend);
    m_states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    m_states->PopRenderState(gfx::RenderState::ZWriteEnable);
    return gfx::kOk;
}
