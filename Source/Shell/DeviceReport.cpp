// The device capability report, the system report and version texts.
#include "Shell/DeviceReport.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/GlDevice.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellState.h"
#include "Shell/StartupChecks.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
// The first line of /proc/cpuinfo or /proc/meminfo whose name matches, without the name.
std::string ProcFileValue(const char* path, const char* name) {
    std::ifstream in(path); // plain path: the system's own /proc files
    for (std::string line; std::getline(in, line);) {
        // The name must stand at the very start of the line, so "model name" does not stop at a
        // line that only says "model". From "MemTotal:   16000 kB" the result is "16000 kB". A
        // file that cannot be opened yields no lines and so an empty text.
        if (line.rfind(name, 0) == 0) {
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t start = line.find_first_not_of(" \t", colon + 1);
                return start == std::string::npos ? std::string() : line.substr(start);
            }
        }
    }
    return {};
}

bool HasColourCursor() {
    // Drivers without a screen (off-screen, dummy) show no cursor of their own.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is running, which must be ruled out before strcmp and
    // counts as no colour cursor.
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Called only after CheckDeviceCaps has read the same capabilities successfully, so the result of
// this second read is not tested. The renderer's name is logged only for a GlDevice.
void LogDeviceDetails(gfx::Device* device) {
    gfx::DeviceCaps caps;
    device->GetDeviceCaps(&caps);
    if (auto* gl = dynamic_cast<gfx::GlDevice*>(device)) {
        DebugMessage("Renderer: %s", gl->Renderer().c_str());
    }
    DebugMessage("Max Texture Dimensions: %lu x %lu", static_cast<unsigned long>(caps.maxTextureWidth),
                 static_cast<unsigned long>(caps.maxTextureHeight));
    DebugMessage("Max Texture Blend Stages: %lu", static_cast<unsigned long>(caps.maxTextureBlendStages));
    DebugMessage("Max Simultaneous Textures: %lu", static_cast<unsigned long>(caps.maxSimultaneousTextures));
    DebugMessage("Max Active Lights: %lu", static_cast<unsigned long>(caps.maxActiveLights));
    DebugMessage("Max Point Size: %f", caps.maxPointSize);
    DebugMessage(caps.nonPow2Textures ? "Device supports textures of any size."
                                      : "Device needs textures with sides of powers of two.");
    DebugMessage(caps.pointSprites ? "Device draws point sprites." : "Device cannot draw point sprites.");
}
// A desktop pixel's size in bits: a format of 24 colour bits in four bytes is a 32-bit desktop.
int32_t DesktopColourDepth(uint32_t format) {
    return static_cast<int32_t>(SDL_BYTESPERPIXEL(format)) * 8;
}
} // namespace

gfx::Result CheckDeviceCaps() {
    ShellState& shell = Shell();
    DebugMessage("*********Checking D3DDevice Caps***********************");
    if (!shell.device) {
        return gfx::kFail;
    }
    gfx::DeviceCaps caps;
    // Negative results are failures, so a non-negative code other than 0 still goes on.
    if (shell.device->GetDeviceCaps(&caps) < 0) {
        DebugMessage("Fatal Error checking device caps.");
        return gfx::kFail;
    }
    // The cursor choice stands before the debug switch is looked at because it changes what the
    // player sees, not just the log. Moving it below that return would leave the drawn cursor on
    // whenever debug is 0.
    if (HasColourCursor()) {
        DebugMessage("A full-color cursor is supported in hardware at high and low resolution modes.");
    } else {
        DebugMessage("Hardware does not support a color cursor.");
        // The drawn cursor goes and the system cursor is shown again in its place.
        SetSoftwareCursor(0);
    }
    if (shell.switches.debug == 0) {
        return gfx::kOk;
    }
    LogDeviceDetails(shell.device.Get());
    DebugMessage("*********End Check D3DDevice Caps***********************");
    return gfx::kOk;
}

void LogSystemReport() {
    DebugMessage("*********System info follows.*********");
    utsname name{};
    if (uname(&name) == 0) {
        RawDebugMessage("Machine Name: %s", name.nodename);
        RawDebugMessage("Operating System: %s %s %s", name.sysname, name.release, name.machine);
    }
    RawDebugMessage("Processor: %s", ProcFileValue("/proc/cpuinfo", "model name").c_str());
    RawDebugMessage("Physical Memory: %s", ProcFileValue("/proc/meminfo", "MemTotal").c_str());
    const char* video = SDL_GetCurrentVideoDriver();
    RawDebugMessage("Video Driver: %s", video != nullptr ? video : "none");
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        RawDebugMessage("Current Display Mode: %d x %d (%d bit) (%dHz)", mode.w, mode.h,
                        DesktopColourDepth(mode.format), mode.refresh_rate);
        // Uses the mode just read, so the warning is skipped when SDL cannot tell the desktop
        // mode. Only display 0 is looked at.
        WarnAboutDesktopMode(mode.w, mode.h, DesktopColourDepth(mode.format));
    }
    // A dynamic_cast of a null pointer gives null, so the report can also run before a device
    // exists; it then leaves out the driver check.
    if (const auto* gl = dynamic_cast<const gfx::GlDevice*>(Shell().device.Get())) {
        ReportGraphicsDriver(gl->DriverInfo());
    }
    const char* audio = SDL_GetCurrentAudioDriver();
    RawDebugMessage("Sound Driver: %s", audio != nullptr ? audio : "none");
    DebugMessage("*********END system info.*********");
}

// Walks the text once, with n marking where the current run of digits starts; a letter or a dot
// ends the run. "1.80c.096" gives 1 at the first dot, 80 and 3 at the "c", nothing at the second
// dot because the run is empty, and 96 at the end.
void ParseVersionString(const char* text, std::vector<int32_t>& out) {
    out.clear();
    if (text == nullptr) {
        return;
    }
    // The added dot closes the last number, which would otherwise never be pushed. It counts as a
    // dot too: "1.80" becomes "1.80." and gives 1, 80, 0.
    std::string copy = std::string(text) + ".";
    size_t n = 0;
    int32_t dots = 0;
    bool letter = false;
    for (size_t i = 0; i < copy.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(copy[i]);
        if (std::isalpha(ch)) {
            letter = true;
            if (i > n) {
                // atoi stops at the first character that is not a digit, so it reads just this run
                // although the rest of the text follows. It reads decimal, so "096" is 96.
                out.push_back(std::atoi(copy.c_str() + n));
            }
            out.push_back(std::toupper(ch) - 'A' + 1);
            n = i + 1;
        } else if (ch == '.') {
            ++dots;
            if (i > n) {
                out.push_back(std::atoi(copy.c_str() + n));
            }
            // The 0 fills the letter's place so that later numbers keep their positions:
            // "1.80.096" gives 1, 80, 0, 96 and lines up with 1, 80, 3, 96 when the two are
            // compared.
            if (dots == 2 && !letter) {
                out.push_back(0);
            }
            n = i + 1;
        }
    }
}

bool IsVersionOlder(const std::vector<int32_t>& installed, const std::vector<int32_t>& required) {
    size_t count = std::min(installed.size(), required.size());
    for (size_t i = 0; i < count; ++i) {
        // The first difference settles it: 1, 80, 0, 96 is older than 1, 80, 3, 1 because 0 < 3,
        // and the 96 is not looked at.
        if (installed[i] != required[i]) {
            return installed[i] < required[i];
        }
    }
    // Lists that agree over their shared length are not older, so 1 against 1, 80, 0 gives false,
    // as does an empty list against anything.
    return false;
}
