// The start-up's warnings: an earlier game of the series missing or older than this program needs,
// and a desktop too small or not in 32-bit colour. They are shown and the program goes on.
#pragma once

#include <cstdint>

// Reads the installed versions of the base game and of the first expansion from the settings
// store; a missing or too old one is shown in a message box and logged. True when any warning
// was shown.
bool CheckPrerequisiteGames();

// The game's own folder holds the earlier games' content too: where the settings store has no record
// of them, they are recorded as installed at the versions shipped, as an installer would, so that a
// whole install starts without warnings. A recorded version is never replaced (an older one still
// warns). True when a record was written.
bool RecordBundledGames();

// Message boxes for a desktop smaller than 1024 x 768 or in another colour depth than 32 bit;
// true when any was shown.
bool WarnAboutDesktopMode(int32_t width, int32_t height, int32_t depth);
