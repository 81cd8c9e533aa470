// The galaxy map view's window: its scene and camera, the sector tables, building and clearing the
// map, the frame step with the deferred release of graphics, drawing and the viewport.
#include "MapView/3DWindow.h"

#include "Graphics/FOWGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/QuadTreeNode.h"
#include "Graphics/Starbox.h"
#include "MapView/OverlayWrapper.h"

#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Window/AppHooks.h"
#include "Window/MWinEditFields.h"
#include "Window/StaticStringWin.h"
#include "Window/TextureCache.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rendra/Camera.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/Scene.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kViewPi = 3.14159265358979f;
// Space behind the map is opaque black (a screenshot of the back buffer keeps no holes).
constexpr uint32_t kSpaceColour = 0xFF000000u;
// The selection rectangle's sides are lines this many pixels wide.
constexpr uint32_t kSelectionLineWidth = 2;

C3DWindow* g_galaxyMapView = nullptr;

// The seed of a galaxy's sky: a hash of its stars' places, which the saved game keeps, so that a
// game shows the same nebulae and background stars when it is new and whenever it is loaded.
uint32_t SkySeedOf(const classGalaxy& galaxy) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint32_t value) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((value >> shift) & 0xFFu)) * 16777619u;
        }
    };
    mix(static_cast<uint32_t>(galaxy.starCount));
    for (int32_t id = 0; id < galaxy.starCount; ++id) {
        if (const classStar* star = galaxy.GetStar(id)) {
            mix(std::bit_cast<uint32_t>(star->GetPosition().x));
            mix(std::bit_cast<uint32_t>(star->GetPosition().y));
        }
    }
    return hash == 0 ? 1u : hash;
}

// The graphics generator seeded for the life of the object; its earlier state comes back after, so
// the other graphics draw on as they would have.
class ScopedGraphicsSeed {
public:
    explicit ScopedGraphicsSeed(uint32_t seed) : m_kept(GraphicsRandom().GetState()) { GraphicsRandom().Seed(seed); }
    ~ScopedGraphicsSeed() { GraphicsRandom().Seed(m_kept); }
    ScopedGraphicsSeed(const ScopedGraphicsSeed&) = delete;
    ScopedGraphicsSeed& operator=(const ScopedGraphicsSeed&) = delete;

private:
    uint32_t m_kept;
};

MWin* Make3DWindowControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    return Create3DWindow(parent, static_cast<uint16_t>(id));
}

} // namespace

MapViewSettings& MapViewDisplaySettings() {
    static MapViewSettings settings;
    return settings;
}

C3DWindow* GetGalaxyMapView() {
    return g_galaxyMapView;
}

void SetGalaxyMapView(C3DWindow* view) {
    g_galaxyMapView = view;
}

MWin* Create3DWindow(MWin* parent, uint16_t windowId) {
    auto* view = new C3DWindow(parent);
    view->SetId(windowId);
    // A layout window is born hidden; as a control of a screen the view shows with its screen.
    view->Show();
    return view;
}

int32_t Register3DWindowType(MWinEditFields& controls, uint32_t number) {
    return controls.RegisterCustomType(number, &Make3DWindowControl, nullptr, nullptr, "3DWindow");
}

