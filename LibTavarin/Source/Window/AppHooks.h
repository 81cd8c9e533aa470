// What the window library asks of the program that uses it: the main window, the screen size, the
// device, the mouse state, the package file system, the font manager and the display mode, all
// through one hooks object that the program installs. Until it does, the library's own hooks answer
// from the display-mode record (800 x 600) with no device and no packages.
#pragma once

#include "Platform/Gfx/GfxTypes.h"

#include <cstdint>
#include <string>

class FontManager;
class IZipPackageManager;
struct SDL_Window;
namespace gfx {
class Device;
}

struct ScreenSize {
    int32_t width = 0, height = 0;
};

// One notch of the mouse wheel in GetWheelDelta's units.
constexpr int16_t kWheelNotch = 120;

class ITavarinAppHooks {
public:
    virtual ~ITavarinAppHooks() = default;

    virtual std::string GetAppName() = 0;
    // The folder the process started in, whatever the current folder is now.
    virtual std::string GetStartDirectory() = 0;
    virtual SDL_Window* GetMainWindow() = 0;
    virtual int32_t IsFullscreen() = 0;
    virtual int32_t IsAppActive() = 0;
    // 1 when the layout parser should report more.
    virtual int32_t IsDebugMode() = 0;
    virtual ScreenSize GetScreenSize() = 0;
    virtual gfx::Format GetBackBufferFormat() = 0;
    virtual uint16_t GetScreenWidth() = 0;
    virtual uint16_t GetScreenHeight() = 0;
    virtual uint32_t GetSampleRate() = 0;
    // Layout packages and their images are read through it; null when none is open.
    virtual IZipPackageManager* GetPackageFileSystem() = 0;
    // 1 when the mode was applied or nothing had to change, 0 when the device could not start in it.
    virtual int32_t ChangeDisplayMode(uint8_t fullScreen, int32_t width, int32_t height) = 0;
    // The last mouse position in client coordinates.
    virtual void GetMousePosition(int16_t* x, int16_t* y) = 0;
    // The last wheel delta, 120 a notch.
    virtual int16_t GetWheelDelta() = 0;
    // The button and modifier flags of the last mouse event.
    virtual uint16_t GetMouseKeyState() = 0;
    // Null before the device exists.
    virtual gfx::Device* GetDevice() = 0;
    virtual FontManager* GetFontManager() = 0;
    virtual uint32_t GetMultisampleType() = 0;
    virtual uint32_t GetMultisampleQuality() = 0;
    // A file the library needed and could not read (missing or damaged): a layout package, whose
    // window then lacks its controls, or a picture, left out. The program logs it and may tell the
    // user; nothing by default.
    enum class UnreadableFile { Layout, Picture };
    virtual void ReportUnreadableFile(UnreadableFile /*kind*/, const char* /*path*/) {}
};

// The library's own hooks: answers from the display-mode record, and nothing the program owns (no
// window, device, packages or fonts). A tool derives from it to answer only what it has.
class LibraryAppHooks : public ITavarinAppHooks {
public:
    LibraryAppHooks();

    std::string GetAppName() override;
    std::string GetStartDirectory() override;
    SDL_Window* GetMainWindow() override;
    int32_t IsFullscreen() override;
    int32_t IsAppActive() override;
    int32_t IsDebugMode() override;
    ScreenSize GetScreenSize() override;
    gfx::Format GetBackBufferFormat() override;
    uint16_t GetScreenWidth() override;
    uint16_t GetScreenHeight() override;
    uint32_t GetSampleRate() override;
    IZipPackageManager* GetPackageFileSystem() override;
    int32_t ChangeDisplayMode(uint8_t fullScreen, int32_t width, int32_t height) override;
    void GetMousePosition(int16_t* x, int16_t* y) override;
    int16_t GetWheelDelta() override;
    uint16_t GetMouseKeyState() override;
    gfx::Device* GetDevice() override;
    FontManager* GetFontManager() override;
    uint32_t GetMultisampleType() override;
    uint32_t GetMultisampleQuality() override;

private:
    std::string m_start;
};

// The installed hooks, else the library's own; never null.
ITavarinAppHooks* GetAppHooks();
// Installs the program's hooks (the caller keeps them alive); null goes back to the library's own.
void SetAppHooks(ITavarinAppHooks* hooks);

// The display mode the program runs in: 800 x 600 windowed until the program changes it.
struct WindowDisplayMode {
    int32_t width = 800;
    int32_t height = 600;
    int32_t fullScreen = 0;
};
WindowDisplayMode& GetWindowDisplayMode();
