// The reports of missing and damaged game files: logged once each, told to the player where the
// program cannot do without them.
#include "Shell/DamagedFiles.h"

#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Shell/DisplayDevice.h"
#include "Shell/FrameDriver.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"

namespace {
const char* const kDamagedFileTexts = "StartupMessages";
} // namespace

void ReportDamagedGameFile(ITavarinAppHooks::UnreadableFile kind, const std::string& path) {
    ShellState& shell = Shell();
    if (!shell.damagedFiles.insert(path).second) {
        return;
    }
    if (kind == ITavarinAppHooks::UnreadableFile::Picture) {
        DebugError("The picture %s is missing or damaged; it is left out.", path.c_str());
        return;
    }
    DebugError("The layout file %s is missing or damaged; its window lacks its controls.", path.c_str());
    if (shell.initialWindows == 0 || shell.closeExitCode != 0) {
        return; // The title screen's own check tells the user, or the program is ending already.
    }
    ShowStartupError(FormatText(GameString(kDamagedFileTexts, "LayoutFileDamaged"), path.c_str()).c_str());
    shell.closeExitCode = 1;
    RequestQuit();
}

void TellOfDamagedPreferences() {
    const std::string& path = Shell().damagedPreferences;
    if (path.empty()) {
        return;
    }
    const std::string text = FormatText(GameString(kDamagedFileTexts, "PrefsFileDamaged"), path.c_str());
    QueueTitledMessageBox("", text.c_str(), GameString(kDamagedFileTexts, "DamagedFileTitle"), "");
}
