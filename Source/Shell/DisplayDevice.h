// The game's window and its device: made once at start-up at the game resolution (windowed or full
// screen), made again when the display mode changes, and taken through loss, reset and release.
#pragma once

#include "Platform/Gfx/Device.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

// 0 when the window and device stand, 1 when the display could not be started (the user has been
// told "Failed to initialize display").
int32_t InitializeShell();
// Applies a mode when any of the three differs from the current one: the result of
// InitializeDirect3D when it ran, else 0.
int32_t SetDisplayMode(int32_t fullScreen, int32_t width, int32_t height);
// 0 on success, 1 on failure.
int32_t InitializeDirect3D(int32_t fullScreen);
gfx::Result CreateD3DDevice();
// Hands the shell a device made elsewhere (tests make a null device) at a game resolution, and
// runs the steps that follow device creation.
gfx::Result AdoptDevice(gfx::Device* device, int32_t width, int32_t height);

gfx::Result SetFullViewport();
gfx::Result SetProjection();
void SetAmbientColor(uint32_t color);
void CreateAnimatedCursor();
// The install folder's picture of the program's icon.
inline constexpr const char* kProgramIconPicture = "Gfx\\ProgramIcon.png";
// Gives the window the picture as its icon; false (logged) when the picture cannot be read.
bool SetProgramIcon(SDL_Window* window, const char* picture);
// The name of a multisample type as the log writes it.
const char* MultisampleTypeName(int32_t type);
int32_t GetMaxMultisampleType();

// The display's modes as (width, height) pairs, sorted by width then height (one pair for each mode
// the display lists, so a size can repeat) and ended by (0, 0): what the options screens offer.
struct DisplayModeSize {
    int32_t width = 0, height = 0;
    bool operator==(const DisplayModeSize&) const = default;
};
void BuildDisplayModeList();
const std::vector<DisplayModeSize>& GetDisplayModeList();

// Device loss: what lives in device memory is released, the device reset with the parameters it
// was made with, and the released objects restored.
void OnDeviceLost();
void OnDeviceReset();
// 0 when the device is usable, kFail while it is lost or when its reset failed (the program then
// quits).
gfx::Result ValidateDevice();
int32_t ReleaseDevice();
// Logs a fatal device result and shows it to the user.
void ShowFatalError(gfx::Result result);
// Tells the user why the program cannot go on (a message box, and the error output and the debug
// log).
void ShowStartupError(const char* text);
