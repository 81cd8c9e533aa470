// The start-up's warnings about the earlier games' versions and the desktop's mode.
#include "Shell/StartupChecks.h"

#include "Foundation/DebugLog.h"
#include "Foundation/RegistryValues.h"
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
constexpr const char* kBaseGameVersion = "1.50.128";
constexpr const char* kExpansionVersion = "1.80c.096";
constexpr uint32_t kVersionTextSize = 64;

void ShowStartupWarning(const std::string& text) {
    os::ShowMessageBox(text, kWarningCaption, os::MessageBoxIcon::Error);
    DebugMessage("%s", text.c_str());
}

// The version text of an installation, or empty when it cannot be read.
std::string InstalledVersion(const std::string& key) {
    char text[kVersionTextSize] = {};
    return ReadRegistryString(text, sizeof text, os::RegistryRoot::LocalMachine, key.c_str(), "Version") ? text : "";
}

bool IsOlderThan(const std::string& installed, const char* required) {
    std::vector<int32_t> have;
    std::vector<int32_t> need;
    ParseVersionString(installed.c_str(), have);
    ParseVersionString(required, need);
    return IsVersionOlder(have, need);
}

// Warns about one earlier game: not installed, or older than the version needed; true when warned.
bool CheckEarlierGame(const std::string& key, const char* name, const char* required) {
    const std::string installed = InstalledVersion(key);
    if (installed.empty()) {
        ShowStartupWarning(std::string("Vekranis 2: ") + name +
                           " was not detected and may need to be re-installed. Please download the latest version "
                           "from Quillon Central." +
                           kDownloadAddress);
        return true;
    }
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

bool RecordBundledGames() {
    const std::string key = RegistryGameFolders::GetRegistryKey();
    bool written = false;
    for (const auto& [game, version] : {std::pair<std::string, const char*>{key, kBaseGameVersion},
                                        std::pair<std::string, const char*>{key + "\\VornOriel", kExpansionVersion}}) {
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
    const bool baseWarned = CheckEarlierGame(key, "Kesh Varins", kBaseGameVersion);
    const bool expansionWarned = CheckEarlierGame(key + "\\VornOriel", "Vorn Oriel", kExpansionVersion);
    return baseWarned || expansionWarned;
}

bool WarnAboutDesktopMode(int32_t width, int32_t height, int32_t depth) {
    bool warned = false;
    if (width < 1024 || height < 768) {
        os::ShowMessageBox("Your desktop resolution is currently set to " + std::to_string(width) + " x " +
                               std::to_string(height) +
                               ".  The minimum supported resolution for Vekranis II is 1024 x 768. Right click on your "
                               "desktop and choose properties, and then click on the settings tab to adjust your "
                               "desktop resolution.",
                           kWarningCaption, os::MessageBoxIcon::Error);
        warned = true;
    }
    if (depth != 32) {
        os::ShowMessageBox("Your desktop color depth is currently set to " + std::to_string(depth) +
                               " bit.  Vekranis II runs best in 32 bit color. To change your desktop color, right "
                               "click on your desktop and choose properties, and then click on the settings tab.",
                           kWarningCaption, os::MessageBoxIcon::Error);
        warned = true;
    }
    return warned;
}
