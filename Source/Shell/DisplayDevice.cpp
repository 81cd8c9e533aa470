// The window and device: creation at the game resolution, display-mode changes, loss, reset and
// release.
#include "Shell/DisplayDevice.h"

#include "Foundation/DebugLog.h"
#include "Graphics/ShipModelCache.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/GlContext.h"
#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/TextureIO.h"
#include "Rendra/ResourceManager.h"
#include "Shell/DeviceReport.h"
#include "Shell/StartupChecks.h"
#include "Shell/FrameDriver.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellState.h"
#include "Shell/ShipScreensLink.h"
#include "Shell/TavarinAppHooks.h"
#include "Window/AnimatedCursor.h"
#include "Window/FontManager.h"
#include "Window/InputTranslator.h"
#include "Window/MWin.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr uint32_t kDeviceClearColor = 0xFF0A0A0Au;

// Tells the user; without a display the message goes to the error output alone.
void ShowDisplayMessage(const char* title, const char* text, uint32_t flags) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    SDL_ShowSimpleMessageBox(flags, title, text, Shell().window);
}

// The largest multisample type the GL offers for the back buffer. A renderer that draws on the
// processor is offered none: there every sample multiplies the cost of a frame (four samples took
// the map from 17 frames a second to 6), which a graphics card does not pay.
int32_t DeviceMaxMultisample() {
    bool software = false;
    const std::vector<uint32_t> types = gfx::GlDevice::SupportedMultisampleTypes(&software);
    if (software) {
        DebugMessage("The renderer draws in software: no multisampling.");
        return 0;
    }
    return types.empty() ? 0 : static_cast<int32_t>(types.back());
}

gfx::Result FinishDeviceSetup() {
    ShellState& shell = Shell();
    if (CheckDeviceCaps() < 0) {
        DebugMessage("Errors found while checking caps. Aborting.");
        return gfx::kFail;
    }
    CreateAnimatedCursor();
    if (SetFullViewport() < 0) {
        DebugMessage("Failed to create viewport.");
    }
    SetProjection();
    shell.backBuffer = nullptr;
    if (shell.device->GetBackBuffer(0, shell.backBuffer.Out()) != gfx::kOk) {
        DebugMessage("Couldn't get backbuffer");
        return gfx::kFail;
    }
    gfx::SurfaceDesc desc;
    if (shell.backBuffer->GetDesc(&desc) == gfx::kOk) {
        shell.backBufferFormat = desc.format;
    } else {
        DebugMessage("Couldn't get description of back surface.");
    }
    shell.device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, kDeviceClearColor, 1.0f, 0);
    return gfx::kOk;
}

// A windowed game takes a caption and a frame, unless it is as wide or as tall as the desktop:
// then the window goes without them to the desktop's top left corner, so that the game's area fits.
void PlaceWindowedWindow() {
    ShellState& shell = Shell();
    SDL_SetWindowBordered(shell.window, SDL_TRUE);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(shell.window, &top, &left, &bottom, &right);
    DebugMessage("Border size reported as %d by %d", left + right, top + bottom);
    const int display = SDL_GetWindowDisplayIndex(shell.window);
    SDL_DisplayMode desktop{};
    shell.windowBorderless = SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0 &&
                             (desktop.w == shell.gameWidth || desktop.h == shell.gameHeight);
    if (shell.windowBorderless) {
        SDL_SetWindowBordered(shell.window, SDL_FALSE);
        SDL_SetWindowPosition(shell.window, 0, 0);
    }
}

// Full screen presents once per vertical blank; a window presents at once, as the desktop's
// compositor paces it anyway.
uint32_t PresentIntervalFor(int32_t fullScreen) {
    return fullScreen != 0 ? 1u : 0u;
}

void ChooseMultisample() {
    ShellState& shell = Shell();
    shell.maxMultisampleType = DeviceMaxMultisample();
    if (shell.maxMultisampleType < shell.switches.multisample) {
        shell.switches.multisample = 0;
        DebugMessage("Multisample Type chosen in prefs not supported. Disabling multisampling.");
    }
    shell.multisampleType = shell.switches.multisample;
    shell.multisampleQuality = 0;
    shell.multisampleEnabled = shell.multisampleType > 0 ? 1 : 0;
    DebugMessage("Using multilsample setting: %s", MultisampleTypeName(shell.multisampleType));
}
} // namespace

