// The planet picture: the map view's planet graphic on an off-screen scene of its own.
#include "MapView/PlanetImageGeneration.h"

#include "Foundation/DebugLog.h"
#include "Graphics/OffscreenScene.h"
#include "MapView/3DWindow.h"
#include "Rendra/SceneNode.h"
#include "Window/AppHooks.h"

namespace XR2ImageGen {

gfx::Result CreatePlanetImageTexture(classPlanet* planet, gfx::Texture* texture) {
    if (planet == nullptr) {
        return gfx::kInvalidArg;
    }
    C3DWindow* map = GetGalaxyMapView();
    if (map == nullptr) {
        return gfx::kFail;
    }
    gfx::Device* device = GetAppHooks() != nullptr ? GetAppHooks()->GetDevice() : nullptr;
    if (device == nullptr) {
        DebugMessage("XR2ImageGen::CreatePlanetImageTexture FAILED because device is NULL");
        return gfx::kFail;
    }
    // A local scene, so it is torn down on each return below, including the early ones.
    COffscreenScene offscreen;
    gfx::Result r = offscreen.Init(device, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    // The graphic comes with a reference this function must give back, which is why the drawing's
    // result is kept in r and returned after the Release.
    ISceneNode* node = map->CreatePlanetGraphic(planet, false, true, -1.0f);
    if (node == nullptr) {
        DebugMessage("XR2ImageGen::CreatePlanetImageTexture FAILED to create planet node");
        return gfx::kFail;
    }
    r = RenderNodePicture(offscreen, node, texture);
    // Only kFail is logged here; other failures from the drawing reach the caller through the
    // result alone.
    if (r == gfx::kFail) {
        DebugMessage("XR2ImageGen::CreatePlanetImageTexture FAILED to get bound box from planet node");
    }
    // Runs whether or not the drawing succeeded, and while the off-screen scene still exists.
    node->Release();
    return r;
}

} // namespace XR2ImageGen
