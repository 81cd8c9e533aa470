// The research screen's technology chart: a model view whose scene holds only the grid background,
// with the node tree drawn over it in screen space (entries, levels, prerequisite lines, names and
// unlock icons), scrolled smoothly, zoomed by the camera distance and picked by the mouse. Clicks
// become notifications to the research screen.
#pragma once

#include "MapView/ModelViewWindow.h"

#include "Window/MWin.h"
#include "Window/PrimitiveBatch.h"
#include "Window/WindowEvents.h"

#include "Platform/Gfx/Texture.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTechTreeNode;
class CTechTreeEntry;
class MWinEditFields;
struct EditFieldDesc;
class MemManager;

// The view's notifications to its parent (the kind of the code).
namespace techtreeevent {
enum : uint32_t { Chosen = 0x403, DoubleClicked = 0x404, SelectionHidden = 0x405, DetailsAsked = 0x416 };
} // namespace techtreeevent

// One thing a technology unlocks, as the chart's icon row shows it.
struct TechUnlockIcon {
    enum class Kind : uint8_t { Component, Improvement, StarbaseModule, Ability };
    Kind kind = Kind::Component;
    std::string name;    // the tooltip's name
    std::string picture; // the file drawn (empty: the place stays empty)
    int32_t value = 0;   // starbase module type, or the ability's index
    int32_t amount = 0;  // the ability's value
    gfx::Ref<gfx::Texture> texture;
    float scale = 1.0f; // 20 / the texture's larger side
};

class CTechTreeViewWindow : public CModelViewWindow {
public:
    static constexpr uint32_t kLayoutType = 123400;
    static constexpr int32_t kFontCount = 20;
    static constexpr int32_t kDefaultEntryWidth = 240, kDefaultEntryHeight = 48;

    explicit CTechTreeViewWindow(MWin* parent, gfx::Device* device = nullptr);
    ~CTechTreeViewWindow() override;

    int32_t Create() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    void PanByMouse(int16_t lastX, int16_t lastY, int16_t x, int16_t y) override;
    void RotateByMouse(int32_t dx, int32_t dy) override;

    // The view takes the tree and deletes it on ResetTree and destruction.
    void SetRoot(CTechTreeNode* root);
    CTechTreeNode* GetRoot() const { return m_root; }
    void ResetTree();
    void InvalidateNodeStates();
    void SetShowResearched(bool on);
    void SetShowUnavailable(bool on);
    bool GetShowResearched() const { return m_showResearched != 0; }
    bool GetShowUnavailable() const { return m_showUnavailable != 0; }
    void SelectTech(int32_t techId);
    CTechTreeNode* GetSelected() const { return m_selected; }
    void SetCentredAnchor(bool on) { m_centredAnchor = on ? 1 : 0; }
    void SetBackgroundMatrix(const float* matrix);
    bool Recentre();
    void ZoomAround(float fx, float fy);
    bool CentreOnNode(CTechTreeNode* node, bool immediate);
    // The keyboard and wheel zoom: the camera moves by the step, then the point under the anchor
    // stays put.
    void ZoomBy(float step);
    // One timer tick: smooth scrolling, the background's texture offset and the name font.
    void Tick();

    bool IsNodeShown(CTechTreeNode* node);
    // Picking at a screen point, where the entries keep their rectangles.
    CTechTreeNode* NodeAtPoint(int32_t x, int32_t y);
    int32_t LevelAtPoint(int32_t x, CTechTreeNode* node, float s);
    // The entry's rectangle on the screen (an empty one for a node never drawn).
    WindowRect GetEntryRect(CTechTreeNode* node);
    bool HasEntryRect(CTechTreeNode* node) const { return m_entryRects.count(node) != 0; }

