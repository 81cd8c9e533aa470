// Shared fixtures of the window library's tests: application hooks the test controls (device,
// screen size, mouse, packages, fonts), routing state reset around each test, a recorder of events
// and zip packages written on the fly.
#pragma once

#include "LogCapture.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/FontManager.h"
#include "Window/MWin.h"
#include "Window/RenderStateStack.h"
#include "Window/TextureCache.h"

#include "Foundation/ZipPackage.h"

#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/TextureIO.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <map>
#include <string>
#include <vector>

class TestAppHooks : public ITavarinAppHooks {
public:
    std::string GetAppName() override { return "WindowTests"; }
    std::string GetStartDirectory() override { return "."; }
    SDL_Window* GetMainWindow() override { return nullptr; }
    int32_t IsFullscreen() override { return 0; }
    int32_t IsAppActive() override { return 1; }
    int32_t IsDebugMode() override { return debugMode; }
    ScreenSize GetScreenSize() override { return {screenWidth, screenHeight}; }
    gfx::Format GetBackBufferFormat() override { return gfx::Format::X8R8G8B8; }
    uint16_t GetScreenWidth() override { return static_cast<uint16_t>(screenWidth); }
    uint16_t GetScreenHeight() override { return static_cast<uint16_t>(screenHeight); }
    uint32_t GetSampleRate() override { return 44100; }
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    int32_t ChangeDisplayMode(uint8_t, int32_t, int32_t) override { return 1; }
    void GetMousePosition(int16_t* x, int16_t* y) override {
        *x = mouseX;
        *y = mouseY;
    }
    int16_t GetWheelDelta() override { return wheelDelta; }
    uint16_t GetMouseKeyState() override { return mouseKeyState; }
    gfx::Device* GetDevice() override { return device; }
    FontManager* GetFontManager() override { return fonts; }
    uint32_t GetMultisampleType() override { return 0; }
    uint32_t GetMultisampleQuality() override { return 0; }

    int32_t debugMode = 0;
    int32_t screenWidth = 800, screenHeight = 600;
    int16_t mouseX = 0, mouseY = 0;
    int16_t wheelDelta = 0;
    uint16_t mouseKeyState = 0;
    gfx::Device* device = nullptr;
    FontManager* fonts = nullptr;
    IZipPackageManager* packages = nullptr;
};

// Installs the hooks for the life of the object and leaves the routing state clean before and after;
// the texture cache starts empty (a test before may have left pictures in it).
class HooksScope {
public:
    HooksScope() {
        ClearTextureCache();
        ResetEventRouting();
        ResetRenderStateStack();
        SetAppHooks(&hooks);
    }
    ~HooksScope() {
        SetAppHooks(nullptr);
        ResetEventRouting();
        ResetRenderStateStack();
    }
    TestAppHooks hooks;
};

// A null device of a size, for tests that record what is drawn.
inline gfx::Ref<gfx::NullDevice> MakeNullDevice(uint32_t width = 800, uint32_t height = 600) {
    gfx::PresentParams params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = gfx::Format::A8R8G8B8;
    gfx::Ref<gfx::NullDevice> device;
    EXPECT_EQ(gfx::NullDevice::Create(params, device.Out()), gfx::kOk);
    return device;
}

// Every event a window's callback receives, as (window name, kind, id, p1, p2).
struct RecordedEvent {
    std::string window;
    uint32_t kind;
    uint32_t id;
    EventParam p1, p2;
};

class EventLog {
public:
    static EventLog& Current() {
        static EventLog log;
        return log;
    }
    std::vector<RecordedEvent> events;
    // Windows whose callback answers 1 to a kind.
    std::map<std::string, std::vector<uint32_t>> answers;

    void Clear() {
        events.clear();
        answers.clear();
    }
    // The kinds a window received, in order.
    std::vector<uint32_t> KindsOf(const std::string& window) const {
        std::vector<uint32_t> kinds;
        for (const RecordedEvent& e : events) {
            if (e.window == window) {
                kinds.push_back(e.kind);
            }
        }
        return kinds;
    }
    // "window:kind" lines in order, for kinds of interest.
    std::vector<std::string> Sequence(const std::vector<uint32_t>& kinds) const {
        std::vector<std::string> lines;
        for (const RecordedEvent& e : events) {
            for (uint32_t k : kinds) {
                if (e.kind == k) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%s:%X", e.window.c_str(), k);
                    lines.push_back(buf);
                }
            }
        }
        return lines;
    }
};

inline int32_t RecordingCallback(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    EventLog& log = EventLog::Current();
    log.events.push_back({window->GetName(), EventKind(code), code & 0xFFFF, p1, p2});
    auto it = log.answers.find(window->GetName());
    if (it == log.answers.end()) {
        return 0;
    }
    for (uint32_t k : it->second) {
        if (k == EventKind(code)) {
            return 1;
        }
    }
    return 0;
}

// Writes a zip archive of named entries.
inline bool WriteZip(const std::string& path, const std::map<std::string, std::string>& entries) {
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zf == nullptr) {
        return false;
    }
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK) {
            zipClose(zf, nullptr);
            return false;
        }
        zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zf);
    }
    return zipClose(zf, nullptr) == ZIP_OK;
}

// The bytes of a PNG image of one colour.
inline std::string MakePng(uint32_t width, uint32_t height, uint32_t argb = 0xFFFFFFFFu) {
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice(64, 64);
    gfx::Ref<gfx::Texture> texture;
    EXPECT_EQ(device->CreateTexture(width, height, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, texture.Out()),
              gfx::kOk);
    gfx::LockedRect locked;
    if (texture->LockRect(0, &locked, nullptr, 0) == gfx::kOk) {
        for (uint32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            std::fill(row, row + width, argb);
        }
        texture->UnlockRect(0);
    }
    std::vector<uint8_t> png;
    EXPECT_EQ(gfx::SaveTextureToFileInMemory(&png, gfx::ImageFileFormat::Png, texture.Get()), gfx::kOk);
    return std::string(png.begin(), png.end());
}

// The number of draws a null device recorded.
inline size_t DrawCount(const gfx::NullDevice& device) {
    size_t n = 0;
    for (const gfx::DeviceCall& call : device.Calls()) {
        n += call.kind == gfx::CallKind::DrawPrimitiveUP ? 1 : 0;
    }
    return n;
}
