// The program's entry: the single-instance lock, the debug log, the preferences and command line,
// the window and device, then the message loop until the quit message.
#pragma once

#include <cstdint>
#include <string>

// The exit code: kStartFailedExitCode when the window or its device could not be had (no display, no
// OpenGL 4.5), 0 when another instance runs, else the quit message's code.
int32_t ShellMain(int argc, char** argv);
constexpr int32_t kStartFailedExitCode = 1;

// The entry in two halves around the message loop, so that a test runs the program in its own
// process and steps the loop itself (RunLoopPass). EnterShell installs the services, takes the
// single-instance lock, opens the debug log in the user folder and starts the shell with the
// arguments (argv[0] is the program's name); false when the program would end at once.
bool EnterShell(int argc, char** argv);
// After the loop has taken the quit message: removes the services; answers the exit code.
int32_t LeaveShell();

// The start-up after the lock and the log: the preferences, the command line, the window and
// device. 0 when the display stands, 1 when it could not be started.
int32_t StartShell(const std::string& commandLine);
// Closes the window and takes messages until the quit: the whole teardown. Answers the exit code.
int32_t CloseShell();

// Environment settings the program reads besides its command line: HALVANE_SCREENSHOT_AFTER=N
// writes a screenshot after N frames to HALVANE_SCREENSHOT_PATH (default "screenshot.png" in the
// user folder) and quits, so that a run without a display can be looked at.
constexpr const char* kScreenshotAfterVariable = "HALVANE_SCREENSHOT_AFTER";
constexpr const char* kScreenshotPathVariable = "HALVANE_SCREENSHOT_PATH";
// HALVANE_END_TURN_EVERY=N presses End Turn every N frames (only in the player's phase, as the
// button does), so that an unattended run reaches later turns before its screenshot.
constexpr const char* kEndTurnEveryVariable = "HALVANE_END_TURN_EVERY";
