/*
 * Draws a window's scene and then its child windows under one temporary viewport. A scene that
 * fails to render leaves the children undrawn, and their own results are not looked at.
 */
#include "MapView/SceneWindowDrawing.h"

#include "Rendra/Scene.h"

#include "Window/MWin.h"

#include "Platform/Gfx/Device.h"

gfx::Result RenderSceneWithChildren(MWin& window, IScene& scene, const gfx::Viewport& viewport, gfx::Device* device,
                                    FontManager* fonts) {
    gfx::Viewport saved;
    device->GetViewport(&saved);
    device->SetViewport(&viewport);
    scene.SetRenderFlags(sceneflags::Clear);
    gfx::Result r = scene.Render();
    if (gfx::Succeeded(r)) {
        // Children are fetched by index until the first null, so no count is needed.
        for (int i = 0;; ++i) {
            MWin* child = window.GetChildLocked(i);
            if (child == nullptr) {
                break;
            }
            child->Render(device, fonts);
        }
    }
    // Reached after a failed scene as well, so the caller's viewport is put back either way.
    device->SetViewport(&saved);
    return r;
}