C3DWindow::C3DWindow(MWin* parent) : classEditFieldWin(parent) {
    SetName("3DWindow");
    m_polyCounter = new StaticStringWin(this, nullptr, 0, 0);
    m_polyCounter->SetPosition(40, 100);
    m_polyCounter->SetSize(200, 40);
    m_polyCounter->SetFontName("FrameRate");
    m_polyCounter->SetName("PolyCounter");
    m_polyCounter->SetTextColor(0xFFFFFFFFu);
    m_polyCounter->Hide(0);

    gfx::Device* device = GetAppHooks()->GetDevice();
    COverlayWrapper::ResetSharedState();
    m_scene = device != nullptr ? CreateScene(device) : nullptr;
    if (device != nullptr && gfx::Failed(gfx::Sprite::Create(device, m_overlaySprite.Out()))) {
        DebugError("The galaxy map view could not create its overlay sprite");
    }
    if (m_scene == nullptr) {
        // Without a scene the view stays inert: every later step checks for it.
        DebugError("The galaxy map view could not create its scene");
    } else {
        m_scene->SetClearColor(kSpaceColour);
        m_camera = m_scene->GetCamera();
        m_camera->SetTopView();
        m_camera->SetYUp(true);
        m_camera->SetFieldOfView(kViewPi / 10.0f);
        m_camera->SetSmoothing(true, 0.01f);
        m_camera->SetTarget({0.0f, 0.0f});
        SetCameraPreset(1);
        m_camera->SetDistanceLimits(180.0f, 25000.0f);
        CreateSkyBox();
        m_scene->GetDevice()->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
        m_scene->GetDevice()->SetRenderState(gfx::RenderState::Lighting, 1);
    }
    EnableTickEvents();
}

C3DWindow::~C3DWindow() {
    if (g_galaxyMapView == this) {
        g_galaxyMapView = nullptr;
    }
    // The damage effects of the ship models go before the models and their scene.
    m_volleyGraphics.reset();
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
    }
    ClearMapView();
    // The graphics still waiting for their release go now, with the scene they hang in.
    for (auto& list : m_releaseGraphics) {
        for (ISceneNode* node : list) {
            if (ISceneNode* parent = node->GetParent()) {
                parent->RemoveChild(node);
            }
            node->Release();
        }
        list.clear();
    }
    ReleaseNodeList(m_markers);
    ReleaseNode(m_launchHighlight);
    ReleaseNode(m_launchSubHighlight);
    ReleaseNode(m_launchPreviewS);
    ReleaseNode(m_launchPreviewSW);
    if (m_skyBox != nullptr) {
        m_skyBox->Release();
        m_skyBox = nullptr;
    }
    if (m_scene != nullptr) {
        m_scene->ReleaseDeviceObjects();
        m_scene->Destroy();
        m_scene = nullptr;
    }
}

void C3DWindow::ReleaseNode(ISceneNode*& node) {
    if (node == nullptr) {
        return;
    }
    if (ISceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    node->Release();
    node = nullptr;
}

void C3DWindow::ReleaseNodeList(std::vector<ISceneNode*>& list) {
    for (ISceneNode* node : list) {
        if (node == nullptr) {
            continue;
        }
        if (ISceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->Release();
    }
    list.clear();
}

void C3DWindow::CreateSkyBox() {
    if (m_scene == nullptr) {
        return;
    }
    if (m_skyBox != nullptr) {
        if (ISceneNode* parent = m_skyBox->GetParent()) {
            parent->RemoveChild(m_skyBox);
        }
        m_skyBox->Release();
        m_skyBox = nullptr;
    }
    const MapViewSettings& s = MapViewDisplaySettings();
    const int32_t stars = s.forceNoPointSprites ? 0 : s.backgroundStars;
    if (m_skySeed != 0) {
        ScopedGraphicsSeed seeded(m_skySeed);
        m_skyBox = CreateStarbox(m_scene, stars, s.backgroundNebulas, true);
    } else {
        m_skyBox = CreateStarbox(m_scene, stars, s.backgroundNebulas, true);
    }
    m_skyBoxSeed = m_skySeed;
    m_skyBoxStars = stars;
    m_skyBoxNebulae = s.backgroundNebulas;
    m_skyPicture.current = false;
    if (m_skyBox != nullptr) {
        // While the eye turns the scene draws the sky every frame: its nebulae come from the box of
        // faces drawn once, not forty blends over the screen.
        m_skyBox->SetKeepNebulae(true);
        m_scene->AddNode(m_skyBox);
        // The frame step moves the sky only when the eye moves: a sky made again for the same eye
        // (a game loaded where the last one was looked at) must start around it, not at the origin.
        PlaceSkyBoxAtEye();
    }
}

void C3DWindow::PlaceSkyBoxAtEye() {
    if (m_skyBox == nullptr || m_camera == nullptr) {
        return;
    }
    gfx::Vec3 eye;
    m_camera->GetEyePoint(&eye);
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, eye.x, eye.y, eye.z);
    m_skyBox->SetLocalTransform(&at);
}

void C3DWindow::CreateStarField(int32_t sectorsAcross) {
    if (m_starField != nullptr) {
        ISceneNode* node = m_starField;
        ReleaseNode(node);
        m_starField = nullptr;
    }
    const MapViewSettings& s = MapViewDisplaySettings();
    if (m_scene == nullptr || s.forceNoPointSprites) {
        return;
    }
    const auto n = static_cast<float>(sectorsAcross);
    auto* field = new CStarbox();
    field->AddRef();
    field->SetStarCount(sectorsAcross * s.backgroundStars);
    field->SetNebulaCount(0);
    field->SetRadiusRange(750.0f * n, 1500.0f * n + 12000.0f);
    field->SetTextureFolder("./gfx/Space/");
    field->AddNebulaTexture("white_Star2.png");
    field->SetPointSprites(1, 16.0f, 2.0f, 0.0f, 10.0f, 0.0f);
    if (gfx::Failed(field->Init(m_scene, false, false))) {
        DebugError("The galaxy map's star field could not be made");
        field->Release();
        return;
    }
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, 750.0f * n, -1500.0f, 750.0f * n);
    field->SetLocalTransform(&at);
    m_scene->AddNode(field);
    m_starField = field;
}

