// The model view and the scene view headless on the OpenGL device: a lit planet model drawn and
// coloured, the camera buttons (the rotation toggle, the three-quarter view without a model), the
// middle-button drag turning the other way only in the upper half of the window's height, a scene
// view cleared down to its background, ships drawn about their middle, and a tinted background
// picture over the window.
#include "MapView/ModelViewWindow.h"

#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/tests/GraphicsPixelSupport.h"

#include "Rendra/Camera.h"
#include "Rendra/ResourceManager.h"

#include "Window/EventRouting.h"
#include "WindowTestSupport.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Records the drags' turns.
class RecordingModelView : public CModelViewWindow {
public:
    using CModelViewWindow::CModelViewWindow;
    // Notes each turn as the window hands it over, so after any mirroring, then passes it on so
    // that the camera still turns as in the plain view.
    void RotateByMouse(int32_t dx, int32_t dy) override {
        turns.push_back({dx, dy});
        CModelViewWindow::RotateByMouse(dx, dy);
    }
    std::vector<std::pair<int32_t, int32_t>> turns;
};

// Every view in these tests is a child of root and works on the fixture's device. Each test
// deletes its own view before TearDown deletes root.
class ModelViewWindowTest : public graphicstest::MapPixelFixture {
protected:
    // The base set-up comes first because the mesh, the textures and the views all need its
    // device.
    void SetUp() override {
        MapPixelFixture::SetUp();
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1}, 32, 16);
        // Blue is the strongest channel (0xD0), and the planet test counts its lit pixels by blue
        // alone.
        resources.AddSolidTexture(device.Get(), "C03.png", 0xFF3070D0u);
        // Black with alpha 0, so a halo drawn with it adds nothing to the pixels that are counted.
        resources.AddSolidTexture(device.Get(), "PlanetHalo.png", 0x00000000u);
        root = new classEditFieldWin(nullptr);
        root->SetSize(256, 256);
        root->Show();
    }
    // The reverse of SetUp: the window goes while the device still exists.
    void TearDown() override {
        delete root;
        MapPixelFixture::TearDown();
    }
    // Returns the planet with one reference held for the caller, who must release it.
    CPlanetoidGraphic* MakePlanet() {
        auto* planet = new CPlanetoidGraphic();
        planet->AddRef();
        planet->SetUpWithFile(0, 40, "C03.png", {1, 0, 0}, {1, 1, 1, 1});
        planet->SetPopulation(0);
        planet->SetQuality(0);
        return planet;
    }
    // The back buffer read back as ARGB pixels.
    std::vector<uint32_t> ReadBackBuffer() {
        // The checks here are EXPECT and not ASSERT because gtest's ASSERT leaves with a plain
        // return, which a function returning a vector can't do.
        gfx::Ref<gfx::Surface> back;
        EXPECT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
        // The pixels are copied to a surface in system memory of the same size, and only this copy
        // is locked for reading.
        gfx::Ref<gfx::Surface> copy;
        EXPECT_EQ(
            device->CreateOffscreenPlainSurface(kSize, kSize, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, copy.Out()),
            gfx::kOk);
        EXPECT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
        std::vector<uint32_t> px(kSize * kSize);
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        // Rows in the locked surface lie pitch bytes apart, which may be more than the pixels
        // take. They are packed here without gaps, so pixel (x, y) is px[y * kSize + x].
        for (uint32_t y = 0; y < kSize; ++y) {
            gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                           px.data() + y * kSize, kSize);
        }
        copy->UnlockRect();
        return px;
    }
    classEditFieldWin* root = nullptr;
};

