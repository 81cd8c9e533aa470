// The start-up's warnings about the earlier games' versions and the desktop's mode.
#include "Shell/StartupChecks.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RegistryValues.h"
#include "Platform/Gfx/GlContext.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/RegistryStore.h"
#include "Rules/RegistryGameFolders.h"
#include "Shell/DeviceReport.h"

#include <string>
#include <utility>
#include <vector>

namespace {
constexpr const char* kWarningCaption = "Vekran2";
// The maker's download service has no address of its own yet: a name under the reserved ".example"
// domain, which no one can register, stands where the real one will go.
constexpr const char* kDownloadAddress = " ( https://central.quillon.example/downloads )";
// This text and the next serve both RecordBundledGames, which writes them, and
// CheckPrerequisiteGames, which requires them. A record written here therefore equals the
// requirement and passes the later check; raising one makes existing records with the old text
// subject to the version comparison.
constexpr const char* kBaseGameVersion = "1.50.128";
constexpr const char* kExpansionVersion = "1.80c.096";
// Size of the buffer in InstalledVersion, whose read is bounded by sizeof, so the two change
// together.
constexpr uint32_t kVersionTextSize = 64;
constexpr const char* kRequiredGraphics = "OpenGL 4.5";
constexpr const char* kGraphicsDriverAddress = "https://docs.mesa3d.org/download.html";
// Below this much memory of its own a card may not hold the map's textures.
constexpr int32_t kLeastVideoMemoryMb = 32;
// Name of the settings value that marks the low-memory warning as shown. Under another name,
// players already warned would see the box once more.
constexpr const char* kLowVideoMemoryShown = "RAM32MBCheck";

void ShowStartupWarning(const std::string& text) {
    os::ShowMessageBox(text, kWarningCaption, os::MessageBoxIcon::Error);
    // The text goes through "%s" so that a percent sign in it is not taken as a format.
    DebugMessage("%s", text.c_str());
}

// The version text of an installation, or empty when it cannot be read.
std::string InstalledVersion(const std::string& key) {
    char text[kVersionTextSize] = {};
    // On a failed read the buffer is ignored and the result is empty. A stored but empty version
    // gives the same result, so callers treat both as not installed.
    return ReadRegistryString(text, sizeof text, os::RegistryRoot::LocalMachine, key.c_str(), "Version") ? text : "";
}

// Both texts are parsed into lists of integers first, so IsVersionOlder compares parsed parts and
// not characters.
bool IsOlderThan(const std::string& installed, const char* required) {
    std::vector<int32_t> have;
    std::vector<int32_t> need;
    ParseVersionString(installed.c_str(), have);
    ParseVersionString(required, need);
    return IsVersionOlder(have, need);
}

// Warns about one earlier game: not installed, or older than the version needed; true when warned.
bool CheckEarlierGame(const std::string& key, const char* name, const char* required) {
    // The missing case must come first: an empty text has no version to compare, and returning
    // there keeps one game from giving two warnings.
    const std::string installed = InstalledVersion(key);
    if (installed.empty()) {
        ShowStartupWarning(std::string("Vekranis 2: ") + name +
                           " was not detected and may need to be re-installed. Please download the latest version "
                           "from Quillon Central." +
                           kDownloadAddress);
        return true;
    }
    // An exact match is accepted without parsing: "1.50.128" against kBaseGameVersion stops at the
    // first test. Other texts are warned about when they compare as older, so a newer version
    // passes.
    if (installed != required && IsOlderThan(installed, required)) {
        ShowStartupWarning(std::string("Vekranis 2: ") + name + " needs to be updated to version " + required +
                           " or higher in order to run Velmora of the Ossen. Please download the latest version "
                           "from Quillon Central." +
                           kDownloadAddress);
        return true;
    }
    return false;
}
} // namespace

// Has to run before CheckPrerequisiteGames if a fresh install is to start without warnings, since
// that check reads the same keys.
bool RecordBundledGames() {
    const std::string key = RegistryGameFolders::GetRegistryKey();
    bool written = false;
    // The expansion's record is a subkey of the base game's key. The path must stay the same as
    // the one CheckPrerequisiteGames builds, or the check would not find what is written here.
    for (const auto& [game, version] : {std::pair<std::string, const char*>{key, kBaseGameVersion},
                                        std::pair<std::string, const char*>{key + "\\VornOriel", kExpansionVersion}}) {
        // The order of the tests matters: a version already present ends the chain before anything
        // is written, and the key is created before its value. A failure leaves this game
        // unrecorded, and the loop still goes on to the other one.
        if (InstalledVersion(game).empty() && os::RegistryCreateKey(os::RegistryRoot::LocalMachine, game) &&
            os::RegistryWriteString(os::RegistryRoot::LocalMachine, game, "Version", version)) {
            DebugMessage("Recorded the bundled game %s at version %s.", game.c_str(), version);
            written = true;
        }
    }
    return written;
}

