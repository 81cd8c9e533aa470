// The technology chart: layout and drawing of the node tree, scrolling, zoom, picking and the
// notifications to the research screen.
#include "Screens/Research/TechTreeViewWindow.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/TechTree.h"
#include "Screens/Research/TechAbilityIcons.h"
#include "Screens/Research/TechTreeNode.h"

#include "Rendra/BackgroundNode.h"
#include "Rendra/Camera.h"
#include "Rendra/InterfaceIds.h"
#include "Rendra/Scene.h"

#include "Window/AppHooks.h"
#include "Window/FontManager.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Font.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {
// Lays out, draws and steers the chart of a node tree that the view owns. DrawPass computes the
// widths, walks the tree from the current offset to record the entries' rectangles, quads, names
// and hotspots, and then builds the prerequisite lines; Render gives the result to the device,
// while LayOut makes the same pass without one to get the geometry. Picking, centring and the font
// choice read m_entryRects, so they depend on an earlier walk. Centring sets a target offset that
// Tick approaches step by step, or that is taken at once. Clicks change the selection and go to
// the parent as notices.
constexpr float kNameScaleLimit = 0.35f;
// Badges and unlock icons need a scale above this limit and names one above kNameScaleLimit, so
// the icons go first when the chart shrinks.
constexpr float kContentScaleLimit = 0.5f;
constexpr int32_t kColumnGap = 50;
constexpr int32_t kRowGap = 16;
constexpr float kDistanceBase = 210.0f;
constexpr const char* kOverlayFolder = "./gfx/Overlays/";
constexpr uint16_t kShiftHeld = 0x8000;
const std::vector<TechUnlockIcon> kNoUnlocks;

// The drawn prerequisite of each node, shared by every view and emptied with the tree.
std::map<CTechTreeNode*, CTechTreeNode*>& PrerequisiteCache() {
    static std::map<CTechTreeNode*, CTechTreeNode*> cache;
    return cache;
}

