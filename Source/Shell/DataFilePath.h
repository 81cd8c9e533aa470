// Whether a picture or movie path read from game data (race files players make included) stays
// inside the game's folders: a relative path without a drive, a parent step or an empty part, each
// part a plain file name ("Gfx\Race\RaceLogo00.png" passes, "..\x.png" and "C:\x.png" do not).
#pragma once

#include <string>

bool IsSafeDataPath(const std::string& path);