bool CheckPrerequisiteGames() {
    const std::string key = RegistryGameFolders::GetRegistryKey();
    // Both results are taken before they are combined. Calling the checks inside the || would skip
    // the expansion's check, and its message, once the base game had warned.
    const bool baseWarned = CheckEarlierGame(key, "Kesh Varins", kBaseGameVersion);
    const bool expansionWarned = CheckEarlierGame(key + "\\VornOriel", "Vorn Oriel", kExpansionVersion);
    return baseWarned || expansionWarned;
}

bool WarnAboutDesktopMode(int32_t width, int32_t height, int32_t depth) {
    bool warned = false;
    // Either side being short is enough: 1280 x 720 warns because 720 is below 768, while exactly
    // 1024 x 768 passes.
    if (width < 1024 || height < 768) {
        os::ShowMessageBox("Your desktop resolution is currently set to " + std::to_string(width) + " x " +
                               std::to_string(height) +
                               ".  The minimum supported resolution for Vekranis II is 1024 x 768. Right click on your "
                               "desktop and choose properties, and then click on the settings tab to adjust your "
                               "desktop resolution.",
                           kWarningCaption, os::MessageBoxIcon::Error);
        warned = true;
    }
    // Tested apart from the size, so an 800 x 600 desktop in 16 bit gets two boxes, and 1920 x
    // 1080 in 16 bit just this one.
    if (depth != 32) {
        os::ShowMessageBox("Your desktop color depth is currently set to " + std::to_string(depth) +
                               " bit.  Vekranis II runs best in 32 bit color. To change your desktop color, right "
                               "click on your desktop and choose properties, and then click on the settings tab.",
                           kWarningCaption, os::MessageBoxIcon::Error);
        warned = true;
    }
    return warned;
}

bool ReportGraphicsDriver(const gfx::GlDriverInfo& info) {
    RawDebugMessage("Display Info");
    RawDebugMessage("Display device %lu:", 1ul);
    RawDebugMessage("Card Name: %s", info.renderer.c_str());
    RawDebugMessage("Manufacturer: %s", info.vendor.c_str());
    // A negative amount means that the driver's memory is not known. Zero is a real reading: it is
    // logged as "0 MB" and counts as too little below.
    const std::string memory = info.videoMemoryMb >= 0 ? std::to_string(info.videoMemoryMb) + " MB" : "unknown";
    RawDebugMessage("Display Memory: %s", memory.c_str());
    RawDebugMessage("Driver Version: %s", info.version.c_str());
    DebugMessage("OpenGL Acceleration Enabled: %s", info.accelerated ? "Yes" : "No");
    RawDebugMessage(" ");
    bool warned = false;
    const std::string key = RegistryGameFolders::GetRegistryKey();
    uint32_t shownBefore = 0;
    // Unknown memory never warns; 31 MB does and 32 does not. The settings store is asked last,
    // only for a card with too little memory, and it is the success of the read that suppresses
    // the box, not the number read into shownBefore.
    if (info.videoMemoryMb >= 0 && info.videoMemoryMb < kLeastVideoMemoryMb &&
        !ReadRegistryDword(&shownBefore, os::RegistryRoot::LocalMachine, key.c_str(), kLowVideoMemoryShown, 0)) {
        os::ShowMessageBox(
            "This video card is reporting less than 32 MB of Video RAM. It may not be able to run Vekranis II.",
            kWarningCaption, os::MessageBoxIcon::Error);
        // Leaves the mark that the read above looks for at the next start.
        WriteRegistryDword(1, os::RegistryRoot::LocalMachine, key.c_str(), kLowVideoMemoryShown);
        warned = true;
    }
    // Nothing is stored for this case, so the box returns at each start while the driver reports
    // no acceleration. It can follow the memory warning in the same run.
    if (!info.accelerated) {
        DebugMessage("WARNING: OpenGL Acceleration is not enabled.");
        os::ShowMessageBox("WARNING: OpenGL Acceleration is not enabled. You may experience difficulties running "
                           "Vekranis 2.",
                           kWarningCaption, os::MessageBoxIcon::Error);
        warned = true;
    }
    return warned;
}

// The reason goes to the log alone; the player sees the required OpenGL version and the download
// address. The function returns normally, so ending the program is left to its caller.
void ReportMissingGraphics(const std::string& reason) {
    DebugMessage("OpenGL version: %s", reason.c_str());
    os::ShowMessageBox(FormatText("Vekranis 2 requires %s to run. Please go to %s and download the latest version",
                                  kRequiredGraphics, kGraphicsDriverAddress),
                       kWarningCaption, os::MessageBoxIcon::Error);
    DebugMessage("exiting.");
}