uint32_t PackColour(float r, float g, float b, float a) {
    // Adding 0.5 rounds to the nearest step: a channel of 0.5 becomes 128 rather than 127. Values
    // outside 0 to 1 are clamped, so one channel cannot spill into another.
    auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

float Channel(uint32_t argb, int shift) {
    return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
}

// Both far edges count as part of a tooltip area; Inside leaves them out for entries, so two
// entries that share an edge cannot both be hit.
bool Contains(const WindowRect& r, int32_t x, int32_t y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool Inside(const WindowRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct EntryColour {
    float red = 0.5f, green = 0.5f, blue = 0.5f;
};

// An entry's colour, which its prerequisite line shares: grey, or the node's category colour once
// the node is known, researchable now or carries no technology.
EntryColour ColourOfEntry(CTechTreeNode& node) {
    EntryColour colour;
    if (node.IsAllKnown() || node.GetTech(0) == nullptr || node.HasResearchableTech()) {
        colour = {Channel(node.GetColour(), 16), Channel(node.GetColour(), 8), Channel(node.GetColour(), 0)};
    }
    return colour;
}
} // namespace

struct CTechTreeViewWindow::DrawContext {
    FontManager* fonts = nullptr;
    WindowRect window; // the view's screen rectangle
    float s = 1.0f;
    bool drawing = false; // gathering quads and names for the device, not only laying out
};

const char* CTechTreeViewWindow::FontKey(int32_t index) {
    // The keys are built once and kept for the program's life, so the pointers handed out stay
    // valid. Index 0 gives "TechTreeViewFont4", the number being the size that CreateNameFonts
    // asks for.
    static const std::array<std::string, kFontCount> keys = [] {
        std::array<std::string, kFontCount> out;
        for (int32_t i = 0; i < kFontCount; ++i) {
            FormatString(out[static_cast<size_t>(i)], "%s%lu", "TechTreeViewFont", static_cast<uint32_t>(i + 4));
        }
        return out;
    }();
    return index >= 0 && index < kFontCount ? keys[static_cast<size_t>(index)].c_str() : nullptr;
}

void CTechTreeViewWindow::CreateNameFonts(FontManager* fonts, gfx::Device* device) {
    if (fonts == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kFontCount; ++i) {
        // A font already known under its key is kept, so a second view with the same font manager
        // reuses it.
        if (fonts->GetFont(FontKey(i)) == nullptr) {
            fonts->CreateFont(FontKey(i), "BankGothic Md BT", i + 4, false, false, device);
        }
    }
}

MWin* CreateTechTreeViewControl(MWin* parent, MemManager* /*memory*/, uint32_t id, EditFieldDesc* /*desc*/,
                                uint32_t* /*flags*/, gfx::Device* device) {
    // The view is made with plain new; the memory manager, field description and flags are
    // ignored.
    auto* view = new CTechTreeViewWindow(parent, device);
    view->SetId(id);
    return view;
}

int32_t RegisterTechTreeViewType(MWinEditFields& controls) {
    return controls.RegisterCustomType(CTechTreeViewWindow::kLayoutType, &CreateTechTreeViewControl, nullptr, nullptr,
                                       "TechTreeViewWindow");
}

CTechTreeViewWindow::CTechTreeViewWindow(MWin* parent, gfx::Device* device) : CModelViewWindow(parent, device) {
    SetName("TechTreeViewWindow");
    // Null sets the identity matrix, so Tick has a valid base to combine with the scroll.
    SetBackgroundMatrix(nullptr);
    SetCameraButtons(0);
}

// Deletes the node tree as well: a root handed to SetRoot must not be used once the view is gone.
CTechTreeViewWindow::~CTechTreeViewWindow() {
    FreeUnlockTables();
    ResetTree();
}

// Answers an empty reference when there is no scene, resource manager or device, so callers have
// to cope with a missing texture.
gfx::Ref<gfx::Texture> CTechTreeViewWindow::LoadViewTexture(const char* folder, const char* file) {
    IResManager* resources = m_scene != nullptr ? m_scene->GetResourceManager() : nullptr;
    if (resources == nullptr || m_device == nullptr) {
        return {};
    }
    return gfx::Ref<gfx::Texture>::Adopt(resources->GetTexture(m_device, folder, file, ".dds", 1));
}

void CTechTreeViewWindow::LoadTextures() {
    if (m_texturesLoaded) {
        return;
    }
    // Set before the loading, so pictures that cannot be found are not asked for again at the next
    // call.
    m_texturesLoaded = true;
    // The order has to match the indices DrawEntry picks from: the plain and selected entry, then
    // the same two for a known technology.
    const char* entries[] = {"TechTreeEntry.png", "_TechTreeEntry.png", "TechTreeEntryDone.png",
                             "_TechTreeEntryDone.png"};
    for (size_t i = 0; i < m_entryTextures.size(); ++i) {
        m_entryTextures[i] = LoadViewTexture(kOverlayFolder, entries[i]);
    }
    m_tickTexture = LoadViewTexture(kOverlayFolder, "TechTreeEntry_Tickline.png");
    const char* frames[] = {"TechTreeMiniIcon.png", "TechTreeMiniIcon_LeftBraket.png",
                            "TechTreeMiniIcon_RightBrake.png", "TechTreeMiniIcon_Ellipsis.png"};
    for (size_t i = 0; i < m_frameTextures.size(); ++i) {
        m_frameTextures[i] = LoadViewTexture(kOverlayFolder, frames[i]);
    }
    // DrawEntryContent uses a technology's alignment as the index: 0 neutral, 1 evil, 2 good.
    // Pictures and name keys must keep that order.
    const char* ethics[] = {"Ethic_Neutral_Tiny.png", "Ethic_Evil_Tiny.png", "Ethic_Good_Tiny.png"};
    const char* ethicsKeys[] = {"Neutral", "Evil", "Good"};
    for (size_t i = 0; i < m_ethicsTextures.size(); ++i) {
        m_ethicsTextures[i] = LoadViewTexture("./gfx/Ethics/", ethics[i]);
        m_ethicsNames[i] = GameString("EthicsWnd", ethicsKeys[i]);
    }
    for (int32_t type = 0; type < static_cast<int32_t>(m_starbaseTextures.size()); ++type) {
        m_starbaseTextures[static_cast<size_t>(type)] = LoadViewTexture(kOverlayFolder, StarbaseModuleIconFile(type));
    }
    for (int32_t i = 0; i < static_cast<int32_t>(m_abilityTextures.size()); ++i) {
        const char* icon = GetAbilityPresentation(i)->icon;
        gfx::Ref<gfx::Texture> texture = LoadViewTexture("./gfx/Improvements/", icon);
        // An ability's picture may lie in either folder; the overlay folder is tried when the
        // first has none.
        if (!texture) {
            texture = LoadViewTexture(kOverlayFolder, icon);
        }
        m_abilityTextures[static_cast<size_t>(i)] = texture;
        std::string key;
        FormatString(key, "Ability%ld", i);
        m_abilityNames[static_cast<size_t>(i)] = GameString("Abilities", key.c_str());
    }
    if (gfx::Texture* ellipsis = m_frameTextures[kEllipsis].Get()) {
        const uint32_t side = std::max(ellipsis->Width(), ellipsis->Height());
        m_ellipsisScale = side > 0 ? 20.0f / static_cast<float>(side) : 1.0f;
    }
    // The entry picture's pixel size is the unit of the whole layout; the defaults stand in when
    // the picture is missing or has no size.
    m_entryW = kDefaultEntryWidth;
    m_entryH = kDefaultEntryHeight;
    if (gfx::Texture* entry = m_entryTextures[kEntry].Get();
        entry != nullptr && entry->Width() > 0 && entry->Height() > 0) {
        m_entryW = static_cast<int32_t>(entry->Width());
        m_entryH = static_cast<int32_t>(entry->Height());
    }
}

int32_t CTechTreeViewWindow::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    const int32_t result = classEditFieldWin::Create();
    m_hotspots.clear();
    LoadTextures();
    const WindowRect& r = GetScreenRect();
    // The chart starts with its origin in the window's corner and with target and current offset
    // equal, so Tick has nothing to move.
    m_currentX = m_targetX = r.left;
    m_currentY = m_targetY = r.top;
    SetMousePan(1);
    m_halfW = (r.right - r.left) / 2;
    m_halfH = (r.bottom - r.top) / 2;
    // This needs the half sizes set just above and the rectangles of an earlier walk, so it comes
    // before m_entryRects is cleared. Without such a rectangle it changes nothing.
    CentreOnNode(m_selected, true);
    m_redraw = 1;
    m_entryRects.clear();
    m_fontDirty = 1;
    return result;
}

void CTechTreeViewWindow::SetRoot(CTechTreeNode* root) {
    // Setting the present root again must do nothing, because ResetTree would delete the very tree
    // being set. A different root is taken over by the view.
    if (root == m_root) {
        return;
    }
    ResetTree();
    m_root = root;
    m_redraw = 1;
    m_fontDirty = 1;
}

void CTechTreeViewWindow::ResetTree() {
    // The cache holds raw node pointers and has to be emptied before the nodes go. It is shared by
    // the views, so another view looks its lines up again.
    PrerequisiteCache().clear();
    if (m_root != nullptr) {
        m_root->DeleteSubtree();
        m_entryRects.clear();
        m_root = nullptr;
    }
    m_selected = nullptr;
    m_redraw = 1;
}

// To be called when the player's research has changed; the nodes otherwise keep answering from
// their cached states.
void CTechTreeViewWindow::InvalidateNodeStates() {
    if (m_root != nullptr) {
        m_root->ResetSubtree();
    }
    m_redraw = 1;
}

// The order of the tests matters. A fully known node is shown while researched ones are wanted,
// even if it is unavailable. A node that IsUnavailable reports is otherwise hidden whatever the
// switches say, categories among them, and a researchable one is shown. m_showUnavailable thus
// decides about the rest: allowed technologies whose prerequisites are still lacking.
bool CTechTreeViewWindow::IsNodeShown(CTechTreeNode* node) {
    if (node == nullptr) {
        return false;
    }
    if (node->IsAllKnown() && m_showResearched != 0) {
        return true;
    }
    if (node->IsUnavailable()) {
        return false;
    }
    if (node->HasResearchableTech()) {
        return true;
    }
    if (node->IsAllKnown()) {
        return false;
    }
    return m_showUnavailable != 0;
}

void CTechTreeViewWindow::SetShowResearched(bool on) {
    m_showResearched = on ? 1 : 0;
    // The next pass, which knows the new places of the entries, glides back to the selection.
    m_refilterRecentre = 1;
    if (m_selected != nullptr && !IsNodeShown(m_selected)) {
        // The parent is told that the selected entry has dropped out of the chart; m_selected
        // itself stays as it is.
        NotifyParent(EventCode(techtreeevent::SelectionHidden, GetId()), 0, 0);
    }
    m_redraw = 1;
}

void CTechTreeViewWindow::SetShowUnavailable(bool on) {
    m_showUnavailable = on ? 1 : 0;
    m_refilterRecentre = 1;
    if (m_selected != nullptr && !IsNodeShown(m_selected)) {
        NotifyParent(EventCode(techtreeevent::SelectionHidden, GetId()), 0, 0);
    }
    m_redraw = 1;
}

void CTechTreeViewWindow::SelectTech(int32_t techId) {
    if (m_root != nullptr) {
        m_selected = m_root->FindNodeWithTech(techId);
        // The node may have no rectangle yet, for instance before the first drawing; the request
        // then stays pending until DrawPass has placed it.
        m_recentrePending = CentreOnNode(m_selected, true) ? 0 : 1;
    }
    m_redraw = 1;
}

void CTechTreeViewWindow::SetBackgroundMatrix(const float* matrix) {
    if (matrix == nullptr) {
        m_backgroundMatrix.fill(0.0f);
        m_backgroundMatrix[0] = m_backgroundMatrix[5] = m_backgroundMatrix[10] = m_backgroundMatrix[15] = 1.0f;
        return;
    }
    // The caller must supply 16 floats.
    std::copy(matrix, matrix + 16, m_backgroundMatrix.begin());
}

bool CTechTreeViewWindow::Recentre() {
    const WindowRect& r = GetScreenRect();
    // CentreOnNode works from the stored half sizes, so they are refreshed from the window's
    // present rectangle first.
    m_halfW = (r.right - r.left) / 2;
    m_halfH = (r.bottom - r.top) / 2;
    const bool centred = CentreOnNode(m_selected, true);
    m_redraw = 1;
    return centred;
}

void CTechTreeViewWindow::CentreTargetWhenSmall() {
    const WindowRect& r = GetScreenRect();
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    const int32_t boundsW = m_bounds.right - m_bounds.left, boundsH = m_bounds.bottom - m_bounds.top;
    if (boundsW <= 0 || boundsH <= 0) {
        // Nothing drawn: the origin waits in the middle of the window.
        m_targetX = r.left + width / 2;
        m_targetY = r.top + height / 2;
        return;
    }
    // The tree's origin sits at the current offset; a small tree is centred by where its bounds
    // start relative to that origin.
    if (boundsW < width) {
        // In a window 800 wide at 0, with bounds 200 wide starting at 70 and an offset of 50, the
        // target is 300 - 20 = 280; the tree then spans 300 to 500, the middle of the window.
        m_targetX = r.left + (width - boundsW) / 2 - (m_bounds.left - m_currentX);
    }
    if (boundsH < height) {
        m_targetY = r.top + (height - boundsH) / 2 - (m_bounds.top - m_currentY);
    }
}

bool CTechTreeViewWindow::CentreOnNode(CTechTreeNode* node, bool immediate) {
    if (node == nullptr) {
        return false;
    }
    auto it = m_entryRects.find(node);
    // Fails for a node without a usable rectangle from the last walk, which tells the caller to
    // try again later.
    if (it == m_entryRects.end() || it->second.right - it->second.left <= 0 ||
        it->second.bottom - it->second.top <= 0) {
        return false;
    }
    const WindowRect& screen = GetScreenRect();
    const int32_t centreX = (it->second.left + it->second.right) / 2 - screen.left;
    const int32_t centreY = (it->second.top + it->second.bottom) / 2 - screen.top;
    // The distance from the entry's centre to the window's centre is added to the current offset.
    // With a half width of 400, an offset of 100 and a centre at 600 the target is -100: the entry
    // moves by -200 and ends at 400.
    m_targetX = m_halfW + m_currentX - centreX;
    m_targetY = m_halfH + m_currentY - centreY;
    // On an axis where the whole tree fits the window, centring the tree takes precedence over
    // centring the node.
    CentreTargetWhenSmall();
    if (immediate) {
        m_currentX = m_targetX;
        m_currentY = m_targetY;
    }
    m_redraw = 1;
    return true;
}

float CTechTreeViewWindow::CurrentScale() const {
    const float distance = m_camera != nullptr ? m_camera->GetDistance() : kDistanceBase - 100.0f;
    // A distance of 110 gives scale 1, 160 gives 0.5, where icons stop, and 175 gives 0.35, where
    // names stop. Without a camera the scale is 1.
    return (kDistanceBase - distance) * 0.01f;
}

void CTechTreeViewWindow::SetOffsets(int32_t currentX, int32_t currentY, int32_t targetX, int32_t targetY) {
    m_currentX = currentX;
    m_currentY = currentY;
    m_targetX = targetX;
    m_targetY = targetY;
    m_redraw = 1;
}

float CTechTreeViewWindow::ZoomAnchorHeight() const {
    // The zoom keeps the point at the window's vertical middle in the enlarged chart and in the
    // screen's own: kept at twice the window's height below its top, a few notches out carried the
    // shrinking tree below the chart and left it empty.
    return 0.5f;
}

void CTechTreeViewWindow::ZoomAround(float fx, float fy) {
    m_fontDirty = 1;
    // The pass without a device brings m_bounds to the new zoom; the fractions fx and fy are then
    // applied to the new size.
    LayOut(m_lastFonts);
    const WindowRect& r = GetScreenRect();
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    const float k = ZoomAnchorHeight();
    const int32_t boundsW = m_bounds.right - m_bounds.left, boundsH = m_bounds.bottom - m_bounds.top;
    // The offsets are screen positions and the anchor a point of the window: the window's corner is
    // added, so that a view away from the screen's corner keeps the same point (as the wheel's zoom
    // measures it from the window's corner too).
    m_targetX = r.left + static_cast<int32_t>(0.5f * static_cast<float>(width) - static_cast<float>(boundsW) * fx);
    m_targetY = r.top + static_cast<int32_t>(k * static_cast<float>(height) - static_cast<float>(boundsH) * fy);
    CentreTargetWhenSmall();
    // The zoom jumps to its place: gliding would let the anchor point drift from the window's
    // middle.
    m_currentX = m_targetX;
    m_currentY = m_targetY;
    m_redraw = 1;
}

void CTechTreeViewWindow::ZoomBy(float step) {
    const WindowRect& r = GetScreenRect();
    const float width = static_cast<float>(r.right - r.left), height = static_cast<float>(r.bottom - r.top);
    const float k = ZoomAnchorHeight();
    const float boundsW = static_cast<float>(m_bounds.right - m_bounds.left);
    const float boundsH = static_cast<float>(m_bounds.bottom - m_bounds.top);
    // An empty or wholly hidden tree has no bounds to keep a point of: it is centred instead.
    const bool empty = boundsW <= 0.0f || boundsH <= 0.0f;
    // The fraction of the tree at the window's middle is taken while m_bounds still has the old
    // size. With a window 800 wide, the origin 100 inside it and bounds of 500, fx is (400 - 100)
    // / 500 = 0.6. If the zoom doubles the bounds, ZoomAround puts the origin at 400 - 600 = -200
    // and the same point stays in the middle.
    const float fx = empty ? 0.5f : (0.5f * width - static_cast<float>(m_currentX - r.left)) / boundsW;
    const float fy = empty ? 0.5f : (k * height - static_cast<float>(m_currentY - r.top)) / boundsH;
    if (m_camera != nullptr) {
        m_camera->AddZoom(step, true);
        FollowEye();
    }
    ZoomAround(fx, fy);
}

void CTechTreeViewWindow::Tick() {
    const int32_t vx = m_targetX - m_currentX, vy = m_targetY - m_currentY;
    const double length = std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy);
    if (length > 0.0) {
        // A tick covers the square root of the remaining distance, so the movement slows as it
        // nears the target. From a difference of (30, 40) the distance is 50 and the step about
        // 7.07, which moves the chart by (4, 5).
        const double step = length < 1.0 ? length : std::sqrt(length);
        auto advance = [](int32_t current, int32_t difference, double move) {
            int32_t delta = static_cast<int32_t>(move);
            // A truncated step of 0 would leave a remaining offset such as (1, 1) unmoved forever:
            // move at least one pixel along an axis while a difference remains.
            if (delta == 0 && difference != 0) {
                delta = difference > 0 ? 1 : -1;
            }
            return current + delta;
        };
        m_currentX = advance(m_currentX, vx, step * vx / length);
        m_currentY = advance(m_currentY, vy, step * vy / length);
        m_redraw = 1;
    }
    ISceneNode* background = GetBackgroundNode();
    IBackground* surface = nullptr;
    if (background != nullptr && background->QueryInterface(IID_IBackground, reinterpret_cast<void**>(&surface)) &&
        surface != nullptr) {
        gfx::Matrix base;
        std::copy(m_backgroundMatrix.begin(), m_backgroundMatrix.end(), &base.m[0][0]);
        gfx::Matrix shift = gfx::Matrix::Identity();
        // The current offset becomes a translation behind the base matrix, so the background
        // scrolls along with the tree.
        shift.m[3][0] = static_cast<float>(m_currentX) / -2048.0f;
        shift.m[3][1] = static_cast<float>(m_currentY) / -1536.0f;
        gfx::Matrix product;
        gfx::MatrixMultiply(&product, &base, &shift);
        surface->SetTextureTransform(&product);
        // Gives back the reference that QueryInterface handed out.
        surface->Release();
    }
    // Tried again on each tick until a choice succeeds; ChooseNameFont clears the flag itself.
    if (m_fontDirty != 0) {
        ChooseNameFont(m_lastFonts);
    }
}

