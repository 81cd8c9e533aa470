// The map editor's overlay wrapper: a node spliced into the tree in a map object graphic's place
// (it takes the graphic's parent, name and placement; the graphic becomes its child) that, while the
// view is zoomed out, draws a screen-space icon at the object's projected point with up to nine
// ring icons around it and hides the graphic, and, while zoomed in, shows the graphic with marker
// icons around its projected extent. One sprite serves every wrapper. The game's map view has its
// own wrapper with other operations (MapView/OverlayWrapper.h); the editor keeps this one.
#pragma once

#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/MathTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class IScene;
namespace gfx {
class Sprite;
class Texture;
} // namespace gfx

inline constexpr CoreGuid IID_IMapEditorOverlayWrapper = CoreGuid::FromString("D2C9D841-6A66-4148-89DA-11D8499EB117");

class IMapEditorOverlayWrapper : public ICoreUnknown {
public:
    virtual void SetTextureFolder(const char* folder) = 0;
    virtual gfx::Result SetIcon(const char* file, float size, float red, float green, float blue, float alpha) = 0;
    virtual gfx::Result Attach(ISceneNode* target) = 0;
    virtual ISceneNode* GetTarget() = 0;
    virtual gfx::Result AddLinkedNode(ISceneNode* node) = 0;
    // kInvalidArg for null (the text is cleared).
    virtual gfx::Result SetText(const char* text) = 0;
    // kInvalidArg for a position outside 0-8.
    virtual gfx::Result SetPositionIcons(int32_t position, const char* markerIcon, const char* ringIcon) = 0;
    virtual gfx::Result CaptureTargetColor() = 0;
    virtual gfx::Result SetHideTarget(bool hide) = 0;

protected:
    ~IMapEditorOverlayWrapper() = default;
};

class CMapEditorOverlayWrapper : public CSceneNode, public IMapEditorOverlayWrapper {
public:
    static constexpr int32_t kPositions = 9;
    struct IconRecord {
        std::string name, folder;
        int32_t position = kPositions;
        gfx::Texture* texture = nullptr;
        float size = 32.0f;
    };

    // Transparent from the start: the scene draws it after the tree.
    CMapEditorOverlayWrapper();
    ~CMapEditorOverlayWrapper() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    // Keeps the scene, takes a reference on the shared sprite and fetches the icon.
    gfx::Result Create(IScene* scene);

    void SetTextureFolder(const char* folder) override;
    gfx::Result SetIcon(const char* file, float size, float red, float green, float blue, float alpha) override;
    // A second attach gives up the first billboard and target before taking the new ones.
    gfx::Result Attach(ISceneNode* target) override;
    ISceneNode* GetTarget() override { return m_target; }
    gfx::Result AddLinkedNode(ISceneNode* node) override;
    gfx::Result SetText(const char* text) override;
    gfx::Result SetPositionIcons(int32_t position, const char* markerIcon, const char* ringIcon) override;
    gfx::Result CaptureTargetColor() override;
    gfx::Result SetHideTarget(bool hide) override;

    gfx::Result FrameMove(float) override { return gfx::kOk; }
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    void SetPaused(bool paused) override;
    int GetPolyCount() override;

    // The fade all wrappers share: above 0.2 icons, at most 0.2 the graphics with their markers;
    // above 0.7 the graphics and linked nodes are hidden.
    static void SetFade(float fade);
    static float GetFade();
    static void SetZoom(float zoom);
    static float GetZoom();
    // The shared sprite, null when no wrapper holds it.
    static gfx::Sprite* SharedSprite();

    const std::string& GetText() const { return m_text; }
    const std::string& GetIconName() const { return m_iconName; }
    float GetIconScale() const { return m_iconScale; }
    gfx::Color GetIconColor() const { return m_iconColour; }
    gfx::Texture* GetIconTexture() const { return m_iconTexture; }
    ISceneNode* GetBillboard() const { return m_billboard; }
    const IconRecord& GetMarker(int32_t position) const { return m_markers[static_cast<size_t>(position)]; }
    const IconRecord& GetRingIcon(int32_t position) const { return m_ringIcons[static_cast<size_t>(position)]; }
    // The rectangle of the target's projected extent (left, top, right, bottom) the last model-mode
    // draw used; false without a target.
    bool ScreenExtent(IScene* scene, float* left, float* top, float* right, float* bottom);
    // Where the main icon's top-left corner went in the last icon-mode draw.
    gfx::Vec2 LastIconCorner() const { return m_lastIconCorner; }
    // The extent (left, top, right, bottom) the markers of the last model-mode draw were placed on.
    gfx::Vec4 LastMarkerExtent() const { return m_lastMarkerExtent; }

private:
    gfx::Texture* FetchTexture(const std::string& folder, const std::string& file);
    void ReleaseIconTextures();
    void ReleaseBillboardAndTarget();
    void DrawIconMode(IScene* scene, gfx::Sprite* sprite, float fade);
    void DrawModelMode(IScene* scene, gfx::Sprite* sprite);

    std::array<IconRecord, kPositions> m_markers;
    std::array<IconRecord, kPositions> m_ringIcons;
    ISceneNode* m_target = nullptr;
    ISceneNode* m_billboard = nullptr;
    IColoredNode* m_billboardColour = nullptr;
    IColoredNode* m_targetColour = nullptr;
    IScene* m_scene = nullptr;
    std::string m_iconName, m_iconFolder, m_text;
    gfx::Color m_iconColour{1, 1, 1, 1};
    gfx::Color m_targetColourCopy{1, 1, 1, 1};
    float m_iconSize = 16.0f;
    float m_iconScale = 1.0f;
    std::string m_textureFolder = ".\\gfx\\";
    gfx::Texture* m_iconTexture = nullptr;
    bool m_hideTarget = false;
    std::vector<ISceneNode*> m_linked;
    // This wrapper holds one reference on the shared sprite (only after Create).
    bool m_holdsSprite = false;
    // Set by the scene's PreRender until this wrapper's Render in the transparent pass: the icons
    // of a frame are queued and drawn in one sprite batch by the last such wrapper to render.
    bool m_awaitingRender = false;
    gfx::Vec2 m_lastIconCorner{0, 0};
    gfx::Vec4 m_lastMarkerExtent{0, 0, 0, 0};
};
