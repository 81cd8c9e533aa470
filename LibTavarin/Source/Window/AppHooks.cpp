// The hooks holder and the library's own hooks.
#include "Window/AppHooks.h"

#include "Platform/Os/Paths.h"

namespace {

// Answers from the display-mode record; everything the program owns is absent.
class LibraryAppHooks final : public ITavarinAppHooks {
public:
    LibraryAppHooks() : m_start(os::CurrentFolder()) {}

    std::string GetAppName() override { return "Halvane"; }
    std::string GetStartDirectory() override { return m_start; }
    SDL_Window* GetMainWindow() override { return nullptr; }
    int32_t IsFullscreen() override { return GetWindowDisplayMode().fullScreen; }
    int32_t IsAppActive() override { return 1; }
    int32_t IsDebugMode() override { return 0; }
    ScreenSize GetScreenSize() override { return {GetWindowDisplayMode().width, GetWindowDisplayMode().height}; }
    gfx::Format GetBackBufferFormat() override { return gfx::Format::X8R8G8B8; }
    uint16_t GetScreenWidth() override { return static_cast<uint16_t>(GetWindowDisplayMode().width); }
    uint16_t GetScreenHeight() override { return static_cast<uint16_t>(GetWindowDisplayMode().height); }
    uint32_t GetSampleRate() override { return 44100; }
    IZipPackageManager* GetPackageFileSystem() override { return nullptr; }
    int32_t ChangeDisplayMode(uint8_t fullScreen, int32_t width, int32_t height) override {
        WindowDisplayMode& mode = GetWindowDisplayMode();
        mode.fullScreen = fullScreen;
        mode.width = width;
        mode.height = height;
        return 1;
    }
    void GetMousePosition(int16_t* x, int16_t* y) override {
        if (x != nullptr) {
            *x = 0;
        }
        if (y != nullptr) {
            *y = 0;
        }
    }
    int16_t GetWheelDelta() override { return 0; }
    uint16_t GetMouseKeyState() override { return 0; }
    gfx::Device* GetDevice() override { return nullptr; }
    FontManager* GetFontManager() override { return nullptr; }
    uint32_t GetMultisampleType() override { return 0; }
    uint32_t GetMultisampleQuality() override { return 0; }

private:
    std::string m_start;
};

ITavarinAppHooks* g_installedHooks = nullptr;

} // namespace

ITavarinAppHooks* GetAppHooks() {
    if (g_installedHooks != nullptr) {
        return g_installedHooks;
    }
    static LibraryAppHooks* own = new LibraryAppHooks();
    return own;
}

void SetAppHooks(ITavarinAppHooks* hooks) {
    g_installedHooks = hooks;
}

WindowDisplayMode& GetWindowDisplayMode() {
    static WindowDisplayMode* mode = new WindowDisplayMode();
    return *mode;
}