void C3DWindow::BuildMapView(classGalaxy* galaxy) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || mapper == nullptr || m_scene == nullptr) {
        return;
    }
    const auto n = static_cast<int32_t>(mapper->GetSectorsAcross());
    if (n <= 0) {
        return;
    }
    m_scene->GetRoot()->InvalidateBounds();
    UpdateViewport();
    // The sky made before there was a galaxy (with the window) is made again from the galaxy's
    // seed: a new game and the same game loaded later show one sky.
    m_skySeed = SkySeedOf(*galaxy);
    const MapViewSettings& settings = MapViewDisplaySettings();
    const int32_t stars = settings.forceNoPointSprites ? 0 : settings.backgroundStars;
    if (m_skyBox == nullptr || m_skyBoxSeed != m_skySeed || m_skyBoxStars != stars ||
        m_skyBoxNebulae != settings.backgroundNebulas) {
        CreateSkyBox();
    } else if (m_skyBox->GetParent() == nullptr) {
        // The same galaxy's sky, kept from the map cleared before: it is the sky a new one would be.
        m_scene->AddNode(m_skyBox);
        PlaceSkyBoxAtEye();
    }
    {
        ScopedGraphicsSeed seeded(m_skySeed);
        CreateStarField(n);
    }
    BuildSectorGrid(n, n);
    BuildObjectGraphics(*galaxy);
    // The territory as the zones stand: their last rebuild's notice came before this map was built
    // (a new galaxy's first zones, or a loaded game's).
    RebuildZoneOfControl(&mapper->GetZocMap());
    m_mapBuilt = true;
    m_overlayLookSet = false;
}

