// The start-up's warnings: an earlier game of the series missing or older than this program needs,
// a desktop too small or not in 32-bit colour, and a graphics driver that draws in software or on a
// card with little memory. They are shown and the program goes on; only a missing OpenGL 4.5 ends it.
#pragma once

#include <cstdint>
#include <string>

namespace gfx {
struct GlDriverInfo;
}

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

// The graphics driver's part of the start-up report: the card, its maker, its memory and the driver's
// version logged; a renderer that draws on the processor warned about at every start, a card with
// less than 32 MB of its own memory once (the settings store remembers it). True when any warning
// was shown. Drivers tell no date, so no driver is judged by its age: one too old for the game
// gives no OpenGL 4.5 core context, which the device's creation reports.
bool ReportGraphicsDriver(const gfx::GlDriverInfo& info);
// The device could not be made: the reason logged and the player told what the game needs.
void ReportMissingGraphics(const std::string& reason);
