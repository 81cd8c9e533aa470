// The map view hosted by a screen: the screen's layout makes it as its "3DWindow" control, and the
// window library's frame (the tick of every ticking window, then the desktop's draw pass) steps the
// view and draws its scene in its own rectangle, between the screen's background and the controls
// laid over it. Drawn off-screen on the OpenGL device, probed and written as a screenshot.
#include "MapViewTestSupport.h"

#include "Graphics/Starbox.h"
#include "MapView/OverlayWrapper.h"

#include "Galaxy/Anomaly.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/SensorGrid.h"
#include "Window/EditFieldWin.h"
#include "Window/MWinEditFields.h"
#include "Window/TextureCache.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResourceManager.h"
#include "Rules/AnomalyType.h"
#include "Rules/StarType.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/TextureIO.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr int16_t kScreenShotWidth = 800, kScreenShotHeight = 600;
constexpr uint32_t k3DWindowKind = 20052;
constexpr uint32_t kScreenBackColor = 0xFF3050A0u;
constexpr uint32_t kScreenBadgeColor = 0xFFF0D020u;
// The view's rectangle on the screen.
constexpr int32_t kViewLeft = 100, kViewTop = 50, kViewWidth = 600, kViewHeight = 450;

std::string HostScreenLayout() {
    auto object = [](const std::string& body) { return "OBJECT\n" + body + "!OBJECT\n"; };
    std::string ini;
    ini += object("OBJID Back\nEXPANDEDW 800\nEXPANDEDH 600\nEVENT Mouse away\nIMAGEFILE Back.png\n!EVENT\n");
    ini += object("OBJID MapView\nPARENTID Back\nTAG 3DWindow\nCHILD\nX " + std::to_string(kViewLeft) + "\nY " +
                  std::to_string(kViewTop) + "\nEXPANDEDW " + std::to_string(kViewWidth) + "\nEXPANDEDH " +
                  std::to_string(kViewHeight) + "\n");
    // A control laid over the view's corner: drawn after the view, so it shows over the map.
    ini += object("OBJID Badge\nPARENTID Back\nTAG Button\nCHILD\nX 110\nY 60\nEXPANDEDW 40\nEXPANDEDH 40\n"
                  "EVENT Mouse away\nIMAGEFILE Badge.png\n!EVENT\n");
    return ini;
}

class MapViewScreenTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        ResetEventRouting();
        ResetRenderStateStack();
        ClearTextureCache();
        ASSERT_NO_FATAL_FAILURE(mapviewtest::CreateOffscreenDevice(kScreenShotWidth, kScreenShotHeight, device));
        ASSERT_TRUE(CreateZipPackageManager(&packages));
        appHooks.device = device.Get();
        appHooks.fonts = &fonts;
        appHooks.packages = packages;
        appHooks.screenWidth = kScreenShotWidth;
        appHooks.screenHeight = kScreenShotHeight;
        SetAppHooks(&appHooks);
        ModelServices services = Services();
        services.mapView = &TheGalaxyMapViewHooks();
        scopedServices = std::make_unique<ScopedModelServices>(services);
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(kScreenShotWidth, kScreenShotHeight);

        ASSERT_TRUE(WriteZip(folder.File("Host.dxpack"), {{"package.ini", HostScreenLayout()},
                                                          {"Back.png", MakePng(800, 600, kScreenBackColor)},
                                                          {"Badge.png", MakePng(40, 40, kScreenBadgeColor)}}));
        screen = std::make_unique<classEditFieldWin>(GetDesktopWindow());
        ASSERT_EQ(Register3DWindowType(*screen->GetControlSet(), k3DWindowKind), 0);
        ASSERT_EQ(screen->LoadLayout(folder.File("Host.dxpack").c_str(), 0), 0);
        view = dynamic_cast<C3DWindow*>(screen->GetField(screen->GetObjId("MapView")));
        ASSERT_NE(view, nullptr) << "the layout made the map view as its 3DWindow control";
        SetGalaxyMapView(view);
    }

    void TearDown() override {
        SetGalaxyMapView(nullptr);
        screen.reset();
        scopedServices.reset();
        ClearTextureCache();
        SetAppHooks(nullptr);
        if (packages != nullptr) {
            packages->Release();
        }
        ResetEventRouting();
        ResetRenderStateStack();
        MapTest::TearDown();
    }

    // One frame as the game's frame loop runs it: the window ticks, then the desktop drawn whole.
    void RunFrame(float seconds) {
        TickWindows(seconds);
        ASSERT_EQ(device->BeginScene(), gfx::kOk);
        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        GetDesktopWindow()->Render(device.Get(), &fonts);
        ASSERT_EQ(device->EndScene(), gfx::kOk);
    }

    std::vector<uint32_t> ReadBack(const std::string& shot) {
        std::vector<uint32_t> pixels;
        gfx::Ref<gfx::Surface> back, copy;
        EXPECT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
        EXPECT_EQ(device->CreateOffscreenPlainSurface(kScreenShotWidth, kScreenShotHeight, gfx::Format::A8R8G8B8,
                                                      gfx::Pool::SystemMem, copy.Out()),
                  gfx::kOk);
        if (!back || !copy) {
            return pixels;
        }
        EXPECT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
        std::filesystem::create_directories(HALVANE_SHOTS_DIR);
        EXPECT_EQ(gfx::SaveSurfaceToFile(std::string(HALVANE_SHOTS_DIR) + "/" + shot + ".png",
                                         gfx::ImageFileFormat::Png, copy.Get(), nullptr),
                  gfx::kOk);
        pixels.resize(static_cast<size_t>(kScreenShotWidth) * kScreenShotHeight);
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        for (int y = 0; y < kScreenShotHeight; ++y) {
            gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                           pixels.data() + static_cast<size_t>(y) * kScreenShotWidth, kScreenShotWidth);
        }
        copy->UnlockRect();
        return pixels;
    }

    static uint32_t PixelAt(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
        return pixels.at(static_cast<size_t>(y) * kScreenShotWidth + static_cast<size_t>(x));
    }

    uint32_t MapPointPixel(const std::vector<uint32_t>& pixels, float mapX, float mapY) {
        gfx::Vec3 world{mapX, 0.0f, mapY};
        gfx::Vec2 at;
        view->GetCamera()->Project(&at, &world);
        return PixelAt(pixels, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }

    // The camera straight above the map point at the distance, at once.
    ICamera* LookFromAbove(float x, float y, float distance) {
        return mapviewtest::LookStraightDown(*view, x, y, distance);
    }

    // A red planet of the first civilization on tile (7, 7), the map built and the camera over it.
    classPlanet* BuildMapWithPlanet() {
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1}, 32, 16);
        resources.AddSolidTexture(device.Get(), "Class_5.png", 0xFFD03020u);
        resources.AddSolidTexture(device.Get(), "PlanetHalo.png", 0x00000000u);
        PlaceCivilization(*galaxy, 0).raceColor = 0xFFFFFFFFu;
        classPlanet* planet = AddPlanet(0, 7, 7);
        planet->SetUniqueKey("Planet0");
        planet->SetOwner(0);
        planet->SetQuality(5);
        planet->SetActive(1);
        view->BuildMapView(galaxy.get());
        EXPECT_TRUE(view->IsMapBuilt());
        return planet;
    }

    graphicstest::ModelResInstall resources;
    mapviewtest::MapViewAppHooks appHooks;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    IZipPackageManager* packages = nullptr;
    TempFolder folder;
    std::unique_ptr<ScopedModelServices> scopedServices;
    std::unique_ptr<classEditFieldWin> screen;
    C3DWindow* view = nullptr;
};

TEST_F(MapViewScreenTest, TheLayoutMakesTheViewShownInItsRectangle) {
    EXPECT_EQ(view->IsHiddenInTree(), 1) << "hidden while its screen is hidden";
    screen->Show();
    EXPECT_EQ(view->IsHiddenInTree(), 0) << "a control of a shown screen shows";
    const WindowRect& rect = view->GetScreenRect();
    EXPECT_EQ(rect.left, kViewLeft);
    EXPECT_EQ(rect.top, kViewTop);
    EXPECT_EQ(rect.right - rect.left, kViewWidth);
    EXPECT_EQ(rect.bottom - rect.top, kViewHeight);
}