void CTechTreeViewWindow::ChooseNameFont(FontManager* fonts) {
    const float s = CurrentScale();
    if (s <= kNameScaleLimit) {
        // An index of -1 means that no names are drawn at this zoom.
        m_fontIndex = -1;
        m_fontDirty = 0;
        return;
    }
    // Without a placed entry (the chart rebuilt at the screen's showing, before its first drawing)
    // there is no name to measure: the choice waits for the drawing, or the largest font would be
    // taken for every name.
    if (fonts == nullptr || m_entryRects.empty()) {
        return;
    }
    // The same 212 by 24 box that DrawSubtree gives a name; the two must be changed together.
    const int32_t maxW = static_cast<int32_t>(212.0f * s), maxH = static_cast<int32_t>(24.0f * s);
    int32_t result = kFontCount - 1;
    for (auto& [node, rect] : m_entryRects) {
        // All names share one font, so the longest shown name decides. Once the smallest font is
        // reached, the remaining names cannot lower it further.
        if (!IsNodeShown(node) || result == 0) {
            continue;
        }
        // A lambda may not capture a structured binding before clang 16: the name is taken apart.
        const auto& name = node->GetName();
        int32_t i = kFontCount - 1;
        // Sizes are tried from the largest down. Index 0 is never measured: it is what remains
        // when no larger font fits.
        for (; i > 0; --i) {
            if (fonts->GetFont(FontKey(i)) == nullptr) {
                continue;
            }
            auto fits = [&](uint32_t format) {
                WindowRect r{0, 0, maxW, maxH};
                const int32_t height = fonts->CalcTextRect(FontKey(i), name, &r, format);
                // A name may measure up to a third wider than the box: at scale 1 a width of 280
                // counts as 210 and passes. A negative height is taken as no fit.
                return height >= 0 && static_cast<int32_t>(0.75f * static_cast<float>(r.right - r.left)) <= maxW &&
                       r.bottom - r.top <= maxH;
            };
            if (fits(gfx::dt::SingleLine) || fits(gfx::dt::WordBreak)) {
                break;
            }
        }
        result = std::min(result, i);
    }
    m_fontIndex = result;
    m_fontDirty = 0;
}

