// The map view over the small test galaxy: a device (the recording null device, or the off-screen
// OpenGL device for pixel tests), a desktop root with the view under it, the view installed as the
// galaxy map view and its hooks as the model's map-view hooks.
#pragma once

#include "MapView/3DWindow.h"
#include "MapView/MapViewHooks.h"

#include "GraphicsTestSupport.h"
#include "TestSupport/MapTestSupport.h"
#include "WindowTestSupport.h"

#include "Window/EventRouting.h"

#include "Core/GameProcesses.h"
#include "Core/ModelServices.h"
#include "Foundation/Process.h"
#include "Galaxy/Star.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/PixelFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mapviewtest {

// The view drawn once on the off-screen OpenGL device, read back as ARGB pixels, row by row.
inline std::vector<uint32_t> DrawViewPixels(gfx::GlDevice& device, C3DWindow& view, uint32_t width, uint32_t height) {
    device.BeginScene();
    EXPECT_EQ(view.Render(&device, nullptr), gfx::kOk);
    device.EndScene();
    gfx::Ref<gfx::Surface> back;
    EXPECT_EQ(device.GetBackBuffer(0, back.Out()), gfx::kOk);
    gfx::Ref<gfx::Surface> copy;
    EXPECT_EQ(
        device.CreateOffscreenPlainSurface(width, height, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, copy.Out()),
        gfx::kOk);
    EXPECT_EQ(device.GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    gfx::LockedRect locked;
    EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
    for (uint32_t y = 0; y < height; ++y) {
        gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                       pixels.data() + static_cast<size_t>(y) * width, width);
    }
    copy->UnlockRect();
    return pixels;
}

// Writes the picture as mapview-shots/NAME.png in the working folder, for people to look at.
inline void WriteViewShot(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height,
                          const std::string& name) {
    gfx::ArgbImage image;
    image.width = width;
    image.height = height;
    image.pixels = pixels;
    std::vector<uint8_t> png;
    if (gfx::EncodeImage(gfx::ImageFileFormat::Png, image, false, &png) != gfx::kOk) {
        return;
    }
    std::filesystem::create_directories("mapview-shots");
    std::ofstream("mapview-shots/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The camera straight above the map point at the distance, at once: no smoothing, nothing pending.
inline void LookStraightDown(C3DWindow& view, const gfx::Vec2& target, float distance) {
    ICamera* camera = view.GetCamera();
    view.SetCameraPreset(3);
    camera->SetSmoothing(false, 0.1f);
    camera->ClearPending();
    camera->SetTarget(target);
    camera->SetDistance(distance, true);
}

// Test hooks whose mouse key state the test sets.
class MapViewAppHooks : public TestAppHooks {
public:
    uint16_t GetMouseKeyState() override { return keyState; }
    uint16_t keyState = 0;
};

// A plain scene node standing for an object's graphic in the bookkeeping tests.
inline ISceneNode* NewGraphic(const std::string& name) {
    auto* node = new CSceneNode();
    node->AddRef();
    node->SetName(name.c_str());
    return node;
}

// The desktop root and the map view of a test that makes its own galaxy, with the window routing
// and the application hooks on the given device; all undone when it goes.
class GameMapViewWindows {
public:
    GameMapViewWindows(gfx::Device* device, int16_t width, int16_t height) {
        ResetEventRouting();
        appHooks.device = device;
        appHooks.screenWidth = width;
        appHooks.screenHeight = height;
        SetAppHooks(&appHooks);
        root = new MWin(nullptr);
        root->SetSize(width, height);
        // Shown as the program's desktop is: input reaches only shown windows.
        root->Show();
        view = new C3DWindow(root);
        view->SetPosition(0, 0);
        view->SetSize(width, height);
        view->Show();
        SetGalaxyMapView(view);
    }
    ~GameMapViewWindows() {
        SetGalaxyMapView(nullptr);
        delete view;
        delete root;
        SetAppHooks(nullptr);
        ResetEventRouting();
    }
    GameMapViewWindows(const GameMapViewWindows&) = delete;
    GameMapViewWindows& operator=(const GameMapViewWindows&) = delete;

    TestAppHooks appHooks;
    MWin* root = nullptr;
    C3DWindow* view = nullptr;
};

class MapViewTest : public MapTest {
protected:
    static constexpr int16_t kWidth = 800, kHeight = 600;

    void SetUp() override {
        MapTest::SetUp();
        ResetEventRouting();
        MakeDevice();
        appHooks.device = device;
        appHooks.screenWidth = kWidth;
        appHooks.screenHeight = kHeight;
        SetAppHooks(&appHooks);
        ModelServices services = Services();
        services.mapView = &TheGalaxyMapViewHooks();
        scopedServices = std::make_unique<ScopedModelServices>(services);
        root = new MWin(nullptr);
        root->SetSize(kWidth, kHeight);
        view = new C3DWindow(root);
        view->SetPosition(0, 0);
        view->SetSize(kWidth, kHeight);
        view->Show();
        SetGalaxyMapView(view);
    }

    void TearDown() override {
        // View events may have switched the display settings.
        MapViewDisplaySettings() = MapViewSettings();
        SetGalaxyMapView(nullptr);
        delete view;
        view = nullptr;
        delete root;
        root = nullptr;
        scopedServices.reset();
        SetAppHooks(nullptr);
        ResetEventRouting();
        MapTest::TearDown();
    }

    virtual void MakeDevice() {
        nullDevice = ::MakeNullDevice(kWidth, kHeight);
        device = nullDevice.Get();
    }

    // Builds the map of the test galaxy (3 sectors across).
    void BuildMap() {
        view->BuildMapView(galaxy.get());
        ASSERT_TRUE(view->IsMapBuilt());
    }

    // Hangs a plain graphic named by the object's key under its sector node.
    ISceneNode* Attach(XRObject* object, const std::string& key) {
        object->SetUniqueKey(key);
        ISceneNode* node = NewGraphic(key);
        EXPECT_TRUE(view->AttachObjectGraphic(node, object));
        return node;
    }

    ISceneNode* Find(XRObject* object) {
        ISceneNode* graphic = nullptr;
        view->FindGraphic(object, &graphic, nullptr);
        return graphic;
    }

    // The game's processes run with the view's frames, 20 ms a step, until none is left or the time
    // is up.
    void RunProcessesWithView(int32_t limitMs) {
        CProcessManager& manager = GameProcesses().Manager();
        for (int32_t ms = 0; manager.HasProcesses() && ms < limitMs; ms += 20) {
            manager.UpdateProcesses(20);
            view->Update(0.02f);
        }
    }

    int32_t Send(uint32_t kind, int32_t x, int32_t y, EventParam p1 = 0) {
        return view->OnEvent(view, EventCode(kind, view->GetId()), p1, MakePointParam(x, y));
    }

    graphicstest::ModelResInstall resources;
    MapViewAppHooks appHooks;
    gfx::Ref<gfx::NullDevice> nullDevice;
    gfx::Device* device = nullptr;
    std::unique_ptr<ScopedModelServices> scopedServices;
    MWin* root = nullptr;
    C3DWindow* view = nullptr;
};

} // namespace mapviewtest
