// What the shell reports about the machine: the device's capabilities after each device creation
// (and whether the hardware shows a colour cursor), the system and display report at start-up,
// and the version texts of earlier installations.
#pragma once

#include "Platform/Gfx/GfxResult.h"

#include <cstdint>
#include <vector>

// kFail without a device; otherwise 0. With the DEBUG switch the full report is logged.
gfx::Result CheckDeviceCaps();
// Logs the system report (processor, memory, operating system, video and sound drivers).
void LogSystemReport();

// A version text as numbers: "1.80c.096" gives 1, 80, 3, 96 (a letter counts by its place in the
// alphabet; a missing letter after the second part counts 0).
void ParseVersionString(const char* text, std::vector<int32_t>& out);
// True when installed is older than required, compared number by number up to the shorter list.
bool IsVersionOlder(const std::vector<int32_t>& installed, const std::vector<int32_t>& required);