void C3DWindow::BuildSectorGrid(int32_t rows, int32_t columns) {
    if (m_scene == nullptr || rows <= 0 || columns <= 0) {
        return;
    }
    m_partitionRoot = new CQuadTreeNode(0, 0, rows - 1, columns - 1);
    m_partitionRoot->AddRef();
    m_scene->AddNode(m_partitionRoot);
    if (gfx::Failed(CreateSectorGrids(m_scene, rows, columns, kTilesPerSector, kTileSize, m_sectorNodes))) {
        DebugError("The galaxy map's sector grids could not be made");
    }
    CGrid::SetLineMode(false, true);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    m_fogNodes.assign(static_cast<size_t>(rows), std::vector<CFOWGraphic*>(static_cast<size_t>(columns), nullptr));
    char name[64];
    for (int32_t r = 0; r < rows && r < static_cast<int32_t>(m_sectorNodes.size()); ++r) {
        for (int32_t c = 0; c < columns && c < static_cast<int32_t>(m_sectorNodes[r].size()); ++c) {
            CGrid* grid = m_sectorNodes[r][c];
            if (grid == nullptr) {
                continue;
            }
            std::snprintf(name, sizeof(name), "SectorGrid %d-%d", r, c);
            grid->SetName(name);
            // Each sector gets a partition node of its own under the quad-tree leaf that covers it
            // (a leaf covers up to two sectors each way), so the tree culls whole sectors.
            if (CQuadTreeNode* leaf = m_partitionRoot->FindLeaf(r, c)) {
                auto* partition = new CSceneNode();
                std::snprintf(name, sizeof(name), "PartitionNode %d-%d", r, c);
                partition->SetName(name);
                leaf->AddChild(partition);
                partition->AddChild(grid);
            }
            auto* fog = new CFOWGraphic();
            fog->AddRef();
            fog->SetGrid(kTilesPerSector, kTilesPerSector, kTileSize, kTilesPerSector);
            fog->SetTileRange(kTilesPerSector * r, kTilesPerSector * c, kTilesPerSector * r + kTilesPerSector - 1,
                              kTilesPerSector * c + kTilesPerSector - 1);
            if (mapper != nullptr) {
                fog->SetSensorGrid(&mapper->GetSensorGrid());
                fog->SetDistanceGrid(&mapper->GetDistanceGrid());
            }
            fog->Init(m_scene);
            std::snprintf(name, sizeof(name), "FOW_%d_%d", r, c);
            fog->SetName(name);
            m_fogNodes[r][c] = fog;
            grid->AddChild(fog);
        }
    }
    UpdateFogColors(0, 0, kTilesPerSector * rows, kTilesPerSector * columns);
}

void C3DWindow::ClearMapView() {
    m_volleyGraphics.reset();
    if (m_starField != nullptr) {
        ISceneNode* node = m_starField;
        ReleaseNode(node);
        m_starField = nullptr;
    }
    ReleaseNode(m_launchHighlight);
    ReleaseNode(m_launchSubHighlight);
    ReleaseNode(m_launchPreviewS);
    ReleaseNode(m_launchPreviewSW);
    if (m_skyBox != nullptr) {
        if (ISceneNode* parent = m_skyBox->GetParent()) {
            m_skyBox->AddRef();
            parent->RemoveChild(m_skyBox);
            m_skyBox->Release();
        }
    }
    ReleaseNodeList(m_markers);
    m_markerSlots.clear();
    ReleaseNodeList(m_routeLines);
    m_routeLineSlots.clear();
    ReleaseNodeList(m_bonusLines);
    m_bonusLineSlots.clear();
    m_miningBaseSlots.clear();
    m_shipTiles.clear();
    m_stackTilesToRefresh.clear();
    ReleaseNodeList(m_zoneHighlights);
    m_highlightSlots.clear();
    ClearObjectGraphicLists();
    ReleaseNodeList(m_zocNodes);
    ClearSectorGrids(m_sectorNodes);
    if (m_scene != nullptr) {
        m_scene->GetRoot()->RemoveAllChildren();
    }
    for (auto& row : m_fogNodes) {
        for (CFOWGraphic*& fog : row) {
            if (fog != nullptr) {
                fog->Release();
                fog = nullptr;
            }
        }
    }
    m_fogNodes.clear();
    if (m_partitionRoot != nullptr) {
        m_partitionRoot->Release();
        m_partitionRoot = nullptr;
    }
    m_launchObject = {};
    m_hoverTime = 0.0f;
    m_mapBuilt = false;
    m_overlayLookSet = false;
}