TEST_F(ModelViewWindowTest, APlanetModelIsLitColouredAndDrawnFillingTheView) {
    auto* view = new CModelViewWindow(root, device.Get());
    view->SetPosition(0, 0);
    view->SetSize(256, 256);
    view->UpdateRects();
    view->Show();
    view->SetLight({1, -1, 0}, {1, 1, 1, 1});
    // Setting colour 3 leaves a list of four, 0 to 3. Entry 0, which nobody set here, reads white.
    EXPECT_EQ(view->SetModelColor(3, gfx::Color(1, 0, 0, 1)), 0);
    ASSERT_EQ(view->GetColors().size(), 4u);
    EXPECT_EQ(view->GetColors()[0], gfx::Color(1, 1, 1, 1));
    EXPECT_EQ(view->GetColors()[3], gfx::Color(1, 0, 0, 1));
    CPlanetoidGraphic* planet = MakePlanet();
    ASSERT_EQ(planet->Init(view->GetScene()), gfx::kOk);
    view->SetModel(planet);
    // The test gives up its own reference. The planet can still be used below because the view
    // holds one.
    planet->Release();
    EXPECT_STREQ(planet->GetName(), "Model");
    gfx::Vec3 light;
    planet->GetLightDirection(&light);
    // The light was set on the view before there was a model and still reaches it, brought to
    // length one: 1 / sqrt(1 + 1 + 0) = 0.7071.
    EXPECT_NEAR(light.x, 0.7071f, 1e-3f);

    // Black everywhere and the greatest depth, so any blue found later was drawn by the view.
    device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    ASSERT_EQ(view->Render(device.Get(), nullptr), gfx::kOk);
    device->EndScene();
    // The same steps as ReadBackBuffer, but with ASSERT, which a test body allows: a failed step
    // ends the test before the surface is locked.
    gfx::Ref<gfx::Surface> back, copy;
    ASSERT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
    ASSERT_EQ(
        device->CreateOffscreenPlainSurface(kSize, kSize, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, copy.Out()),
        gfx::kOk);
    ASSERT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
    std::vector<uint32_t> px(kSize * kSize);
    gfx::LockedRect locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
    for (uint32_t y = 0; y < kSize; ++y) {
        gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                       px.data() + y * kSize, kSize);
    }
    copy->UnlockRect();
    WriteShot(px, "model-view-planet");
    // Counts pixels with blue above 0x40. The bound of 2000 is about 3 percent of the 256 x 256
    // view, so it shows that the planet is drawn and lit, not its exact size.
    int lit = 0;
    for (uint32_t p : px) {
        lit += (p & 0xFF) > 0x40 ? 1 : 0;
    }
    // At 1.5 extents the planet fills a good part of the window.
    EXPECT_GT(lit, 2000);
    delete view;
}

TEST_F(ModelViewWindowTest, CameraButtonsToggleTheTurnAndWaitForAModel) {
    auto* view = new CModelViewWindow(root, device.Get());
    view->SetSize(200, 100);
    view->UpdateRects();
    ICamera* camera = view->GetCamera();
    EXPECT_FLOAT_EQ(view->GetRotationSpeed(), CModelViewWindow::kStartRotationSpeed);
    // The first toggle stops the starting rotation. The second doesn't restore the earlier speed
    // but sets kToggledRotationSpeed.
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(modelviewevent::ToggleRotation), 0, 0), 1);
    EXPECT_EQ(view->GetRotationSpeed(), 0.0f);
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(modelviewevent::ToggleRotation), 0, 0), 1);
    EXPECT_FLOAT_EQ(view->GetRotationSpeed(), CModelViewWindow::kToggledRotationSpeed);

    // Updated before the values are read, so that a change still pending from the set-up isn't
    // taken for an effect of the button.
    camera->Update(0);
    const float pitch = camera->GetPitch(), yaw = camera->GetYaw(), distance = camera->GetDistance();
    // The event is taken (1) even without a model, but pitch, yaw and distance must stay exactly
    // as they were.
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(modelviewevent::ThreeQuarterView), 0, 0), 1);
    camera->Update(0);
    EXPECT_EQ(camera->GetPitch(), pitch);
    EXPECT_EQ(camera->GetYaw(), yaw);
    EXPECT_EQ(camera->GetDistance(), distance);
    // Buttons off: not taken.
    view->SetCameraButtons(0);
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(modelviewevent::ZoomIn), 0, 0), 0);
    delete view;
}

// The program's hooks with a wheel notch and the Shift key as the test sets them.
class WheelHooks : public TestAppHooks {
public:
    uint16_t GetMouseKeyState() override { return keyState; }
    // The test sets 0 for no Shift and 0x8000 for Shift held.
    uint16_t keyState = 0;
};

