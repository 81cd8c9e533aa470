// Pictures of 3D objects drawn away from the screen: a scene of its own on the game's device into
// which a node is lent for one rendering (and put back where it hung), and the square thumbnails the
// map view and the lists show.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>

class IScene;
class ISceneNode;
class classShipTypes;

namespace gfx {
class Device;
class Texture;
} // namespace gfx

// The side of a thumbnail in pixels.
inline constexpr uint32_t kThumbnailSize = 64;

class COffscreenScene {
public:
    COffscreenScene() = default;
    ~COffscreenScene() { Release(); }
    COffscreenScene(const COffscreenScene&) = delete;
    COffscreenScene& operator=(const COffscreenScene&) = delete;

    // Holds the device, makes the scene on it with the clear colour; the scene only clears (the
    // rendering brackets itself).
    gfx::Result Init(gfx::Device* device, uint32_t clearColor);
    // Releases the scene's device objects, the scene and the device.
    void Release();
    IScene* GetScene() const { return m_scene; }

    // Lends the node to the scene (its local matrix the identity), looks at the target from
    // direction x distance, and draws a size x size picture into *texture (a new render-target texture
    // when *texture is null); then puts the node back under its parent with its matrix. With a copy
    // pool other than Default the picture is copied into a texture of that pool. kInvalidArg for a
    // null texture address or node, or when the eye falls on the target (no view direction): then
    // nothing is drawn.
    gfx::Result RenderNode(ISceneNode* node, uint32_t size, gfx::Texture** texture, gfx::Pool copyPool, float distance,
                           const gfx::Vec3& direction, const gfx::Vec3& target);

private:
    gfx::Result DrawInto(gfx::Texture* texture, uint32_t size);
    static gfx::Result CopyToPool(gfx::Device* device, gfx::Texture** texture, uint32_t size, gfx::Pool pool);

    gfx::Device* m_device = nullptr;
    uint32_t m_clearColor = 0;
    IScene* m_scene = nullptr;
};

// The node seen along (-1, 1, 1) from the length of its bounds' diagonal, aimed at their centre, into
// a 64-pixel managed texture. False for a null node, empty or zero-size bounds (no picture) or a
// failed rendering.
bool RenderNodeThumbnail(COffscreenScene& offscreen, ISceneNode* node, gfx::Texture** texture);
// The same on an off-screen scene of its own cleared to transparent black.
bool RenderThumbnail(gfx::Device* device, ISceneNode* node, gfx::Texture** texture);
// The node seen as a thumbnail sees it, drawn in place into the caller's square render-target
// texture at the texture's width (a screen's large picture). kInvalidArg without a node or texture,
// kFail for empty bounds, else the rendering's result.
gfx::Result RenderNodePicture(COffscreenScene& offscreen, ISceneNode* node, gfx::Texture* texture);
// Seen along (100, 100, 100) from 1.25 diagonals; a lit node is lit from (1, -1, 0) in white for the
// picture and gets its light and ambient back afterwards.
bool RenderMapObjectThumbnail(gfx::Device* device, ISceneNode* node, gfx::Texture** texture);

// Ship pictures on an off-screen scene of their own: the ship made for the picture with colours 0
// and 1 (packed ARGB) and released afterwards. False when the ship cannot be made or drawn.
// A design's components on its hull in the style, with the civilisation's logo (folder/name+suffix);
// singleMesh draws it as one mesh.
bool RenderShipDesignThumbnail(gfx::Device* device, const classShipTypes* design, const char* stylePrefix,
                               int32_t number, uint32_t colour0, uint32_t colour1, bool singleMesh,
                               const char* logoFolder, const char* logoName, const char* logoSuffix,
                               gfx::Texture** texture);
// The style's hull model file with the logo. With applySettings every frame shows the logo (when
// all three logo parts are given) and singleMesh applies; without it neither.
bool RenderShipModelThumbnail(gfx::Device* device, const char* modelName, const char* stylePrefix, uint32_t colour0,
                              uint32_t colour1, bool singleMesh, gfx::Texture** texture, const char* logoFolder,
                              const char* logoName, const char* logoSuffix, bool applySettings);
// A ship configuration (a template's with shipTemplate), centred, with the logo.
bool RenderShipConfigThumbnail(gfx::Device* device, const char* designName, const char* stylePrefix, uint32_t colour0,
                               uint32_t colour1, bool singleMesh, gfx::Texture** texture, bool shipTemplate,
                               const char* logoFolder, const char* logoName, const char* logoSuffix);
// A design's picture at the size of a square render-target texture the caller keeps, drawn into it
// in place (a dialog's large ship picture): the design's ship configuration in the style of the
// civilization in the slot when there is one, else its parts on its hull, in the civilization's
// three ship colours with its logo, seen as a thumbnail sees it. Without that civilization the
// plain style, uncoloured and without logo. False when no ship can be made or drawn.
bool RenderShipDesignPicture(gfx::Device* device, const classShipTypes* design, int32_t civilization,
                             gfx::Texture* texture);