TEST_F(MapViewScreenTest, TheFrameLoopDrawsTheMapBetweenTheScreenAndItsControls) {
    classPlanet* planet = BuildMapWithPlanet();
    ASSERT_NE(planet, nullptr);
    screen->Show();
    ICamera* camera = LookFromAbove(750.0f, 750.0f, 1200.0f);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NO_FATAL_FAILURE(RunFrame(1.0f / 60.0f));
    }
    const std::vector<uint32_t> pixels = ReadBack("mapview-hosted-by-screen");
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(device->GlErrorCount(), 0u);

    // Outside the view the screen's background; inside it the map, cleared and drawn.
    EXPECT_EQ(PixelAt(pixels, 40, 300), kScreenBackColor);
    EXPECT_EQ(PixelAt(pixels, 750, 300), kScreenBackColor);
    EXPECT_NE(PixelAt(pixels, kViewLeft + 300, kViewTop + 440), kScreenBackColor) << "the view clears its own area";
    const uint32_t centre = MapPointPixel(pixels, 750.0f, 750.0f);
    EXPECT_GT((centre >> 16) & 0xFF, 0x60u) << std::hex << centre << ": the planet is drawn at its projected point";
    EXPECT_LT(centre & 0xFF, (centre >> 16) & 0xFF) << std::hex << centre;
    // The planet's projected point lies inside the view's rectangle, the view's centre at the target.
    gfx::Vec3 world{750.0f, 0.0f, 750.0f};
    gfx::Vec2 at;
    camera->Project(&at, &world);
    EXPECT_NEAR(at.x, kViewLeft + kViewWidth / 2.0f, 2.0f);
    EXPECT_NEAR(at.y, kViewTop + kViewHeight / 2.0f, 2.0f);
    // The control laid over the view is drawn after it.
    EXPECT_EQ(PixelAt(pixels, 130, 80), kScreenBadgeColor);
}

TEST_F(MapViewScreenTest, TheWindowTickStepsTheViewEachFrame) {
    classPlanet* planet = BuildMapWithPlanet();
    screen->Show();
    ISceneNode* graphic = nullptr;
    view->FindGraphic(planet, &graphic, nullptr);
    ASSERT_NE(graphic, nullptr);
    view->RemoveGraphic(graphic, planet);
    EXPECT_EQ(view->PendingReleaseCount(), 1u);
    // Released at the second frame step after the removal, and the steps come from the ticks.
    TickWindows(0.016f);
    TickWindows(0.016f);
    EXPECT_EQ(view->PendingReleaseCount(), 0u);

    // Smoothed camera motion advances by the frame time the ticks hand over.
    ICamera* camera = view->GetCamera();
    camera->SetSmoothing(true, 0.05f);
    camera->ClearPending();
    camera->SetDistance(5000.0f, true);
    camera->AddZoom(4000.0f, false);
    TickWindows(0.016f);
    EXPECT_GT(camera->GetDistance(), 5000.0f);
    EXPECT_LT(camera->GetDistance(), 9000.0f);
    for (int frame = 0; frame < 60; ++frame) {
        TickWindows(0.016f);
    }
    EXPECT_NEAR(camera->GetDistance(), 9000.0f, 20.0f);

    // While the screen is hidden the view is neither ticked nor drawn.
    screen->Hide(0);
    camera->AddZoom(-4000.0f, false);
    TickWindows(0.016f);
    EXPECT_NEAR(camera->GetDistance(), 9000.0f, 20.0f) << "no frame step while hidden";
    EXPECT_EQ(view->Render(device.Get(), &fonts), gfx::kFail);
}

TEST_F(MapViewScreenTest, ZoomedOutThePlanetsIconStandsInPlaceOfItsSphere) {
    resources.AddSolidTexture(device.Get(), "Overlays/ZoomIcon_Planet_Occupied.png", 0xFFF0D020u, 32);
    // The test has no sky pictures: the sky and the star field stay out of the picture.
    MapViewDisplaySettings().forceNoPointSprites = true;
    classPlanet* planet = BuildMapWithPlanet();
    MapViewDisplaySettings().forceNoPointSprites = false;
    ASSERT_NE(planet, nullptr);
    view->GetSkyBox()->SetHidden(true);
    screen->Show();
    ICamera* camera = LookFromAbove(750.0f, 750.0f, 9000.0f);
    ASSERT_LT(camera->GetZoomFraction(), COverlayWrapper::kNearZoom);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NO_FATAL_FAILURE(RunFrame(1.0f / 60.0f));
    }
    const std::vector<uint32_t> pixels = ReadBack("mapview-far-icons");
    ASSERT_FALSE(pixels.empty());
    EXPECT_FLOAT_EQ(GetOverlayAlpha(), 1.0f);
    EXPECT_EQ(view->LastOverlayQuadCount(), 1u) << "one icon, drawn in the frame's overlay batch";
    // The icon (32 pixels, white-tinted yellow) covers the planet's point and reaches 12 pixels out.
    gfx::Vec3 world{750.0f, 0.0f, 750.0f};
    gfx::Vec2 at;
    camera->Project(&at, &world);
    EXPECT_EQ(PixelAt(pixels, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)), 0xFFF0D020u);
    EXPECT_EQ(PixelAt(pixels, static_cast<int32_t>(at.x) + 12, static_cast<int32_t>(at.y) - 12), 0xFFF0D020u);
    EXPECT_NE(PixelAt(pixels, static_cast<int32_t>(at.x) + 20, static_cast<int32_t>(at.y)), 0xFFF0D020u);
    EXPECT_EQ(device->GlErrorCount(), 0u);
}

