// The program's entry.
#include "Shell/ProgramEntry.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Platform/Os/InstanceLock.h"
#include "Platform/Os/Paths.h"
#include "Shell/DesktopEvents.h"
#include "Shell/DeviceReport.h"
#include "Shell/DisplayDevice.h"
#include "Shell/FrameDriver.h"
#include "Shell/GameScreenLink.h"
#include "Shell/Preferences.h"
#include "Shell/ShellCommandLine.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/Shutdown.h"
#include "Shell/StartupChecks.h"
#include "Shell/TavarinAppHooks.h"

#include <SDL.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {
// Quits after a number of frames with a screenshot of the last one, when the environment asks.
void RunScreenshotCheck(uint64_t frameLimit, const std::string& path) {
    // Checking with less-than rather than equality means the shot is still taken if the counter
    // jumps past the limit between two passes. The closing test keeps later passes, while the
    // shell shuts down, from writing it again.
    if (frameLimit == 0 || GetFrameCounters().frames < frameLimit || Shell().closing != 0) {
        return;
    }
    if (WriteScreenshotFile(path)) {
        DebugMessage("Screenshot written to %s", path.c_str());
        std::fprintf(stderr, "Screenshot written to %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "The screenshot %s could not be written.\n", path.c_str());
    }
    RequestQuit();
}

void RunEndTurnCheck(uint64_t every) {
    // The zero test on the interval guards the remainder against division by zero, and the one on
    // the frame count stops a press before the first frame, since 0 % N is 0. With an interval of
    // 30 the presses fall at frames 30, 60 and 90.
    const uint64_t frames = GetFrameCounters().frames;
    if (every != 0 && frames != 0 && frames % every == 0 && Shell().closing == 0) {
        EndTurnCommand();
    }
}

// EnterShell calls this only once it holds the instance lock, so a second copy started by mistake
// ends before it can delete the running copy's log.
void OpenDebugLog(const std::string& userFolder) {
    os::DeleteFile("debug.err");
    std::string log = userFolder + "\\debug.err";
    SetDebugFile(log.c_str());
    os::DeleteFile(log);
}
} // namespace

bool EnterShell(int argc, char** argv) {
    InstallShellServices();
    SetAppHooks(&GameAppHooks());
    std::string userFolder = GameFolders().GetUserGameFolder();
    // Static, so that the lock object outlives this function; a plain local would be destroyed on
    // return, before the message loop has even begun.
    static os::InstanceLock instance;
    if (!instance.Acquire(userFolder + "/.instance.lock")) {
        DebugMessage("Another instance of XR2 attempted to load.");
        std::fprintf(stderr, "Another instance of the game is running.\n");
        return false;
    }
    OpenDebugLog(userFolder);
    LogVersionBanner();
    RecordBundledGames();
    CheckPrerequisiteGames();
    GetStartupLocaleName();
    std::setlocale(LC_ALL, "");
    // Must follow the LC_ALL call, which would overwrite it. Numbers keep the decimal point in C
    // formatting and parsing whatever the user's locale is.
    std::setlocale(LC_NUMERIC, "C");
    DebugMessage("Entering WinMain");
    if (StartShell(JoinCommandLine(argc, argv)) != 0) {
        // The window or its device could not be had: the program ends with an error code.
        Shell().quitCode = kStartFailedExitCode;
        return false;
    }
    LogSystemReport();
    return true;
}

int32_t LeaveShell() {
    // A quit posted straight to the loop (a device that could not be reset) skipped the close:
    // its teardown runs now, so that no worker thread outlives the program's end.
    if (!Shell().tornDown) {
        Shell().closing = 1;
        TearDownShell();
    }
    // The services and hooks go only after the teardown, which therefore still runs with them
    // installed.
    RemoveShellServices();
    SetAppHooks(nullptr);
    return Shell().quitCode;
}

int32_t ShellMain(int argc, char** argv) {
    if (!EnterShell(argc, argv)) {
        // 0 when another instance runs, the start's error code otherwise.
        return Shell().quitCode;
    }
    uint64_t frameLimit = 0;
    // An unset or empty variable, or text that does not start with a number, leaves the limit at
    // 0, which turns the check off.
    if (const char* after = std::getenv(kScreenshotAfterVariable); after != nullptr && *after != '\0') {
        frameLimit = std::strtoull(after, nullptr, 10);
    }
    std::string shotPath = GameFolders().GetUserGameFolder() + "/screenshot.png";
    if (const char* path = std::getenv(kScreenshotPathVariable); path != nullptr && *path != '\0') {
        shotPath = path;
    }
    uint64_t endTurnEvery = 0;
    if (const char* every = std::getenv(kEndTurnEveryVariable); every != nullptr && *every != '\0') {
        endTurnEvery = std::strtoull(every, nullptr, 10);
    }
    // When both checks fall due on one frame, End Turn is pressed before the screenshot is
    // written.
    while (RunLoopPass()) {
        RunEndTurnCheck(endTurnEvery);
        RunScreenshotCheck(frameLimit, shotPath);
    }
    return LeaveShell();
}

int32_t StartShell(const std::string& commandLine) {
    ShellState& shell = Shell();
    // Keeps one character of the buffer size for the terminator; a longer command line is cut off
    // at that point.
    shell.commandLine = commandLine.substr(0, kCommandLineBufferSize - 1);
    DebugMessage("******* Starting Game Shell *******");
    LoadPreferences();
    ParseShellCommandLine(shell.commandLine.c_str());
    if (InitializeShell() == 1) {
        DebugMessage("Shell Initialization failed");
        return 1;
    }
    return 0;
}

int32_t CloseShell() {
    // Requests the quit only if no close is under way, then keeps stepping the loop until it
    // reports the end.
    if (Shell().closing == 0) {
        RequestQuit();
    }
    while (RunLoopPass()) {
    }
    return Shell().quitCode;
}
