// The program's spine: the message pump that hands at most 39 messages to the window between
// frames, and the frame itself (timing, the tick counter, processes, the turn, drawing, presenting
// and the resource flush).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs until the quit message; answers its exit code.
int32_t RunMessageLoop();
// One pass of the loop: up to 39 messages, then a frame unless inactive or closing. False once
// the quit message has been taken (the exit code is in Shell().quitCode).
bool RunLoopPass();
void GameLoop();
void RenderFrame();
// Seconds since the previous call, from the performance counter.
float GetFrameSeconds();
void DrawFrameRate();
void ToggleFrameRateDisplay();

// Sets the closing flag and posts the close message to the window.
void RequestQuit();
// Posts the quit message with an exit code: the loop ends when it takes it.
void PostQuit(int32_t exitCode);
bool IsGameWindowsCreated();

const char* GetVersionString();
void LogVersionBanner();
// The C locale in force at the first call, kept for later calls.
const std::string& GetStartupLocaleName();

// Frames and their throttle sleeps counted since start (diagnostics and tests).
struct FrameCounters {
    uint64_t frames = 0;
    uint64_t throttleSleeps = 0;
    uint64_t resourceFlushes = 0;
    uint64_t presentFailures = 0;
    float lastMapFrameTime = 0;
};
FrameCounters& GetFrameCounters();