TEST_F(MapViewScreenTest, ZoomedInThePlanetShowsItsLabelAndNearMarkerAroundItsSphere) {
    std::string family;
    ASSERT_TRUE(fonts.AddFont((std::string(HALVANE_CONTENT_DIR) + "/fonts/BankGthd.ttf").c_str(), &family));
    resources.AddSolidTexture(device.Get(), "Overlays/ZoomIcon_Planet_Occupied.png", 0xFFF0D020u, 32);
    resources.AddSolidTexture(device.Get(), "HomeworldCapital.PNG", 0xFF20E040u, 32);
    MapViewDisplaySettings().forceNoPointSprites = true;
    classPlanet* planet = BuildMapWithPlanet();
    MapViewDisplaySettings().forceNoPointSprites = false;
    ASSERT_NE(planet, nullptr);
    planet->SetNameAndBase("Terra");
    view->OnObjectNotice(1039, planet);
    auto* wrapper = dynamic_cast<COverlayWrapper*>(view->GetSectorNode(0, 0)->FindChild("Planet0"));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetLabel(), "Terra") << "the info notice refreshes the label";
    ASSERT_EQ(wrapper->SetCornerIcon(3, "HomeworldCapital.PNG", nullptr), gfx::kOk);
    screen->Show();
    ICamera* camera = LookFromAbove(750.0f, 750.0f, 1200.0f);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NO_FATAL_FAILURE(RunFrame(1.0f / 60.0f));
    }
    const std::vector<uint32_t> pixels = ReadBack("mapview-near-label");
    ASSERT_FALSE(pixels.empty());
    EXPECT_FLOAT_EQ(GetOverlayAlpha(), 0.0f);
    EXPECT_FALSE(wrapper->GetWrapped()->IsHidden());
    // The sphere is drawn; the zoom icon is not.
    const uint32_t centre = MapPointPixel(pixels, 750.0f, 750.0f);
    EXPECT_NE(centre, 0xFFF0D020u);
    EXPECT_GT((centre >> 16) & 0xFF, 0x60u) << std::hex << centre;
    // The label: light text in the band under the sphere's screen rectangle.
    gfx::Vec3 world{750.0f, 0.0f, 750.0f};
    gfx::Vec2 at;
    camera->Project(&at, &world);
    int32_t light = 0;
    for (int32_t y = static_cast<int32_t>(at.y) + 30; y < static_cast<int32_t>(at.y) + 80; ++y) {
        for (int32_t x = static_cast<int32_t>(at.x) - 50; x < static_cast<int32_t>(at.x) + 50; ++x) {
            const uint32_t p = PixelAt(pixels, x, y);
            light += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 20) << "the label's letters";
    // Marker 3 at the rectangle's lower right corner, in its own colour.
    int32_t green = 0;
    for (int32_t y = static_cast<int32_t>(at.y); y < static_cast<int32_t>(at.y) + 80; ++y) {
        for (int32_t x = static_cast<int32_t>(at.x); x < static_cast<int32_t>(at.x) + 80; ++x) {
            green += PixelAt(pixels, x, y) == 0xFF20E040u ? 1 : 0;
        }
    }
    EXPECT_GT(green, 100) << "the near marker";
    EXPECT_EQ(device->GlErrorCount(), 0u);
}

// The view hosted the same way, over the content's own pictures and effects in place of the
// fixture's in-memory ones: the resource manager the game installs, with the content's picture
// folders entered as the game enters them.
class MapViewContentSkyTest : public MapViewScreenTest {
protected:
    void SetUp() override {
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        rendra::SetGlobalResourceManager(nullptr);
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        ResourceManagerSetBaseDirectory("Gfx");
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        MapViewScreenTest::SetUp();
    }
    void TearDown() override {
        MapViewScreenTest::TearDown();
        DestroyGlobalResourceManager();
        std::filesystem::current_path(previousFolder);
    }

