// The hooks holder and the library's own hooks.
#include "Window/AppHooks.h"

#include "Platform/Os/Paths.h"

LibraryAppHooks::LibraryAppHooks() : m_start(os::CurrentFolder()) {}

std::string LibraryAppHooks::GetAppName() {
    return "Halvane";
}
std::string LibraryAppHooks::GetStartDirectory() {
    return m_start;
}
SDL_Window* LibraryAppHooks::GetMainWindow() {
    return nullptr;
}
int32_t LibraryAppHooks::IsFullscreen() {
    return GetWindowDisplayMode().fullScreen;
}
int32_t LibraryAppHooks::IsAppActive() {
    return 1;
}
int32_t LibraryAppHooks::IsDebugMode() {
    return 0;
}
ScreenSize LibraryAppHooks::GetScreenSize() {
    return {GetWindowDisplayMode().width, GetWindowDisplayMode().height};
}
gfx::Format LibraryAppHooks::GetBackBufferFormat() {
    return gfx::Format::X8R8G8B8;
}
uint16_t LibraryAppHooks::GetScreenWidth() {
    return static_cast<uint16_t>(GetWindowDisplayMode().width);
}
uint16_t LibraryAppHooks::GetScreenHeight() {
    return static_cast<uint16_t>(GetWindowDisplayMode().height);
}
uint32_t LibraryAppHooks::GetSampleRate() {
    return 44100;
}
IZipPackageManager* LibraryAppHooks::GetPackageFileSystem() {
    return nullptr;
}
int32_t LibraryAppHooks::ChangeDisplayMode(uint8_t fullScreen, int32_t width, int32_t height) {
    WindowDisplayMode& mode = GetWindowDisplayMode();
    mode.fullScreen = fullScreen;
    mode.width = width;
    mode.height = height;
    return 1;
}
void LibraryAppHooks::GetMousePosition(int16_t* x, int16_t* y) {
    if (x != nullptr) {
        *x = 0;
    }
    if (y != nullptr) {
        *y = 0;
    }
}
int16_t LibraryAppHooks::GetWheelDelta() {
    return 0;
}
uint16_t LibraryAppHooks::GetMouseKeyState() {
    return 0;
}
gfx::Device* LibraryAppHooks::GetDevice() {
    return nullptr;
}
FontManager* LibraryAppHooks::GetFontManager() {
    return nullptr;
}
uint32_t LibraryAppHooks::GetMultisampleType() {
    return 0;
}
uint32_t LibraryAppHooks::GetMultisampleQuality() {
    return 0;
}

namespace {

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
