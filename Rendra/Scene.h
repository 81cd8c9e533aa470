// A scene binds a tree of nodes to one device: the root node "Root", the cameras, the render-state
// manager, the resource manager and the view frustum. Once a frame the host moves it (camera and
// node animation) and renders it: hidden nodes are skipped, subtrees outside the frustum culled,
// opaque nodes drawn in tree order and transparent ones afterwards, last queued first.
#pragma once

#include "Rendra/Camera.h"
#include "Rendra/RenderStateManager.h"
#include "Rendra/RendraApi.h"
#include "Rendra/ResManager.h"
#include "Rendra/SceneNode.h"
#include "Rendra/ViewFrustum.h"

#include "Platform/Gfx/Device.h"

#include <cstdint>
#include <vector>

// Render flags.
namespace sceneflags {
enum : uint32_t {
    Clear = 1,     // Render clears target and depth to the clear colour
    BeginEnd = 2,  // Render brackets its drawing with BeginScene and EndScene
    FrameMove = 4, // the application shell's frame moves the scene
    Present = 8,   // the application shell's frame presents the back buffer
};
}

// Not reference-counted: ended by ReleaseDeviceObjects, then Destroy.
class RENDRA_API IScene {
public:
    virtual gfx::Result FrameMove(float elapsedSeconds) = 0;
    virtual gfx::Result Render() = 0;
    // No reference added.
    virtual gfx::Device* GetDevice() = 0;
    virtual ISceneNode* GetRoot() = 0;
    // Adds the node under the root.
    virtual gfx::Result AddNode(ISceneNode* node) = 0;
    virtual IRenderStateManager* GetRenderStateManager() = 0;
    virtual IResManager* GetResourceManager() = 0;
    // Device reset and loss: the render-state manager gets or loses the device, then every node
    // (each before its children, hidden ones included) makes or releases its device resources.
    virtual gfx::Result RestoreDeviceObjects() = 0;
    virtual gfx::Result InvalidateDeviceObjects() = 0;
    // Drops the root, the render-state manager and the device.
    virtual gfx::Result ReleaseDeviceObjects() = 0;
    virtual void SetRenderFlags(uint32_t flags) = 0;
    virtual uint32_t GetRenderFlags() = 0;
    // The camera's index in the list (the scene then owns it); -1 for a camera that is not a
    // CCamera.
    virtual int AddCamera(ICamera* camera) = 0;
    // Makes a listed camera current; an index outside the list changes nothing.
    virtual void SelectCamera(int index) = 0;
    // Makes a CCamera current without listing it; null and nothing changed for any other.
    virtual ICamera* SetCamera(ICamera* camera) = 0;
    virtual ICamera* GetCamera() = 0;
    virtual gfx::Result SetClearColor(uint32_t argb) = 0;
    // Queues a node for the transparent pass, with a reference held until it is drawn.
    virtual void AddTransparentNode(ISceneNode* node) = 0;
    // Deletes the scene with its listed cameras.
    virtual void Destroy() = 0;
    virtual int GetPolyCount() = 0;
    virtual int AddPolyCount(int count) = 0;
    // The next render writes every visited node's primitive count to the debugger output.
    virtual void RequestPolyCountReport() = 0;
    virtual bool IsPolyCountReportRequested() = 0;
    // A number no other render of any scene has had, new at each Render (and at creation): nodes that
    // draw a whole group of their kind at once tell by it the first of them the walk reaches.
    virtual uint64_t GetRenderPass() = 0;
    // The frustum the walk culls with, as of the current render (one that culls nothing before the
    // first, or without a camera).
    virtual const ViewFrustum* GetViewFrustum() = 0;

protected:
    ~IScene() = default;
};

// A scene on the host's device, with its root, a default camera and its render-state manager;
// null without a device.
RENDRA_API IScene* CreateScene(gfx::Device* device);

// The texture that the scene's resource manager gives for the scene's device and these values;
// null when the scene has no resource manager.
RENDRA_API gfx::Texture* GetTextureFromFile(IScene* scene, const char* folder, const char* file,
                                            const char* alternateExtension, int load);