    // The mean of the red, green and blue channels over the view's rectangle.
    static double MeanBrightness(const std::vector<uint32_t>& pixels) {
        double sum = 0;
        int64_t count = 0;
        for (int32_t y = kViewTop; y < kViewTop + kViewHeight; ++y) {
            for (int32_t x = kViewLeft; x < kViewLeft + kViewWidth; ++x) {
                const uint32_t p = PixelAt(pixels, x, y);
                sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    }

    // The frame states the game sets before it draws its windows: lighting on, a white global
    // ambient and one white directional light with a white ambient part.
    void SetGameFrameStates() {
        device->SetRenderState(gfx::RenderState::Lighting, 1);
        device->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
        gfx::Light light;
        light.type = gfx::LightType::Directional;
        light.direction = gfx::Vec3(0, 0, 1);
        light.diffuse = gfx::Color(1, 1, 1, 1);
        light.ambient = gfx::Color(1, 1, 1, 1);
        device->SetLight(0, &light);
        device->LightEnable(0, true);
    }

    std::filesystem::path previousFolder;
};

TEST_F(MapViewContentSkyTest, TheSkyBehindAnExploredSystemIsDarkSpaceAndItsStarASmallSun) {
    // The whole map explored: the fog is clear where it is seen, so the sky shows through it.
    mapper->GetSensorGrid().SetRevealAll(1);
    ASSERT_EQ(GetGalaxy(), galaxy.get());
    classStarType* type = galaxy->AddStarType("Yellow");
    std::snprintf(type->texture, sizeof type->texture, "%s", "YellowStar.png");
    std::snprintf(type->halo, sizeof type->halo, "%s", "YellowStar_Halo.png");
    classStar* star = AddStar(0, 7, 7);
    star->SetStarType(static_cast<int32_t>(galaxy->starTypes.size()) - 1);
    // A star's size as the galaxy's generation gives it (35 to 50): its radius in map units.
    star->SetSize(36.0f);
    star->SetUniqueKey("Star0");
    view->BuildMapView(galaxy.get());
    ASSERT_TRUE(view->IsMapBuilt());
    ASSERT_NE(view->GetSkyBox(), nullptr);
    screen->Show();
    ICamera* camera = view->GetCamera();
    view->SetCameraPreset(1);
    camera->SetSmoothing(false, 0.1f);
    camera->ClearPending();
    camera->SetTarget({750.0f, 750.0f});
    camera->SetDistance(3000.0f, true);
    for (int frame = 0; frame < 3; ++frame) {
        SetGameFrameStates();
        ASSERT_NO_FATAL_FAILURE(RunFrame(1.0f / 60.0f));
    }
    const std::vector<uint32_t> pixels = ReadBack("mapview-content-sky");
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(device->GlErrorCount(), 0u);
    // Space with its stars and nebulae, not a white field.
    EXPECT_LT(MeanBrightness(pixels), 110.0) << "space behind the map is dark";
    int32_t white = 0;
    for (int32_t y = kViewTop; y < kViewTop + kViewHeight; ++y) {
        for (int32_t x = kViewLeft; x < kViewLeft + kViewWidth; ++x) {
            const uint32_t p = PixelAt(pixels, x, y);
            white += ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && (p & 0xFF) > 0xE0 ? 1 : 0;
        }
    }
    EXPECT_LT(white, kViewWidth * kViewHeight / 20) << "the sun is a small disc, not the whole view";
    // The sun is drawn, bright, at its star's projected point (its brightest pixel close by: the
    // flame texture's swirls gather at the pole, which faces the camera).
    gfx::Vec3 centre{750.0f, 0.0f, 750.0f};
    gfx::Vec2 at;
    view->GetCamera()->Project(&at, &centre);
    uint32_t sun = 0;
    for (int32_t dy = -4; dy <= 4; ++dy) {
        for (int32_t dx = -4; dx <= 4; ++dx) {
            const uint32_t p = PixelAt(pixels, static_cast<int32_t>(at.x) + dx, static_cast<int32_t>(at.y) + dy);
            sun = ((p >> 16) & 0xFF) > ((sun >> 16) & 0xFF) ? p : sun;
        }
    }
    EXPECT_GT((sun >> 16) & 0xFF, 0xA0u) << std::hex << sun;
}

// The sky is made from the galaxy: the map built again for the same galaxy (a game loaded) shows the
// same nebulae, whatever the graphics drew in between; another galaxy gets a sky of its own.
TEST_F(MapViewContentSkyTest, TheSameGalaxyGetsTheSameSkyEachTimeItsMapIsBuilt) {
    AddStar(0, 7, 7)->SetUniqueKey("Star0");
    AddStar(1, 3, 12)->SetUniqueKey("Star1");
    auto sky = [&] {
        std::vector<std::pair<gfx::Matrix, int32_t>> nebulae;
        if (const CStarbox* box = view->GetSkyBox()) {
            for (const CStarbox::Nebula& n : box->GetNebulae()) {
                nebulae.emplace_back(n.world, n.texture);
            }
        }
        return nebulae;
    };
    auto same = [](const std::vector<std::pair<gfx::Matrix, int32_t>>& a,
                   const std::vector<std::pair<gfx::Matrix, int32_t>>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].second != b[i].second || std::memcmp(&a[i].first, &b[i].first, sizeof(gfx::Matrix)) != 0) {
                return false;
            }
        }
        return true;
    };
    view->BuildMapView(galaxy.get());
    const auto first = sky();
    ASSERT_FALSE(first.empty()) << "the sky has no nebulae";
    view->ClearMapView();
    for (int32_t i = 0; i < 37; ++i) {
        GraphicsRandom().Next();
    }
    view->BuildMapView(galaxy.get());
    EXPECT_TRUE(same(sky(), first)) << "the galaxy's sky came out otherwise the second time";
    view->ClearMapView();
    galaxy->GetStar(1)->SetPosition(TileCentre(5, 12));
    view->BuildMapView(galaxy.get());
    EXPECT_FALSE(same(sky(), first)) << "another galaxy got the same sky";
}

