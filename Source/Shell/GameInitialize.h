// Game initialisation on the first frame: the shared objects (game-mode record, save manager,
// fonts, tooltips, string tables and key maps, sound, movies), the content folders registered in
// their search order, the named start-up events, the first screens with the intro movie queued before
// the title screen (when allowed and installed), and the options read into the program's switches.
#pragma once

#include <cstdint>

namespace gfx {
class Device;
}

void GameLoopInitialize();
void GameInitialize();
void CreateScreens();
int32_t CreateInitialScreens();
// Whether the movie registry holds the intro movie.
bool IsIntroMovieInstalled();
void AddGameFonts(gfx::Device* device);
void LoadToolTips();
void LoadStringTablesAndKeyMaps();
// Reads the display, interface and game options into the program's switches.
void ReadGameOptions();