WindowRect CTechTreeViewWindow::GetEntryRect(CTechTreeNode* node) {
    // Looked up without adding: an empty rectangle kept for a node would end lines at the corner.
    const auto it = m_entryRects.find(node);
    return it != m_entryRects.end() ? it->second : WindowRect{};
}

void CTechTreeViewWindow::AddHotspot(const WindowRect& r, const std::string& text) {
    // DrawPass empties the list only while a redraw is due, so adding at other times would pile up
    // duplicates from frame to frame.
    if (m_redraw != 0) {
        m_hotspots.push_back({r, text});
    }
}

WindowRect CTechTreeViewWindow::MakeHotspotRect(float x, float y, float s, int32_t levelCount,
                                                const WindowRect& entry) const {
    const float ex = static_cast<float>(entry.left), ey = static_cast<float>(entry.top);
    if (levelCount == 1) {
        return {static_cast<int32_t>(ex + s * (x - 25.0f)), static_cast<int32_t>(ey + s * y),
                static_cast<int32_t>(ex + s * x), static_cast<int32_t>(ey + s * (y + 20.0f))};
    }
    return {static_cast<int32_t>(ex + s * x), static_cast<int32_t>(ey + s * y),
            static_cast<int32_t>(ex + s * (x + 20.0f)), static_cast<int32_t>(ey + s * (y + 20.0f))};
}

void CTechTreeViewWindow::AddQuad(gfx::Texture* texture, float x, float y, float w, float h, float u0, float u1,
                                  uint32_t colour) {
    // Callers may pass a null texture. m_gathering is off in a pass without a device and for an
    // entry outside the window. The quad keeps a plain pointer, so its texture has to live until
    // Render has used it.
    if (texture != nullptr && m_gathering) {
        m_quads.push_back({texture, x, y, x + w, y + h, u0, 0.0f, u1, 1.0f, colour});
    }
}

// Searches the entries placed by the last walk, so a technology whose node is hidden is not found.
CTechTreeNode* CTechTreeViewWindow::FindDrawnNodeWithTech(int32_t techId) {
    for (auto& [node, rect] : m_entryRects) {
        if (node->IndexOfTech(techId) >= 0) {
            return node;
        }
    }
    return nullptr;
}