void C3DWindow::Update(float elapsedSeconds) {
    m_releaseParity = 1 - m_releaseParity;
    const int32_t due = 1 - m_releaseParity;
    for (ISceneNode* node : m_releaseGraphics[due]) {
        node->AddRef();
        if (ISceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->Release();
        node->Release();
    }
    m_releaseGraphics[due].clear();
    for (const std::string& name : m_releaseTextures[due]) {
        ReleaseCachedTexture(name.c_str());
    }
    m_releaseTextures[due].clear();
    // The tiles whose ships moved or changed selection since the last frame show their top ship.
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SortQueuedTiles();
    }
    if (m_scene == nullptr || m_camera == nullptr) {
        return;
    }
    gfx::Vec3 eye;
    m_camera->GetEyePoint(&eye);
    const float before[3] = {eye.x, eye.y, eye.z};
    m_scene->FrameMove(elapsedSeconds);
    // The overlays follow the zoom: the first frame after a build takes its look at once, later
    // crossings of the near zoom fade between the icons and the 3D graphics.
    const float zoom = m_camera->GetZoomFraction();
    if (!m_overlayLookSet) {
        COverlayWrapper::SetLook(zoom);
        m_overlayLookSet = true;
    } else {
        COverlayWrapper::SetZoom(zoom);
        COverlayWrapper::AdvanceFade(elapsedSeconds);
    }
    m_camera->GetEyePoint(&eye);
    if (eye.x != before[0] || eye.y != before[1] || eye.z != before[2] || eye.x != m_lastEye[0] ||
        eye.y != m_lastEye[1] || eye.z != m_lastEye[2]) {
        UpdateViewCorners();
    }
    m_lastEye[0] = eye.x;
    m_lastEye[1] = eye.y;
    m_lastEye[2] = eye.z;
}

void C3DWindow::UpdateUnlessTicked(float elapsedSeconds) {
    if (!m_steppedByTick) {
        Update(elapsedSeconds);
    }
    m_steppedByTick = false;
}

size_t C3DWindow::PendingReleaseCount() const {
    return m_releaseGraphics[0].size() + m_releaseGraphics[1].size();
}

void C3DWindow::SetPosition(int16_t x, int16_t y) {
    classEditFieldWin::SetPosition(x, y);
    UpdateViewport();
}

void C3DWindow::SetSize(int16_t width, int16_t height) {
    classEditFieldWin::SetSize(width, height);
    UpdateViewport();
}

void C3DWindow::UpdateViewport() {
    if (m_camera == nullptr) {
        return;
    }
    const WindowRect& r = GetScreenRect();
    const auto x = static_cast<uint32_t>(std::max(0, r.left));
    const auto y = static_cast<uint32_t>(std::max(0, r.top));
    const auto w = static_cast<uint32_t>(std::max(1, r.right - r.left));
    const auto h = static_cast<uint32_t>(std::max(1, r.bottom - r.top));
    m_camera->SetViewport({x, y, w, h, 100.0f, 50000.0f});
    m_viewport = {x, y, w, h, 0.0f, 1.0f};
    if (m_skyBox != nullptr && m_scene != nullptr) {
        const float fov = m_camera->GetFieldOfView();
        m_camera->SetFieldOfView(kViewPi / 4.0f);
        m_camera->Apply(m_scene->GetDevice());
        if (const gfx::Matrix* projection = m_camera->GetMatrix(3)) {
            m_skyBox->SetProjection(projection);
        }
        m_camera->SetFieldOfView(fov);
        m_camera->Apply(m_scene->GetDevice());
    }
    m_camera->SetPitchLimits(kViewPi / 6.0f, kViewPi / 2.0f);
    m_pitchLimitsOpen = false;
}

void C3DWindow::UpdateViewCorners() {
    if (m_camera == nullptr) {
        return;
    }
    PlaceSkyBoxAtEye();
    const WindowRect& r = GetScreenRect();
    const int32_t xs[4] = {r.left, r.right, r.left, r.right};
    const int32_t ys[4] = {r.top, r.top, r.bottom, r.bottom};
    for (int i = 0; i < 4; ++i) {
        gfx::Vec2 ground{0.0f, 0.0f};
        if (gfx::Succeeded(m_camera->PickGround(xs[i], ys[i], &ground))) {
            m_viewCorners[2 * i] = ground.x;
            m_viewCorners[2 * i + 1] = ground.y;
        }
    }
    FireEvent(EventCode(mapevent::ViewCorners, GetId()), GetId(), reinterpret_cast<EventParam>(m_viewCorners.data()));
    float lowX = m_viewCorners[0], highX = m_viewCorners[0], lowY = m_viewCorners[1], highY = m_viewCorners[1];
    for (int i = 1; i < 4; ++i) {
        lowX = std::min(lowX, m_viewCorners[2 * i]);
        highX = std::max(highX, m_viewCorners[2 * i]);
        lowY = std::min(lowY, m_viewCorners[2 * i + 1]);
        highY = std::max(highY, m_viewCorners[2 * i + 1]);
    }
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SetViewRect(static_cast<int32_t>(lowX), static_cast<int32_t>(highY), static_cast<int32_t>(highX),
                            static_cast<int32_t>(lowY));
    }
}

