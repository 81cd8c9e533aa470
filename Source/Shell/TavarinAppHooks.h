// The game's answers to the window library: its name, start folder, window, device, screen size,
// mouse state, fonts and display-mode changes, all read from the shell's state. One object for the
// whole run, installed with SetAppHooks at start-up.
#pragma once

#include "Window/AppHooks.h"

#include <string>

class CTavarinAppHooks : public ITavarinAppHooks {
public:
    CTavarinAppHooks();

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
    void ReportUnreadableFile(UnreadableFile kind, const char* path) override;

private:
    std::string m_appName = "Vekran2";
    std::string m_startDirectory;
    ScreenSize m_cached;
};

// The one hooks object of the program.
CTavarinAppHooks& GameAppHooks();

// Shell accessors other parts call.
const char* GetWindowClassName();
std::string GetWindowTitle();
bool IsInitialWindowsCreated();
char LetterForIndex(int32_t index, bool zeroBased);
uint16_t GetScreenWidth();
uint16_t GetScreenHeight();
uint16_t GetMouseKeyState();
void GetMousePosition(int16_t* x, int16_t* y);
int16_t GetWheelDelta();
const std::string& GetCommandLineBuffer();
SDL_Window* GetMainWindow();
int32_t GetPreferredColorDepth();