CTechTreeNode* CTechTreeViewWindow::FindPrerequisiteNode(CTechTreeNode* node) {
    const CTechTreeEntry* first = node->GetTech(0);
    if (first == nullptr) {
        return nullptr;
    }
    // Only the first prerequisite of the node's first technology gets a line.
    const int32_t q = first->prerequisites[0];
    if (CTechTreeNode* hit = FindDrawnNodeWithTech(q)) {
        return hit;
    }
    if (q == -1) {
        return nullptr;
    }
    auto& cache = PrerequisiteCache();
    // Reached when the direct prerequisite has no entry in the chart. A null result is cached too,
    // which spares the climb below in later passes.
    if (auto it = cache.find(node); it != cache.end()) {
        return it->second;
    }
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    const classGalaxy* galaxy = GameView::Galaxy();
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    CTechTreeNode* found = nullptr;
    int32_t ancestor = q;
    // A chain without repeats has at most techCount members, so this bound also ends a climb
    // through prerequisites that form a loop.
    const int32_t limit = galaxy != nullptr ? galaxy->techCount + 1 : 1;
    for (int32_t step = 0; step < limit && found == nullptr; ++step) {
        const classTech* record = tree != nullptr ? tree->FindEntryByID(ancestor, true) : nullptr;
        if (record == nullptr && galaxy != nullptr && ancestor >= 0) {
            record = galaxy->GetTech(ancestor, true);
        }
        if (record == nullptr) {
            break;
        }
        // Climbs by first prerequisites to the nearest one in the chart: if A needs B and B needs
        // C, with B hidden and C drawn, the line from A goes to C.
        ancestor = record->prerequisites[0];
        found = ancestor != -1 ? FindDrawnNodeWithTech(ancestor) : nullptr;
        if (ancestor == -1) {
            break;
        }
    }
    cache[node] = found;
    return found;
}

void CTechTreeViewWindow::DrawPrerequisiteLine(DrawContext& dc, CTechTreeNode* node, int32_t x, int32_t y, float s) {
    CTechTreeNode* prerequisite = FindPrerequisiteNode(node);
    if (prerequisite == nullptr) {
        return;
    }
    auto it = m_entryRects.find(prerequisite);
    // The node may come from the cache and have no place in this walk; there is then no end for a
    // line.
    if (it == m_entryRects.end()) {
        return;
    }
    const WindowRect& p = it->second;
    const int32_t q = node->GetTech(0)->prerequisites[0];
    const bool holdsQ = prerequisite->IndexOfTech(q) >= 0;
    // When the node found is a more distant ancestor it does not hold q, and the line goes to its
    // last level, as for f = 1.
    const float f = holdsQ ? prerequisite->GetTechPosition(q) : 1.0f;
    const float W = static_cast<float>(m_entryW), H = static_cast<float>(m_entryH);
    const float gP = (W - 40.0f) / static_cast<float>(std::max(prerequisite->GetTechCount(), 1));
    // The line's end moves left for an earlier level. In an entry 280 wide with four levels at
    // scale 1, the second level has f = 0.5: the end moves by 0.5 * 240 = 120, and further down by
    // half a level, 30 more.
    float ex = static_cast<float>(static_cast<int32_t>(static_cast<float>(p.left) - (1.0f - f) * (W - 40.0f) * s));
    float ey = static_cast<float>(p.top);
    bool rise = false;
    if (f < 1.0f) {
        // Where the prerequisite's level can show an icon row, the line runs lower by 0.35 of the
        // entry's height.
        if (m_unlocksBuilt && !UnlocksOf(q).empty() && s > kContentScaleLimit) {
            ey = static_cast<float>(static_cast<int32_t>(static_cast<float>(p.top) + 0.35f * H * s));
        }
        ex = static_cast<float>(static_cast<int32_t>(ex - 0.5f * gP * s));
        ey = static_cast<float>(static_cast<int32_t>(ey + 0.5f * H * s));
        // An inner level is reached from below, so the line gets a last upright piece of a quarter
        // of the entry's height.
        rise = true;
    }
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    std::vector<std::pair<float, float>> points{{fx + 16.0f * s, fy + 32.0f * s}};
    // When the end lies lower than the node, the line first drops to the end's height one column
    // to the left and then runs level to it. Otherwise it goes there directly.
    if (fy < ey) {
        points.push_back({fx - (W + kColumnGap) * s + 240.0f * s, ey + 32.0f * s});
        points.push_back({ex + 240.0f * s, ey + 32.0f * s});
        if (rise) {
            points.push_back({ex + 240.0f * s, ey - 0.25f * H * s + 32.0f * s});
        }
    } else if (fy > ey) {
        points.push_back({ex + 240.0f * s, ey + 32.0f * s});
        if (rise) {
            points.push_back({ex + 240.0f * s, ey - 0.25f * H * s + 32.0f * s});
        }
    } else {
        points.push_back({ex + 240.0f * s, ey + 32.0f * s});
    }
    const EntryColour entry = ColourOfEntry(*node);
    const uint32_t colour = PackColour(entry.red, entry.green, entry.blue, 1.0f);
    // Colours and ends are recorded in a pass without a device too; only the segments below need
    // one.
    m_lineColours.push_back(colour);
    m_drawnLines.push_back({node, prerequisite, points.back().first, points.back().second});
    for (size_t i = 1; i < points.size() && dc.drawing; ++i) {
        m_lines.AddThickLine(points[i - 1].first, points[i - 1].second, 0, points[i].first, points[i].second, 0, 2,
                             colour);
    }
    ++m_counts.lines;
}

void CTechTreeViewWindow::DrawEntry(DrawContext& dc, CTechTreeNode* node, const WindowRect& r, float s) {
    const bool selected = node == m_selected;
    const int32_t n = node->GetTechCount();
    const float x = static_cast<float>(r.left), y = static_cast<float>(r.top);
    const float W = static_cast<float>(m_entryW), H = static_cast<float>(m_entryH);
    const auto [red, green, blue] = ColourOfEntry(*node);
    const uint32_t colour = PackColour(red, green, blue, 1.0f);
    auto texture = [&](bool done) {
        const int32_t index = selected ? (done ? kEntryDoneSelected : kEntrySelected) : (done ? kEntryDone : kEntry);
        return m_entryTextures[static_cast<size_t>(index)].Get();
    };
    ++m_counts.entries;
    if (n < 2) {
        if (dc.drawing) {
            AddQuad(texture(node->IsAllKnown()), x, y, W * s, H * s, 0.0f, 1.0f, colour);
        }
        // Called in a pass without a device as well, because the hotspots are recorded there.
        if (s > kContentScaleLimit) {
            DrawEntryContent(dc, node, 0, m_entryW, x, y, colour, r, s);
        }
        return;
    }
    // 20 units at either end belong to no level's share; the first and last slice absorb them. In
    // an entry 280 wide with three levels g is 80, and the slices run 0 to 100, 100 to 180 and 180
    // to 280.
    const int32_t g = (m_entryW - 40) / n;
    for (int32_t j = 0; j < n; ++j) {
        const float a = j == 0 ? 0.0f : static_cast<float>(20 + j * g);
        const float b = j == n - 1 ? W : static_cast<float>(20 + (j + 1) * g);
        uint32_t sliceColour = colour;
        // The chosen level of the selected group is drawn at up to twice the brightness.
        if (selected && j == node->GetCurrentLevel()) {
            sliceColour =
                PackColour(std::min(red * 2.0f, 1.0f), std::min(green * 2.0f, 1.0f), std::min(blue * 2.0f, 1.0f), 1.0f);
        }
        if (dc.drawing) {
            // The slice takes the matching part of the picture, a / W to b / W, so the slices join
            // into one whole entry while each shows its own known state.
            AddQuad(texture(node->IsTechKnownAt(j)), x + a * s, y, (b - a) * s, H * s, a / W, b / W, sliceColour);
        }
        if (s > kContentScaleLimit) {
            // The content starts at the level's own 20 + j * g, even for the first level, whose
            // slice begins at 0.
            DrawEntryContent(dc, node, j, g, x + static_cast<float>(20 + j * g) * s, y, sliceColour, r, s);
        }
    }
    for (int32_t j = 0; j + 1 < n && dc.drawing; ++j) {
        gfx::Texture* tick = m_tickTexture.Get();
        if (tick == nullptr) {
            break;
        }
        const float tx = x + static_cast<float>(20 + (j + 1) * g) * s;
        const float tw = static_cast<float>(tick->Width()) * s, th = static_cast<float>(tick->Height()) * s;
        AddQuad(tick, tx, y, tw, th, 0.0f, 1.0f, colour);
        const CTechTreeEntry* left = node->GetTech(j);
        const CTechTreeEntry* right = node->GetTech(j + 1);
        // Two neighbouring levels with icon rows get a second tick 20 units lower, carrying the
        // division further down.
        if (s > kContentScaleLimit && m_unlocksBuilt && left != nullptr && right != nullptr &&
            !UnlocksOf(left->id).empty() && !UnlocksOf(right->id).empty()) {
            AddQuad(tick, tx, y + 20.0f * s, tw, th, 0.0f, 1.0f, colour);
        }
    }
}