gfx::Result C3DWindow::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() != 0) {
        return gfx::kFail;
    }
    if (m_scene == nullptr || device == nullptr) {
        return gfx::kFail;
    }
    // The screen that hosts the view may have moved or resized it since the viewport was set.
    const WindowRect& rect = GetScreenRect();
    if (static_cast<int32_t>(m_viewport.x) != std::max(0, rect.left) ||
        static_cast<int32_t>(m_viewport.y) != std::max(0, rect.top) ||
        static_cast<int32_t>(m_viewport.width) != std::max(1, rect.right - rect.left) ||
        static_cast<int32_t>(m_viewport.height) != std::max(1, rect.bottom - rect.top)) {
        UpdateViewport();
    }
    if (m_gridColorsDirty) {
        UpdateFogColors(-1, -1, -1, -1);
        m_gridColorsDirty = false;
    }
    const float zoom = m_camera != nullptr ? m_camera->GetZoomFraction() : 0.0f;
    if (m_starField != nullptr) {
        m_starField->SetHidden(zoom >= MapViewDisplaySettings().starFieldZoomThreshold);
    }
    gfx::Viewport saved;
    device->GetViewport(&saved);
    device->SetViewport(&m_viewport);
    m_scene->SetRenderFlags(sceneflags::Clear);
    SetMapSceneStates(device);
    const bool skyCopied = CopySkyPicture(device);
    if (skyCopied) {
        // The picture stands for the clear and the sky: the scene draws the rest over it.
        m_skyBox->SetHidden(true);
        m_scene->SetRenderFlags(0);
    }
    const gfx::Result result = m_scene->Render();
    if (skyCopied) {
        m_skyBox->SetHidden(false);
        m_scene->AddPolyCount(m_skyBox->GetPolyCount());
    }
    // The icons and labels the overlay wrappers gathered while the scene drew, in one batch.
    m_lastOverlayQuads = COverlayWrapper::DrawGathered(m_overlaySprite.Get(), fonts);
    if (m_hoverShown) {
        DrawHoverText(device, fonts);
    }
    if (m_rectangleDrag) {
        DrawSelectionRectangle(device);
    }
    if (gfx::Succeeded(result)) {
        RenderChildren(device, fonts);
    }
    device->SetViewport(&saved);
    if (m_polyCounter != nullptr) {
        char text[48];
        std::snprintf(text, sizeof(text), "%d polys", m_scene->GetPolyCount());
        m_polyCounter->SetText(text);
    }
    return result;
}

bool C3DWindow::SkyEye::ShowsSameSky(const SkyEye& other) const {
    if (width != other.width || height != other.height || !(projection == other.projection)) {
        return false;
    }
    // A pan or a zoom far out rebuilds the turn with rounding in its last digits: a hundred-thousandth
    // (a fortieth of a pixel at the sky's distance) is the same turn; the offset is held to a
    // thousandth of a unit, a hundredth of a pixel.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (std::fabs(turn(row, col) - other.turn(row, col)) > 1e-5f) {
                return false;
            }
        }
    }
    return std::fabs(offset.x - other.offset.x) <= 1e-3f && std::fabs(offset.y - other.offset.y) <= 1e-3f &&
           std::fabs(offset.z - other.offset.z) <= 1e-3f;
}

