// The desktop root's event handler: keys to the focused window and then to the key maps,
// screenshots on Ctrl+Print Screen, the tooltip's hide request, and the end of a full-screen movie.
// Screenshots go to "<user folder>\ScreenShots" under names no earlier shot has.
#pragma once

#include "Window/WindowEvents.h"

#include <cstdint>
#include <string>

class MWin;

// The key code of Print Screen.
constexpr uint32_t kPrintScreenKey = 44;

int32_t DesktopEventHandler(MWin* window, uint32_t code, EventParam p1, EventParam p2);

// The extension of a screenshot format (0 jpg, 1 bmp, 2 tga, 3 png, 4 dib), empty for another.
const char* ScreenshotExtension(int32_t format);
// "<folder>XR2VO_<civilization>_<time>.<ext>" (the civilization left out when empty or not a valid
// file name), with "_2", "_3", ... added before the extension while a file of that name exists.
std::string ScreenshotFileName(const std::string& folder, const std::string& civilization, int64_t seconds,
                               const char* extension);
// Takes a screenshot into the user folder; the path written, or empty when nothing was written.
std::string TakeScreenshot();
// Writes what was last presented to an image file (its format by the extension); false on failure.
bool WriteScreenshotFile(const std::string& path);
