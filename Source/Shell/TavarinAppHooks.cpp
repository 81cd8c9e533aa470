// The game's application hooks and the shell accessors.
#include "Shell/TavarinAppHooks.h"

#include "Foundation/ZipPackage.h"

#include "Platform/Os/Paths.h"
#include "Shell/DamagedFiles.h"
#include "Shell/DisplayDevice.h"
#include "Shell/FrameDriver.h"
#include "Shell/ShellState.h"
#include "Window/InputTranslator.h"

// Answers the window library's questions by reading the shell's state at the moment of each call,
// so most answers follow changes such as a new window or screen size without being told. The start
// folder is the exception: it is taken once, when GameAppHooks first builds the single object, so
// that first call must come before anything changes the current folder. Mouse and 16-bit screen
// size questions pass through to free functions below, which other shell code can call directly.
CTavarinAppHooks::CTavarinAppHooks() : m_startDirectory(os::CurrentFolder()) {}

std::string CTavarinAppHooks::GetAppName() {
    return m_appName;
}
std::string CTavarinAppHooks::GetStartDirectory() {
    return m_startDirectory;
}
SDL_Window* CTavarinAppHooks::GetMainWindow() {
    return Shell().window;
}
// Just the value 1 counts as full screen; another non-zero value answers 0, unlike the debug
// switch below, where non-zero is enough.
int32_t CTavarinAppHooks::IsFullscreen() {
    return Shell().fullScreen == 1 ? 1 : 0;
}
int32_t CTavarinAppHooks::IsAppActive() {
    return Shell().appActive == 1 ? 1 : 0;
}
int32_t CTavarinAppHooks::IsDebugMode() {
    return Shell().switches.debug != 0 ? 1 : 0;
}
ScreenSize CTavarinAppHooks::GetScreenSize() {
    // Refilled on every call, so the member never gives back an old size.
    m_cached = {Shell().gameWidth, Shell().gameHeight};
    return m_cached;
}
gfx::Format CTavarinAppHooks::GetBackBufferFormat() {
    return Shell().backBufferFormat;
}
uint16_t CTavarinAppHooks::GetScreenWidth() {
    // The leading :: picks the free function. Without it the member would call itself without end.
    return ::GetScreenWidth();
}
uint16_t CTavarinAppHooks::GetScreenHeight() {
    return ::GetScreenHeight();
}
uint32_t CTavarinAppHooks::GetSampleRate() {
    return 44100;
}
IZipPackageManager* CTavarinAppHooks::GetPackageFileSystem() {
    // The layout packages are zip files: their pictures are read through one package manager,
    // opened on first use and kept for the run.
    static IZipPackageManager* packages = nullptr;
    // A failed creation puts the pointer back to null, so the caller gets null and the next call
    // tries again.
    if (packages == nullptr && !CreateZipPackageManager(&packages)) {
        packages = nullptr;
    }
    return packages;
}
int32_t CTavarinAppHooks::ChangeDisplayMode(uint8_t fullScreen, int32_t width, int32_t height) {
    // SetDisplayMode reports success as 0, while the library expects 1 for success, so the result
    // is turned round.
    return SetDisplayMode(fullScreen, width, height) == 0 ? 1 : 0;
}
void CTavarinAppHooks::GetMousePosition(int16_t* x, int16_t* y) {
    ::GetMousePosition(x, y);
}
int16_t CTavarinAppHooks::GetWheelDelta() {
    return ::GetWheelDelta();
}
uint16_t CTavarinAppHooks::GetMouseKeyState() {
    return ::GetMouseKeyState();
}
gfx::Device* CTavarinAppHooks::GetDevice() {
    // Lends the pointer while the shell keeps ownership; it is null while the shell holds no
    // device.
    return Shell().device.Get();
}
FontManager* CTavarinAppHooks::GetFontManager() {
    return Shell().fonts.get();
}
uint32_t CTavarinAppHooks::GetMultisampleType() {
    return static_cast<uint32_t>(Shell().multisampleType);
}
uint32_t CTavarinAppHooks::GetMultisampleQuality() {
    return static_cast<uint32_t>(Shell().multisampleQuality);
}

void CTavarinAppHooks::ReportUnreadableFile(UnreadableFile kind, const char* path) {
    // A null path becomes an empty text, since a std::string cannot be built from null.
    ReportDamagedGameFile(kind, path != nullptr ? path : "");
}

CTavarinAppHooks& GameAppHooks() {
    static CTavarinAppHooks hooks;
    return hooks;
}

const char* GetWindowClassName() {
    return "Vekran2";
}

std::string GetWindowTitle() {
    return GameAppHooks().GetAppName() + " " + GetVersionString() + " ";
}

bool IsInitialWindowsCreated() {
    return Shell().initialWindows != 0;
}

char LetterForIndex(int32_t index, bool zeroBased) {
    // 65 is 'A'. Index 0 zero-based and index 1 one-based both give 'A', and 25 or 26 gives 'Z'.
    // The range is not checked: zero-based 26 gives '['.
    return static_cast<char>(zeroBased ? 65 + index : 64 + index);
}

uint16_t GetScreenWidth() {
    return static_cast<uint16_t>(Shell().gameWidth);
}
uint16_t GetScreenHeight() {
    return static_cast<uint16_t>(Shell().gameHeight);
}
uint16_t GetMouseKeyState() {
    // Before the input translator exists, or once it is gone, the mouse reads as no keys, position
    // 0, 0 and no wheel movement.
    return Shell().input ? Shell().input->GetMouseKeyState() : 0;
}
void GetMousePosition(int16_t* x, int16_t* y) {
    if (Shell().input) {
        Shell().input->GetMousePosition(x, y);
    } else {
        *x = *y = 0;
    }
}
int16_t GetWheelDelta() {
    return Shell().input ? Shell().input->GetWheelDelta() : 0;
}
const std::string& GetCommandLineBuffer() {
    return Shell().commandLine;
}
SDL_Window* GetMainWindow() {
    return Shell().window;
}
int32_t GetPreferredColorDepth() {
    // The same depth that WarnAboutDesktopMode accepts without a message.
    return 32;
}
