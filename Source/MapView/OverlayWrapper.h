// The two looks of a map object on the galaxy map. Zoomed in, the object's own 3D graphic with small
// marker icons around its screen rectangle and its name under it; zoomed out, the 3D graphic fades
// and hides, and a flat icon of a fixed size in pixels stands at the object's screen point with
// small status icons around it. The wrapper takes the graphic as its child, takes over its name and
// place in the scene, and gathers its icons and label into one batch that the map view draws once a
// frame with one sprite.
#pragma once

#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/MathTypes.h"

#include <array>
#include <string>
#include <vector>

class FontManager;
class IScene;

namespace gfx {
class Sprite;
class Texture;
} // namespace gfx

inline constexpr CoreGuid IID_IOverlayWrapper = CoreGuid::FromString("D2C9D841-6A66-4148-89DA-11D8499EB117");

class IOverlayWrapper : public ICoreUnknown {
public:
    // The folder the next icon calls load from.
    virtual void SetFolder(const char* folder) = 0;
    // Stores the icon's file, size in pixels and colour; with a scene the texture is loaded (".dds"
    // as the alternative) and the icon scaled to the size.
    virtual gfx::Result SetIcon(const char* file, float size, float r, float g, float b, float a) = 0;
    // Takes the graphic as the only 3D child, in its place under its parent, with its name and
    // matrix; the graphic is renamed "_<name>". A null graphic does nothing.
    virtual gfx::Result Wrap(ISceneNode* graphic) = 0;
    virtual ISceneNode* GetWrapped() = 0;
    // A further child hidden and shown with the wrapped graphic.
    virtual void AddAttachment(ISceneNode* node) = 0;
    // kInvalidArg for null (the label is then empty).
    virtual gfx::Result SetLabel(const char* text) = 0;
    // Marker 0-8: the near image (zoomed in) and far image (zoomed out), null or empty for none;
    // kInvalidArg for an index above 8.
    virtual gfx::Result SetCornerIcon(int32_t index, const char* nearFile, const char* farFile) = 0;
    // Reads colour 0 of the wrapped graphic again.
    virtual gfx::Result RefreshColor() = 0;
    virtual gfx::Result SetHideWithoutIcon(bool hide) = 0;

protected:
    ~IOverlayWrapper() = default;
};

// The look of all wrappers: 0 shows the 3D graphics, 1 the icons. Written by the zoom fade and by
// the map view.
float GetOverlayAlpha();
void SetOverlayAlpha(float alpha);
// The zoom fraction last handed to COverlayWrapper::SetZoom.
float GetOverlayZoom();

class COverlayWrapper : public CSceneNode, public IOverlayWrapper {
public:
    // The zoom fraction from which the map shows the 3D look; the fade between the looks.
    static constexpr float kNearZoom = 0.72f;
    static constexpr float kFadeSeconds = 0.25f;
    // Above this alpha the wrapped graphic hides; up to this one the near look is drawn.
    static constexpr float kHideGraphicAlpha = 0.7f;
    static constexpr float kNearLookAlpha = 0.2f;
    static constexpr int32_t kMarkerCount = 9;

    COverlayWrapper();
    ~COverlayWrapper() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    // Once, by the creator, after SetIcon if any.
    gfx::Result Init(IScene* scene);

    void SetFolder(const char* folder) override;
    gfx::Result SetIcon(const char* file, float size, float r, float g, float b, float a) override;
    gfx::Result Wrap(ISceneNode* graphic) override;
    ISceneNode* GetWrapped() override { return m_wrapped; }
    void AddAttachment(ISceneNode* node) override;
    gfx::Result SetLabel(const char* text) override;
    gfx::Result SetCornerIcon(int32_t index, const char* nearFile, const char* farFile) override;
    gfx::Result RefreshColor() override;
    gfx::Result SetHideWithoutIcon(bool hide) override;

    gfx::Result FrameMove(float) override { return gfx::kOk; }
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    void SetPaused(bool paused) override;
    int GetPolyCount() override;

    const std::string& GetLabel() const { return m_label; }
    const std::string& GetIconFile() const { return m_iconFile; }
    float GetIconSize() const { return m_iconSize; }
    const gfx::Color& GetIconColour() const { return m_iconColour; }
    float GetIconScale() const { return m_iconScale; }
    gfx::Texture* GetIconTexture() const { return m_iconTexture; }
    const std::string& GetNearIconFile(int32_t index) const;
    const std::string& GetFarIconFile(int32_t index) const;

    // The camera's zoom fraction (1 nearest): crossing kNearZoom starts a fade of the overlay alpha
    // to the other look (a COverlayFadeProcess over the battles' overlay fade level, the one state
    // of the fade; the view's frame step runs it).
    static void SetZoom(float zoom);
    // Sets the look of the zoom fraction at once, without a fade (a view that opens near or far).
    static void SetLook(float zoom);
    // Advances a running fade by the frame time; the map view calls it each frame.
    static void AdvanceFade(float seconds);
    static bool IsFading();
    // Back to the start: alpha 1, zoom 0, no fade, nothing gathered.
    static void ResetSharedState();
    // Draws every icon and label the wrappers gathered since the last call in one sprite batch
    // (icons grouped by texture, then labels), and empties the batch. Answers the quads drawn.
    static size_t DrawGathered(gfx::Sprite* sprite, FontManager* fonts);
    static size_t GatheredIconCount();
    static size_t GatheredLabelCount();

private:
    struct IconRecord {
        std::string file;
        std::string folder;
        int32_t position = kMarkerCount;
        gfx::Texture* texture = nullptr;
        // The larger side of the texture in pixels; 32 before a texture is loaded.
        float textureSize = 32.0f;
    };

    gfx::Texture* LoadIconTexture(const std::string& folder, const std::string& file);
    static void ReleaseRecord(IconRecord& record);
    void LoadRecord(IconRecord& record, int32_t index, const char* file);
    // The screen rectangle of the wrapped graphic's bounding sphere; false without a graphic.
    bool WrappedScreenRect(IScene* scene, const gfx::Matrix& world, float rect[4]);

    std::array<IconRecord, kMarkerCount> m_near;
    std::array<IconRecord, kMarkerCount> m_far;
    ISceneNode* m_wrapped = nullptr;
    IColoredNode* m_wrappedColour = nullptr;
    IScene* m_scene = nullptr;
    std::string m_iconFile;
    std::string m_iconFolder;
    std::string m_label;
    gfx::Color m_iconColour{1.0f, 1.0f, 1.0f, 1.0f};
    gfx::Color m_graphicColour{1.0f, 1.0f, 1.0f, 1.0f};
    // Never set by the constructor in the original shape; starts at 0 so a wrapper without an icon
    // has empty bounds.
    float m_iconSize = 0.0f;
    float m_iconScale = 1.0f;
    std::string m_folder = "./gfx/";
    gfx::Texture* m_iconTexture = nullptr;
    bool m_hideWithoutIcon = false;
    std::vector<ISceneNode*> m_attachments;
};