const char* MultisampleTypeName(int32_t type) {
    static const char* const kNames[] = {
        "D3DMULTISAMPLE_NONE",       "D3DMULTISAMPLE_NONMASKABLE", "D3DMULTISAMPLE_2_SAMPLES",
        "D3DMULTISAMPLE_3_SAMPLES",  "D3DMULTISAMPLE_4_SAMPLES",   "D3DMULTISAMPLE_5_SAMPLES",
        "D3DMULTISAMPLE_6_SAMPLES",  "D3DMULTISAMPLE_7_SAMPLES",   "D3DMULTISAMPLE_8_SAMPLES",
        "D3DMULTISAMPLE_9_SAMPLES",  "D3DMULTISAMPLE_10_SAMPLES",  "D3DMULTISAMPLE_11_SAMPLES",
        "D3DMULTISAMPLE_12_SAMPLES", "D3DMULTISAMPLE_13_SAMPLES",  "D3DMULTISAMPLE_14_SAMPLES",
        "D3DMULTISAMPLE_15_SAMPLES", "D3DMULTISAMPLE_16_SAMPLES",
    };
    return type >= 0 && type <= 16 ? kNames[type] : "Unknown Multisample Type";
}

namespace {
std::vector<DisplayModeSize> g_displayModes = {DisplayModeSize{}};
} // namespace

