// Game files found missing or damaged while the program runs: the preferences file, a window's
// layout package, a picture. Each is logged once by name; the player is told of those the program
// cannot do without.
#pragma once

#include "Window/AppHooks.h"

#include <string>

// Logs the file once. A layout package without which a window lacks its controls ends the program
// with a message naming the file and an error code: a screen without its controls could leave the
// player with no way on. A picture is left out.
void ReportDamagedGameFile(ITavarinAppHooks::UnreadableFile kind, const std::string& path);
// Tells the player, once the game's screens stand, that the preferences file is damaged and which
// it is; nothing when it read whole.
void TellOfDamagedPreferences();
