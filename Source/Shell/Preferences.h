// The preferences file "Prefs.ini" in the user folder: made with the defaults when it is missing,
// and read for the switches the window and device need before any screen exists.
#pragma once

#include <cstdint>
#include <string>

class IniSettings;

// "<user folder>\Prefs.ini".
std::string GetPrefsPath();
// The preferences object of the run (the folders' own).
IniSettings& ShellPreferences();
// Writes the defaults of a new preferences file, section by section in the file's order.
void WriteDefaultPreferences(IniSettings& preferences);
// Makes the file when it is missing, then reads the start-up switches into the shell's state.
// An existing file that cannot be opened is kept as it is (its reads fall back to defaults); a
// damaged one (a line neither a heading nor a setting) is logged and noted for the player, its
// settings that read kept. Answers whether the file was made.
bool LoadPreferences();
// The frame-throttle switch: "GfxThrottleFrameRate" (the options' and the created file's key),
// else a hand-written "ThrottleFrameRate", else on.
int32_t ReadFrameThrottle(IniSettings& preferences);