void BuildDisplayModeList() {
    g_displayModes.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        int32_t display = Shell().window != nullptr ? SDL_GetWindowDisplayIndex(Shell().window) : 0;
        int32_t count = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
        for (int32_t i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &mode) == 0) {
                g_displayModes.push_back({mode.w, mode.h});
            }
        }
    }
    std::sort(g_displayModes.begin(), g_displayModes.end(), [](const DisplayModeSize& a, const DisplayModeSize& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    g_displayModes.push_back({0, 0});
}

const std::vector<DisplayModeSize>& GetDisplayModeList() {
    return g_displayModes;
}

int32_t GetMaxMultisampleType() {
    return Shell().maxMultisampleType;
}

int32_t InitializeShell() {
    ShellState& shell = Shell();
    int32_t result;
    if (shell.switches.fullScreen != 0) {
        DebugMessage("Going Fullscreen");
        shell.fullScreen = 0;
        result = SetDisplayMode(shell.switches.fullScreen, shell.switches.displayWidth, shell.switches.displayHeight);
        DebugMessage("Now Fullscreen");
    } else {
        shell.fullScreen = 1;
        result = SetDisplayMode(0, shell.switches.displayWidth, shell.switches.displayHeight);
        DebugMessage("Now windowed.");
    }
    if (result != 0) {
        ShowDisplayMessage(GetWindowTitle().c_str(), "Failed to initialize display", SDL_MESSAGEBOX_WARNING);
        return 1;
    }
    MWin* root = GetDesktopWindow();
    root->SetPosition(0, 0);
    root->SetSize(static_cast<int16_t>(shell.gameWidth), static_cast<int16_t>(shell.gameHeight));
    DebugMessage("Shell initialization complete");
    return 0;
}

int32_t SetDisplayMode(int32_t fullScreen, int32_t width, int32_t height) {
    ShellState& shell = Shell();
    if (fullScreen == shell.fullScreen && width == shell.gameWidth && height == shell.gameHeight) {
        return 0;
    }
    shell.gameWidth = width;
    shell.gameHeight = height;
    DebugMessage("Preparing to change display settings.");
    return InitializeDirect3D(fullScreen);
}

int32_t InitializeDirect3D(int32_t fullScreen) {
    ShellState& shell = Shell();
    shell.fullScreen = fullScreen;
    if (CreateD3DDevice() < 0) {
        DebugMessage("InitializeDirect3D Failed.");
        return 1;
    }
    if (shell.window != nullptr) {
        if (fullScreen == 0) {
            PlaceWindowedWindow();
        }
        SDL_SetWindowGrab(shell.window, fullScreen != 0 ? SDL_TRUE : SDL_FALSE);
    }
    return 0;
}

gfx::Result CreateD3DDevice() {
    ShellState& shell = Shell();
    if (shell.device) {
        // A mode change keeps the device: every texture, font and mesh loaded on it stays valid
        // (a new device would leave the caches holding another context's objects). The window takes
        // the new size and mode and the back buffer is made again at the new size. A test's device
        // stands for the display and has no window of ours.
        if (!shell.externalDevice && shell.window != nullptr) {
            // Size first: a full screen window takes its display mode from its size.
            SDL_SetWindowSize(shell.window, shell.gameWidth, shell.gameHeight);
            SDL_SetWindowFullscreen(shell.window, shell.fullScreen != 0 ? SDL_WINDOW_FULLSCREEN : 0);
        }
        gfx::PresentParams params = shell.device->GetPresentParams();
        params.backBufferWidth = static_cast<uint32_t>(shell.gameWidth);
        params.backBufferHeight = static_cast<uint32_t>(shell.gameHeight);
        params.windowed = shell.fullScreen == 0;
        params.presentInterval = PresentIntervalFor(shell.fullScreen);
        shell.backBuffer = nullptr;
        if (shell.device->Reset(params) != gfx::kOk) {
            DebugMessage("Could not reset the render device to %ld x %ld.", static_cast<long>(shell.gameWidth),
                         static_cast<long>(shell.gameHeight));
            return gfx::kFail;
        }
        shell.presentParams = params;
        shell.deviceWidth = shell.gameWidth;
        shell.deviceHeight = shell.gameHeight;
        return FinishDeviceSetup();
    }
    gfx::GlDeviceParams params;
    params.present.backBufferWidth = static_cast<uint32_t>(shell.gameWidth);
    params.present.backBufferHeight = static_cast<uint32_t>(shell.gameHeight);
    params.present.windowed = shell.fullScreen == 0;
    params.present.presentInterval = PresentIntervalFor(shell.fullScreen);
    params.present.backBufferFormat = gfx::Format::X8R8G8B8;
    params.caption = GetWindowTitle();
    DebugMessage("Attempting to create D3DDevice at resolution %ld x %ld, Windowed: %lu",
                 static_cast<long>(shell.gameWidth), static_cast<long>(shell.gameHeight),
                 static_cast<unsigned long>(params.present.windowed ? 1 : 0));
    gfx::GlDevice* device = nullptr;
    std::string error;
    // Made without samples: what the GL offers is asked on the device's own context once it is
    // there (a context made only to ask took a noticeable share of the start).
    params.present.multisampleType = 0;
    if (gfx::GlDevice::Create(params, &device, &error) != gfx::kOk || device == nullptr) {
        DebugMessage("Could not create the render device.");
        if (gfx::IsNoDisplayError(error)) {
            ShowStartupError(("The game cannot open its window: " + error + ".").c_str());
        } else {
            ReportMissingGraphics(error);
            std::fprintf(stderr, "The game needs an OpenGL 4.5 core context: %s\n", error.c_str());
        }
        return gfx::kFail;
    }
    ChooseMultisample();
    // Each type the GL cannot make buffers of is tried again with one sample fewer; none is the last.
    while (shell.multisampleType > 0 && !device->DrawWithSamples(static_cast<uint32_t>(shell.multisampleType))) {
        --shell.multisampleType;
        shell.multisampleEnabled = shell.multisampleType > 0 ? 1 : 0;
    }
    shell.multisampleQuality = static_cast<int32_t>(device->GetPresentParams().multisampleQuality);
    shell.device = gfx::Ref<gfx::Device>::Adopt(device);
    shell.window = device->Window();
    shell.programIcon = SetProgramIcon(shell.window, kProgramIconPicture);
    shell.presentParams = device->GetPresentParams();
    shell.deviceWidth = shell.gameWidth;
    shell.deviceHeight = shell.gameHeight;
    BuildDisplayModeList();
    DebugMessage("Game Resolution: %ld x %ld", static_cast<long>(shell.gameWidth), static_cast<long>(shell.gameHeight));
    DebugMessage(shell.fullScreen == 0 ? "Running in windowed mode." : "Running fullscreen.");
    DebugMessage("HAL (hw vp): %.200s", device->Renderer().c_str());
    DebugMessage(shell.presentParams.presentInterval != 0 ? "D3DPRESENT_INTERVAL_DEFAULT"
                                                          : "D3DPRESENT_INTERVAL_IMMEDIATE");
    DebugMessage("Bit Depth: 32 bit.");
    if (shell.input == nullptr) {
        shell.input = std::make_unique<InputTranslator>(GetDesktopWindow());
    }
    return FinishDeviceSetup();
}

gfx::Result AdoptDevice(gfx::Device* device, int32_t width, int32_t height) {
    ShellState& shell = Shell();
    shell.externalDevice = true;
    shell.device = gfx::Ref<gfx::Device>::Share(device);
    shell.presentParams = device->GetPresentParams();
    shell.gameWidth = shell.deviceWidth = width;
    shell.gameHeight = shell.deviceHeight = height;
    shell.fullScreen = 0;
    if (shell.input == nullptr) {
        shell.input = std::make_unique<InputTranslator>(GetDesktopWindow());
    }
    MWin* root = GetDesktopWindow();
    root->SetPosition(0, 0);
    root->SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    return FinishDeviceSetup();
}

gfx::Result SetFullViewport() {
    ShellState& shell = Shell();
    if (!shell.device) {
        return gfx::kFail;
    }
    gfx::Viewport vp;
    vp.x = 0;
    vp.y = 0;
    vp.width = static_cast<uint32_t>(shell.deviceWidth);
    vp.height = static_cast<uint32_t>(shell.deviceHeight);
    vp.minZ = 0;
    vp.maxZ = 1;
    return shell.device->SetViewport(&vp);
}

gfx::Result SetProjection() {
    ShellState& shell = Shell();
    if (!shell.device || shell.deviceHeight <= 0) {
        return gfx::kOk;
    }
    gfx::Matrix projection;
    gfx::MatrixPerspectiveFovLH(&projection, 0.7853982f,
                                static_cast<float>(shell.deviceWidth) / static_cast<float>(shell.deviceHeight), 1.0f,
                                1000.0f);
    if (shell.device->SetTransform(gfx::TransformState::Projection, &projection) < 0) {
        DebugMessage("Failed to set projection matrix.");
    }
    return gfx::kOk;
}

void SetAmbientColor(uint32_t color) {
    if (Shell().device && Shell().device->SetRenderState(gfx::RenderState::Ambient, color) < 0) {
        DebugMessage("Failed to set ambient color.");
    }
}

void CreateAnimatedCursor() {
    ShellState& shell = Shell();
    if (shell.input) {
        shell.input->SetAnimatedCursor(nullptr);
    }
    shell.animatedCursor = std::make_unique<AnimatedCursor>(shell.device.Get(), "Gfx\\Cursors\\Default", "Arrow.png");
    if (shell.animatedCursor->GetStripSurface() == nullptr) {
        DebugMessage("The cursor strip Gfx\\Cursors\\Default\\Arrow.png is missing: the system cursor is used.");
    }
    if (shell.input && shell.switches.softwareCursor != 0) {
        shell.input->SetAnimatedCursor(shell.animatedCursor.get());
    }
}

bool SetProgramIcon(SDL_Window* window, const char* picture) {
    std::vector<uint8_t> bytes;
    gfx::DecodedImage image;
    if (window == nullptr || picture == nullptr || gfx::Failed(gfx::ReadFileBytes(picture, &bytes)) ||
        gfx::Failed(gfx::DecodeImage(bytes.data(), bytes.size(), &image)) || image.levels.empty() ||
        image.levels[0].pixels.empty()) {
        DebugMessage("The program's icon %s cannot be read: the window goes without it.",
                     picture != nullptr ? picture : "");
        return false;
    }
    gfx::ArgbImage& icon = image.levels[0];
    // The pixels are 32-bit ARGB words, as SDL's ARGB8888 format packs them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.data(), static_cast<int>(icon.width), static_cast<int>(icon.height), 32,
        static_cast<int>(icon.width * sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void OnDeviceLost() {
    ShellState& shell = Shell();
    // The ship model caches hold device objects of the ships' models; ship graphics that still
    // borrow a hierarchy keep it until they let go.
    FlushShipModelCaches(false);
    if (shell.animatedCursor) {
        shell.animatedCursor->OnLostDevice();
    }
    GetDesktopWindow()->OnLostDevice();
    if (shell.sprite) {
        shell.sprite->OnLostDevice();
    }
    if (shell.fonts) {
        shell.fonts->OnLostDevice();
    }
    // The cached textures, meshes, models and effects go last: the graphics above let go of theirs.
    InvalidateGlobalResourceManager(shell.device.Get());
}

void OnDeviceReset() {
    ShellState& shell = Shell();
    if (ValidateDevice() < 0) {
        return;
    }
    GetDesktopWindow()->OnResetDevice();
    // The battle's scene has rebuilt its ships above; the battle rebinds what it keeps of them.
    ShipScreens().RestoreBattleGraphics();
    if (shell.sprite) {
        shell.sprite->OnResetDevice();
    }
    if (shell.animatedCursor) {
        shell.animatedCursor->OnResetDevice(shell.device.Get());
    }
    if (shell.fonts) {
        shell.fonts->OnResetDevice();
    }
    // What the graphics above did not load again themselves comes back into the cache.
    RestoreGlobalResourceManager(shell.device.Get());
    if (shell.window != nullptr && shell.fullScreen != 0) {
        SDL_SetWindowGrab(shell.window, SDL_TRUE);
    }
}

gfx::Result ValidateDevice() {
    ShellState& shell = Shell();
    if (!shell.device) {
        return gfx::kFail;
    }
    gfx::Result level = shell.device->TestCooperativeLevel();
    if (level == gfx::kOk) {
        return gfx::kOk;
    }
    if (level == gfx::kDeviceLost) {
        return gfx::kFail;
    }
    if (level != gfx::kDeviceNotReset) {
        return gfx::kOk;
    }
    shell.backBuffer = nullptr;
    gfx::Result reset = shell.device->Reset(shell.presentParams);
    if (reset < 0) {
        DebugMessage("ValidateDevice::Reset");
        ShowFatalError(reset);
        PostQuit(static_cast<int32_t>(gfx::kFail));
        return gfx::kFail;
    }
    gfx::Result back = shell.device->GetBackBuffer(0, shell.backBuffer.Out());
    if (back < 0) {
        DebugMessage("ValidateDevice::GetBackBuffer");
        ShowFatalError(back);
        PostQuit(static_cast<int32_t>(gfx::kFail));
        return gfx::kFail;
    }
    shell.device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, kDeviceClearColor, 1.0f, 0);
    return gfx::kOk;
}

int32_t ReleaseDevice() {
    ShellState& shell = Shell();
    if (shell.input) {
        shell.input->SetAnimatedCursor(nullptr);
    }
    shell.animatedCursor.reset();
    shell.backBuffer = nullptr;
    shell.sprite = nullptr;
    // The desktop root outlives the shell and its sprite holds the device: let go of it here, or
    // the device (and its context) would only go when a later start makes a new sprite.
    GetDesktopWindow()->ReleaseSprite();
    shell.device = nullptr;
    shell.window = nullptr;
    return 0;
}

void ShowStartupError(const char* text) {
    DebugError("%s", text);
    ShowDisplayMessage("Halvane", text, SDL_MESSAGEBOX_ERROR);
}

void ShowFatalError(gfx::Result result) {
    char text[64];
    std::snprintf(text, sizeof text, "%s (0x%08X)", gfx::ResultName(result), static_cast<uint32_t>(result));
    DebugMessage("%s", text);
    ShowDisplayMessage("Fatal Error", text, SDL_MESSAGEBOX_ERROR);
}