TEST_F(ModelViewWindowTest, AWheelNotchZoomsTenAndAHundredTimesThatWithShift) {
    auto* view = new CModelViewWindow(root, device.Get());
    // Wide enough that neither step from 3000 meets a limit: the results are 2990 and 2000.
    view->SetZoomLimits(10, 5000);
    ICamera* camera = view->GetCamera();
    // Without smoothing a single Update(0) brings the camera to its new distance.
    camera->SetSmoothing(false, 0);
    WheelHooks hooks;
    // 120 is the usual delta of one wheel notch.
    hooks.wheelDelta = 120;
    SetAppHooks(&hooks);
    for (auto [keys, change] : {std::pair<uint16_t, float>{0, -10.0f}, {0x8000, -1000.0f}}) {
        hooks.keyState = keys;
        // Both rounds start from 3000 again, so the second change doesn't add to the first.
        camera->SetDistance(3000, true);
        EXPECT_EQ(view->OnEvent(nullptr, EventCode(0x8016), 0, 0), 1);
        camera->Update(0);
        EXPECT_FLOAT_EQ(camera->GetDistance(), 3000 + change) << keys;
    }
    // The hooks are a local object, so the global pointer to them is taken back before they go out
    // of scope.
    SetAppHooks(nullptr);
    delete view;
}

TEST_F(ModelViewWindowTest, TheMirroredDragTurnsBackOnlyInTheUpperHalfOfTheHeight) {
    auto* view = new RecordingModelView(root, device.Get());
    // Wide and low: half the width (100) lies below the window, half the height (25) inside it.
    view->SetPosition(0, 0);
    view->SetSize(200, 50);
    view->UpdateRects();
    // With the middle at 25, y = 10 is mirrored to +10 and y = 40 keeps -10. Were half the width
    // (100) used instead, both would be mirrored and the second case would fail.
    struct Case {
        int16_t y;
        int32_t expectedDx;
    };
    // A drag 10 pixels to the right: dx = last x - x = -10, turned the other way in the upper half.
    for (const Case& c : {Case{10, 10}, Case{40, -10}}) {
        view->turns.clear();
        // The first event starts the drag at x = 100, the move to 110 gives the one turn, and the
        // last event ends the drag. Without that end, the move after the loop would still turn the
        // view.
        view->OnEvent(nullptr, EventCode(0x801D), 0, MakePointParam(100, c.y));
        EXPECT_EQ(view->OnEvent(nullptr, EventCode(0x8004), 0, MakePointParam(110, c.y)), 1);
        view->OnEvent(nullptr, EventCode(0x801B), 0, MakePointParam(110, c.y));
        ASSERT_EQ(view->turns.size(), 1u) << c.y;
        EXPECT_EQ(view->turns[0].first, c.expectedDx) << c.y;
    }
    // Without the capture a move turns nothing.
    view->turns.clear();
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(0x8004), 0, MakePointParam(120, 40)), 0);
    EXPECT_TRUE(view->turns.empty());
    delete view;
}

// The test holds its own reference to all three nodes, so they can still be asked for their
// parents after the scene has let them go.
TEST_F(ModelViewWindowTest, ASceneViewClearsDownToItsBackgroundAndEndsItsProcesses) {
    auto* view = new CSceneViewWnd(root, device.Get());
    auto* background = new CSceneNode();
    background->AddRef();
    background->SetName("Sky");
    view->SetBackgroundNode(background);
    auto* first = new CSceneNode();
    first->AddRef();
    auto* second = new CSceneNode();
    second->AddRef();
    // One node goes under the background and one is added without a parent, so clearing has to
    // reach both. A null node is refused.
    EXPECT_EQ(view->AddSceneNode(first, background), gfx::kOk);
    EXPECT_EQ(view->AddSceneNode(second, nullptr), gfx::kOk);
    EXPECT_EQ(view->AddSceneNode(nullptr, nullptr), gfx::kFail);
    EXPECT_EQ(first->GetParent(), background);
    // A process with no work of its own, there only so that the manager has one to end when the
    // scene is cleared.
    struct Waiting : CProcess {
        Waiting() : CProcess(0) {}
    };
    view->GetProcessManager()->Attach(ProcessPtr(new Waiting()));
    EXPECT_EQ(view->GetProcessManager()->GetProcessCount(), 1u);
    EXPECT_EQ(view->ClearScene(), 0);
    // This root is the scene's root node and hides the fixture's window of the same name until the
    // end of the test.
    ISceneNode* root = view->GetScene()->GetRoot();
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->GetChild(0), background);
    // The background stays under the root but loses its own child: clearing goes below it as well.
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(view->GetProcessManager()->GetProcessCount(), 0u);
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(0x8020), 0, 0), 1);
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(0x8006), 0, 0), 0);
    first->Release();
    second->Release();
    background->Release();
    delete view;
}

} // namespace