    // Unlock tables: built from the player's tree and the rule data; freed with the tree.
    void BuildUnlockTables();
    void FreeUnlockTables();
    bool HasUnlockTables() const { return m_unlocksBuilt; }
    const std::vector<TechUnlockIcon>& UnlocksOf(int32_t techId) const;
    // Places one level's icon row: the icons drawn, whether an ellipsis follows and its text.
    struct IconRow {
        int32_t shown = 0;
        bool ellipsis = false;
        bool leftBracket = false, rightBracket = false;
        int32_t width = 0;
        int32_t x0 = 0;
        std::string overflow;
    };
    IconRow PlanIconRow(CTechTreeNode* node, int32_t level, int32_t levelWidth) const;
    // Puts the unlocks of a technology (tests; the tables are otherwise built from the rule data).
    void SetUnlocks(int32_t techId, std::vector<TechUnlockIcon> icons);

    float GetScale() const { return m_scale; }
    float CurrentScale() const;
    int32_t GetFontIndex() const { return m_fontIndex; }
    // Chooses the name font now (as the tick does while it is dirty).
    void ChooseNameFont(FontManager* fonts);
    const WindowRect& GetBounds() const { return m_bounds; }
    int32_t GetCurrentX() const { return m_currentX; }
    int32_t GetCurrentY() const { return m_currentY; }
    int32_t GetTargetX() const { return m_targetX; }
    int32_t GetTargetY() const { return m_targetY; }
    void SetOffsets(int32_t currentX, int32_t currentY, int32_t targetX, int32_t targetY);
    int32_t GetEntryWidth() const { return m_entryW; }
    int32_t GetEntryHeight() const { return m_entryH; }
    // The tooltip areas collected by the last render pass that rebuilt them.
    struct Hotspot {
        WindowRect rect;
        std::string text;
    };
    const std::vector<Hotspot>& GetHotspots() const { return m_hotspots; }
    bool IsRedrawPending() const { return m_redraw != 0; }
    // Counts of what the last pass drew, for tests and benchmarks.
    struct DrawCounts {
        int32_t entries = 0, names = 0, icons = 0, lines = 0;
    };
    const DrawCounts& GetDrawCounts() const { return m_counts; }
    // The colours of the prerequisite lines of the last pass, in drawing order.
    const std::vector<uint32_t>& GetLineColours() const { return m_lineColours; }
    // The prerequisite lines of the last pass, in drawing order: the entry a line leaves, the
    // entry it goes to and the point where it ends there (screen pixels).
    struct DrawnLine {
        CTechTreeNode* node = nullptr;
        CTechTreeNode* prerequisite = nullptr;
        float endX = 0.0f, endY = 0.0f;
    };
    const std::vector<DrawnLine>& GetDrawnLines() const { return m_drawnLines; }
    // Lays the tree out and collects the entry rectangles without a device (as a render pass does).
    void LayOut(FontManager* fonts);

    static const char* FontKey(int32_t index);
    // Creates the 20 name fonts on the device.
    static void CreateNameFonts(FontManager* fonts, gfx::Device* device);

private:
    // The height of the point a zoom keeps in place, as a fraction of the window's height.
    float ZoomAnchorHeight() const;
    struct DrawContext;
    void DrawSubtree(DrawContext& dc, int32_t x, int32_t y, CTechTreeNode* parent, bool linesOn);
    void DrawEntry(DrawContext& dc, CTechTreeNode* node, const WindowRect& r, float s);
    void DrawEntryContent(DrawContext& dc, CTechTreeNode* node, int32_t level, int32_t levelWidth, float levelX,
                          float levelY, uint32_t colour, const WindowRect& entry, float s);
    void DrawPrerequisiteLine(DrawContext& dc, CTechTreeNode* node, int32_t x, int32_t y, float s);
    // Walks the tree from the root at the current offset, then draws the prerequisite lines.
    void DrawTree(DrawContext& dc);
    CTechTreeNode* FindPrerequisiteNode(CTechTreeNode* node);
    CTechTreeNode* FindDrawnNodeWithTech(int32_t techId);
    void DrawPass(gfx::Device* device, FontManager* fonts);
    void NotifyChoice(uint32_t kind, int32_t techId);
    // Clicks at a screen point.
    void HandleClick(uint32_t kind, int32_t x, int32_t y);
    struct ScreenPointOfEvent {
        int32_t x = 0, y = 0;
    };
    // A mouse event's point (the view's own coordinates) on the screen.
    ScreenPointOfEvent ToScreen(EventPoint at);
    void AddHotspot(const WindowRect& r, const std::string& text);
    WindowRect MakeHotspotRect(float x, float y, float s, int32_t levelCount, const WindowRect& entry) const;
    void CentreTargetWhenSmall();
    void LoadTextures();
    gfx::Ref<gfx::Texture> LoadViewTexture(const char* folder, const char* file);
    void AddQuad(gfx::Texture* texture, float x, float y, float w, float h, float u0, float u1, uint32_t colour);