void CTechTreeViewWindow::DrawSubtree(DrawContext& dc, int32_t x, int32_t y, CTechTreeNode* parent, bool linesOn) {
    for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
        CTechTreeNode* node = parent->GetChild(i);
        if (node == nullptr) {
            continue;
        }
        const float s = CurrentScale();
        m_scale = s;
        dc.s = s;
        const WindowRect r{x, y, x + static_cast<int32_t>(s * static_cast<float>(m_entryW)),
                           y + static_cast<int32_t>(s * static_cast<float>(m_entryH))};
        // The first rectangle replaces the empty bounds; merging it with them would pull the
        // screen's corner into the tree.
        if (m_bounds.right == m_bounds.left && m_bounds.bottom == m_bounds.top) {
            m_bounds = r;
        } else {
            m_bounds = {std::min(m_bounds.left, r.left), std::min(m_bounds.top, r.top),
                        std::max(m_bounds.right, r.right), std::max(m_bounds.bottom, r.bottom)};
        }
        // A node without a technology, such as a category, gets no entry of its own, but its
        // children are still laid out.
        const bool shown = IsNodeShown(node) && node->GetTech(0) != nullptr;
        if (shown) {
            m_entryRects[node] = r;
            // An entry wholly outside the window keeps its place for picking and centring but
            // gives the device nothing to draw.
            const bool inWindow = r.right > dc.window.left && r.left < dc.window.right && r.bottom > dc.window.top &&
                                  r.top < dc.window.bottom;
            // The flag is saved and restored so that an entry outside the window does not switch
            // off the gathering for those after it.
            const bool gathering = m_gathering;
            m_gathering = gathering && inWindow;
            if (inWindow) {
                DrawEntry(dc, node, r, s);
            }
            m_gathering = gathering;
            if (inWindow && m_fontIndex >= 0 && m_fontIndex < kFontCount && s > kNameScaleLimit) {
                WindowRect text{r.left + static_cast<int32_t>(22.0f * s), r.top + static_cast<int32_t>(20.0f * s),
                                r.left + static_cast<int32_t>(22.0f * s) + static_cast<int32_t>(212.0f * s),
                                r.top + static_cast<int32_t>(20.0f * s) + static_cast<int32_t>(24.0f * s)};
                if (dc.drawing) {
                    m_names.push_back({text, node->GetName()});
                }
                ++m_counts.names;
            }
            CTechTreeNode* above = node->GetParent();
            // A line needs a shown parent that carries a technology, so the entries directly below
            // a category start without one.
            if (linesOn && above != nullptr && above->GetTech(0) != nullptr) {
                m_pendingLines.push_back({node, x, y, s});
            }
        }
        if (node->GetChildCount() > 0) {
            // The children of a hidden node take over its column, so hiding leaves no gap in the
            // chart.
            const int32_t childX = shown ? x + static_cast<int32_t>(s * static_cast<float>(m_entryW + kColumnGap)) : x;
            DrawSubtree(dc, childX, y, node, shown);
        }
        // Widths are worked out once per pass, from the root (DrawPass).
        const int32_t rows = node->GetCachedWidth();
        // The next sibling starts below the whole subtree: three rows of entries 64 high at scale
        // 1 take 3 * 80 = 240. A width of 0 leaves y alone, and the sibling takes the same row.
        y += static_cast<int32_t>(s * static_cast<float>(rows) * static_cast<float>(m_entryH + kRowGap));
    }
}

void CTechTreeViewWindow::DrawTree(DrawContext& dc) {
    // The rectangles are this walk's alone: an entry hidden since the last walk, or one placed at
    // another zoom or offset, gives no line an end.
    m_entryRects.clear();
    m_pendingLines.clear();
    // Needs a root, widths already computed and m_bounds emptied; DrawPass sees to all three.
    DrawSubtree(dc, m_currentX, m_currentY, m_root, true);
    // A line may end on an entry the walk reaches after the one it leaves: the lines are drawn
    // once every entry has its place.
    for (const PendingLine& line : m_pendingLines) {
        DrawPrerequisiteLine(dc, line.node, line.x, line.y, line.s);
    }
    m_pendingLines.clear();
}

void CTechTreeViewWindow::LayOut(FontManager* fonts) {
    // The entry size comes from the textures, so they must be loaded before anything is placed.
    if (!m_texturesLoaded) {
        LoadTextures();
    }
    DrawPass(nullptr, fonts);
}