// An anomaly is drawn as the model of its definition's kind: the anomaly's own name ("Anomaly20 5",
// its graphic and its id) names no model file.
TEST_F(MapViewContentSkyTest, AnAnomalyIsDrawnAsTheModelOfItsKind) {
    mapper->GetSensorGrid().SetRevealAll(1);
    AnomalyType* definition = galaxy->FindOrCreateAnomalyType("SporeCloud");
    ASSERT_NE(definition, nullptr);
    std::snprintf(definition->model, sizeof definition->model, "%s", "2");
    auto* anomaly = new classAnomaly;
    anomaly->SetId(5);
    anomaly->SetSectorMapper(mapper);
    anomaly->SetPosition(TileCentre(7, 7));
    anomaly->UpdateSector();
    anomaly->AssignDefinition(definition);
    anomaly->SetUniqueKey("Anomaly5");
    anomaly->SetActive(1);
    galaxy->anomalies[0] = anomaly;
    galaxy->anomalyCount = 1;
    ASSERT_EQ(anomaly->GetName(), "Anomaly20 5");
    view->BuildMapView(galaxy.get());
    ASSERT_TRUE(view->IsMapBuilt());
    auto* wrapper = dynamic_cast<COverlayWrapper*>(view->GetSectorNode(0, 0)->FindChild("Anomaly5"));
    ASSERT_NE(wrapper, nullptr) << "the anomaly has its graphic";
    ASSERT_NE(wrapper->GetWrapped(), nullptr);
    EXPECT_GT(wrapper->GetWrapped()->GetPolyCount(), 0) << "the graphic holds the kind's model";
    screen->Show();
    ICamera* camera = LookFromAbove(750.0f, 750.0f, 1200.0f);
    auto drawn = [&](bool shown, const char* shot) {
        wrapper->SetHidden(!shown);
        for (int frame = 0; frame < 2; ++frame) {
            SetGameFrameStates();
            RunFrame(1.0f / 60.0f);
        }
        return ReadBack(shot);
    };
    const std::vector<uint32_t> without = drawn(false, "mapview-content-anomaly-hidden");
    const std::vector<uint32_t> with = drawn(true, "mapview-content-anomaly");
    ASSERT_EQ(without.size(), with.size());
    EXPECT_EQ(device->GlErrorCount(), 0u);
    // The model covers a good part of its tile round the tile's centre: a tile is about 120 pixels
    // across at this distance.
    gfx::Vec3 centre{750.0f, 0.0f, 750.0f};
    gfx::Vec2 at;
    camera->Project(&at, &centre);
    int32_t changed = 0;
    for (int32_t dy = -40; dy <= 40; ++dy) {
        for (int32_t dx = -40; dx <= 40; ++dx) {
            const int32_t x = static_cast<int32_t>(at.x) + dx, y = static_cast<int32_t>(at.y) + dy;
            changed += PixelAt(with, x, y) != PixelAt(without, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 800) << "pixels the anomaly's model covers round its tile's centre";
}
} // namespace