    CTechTreeNode* m_root = nullptr;
    CTechTreeNode* m_selected = nullptr;
    std::map<CTechTreeNode*, WindowRect> m_entryRects;
    std::map<CTechTreeNode*, CTechTreeNode*> m_prerequisiteCache;
    std::vector<Hotspot> m_hotspots;
    std::map<int32_t, std::vector<TechUnlockIcon>> m_unlocks;
    bool m_unlocksBuilt = false;
    std::array<std::string, 3> m_ethicsNames;
    std::array<std::string, 38> m_abilityNames;
    // What a pass draws, gathered first: the names go over the entries, the lines over both.
    struct SpriteQuad {
        gfx::Texture* texture;
        float left, top, right, bottom, u0, v0, u1, v1;
        uint32_t colour;
    };
    struct NameText {
        WindowRect rect;
        std::string text;
    };
    std::vector<SpriteQuad> m_quads;
    std::vector<NameText> m_names;
    QuadBatch m_lines;
    // The lines a walk asks for, drawn once every entry of the walk has its place.
    struct PendingLine {
        CTechTreeNode* node;
        int32_t x, y;
        float s;
    };
    std::vector<PendingLine> m_pendingLines;
    std::vector<DrawnLine> m_drawnLines;
    enum EntryTexture { kEntry, kEntrySelected, kEntryDone, kEntryDoneSelected };
    std::array<gfx::Ref<gfx::Texture>, 4> m_entryTextures;
    gfx::Ref<gfx::Texture> m_tickTexture;
    enum FrameTexture { kStrip, kLeftBracket, kRightBracket, kEllipsis };
    std::array<gfx::Ref<gfx::Texture>, 4> m_frameTextures;
    std::array<gfx::Ref<gfx::Texture>, 3> m_ethicsTextures;
    std::array<gfx::Ref<gfx::Texture>, 7> m_starbaseTextures;
    std::array<gfx::Ref<gfx::Texture>, 38> m_abilityTextures;
    std::array<gfx::Ref<gfx::Texture>, 36> m_logoTextures;
    std::array<float, 36> m_logoScales{};
    std::array<std::string, 36> m_logoNames;
    float m_ellipsisScale = 1.0f;
    int32_t m_currentX = 0, m_currentY = 0;
    int32_t m_targetX = 0, m_targetY = 0;
    int32_t m_halfW = 0, m_halfH = 0;
    int32_t m_entryW = kDefaultEntryWidth, m_entryH = kDefaultEntryHeight;
    float m_scale = 1.0f;
    uint8_t m_centredAnchor = 0;
    WindowRect m_bounds{};
    std::array<float, 16> m_backgroundMatrix{};
    int32_t m_redraw = 1;
    uint8_t m_recentrePending = 0;
    uint8_t m_showResearched = 1;
    uint8_t m_showUnavailable = 1;
    uint8_t m_refilterRecentre = 0;
    int32_t m_fontIndex = 6;
    int32_t m_fontDirty = 1;
    bool m_texturesLoaded = false;
    bool m_gathering = false;
    DrawCounts m_counts;
    std::vector<uint32_t> m_lineColours;
    FontManager* m_lastFonts = nullptr;
};

// The layout factory of the "TechTreeViewWindow" control (type 123400).
MWin* CreateTechTreeViewControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                                gfx::Device* device);
int32_t RegisterTechTreeViewType(MWinEditFields& controls);