TEST_F(ModelViewWindowTest, AShipModelByNameIsCentredLitAndFramedAtOneAndAHalfItsExtent) {
    // The content's own hulls and effects in place of the fixture's in-memory resources.
    rendra::SetGlobalResourceManager(nullptr);
    ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
    // The names below are relative to the content folder, so the working directory moves there for
    // loading. It is put back before each picture is written.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
        ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
    }
    auto* view = new CModelViewWindow(root, device.Get());
    view->SetPosition(0, 0);
    view->SetSize(256, 256);
    view->UpdateRects();
    view->Show();
    view->SetLight({-0.5f, -1.0f, 1.0f}, {1, 1, 1, 1});

    // A null name and an empty one are refused, for either value of the flag, and leave the view
    // without a model.
    EXPECT_EQ(view->LoadShipModel(nullptr, false, 0), gfx::kInvalidArg);
    EXPECT_EQ(view->LoadShipModel("", true, 0), gfx::kInvalidArg);
    EXPECT_EQ(view->GetModelNode(), nullptr);
    // The flag is false for a single mesh file and true for a ship configuration, as further down.
    ASSERT_EQ(view->LoadShipModel("DE_Hull_Medium.x", false, 0), gfx::kOk);
    // The test gives back one reference for each node it gets from GetModelNode: model, still and
    // colony.
    ISceneNode* model = view->GetModelNode();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->GetName(), "Model");
    // The casts aren't checked at run time. They rely on LoadShipModel having built a
    // CShipGraphic.
    auto* ship = static_cast<CShipGraphic*>(static_cast<CSceneNode*>(model));
    EXPECT_TRUE(ship->IsCentered());
    EXPECT_TRUE(ship->OwnsFrames());
    EXPECT_GT(ship->GetPolyCount(), 0);
    gfx::Vec3 light;
    ship->GetLightDirection(&light);
    // Only the sign is checked, which bringing the direction to length one can't change.
    EXPECT_LT(light.x, 0.0f);
    // The camera zooms all the way in (to its least distance), then out by 1.5 of the hull's drawn
    // extent.
    CBoundBox bounds;
    ship->GetBounds(&bounds);
    // The longest side of the box decides the distance: an extent of 40 would put the camera at 10
    // + 1.5 * 40 = 70. An extent near zero would make that check say little, so it must first
    // exceed 1.
    const float extent = std::max({bounds.Range(0), bounds.Range(1), bounds.Range(2)});
    EXPECT_GT(extent, 1.0f);
    EXPECT_NEAR(view->GetCamera()->GetDistance(), 10.0f + 1.5f * extent, 0.5f);

    device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    ASSERT_EQ(view->Render(device.Get(), nullptr), gfx::kOk);
    device->EndScene();
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    std::filesystem::current_path(previous);
    WriteShot(pixels, "modelview-ship");
    // A pixel counts when its three channels add up to more than 30, which leaves out the black
    // background and nearly black pixels.
    int lit = 0;
    for (uint32_t p : pixels) {
        lit += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30 ? 1 : 0;
    }
    EXPECT_GT(lit, 1000) << "the hull fills a good part of the view";
    // The corner keeps the black it was cleared to, alpha aside: the ship doesn't fill the view to
    // its edges.
    EXPECT_EQ(pixels[0] & 0x00FFFFFFu, 0u);

    // Without a galaxy there is no civilization to style a design: nothing changes.
    EXPECT_EQ(view->ShowShipDesign(nullptr, 0), 1);
    // The same node as before, not a new one of the same look: the pointers are compared.
    ISceneNode* still = view->GetModelNode();
    EXPECT_EQ(still, model);
    still->Release();
    model->Release();

    // A configuration through the model caches: its middle, not its own origin, stands where the
    // camera looks, so the ship is drawn in the middle of the view.
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    ASSERT_EQ(view->LoadShipModel("Data/ShipTemplates/DE_ColonyShip.shipcfg", true, 0), gfx::kOk);
    ISceneNode* colony = view->GetModelNode();
    ASSERT_NE(colony, nullptr);
    auto* colonyShip = static_cast<CShipGraphic*>(static_cast<CSceneNode*>(colony));
    EXPECT_TRUE(colonyShip->IsCentered());
    gfx::Vec3 low, high;
    ASSERT_TRUE(colonyShip->GetModelBounds(&low, &high));
    // The tolerance grows with the ship: the middle may be off by 1 percent of its longest side,
    // so 0.5 for a span of 50.
    const float span = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    EXPECT_NEAR((low.x + high.x) / 2, 0.0f, 0.01f * span);
    EXPECT_NEAR((low.y + high.y) / 2, 0.0f, 0.01f * span);
    EXPECT_NEAR((low.z + high.z) / 2, 0.0f, 0.01f * span);
    device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    ASSERT_EQ(view->Render(device.Get(), nullptr), gfx::kOk);
    device->EndScene();
    const std::vector<uint32_t> colonyPixels = ReadBackBuffer();
    std::filesystem::current_path(previous);
    WriteShot(colonyPixels, "modelview-colony-ship");
    // The mean position of all drawn pixels shows where the ship stands in the picture.
    double sumX = 0, sumY = 0;
    int drawn = 0;
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const uint32_t p = colonyPixels[y * kSize + x];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30) {
                sumX += x;
                sumY += y;
                ++drawn;
            }
        }
    }
    // Also keeps the divisions below from dividing by zero.
    ASSERT_GT(drawn, 500);
    // The outline needn't be symmetrical, so 6 percent of the side is allowed: for 256 pixels, 128
    // give or take about 15.
    EXPECT_NEAR(sumX / drawn, kSize / 2.0, kSize * 0.06) << "the ship stands in the middle, not off to a side";
    EXPECT_NEAR(sumY / drawn, kSize / 2.0, kSize * 0.06);
    colony->Release();
    // The view goes before the manager that its models were loaded through.
    delete view;
    DestroyGlobalResourceManager();
}