bool C3DWindow::CopySkyPicture(gfx::Device* device) {
    if (m_skyBox == nullptr || m_skyBox->IsHidden() || m_skyBox->GetParent() != m_scene->GetRoot() ||
        m_camera == nullptr || m_overlaySprite == nullptr) {
        return false;
    }
    // What the sky shows depends on the eye's turn, the lens and where the sky sits from the eye
    // (nowhere while it is kept on the eye).
    m_camera->Apply(device);
    gfx::Matrix skyWorld;
    m_skyBox->GetWorldTransform(&skyWorld);
    gfx::Vec3 eye;
    m_camera->GetEyePoint(&eye);
    const gfx::Vec3 offset{skyWorld(3, 0) - eye.x, skyWorld(3, 1) - eye.y, skyWorld(3, 2) - eye.z};
    SkyEye now;
    now.turn = *m_camera->GetMatrix(static_cast<int>(gfx::TransformState::View));
    now.offset = offset;
    now.projection = *m_camera->GetMatrix(static_cast<int>(gfx::TransformState::Projection));
    now.width = m_viewport.width;
    now.height = m_viewport.height;
    // The eye the last frame had: a sky that changed since then is still changing (a turn, a lens
    // or size being dragged). A picture drawn now would be drawn again next frame, at more than the
    // cost of the sky itself, so the scene draws the sky until the eye holds still for a frame.
    const bool held = m_skyPicture.lastEyeKnown && m_skyPicture.lastEye.ShowsSameSky(now);
    m_skyPicture.lastEye = now;
    m_skyPicture.lastEyeKnown = true;
    if (!m_skyPicture.current || !m_skyPicture.eye.ShowsSameSky(now)) {
        m_skyPicture.current = false;
        if (!held || !DrawSkyPicture(device, now.width, now.height)) {
            return false;
        }
        m_skyPicture.eye = now;
        m_skyPicture.current = true;
    }
    device->Clear(0, nullptr, gfx::clear::ZBuffer, 0, 1.0f, 0);
    // Copied as it stands, alpha included: no blending, texel centres on pixel centres.
    IRenderStateManager* states = m_scene->GetRenderStateManager();
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    // One texel to a pixel: nearest sampling copies it exactly, and cheaper than filtering. The
    // filters are put back after, as the sprite puts back only what it changed itself.
    uint32_t magFilter = gfx::texfilter::Linear, minFilter = gfx::texfilter::Linear;
    device->GetSamplerState(0, gfx::SamplerState::MagFilter, &magFilter);
    device->GetSamplerState(0, gfx::SamplerState::MinFilter, &minFilter);
    m_overlaySprite->Begin(0);
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::texfilter::Point);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::texfilter::Point);
    m_overlaySprite->AddQuad(m_skyPicture.texture.Get(), static_cast<float>(m_viewport.x),
                             static_cast<float>(m_viewport.y), static_cast<float>(m_viewport.x + now.width),
                             static_cast<float>(m_viewport.y + now.height), 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
    m_overlaySprite->End();
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, magFilter);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, minFilter);
    device->SetTexture(0, nullptr);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    return true;
}