void CTechTreeViewWindow::DrawPass(gfx::Device* device, FontManager* fonts) {
    m_quads.clear();
    m_names.clear();
    m_lines.Empty();
    m_counts = {};
    m_lineColours.clear();
    m_drawnLines.clear();
    // Without a pending redraw the hotspots of the last redraw stay in use, since AddHotspot adds
    // none in this pass.
    if (m_redraw != 0) {
        m_hotspots.clear();
    }
    if (m_root == nullptr) {
        return;
    }
    // The root has to carry a null entry: the walk starts with its children and would never show a
    // technology of its own.
    if (m_root->GetTech(0) != nullptr) {
        _AssertMsg("Source\\Screens\\TechTreeViewWindow", 477);
    }
    // A pending selection is looked up again by its first technology's ID and centred on the
    // rectangles of the previous walk, if they hold it.
    if (m_recentrePending != 0 && m_selected != nullptr && m_selected->GetTech(0) != nullptr) {
        SelectTech(m_selected->GetTech(0)->id);
    }
    // m_scale is the zoom of the last walk; a different one means that the names have to be
    // measured again.
    if (CurrentScale() != m_scale) {
        m_fontDirty = 1;
    }
    m_bounds = {};
    DrawContext dc;
    dc.fonts = fonts;
    dc.drawing = device != nullptr;
    dc.window = GetScreenRect();
    m_gathering = dc.drawing;
    // The widths depend on the filter and on the research states, so they are renewed in each pass
    // before the walk reads them.
    m_root->ComputeWidth(m_showUnavailable != 0);
    DrawTree(dc);
    // A selection made before its entry had a place is centred as soon as it has one, and the
    // pass is made again at the new offset.
    if (m_recentrePending != 0 && CentreOnNode(m_selected, true)) {
        m_recentrePending = 0;
        // What the first walk gathered lies at the old offset and must go before the second walk.
        m_quads.clear();
        m_names.clear();
        m_lines.Empty();
        m_counts = {};
        m_lineColours.clear();
        m_drawnLines.clear();
        m_hotspots.clear();
        m_bounds = {};
        DrawTree(dc);
    }
    m_gathering = false;
    if (m_refilterRecentre != 0) {
        // Comes after the walk because the filter has moved the entries; the movement is left to
        // Tick.
        CentreOnNode(m_selected, false);
        m_refilterRecentre = 0;
    }
}

gfx::Result CTechTreeViewWindow::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() != 0 || device == nullptr || m_scene == nullptr) {
        return gfx::kFail;
    }
    if (fonts != nullptr && fonts != m_lastFonts) {
        CreateNameFonts(fonts, device);
        m_lastFonts = fonts;
        m_fontDirty = 1;
    }
    if (IsCreated() == 0) {
        Create();
    }
    // The rectangles measured here are those of the previous walk. In the first frame there are
    // none, and the choice is left for later.
    if (m_fontDirty != 0 && !m_entryRects.empty()) {
        ChooseNameFont(fonts);
    }
    const WindowRect& r = GetScreenRect();
    gfx::Viewport saved;
    // The viewport, the address modes and the scissor state are read first and put back after use,
    // so what is drawn after this window is not affected.
    device->GetViewport(&saved);
    gfx::Viewport own;
    own.x = static_cast<uint32_t>(std::max(r.left, 0));
    own.y = static_cast<uint32_t>(std::max(r.top, 0));
    own.width = static_cast<uint32_t>(std::max(r.right - r.left, 0));
    own.height = static_cast<uint32_t>(std::max(r.bottom - r.top, 0));
    device->SetViewport(&own);
    // The grid repeats: its texture coordinates run past 1 as the chart scrolls.
    uint32_t addressU = 0, addressV = 0;
    device->GetSamplerState(0, gfx::SamplerState::AddressU, &addressU);
    device->GetSamplerState(0, gfx::SamplerState::AddressV, &addressV);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::texaddress::Wrap);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::texaddress::Wrap);
    m_scene->SetRenderFlags(sceneflags::Clear);
    const gfx::Result result = m_scene->Render();
    device->SetSamplerState(0, gfx::SamplerState::AddressU, addressU);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, addressV);
    device->SetViewport(&saved);
    // The scene with its background is already drawn, so the chart comes out on top of it.
    DrawPass(device, fonts);
    // The tree is drawn in screen pixels, cut to the window.
    uint32_t scissorWas = 0;
    device->GetRenderState(gfx::RenderState::ScissorTestEnable, &scissorWas);
    gfx::Rect scissorSaved{};
    device->GetScissorRect(&scissorSaved);
    const gfx::Rect cut{r.left, r.top, r.right, r.bottom};
    device->SetScissorRect(&cut);
    device->SetRenderState(gfx::RenderState::ScissorTestEnable, 1);
    gfx::Sprite* sprite = FindSprite();
    if (sprite != nullptr && !m_quads.empty()) {
        // A batch the caller has already begun is not ended here, only flushed. In both cases the
        // quads and names reach the device before the lines that go over them.
        const bool begun = sprite->IsBegun();
        if (!begun) {
            sprite->Begin(gfx::spriteflag::AlphaBlend);
        }
        for (const SpriteQuad& q : m_quads) {
            sprite->AddQuad(q.texture, q.left, q.top, q.right, q.bottom, q.u0, q.v0, q.u1, q.v1, q.colour);
        }
        if (fonts != nullptr && m_fontIndex >= 0) {
            const char* key = FontKey(m_fontIndex);
            // The names follow all the quads, so no entry's picture covers them.
            for (NameText& name : m_names) {
                fonts->DrawText(key, name.text.c_str(), name.rect,
                                gfx::dt::Center | gfx::dt::VCenter | gfx::dt::WordBreak | gfx::dt::NoClip, 0xFFFFFFFFu,
                                sprite, 1, true, 0xFF000000u, 0);
            }
        }
        if (!begun) {
            sprite->End();
        } else {
            sprite->Flush();
        }
    }
    // The prerequisite lines go over the entries they join.
    if (!m_lines.Vertices().empty()) {
        m_lines.Render(device);
    }
    device->SetScissorRect(&scissorSaved);
    device->SetRenderState(gfx::RenderState::ScissorTestEnable, scissorWas);
    if (gfx::Succeeded(result)) {
        // The children are drawn last, over the chart; the first index without a child ends the
        // loop.
        for (int i = 0;; ++i) {
            MWin* child = GetChildLocked(i);
            if (child == nullptr) {
                break;
            }
            child->Render(device, fonts);
        }
    }
    // Cleared after DrawPass, which records the hotspots only while the flag is set.
    m_redraw = 0;
    return result;
}

void CTechTreeViewWindow::OnLostDevice() {
    CModelViewWindow::OnLostDevice();
}

void CTechTreeViewWindow::OnResetDevice() {
    CModelViewWindow::OnResetDevice();
}

void CTechTreeViewWindow::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The tables hold logos and component pictures, so they are dropped and built anew while a
    // tint is pending.
    FreeUnlockTables();
    BuildUnlockTables();
    CModelViewWindow::ApplyTint();
}

CTechTreeViewWindow::ScreenPointOfEvent CTechTreeViewWindow::ToScreen(EventPoint at) {
    // The routing gives the point in the view's own coordinates; the entries and the tooltip areas
    // keep their places in screen pixels.
    const WindowRect& r = GetScreenRect();
    return {r.left + at.x, r.top + at.y};
}

CTechTreeNode* CTechTreeViewWindow::NodeAtPoint(int32_t x, int32_t y) {
    for (auto& [node, rect] : m_entryRects) {
        // Tested again because a node's state or the filter may have changed since the walk that
        // stored the rectangle.
        if (IsNodeShown(node) && Inside(rect, x, y)) {
            return node;
        }
    }
    return nullptr;
}