TEST_F(ModelViewWindowTest, ABackgroundPictureCoversTheWindowTintedAndFollowsIt) {
    // Plain white, so the colour on the screen comes from the tint alone: (0, 0.5, 1) gives
    // 0x0080FF.
    resources.AddSolidTexture(device.Get(), "Grid_Backgorund.png", 0xFFFFFFFFu);
    auto* view = new CModelViewWindow(root, device.Get());
    view->SetPosition(32, 32);
    view->SetSize(96, 64);
    view->UpdateRects();
    view->Show();
    // Without a folder or a file there is no picture.
    view->SetBackgroundImage(nullptr, "Grid_Backgorund.png");
    view->SetBackgroundImage("./gfx/", nullptr);
    EXPECT_EQ(view->GetBackgroundNode(), nullptr);
    view->SetBackgroundImageTinted("./gfx/", "Grid_Backgorund.png", gfx::Color(0.0f, 0.5f, 1.0f, 1.0f));
    ISceneNode* picture = view->GetBackgroundNode();
    ASSERT_NE(picture, nullptr);
    CBoundBox bounds;
    picture->GetBounds(&bounds);
    EXPECT_GT(bounds.Range(0), 1.0e6f) << "never culled";

    // Each call clears the whole target first, so the second frame shows nothing left over from
    // the first.
    const auto draw = [&] {
        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        EXPECT_EQ(view->Render(device.Get(), nullptr), gfx::kOk);
        device->EndScene();
        return ReadBackBuffer();
    };
    // Compares blue, green and red one by one and allows a difference of 8 in each, which takes up
    // rounding such as 0.5 * 255 = 127.5. Alpha is ignored.
    const auto near = [](uint32_t pixel, uint32_t rgb) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 8) {
                return false;
            }
        }
        return true;
    };
    std::vector<uint32_t> px = draw();
    WriteShot(px, "modelview-background");
    // The window covers x from 32 to 127 and y from 32 to 95. The points are its middle (80, 64),
    // one pixel in from the first corner (33, 33) and from the last (126, 94), and then (16, 16)
    // outside it.
    EXPECT_TRUE(near(px[(32 + 32) * kSize + 32 + 48], 0x0080FF)) << std::hex << px[(32 + 32) * kSize + 32 + 48];
    EXPECT_TRUE(near(px[(32 + 1) * kSize + 32 + 1], 0x0080FF));
    EXPECT_TRUE(near(px[(32 + 62) * kSize + 32 + 94], 0x0080FF));
    EXPECT_TRUE(near(px[16 * kSize + 16], 0x000000)) << "nothing outside the window";

    // The layout moves the window: the picture goes with it.
    view->SetPosition(128, 160);
    view->UpdateRects();
    px = draw();
    // The new middle is (128 + 48, 160 + 32) = (176, 192). The old one at (80, 64) must be black
    // again.
    EXPECT_TRUE(near(px[(160 + 32) * kSize + 128 + 48], 0x0080FF));
    EXPECT_TRUE(near(px[(32 + 32) * kSize + 32 + 48], 0x000000));
    delete view;
}