bool C3DWindow::DrawSkyPicture(gfx::Device* device, uint32_t width, uint32_t height) {
    gfx::SurfaceDesc made;
    if (m_skyPicture.texture == nullptr || gfx::Failed(m_skyPicture.texture->GetLevelDesc(0, &made)) ||
        made.width != width || made.height != height) {
        m_skyPicture.texture = nullptr;
        if (gfx::Failed(device->CreateTexture(width, height, 1, gfx::usage::RenderTarget, gfx::Format::A8R8G8B8,
                                              gfx::Pool::Default, m_skyPicture.texture.Out()))) {
            m_skyPicture.texture = nullptr;
            return false;
        }
    }
    gfx::Ref<gfx::Surface> level;
    if (gfx::Failed(m_skyPicture.texture->GetSurfaceLevel(0, level.Out()))) {
        return false;
    }
    gfx::Ref<gfx::Surface> savedTarget, savedDepth;
    device->GetRenderTarget(0, savedTarget.Out());
    device->GetDepthStencilSurface(savedDepth.Out());
    device->SetRenderTarget(0, level.Get());
    // The sky writes no depth and is tested only against the cleared far plane: it needs none.
    device->SetDepthStencilSurface(nullptr);
    const gfx::Viewport picture{0, 0, width, height, m_viewport.minZ, m_viewport.maxZ};
    device->SetViewport(&picture);
    // Cleared as the screen is (the scene's own clear takes the depth too, which the picture lacks),
    // then the scene draws the sky alone.
    gfx::Result drawn = device->Clear(0, nullptr, gfx::clear::Target, kSpaceColour, 1.0f, 0);
    ISceneNode* root = m_scene->GetRoot();
    std::vector<ISceneNode*> hidden;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        ISceneNode* child = root->GetChild(i);
        if (child != nullptr && child != m_skyBox && !child->IsHidden()) {
            child->SetHidden(true);
            hidden.push_back(child);
        }
    }
    m_scene->SetRenderFlags(0);
    if (gfx::Succeeded(drawn)) {
        drawn = m_scene->Render();
    }
    for (ISceneNode* child : hidden) {
        child->SetHidden(false);
    }
    device->SetRenderTarget(0, savedTarget.Get());
    device->SetDepthStencilSurface(savedDepth.Get());
    device->SetViewport(&m_viewport);
    return gfx::Succeeded(drawn);
}

void C3DWindow::DrawSelectionRectangle(gfx::Device* device) {
    m_rectangleLines.Empty();
    for (size_t i = 0; i < 4; ++i) {
        m_rectangleLines.AddThickLine(m_rectangle[2 * i], m_rectangle[2 * i + 1], 0.0f, m_rectangle[2 * i + 2],
                                      m_rectangle[2 * i + 3], 0.0f, kSelectionLineWidth, 0xFF00FF00u);
    }
    m_rectangleLines.Render(device);
}

void C3DWindow::OnLostDevice() {
    m_skyPicture = SkyPicture{};
    // A sky kept out of the scene would miss the scene's reset of its device objects: the next map
    // makes its own.
    if (m_skyBox != nullptr && m_skyBox->GetParent() == nullptr) {
        m_skyBox->Release();
        m_skyBox = nullptr;
    }
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
    }
    classEditFieldWin::OnLostDevice();
}

void C3DWindow::OnResetDevice() {
    if (m_scene != nullptr) {
        m_scene->RestoreDeviceObjects();
    }
    classEditFieldWin::OnResetDevice();
}

void C3DWindow::TogglePolyCounter() {
    if (m_polyCounter == nullptr) {
        return;
    }
    if (m_polyCounter->IsHiddenInTree() != 0) {
        m_polyCounter->Show();
    } else {
        m_polyCounter->Hide(0);
    }
}

ISceneNode* C3DWindow::GetSectorNode(int32_t x, int32_t y) const {
    return SectorInTable(x, y) ? m_sectorNodes[static_cast<size_t>(x)][static_cast<size_t>(y)] : nullptr;
}

CFOWGraphic* C3DWindow::GetFogNode(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= m_fogNodes.size() ||
        static_cast<size_t>(y) >= m_fogNodes[static_cast<size_t>(x)].size()) {
        return nullptr;
    }
    return m_fogNodes[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

ISceneNode* C3DWindow::GetPartitionRoot() const {
    return m_partitionRoot;
}

bool C3DWindow::SectorInTable(int32_t x, int32_t y) const {
    // Unsigned compares: a negative sector (a key half of 0xFFFF read as -1) is out of range.
    if (m_sectorNodes.empty() || m_sectorNodes[0].empty()) {
        return false;
    }
    return static_cast<uint32_t>(x) < m_sectorNodes.size() && static_cast<uint32_t>(y) < m_sectorNodes[0].size();
}

float C3DWindow::GalaxyWorldSize() const {
    return static_cast<float>(m_sectorNodes.size()) * static_cast<float>(kSectorSize);
}