int32_t CTechTreeViewWindow::LevelAtPoint(int32_t x, CTechTreeNode* node, float s) {
    auto it = m_entryRects.find(node);
    // A node without a rectangle gives level 0.
    if (it == m_entryRects.end() || node == nullptr) {
        return 0;
    }
    const int32_t n = std::max(node->GetTechCount(), 1);
    const float u = static_cast<float>(x - it->second.left);
    if (u < 20.0f * s) {
        return 0;
    }
    const int32_t g = static_cast<int32_t>(static_cast<float>(m_entryW - 40) / static_cast<float>(n) * s);
    if (g > 0 && u > 20.0f * s && u < static_cast<float>(n * g)) {
        // With an entry 280 wide, three levels and scale 1, g is 80: a click 110 pixels in gives
        // 90 / 80, so level 1. The left margin gives level 0, and a point to the right of the
        // tested range gives the last level.
        return static_cast<int32_t>((u - 20.0f * s) / static_cast<float>(g));
    }
    return n - 1;
}

void CTechTreeViewWindow::NotifyChoice(uint32_t kind, int32_t techId) {
    if (kind == wevent::RightClick) {
        // A right click counts as a choice too; the parent hears of the choice before it is asked
        // for the details.
        NotifyParent(EventCode(techtreeevent::Chosen, GetId()), static_cast<EventParam>(techId), 0);
        NotifyParent(EventCode(techtreeevent::DetailsAsked, GetId()), static_cast<EventParam>(techId), 0);
        return;
    }
    const uint32_t notice = kind == wevent::LeftDoubleClick ? techtreeevent::DoubleClicked : techtreeevent::Chosen;
    NotifyParent(EventCode(notice, GetId()), static_cast<EventParam>(techId), 0);
}

void CTechTreeViewWindow::HandleClick(uint32_t kind, int32_t x, int32_t y) {
    if (m_root == nullptr) {
        return;
    }
    CTechTreeNode* node = NodeAtPoint(x, y);
    if (node == nullptr || node == m_root || !IsNodeShown(node)) {
        return;
    }
    m_selected = node;
    // Glides to the clicked entry instead of jumping.
    CentreOnNode(node, false);
    if (node->GetTechCount() < 2) {
        // For a single technology this gives the technology itself, known or not.
        const CTechTreeEntry* tech = node->GetFirstUnknownTech();
        if (tech != nullptr && tech->id != -1) {
            NotifyChoice(kind, tech->id);
        }
        return;
    }
    // A group sends two rounds of notices: first the level the player would research next, then
    // the level under the pointer, so the clicked one is what the parent hears last.
    if (const CTechTreeEntry* first = node->GetFirstUnknownTech()) {
        const uint32_t notice = kind == wevent::LeftDoubleClick ? techtreeevent::DoubleClicked : techtreeevent::Chosen;
        NotifyParent(EventCode(notice, GetId()), static_cast<EventParam>(first->id), 0);
    }
    node->SetCurrentLevel(LevelAtPoint(x, node, CurrentScale()));
    const CTechTreeEntry* level = node->GetCurrentTech();
    if (level != nullptr && level->id != -1) {
        NotifyChoice(kind, level->id);
    }
}

void CTechTreeViewWindow::PanByMouse(int16_t lastX, int16_t lastY, int16_t x, int16_t y) {
    const float distance = m_camera != nullptr ? m_camera->GetDistance() : 100.0f;
    // The farther the camera, the faster the chart follows: at a distance of 150 a mouse movement
    // of 10 pixels moves it by 15.
    const float k = distance * 0.01f;
    int32_t dx = static_cast<int32_t>(static_cast<float>(x - lastX) * k);
    int32_t dy = static_cast<int32_t>(static_cast<float>(y - lastY) * k);
    const WindowRect& r = GetScreenRect();
    const float margin = 10.0f * k;
    // A movement is dropped when it would pull the tree's edge more than the margin inside the
    // window. With k = 1, the window at 0 and the tree's left edge at 5, a dx of 8 would put the
    // edge at 13, past 10, and becomes 0.
    if ((dx > 0 && static_cast<float>(r.left) + margin < static_cast<float>(m_bounds.left + dx)) ||
        (dx < 0 && static_cast<float>(m_bounds.right + dx) < static_cast<float>(r.right) - margin)) {
        dx = 0;
    }
    if ((dy > 0 && static_cast<float>(r.top) + margin < static_cast<float>(m_bounds.top + dy)) ||
        (dy < 0 && static_cast<float>(m_bounds.bottom + dy) < static_cast<float>(r.bottom) - margin)) {
        dy = 0;
    }
    m_currentX += dx;
    m_currentY += dy;
    // Target and current offset move together, so a glide in progress keeps its remaining distance
    // and Tick does not undo the drag.
    m_targetX += dx;
    m_targetY += dy;
    CModelViewWindow::PanByMouse(lastX, lastY, x, y);
    m_redraw = 1;
}

// Takes the place of the base class's rotation: the chart stays flat and merely asks for a redraw.
void CTechTreeViewWindow::RotateByMouse(int32_t /*dx*/, int32_t /*dy*/) {
    m_redraw = 1;
}

int32_t CTechTreeViewWindow::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    switch (kind) {
    case wevent::LeftClick:
    case wevent::LeftDoubleClick:
    case wevent::RightClick: {
        const ScreenPointOfEvent at = ToScreen(MouseEventPoint(p1, p2));
        HandleClick(kind, at.x, at.y);
        return 1;
    }
    case wevent::Wheel: {
        ITavarinAppHooks* hooks = GetAppHooks();
        // The division is done in integers, so less than a full notch of 120 gives no step. One
        // notch forward gives -10, and Shift makes it -1000.
        float step = static_cast<float>((hooks != nullptr ? hooks->GetWheelDelta() : 0) / 120) * -10.0f;
        if (hooks != nullptr && (hooks->GetMouseKeyState() & kShiftHeld) != 0) {
            step *= 100.0f;
        }
        ZoomBy(step);
        return 1;
    }
    case wevent::TimerTick:
        // The base class gets the tick first; the chart's own movement follows.
        CModelViewWindow::OnEvent(sender, code, p1, p2);
        Tick();
        return 1;
    case wevent::Hover: {
        SetToolTip("");
        // The hotspots belong to one position of the chart, so no tooltip is looked for while it
        // is still gliding.
        if (std::abs(m_targetX - m_currentX) < 1 && std::abs(m_targetY - m_currentY) < 1) {
            const ScreenPointOfEvent at = ToScreen(MouseEventPoint(p1, p2));
            for (const Hotspot& spot : m_hotspots) {
                if (Contains(spot.rect, at.x, at.y)) {
                    SetToolTip(spot.text.c_str());
                    break;
                }
            }
        }
        // The parent hears of the hover whether or not a tooltip was found.
        return NotifyParent(code, p1, p2);
    }
    default:
        return CModelViewWindow::OnEvent(sender, code, p1, p2);
    }
}
