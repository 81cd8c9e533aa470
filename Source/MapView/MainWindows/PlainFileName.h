// Whether a file name read from the game data is a plain name: one name with at most one
// extension, no folder, drive, parent step or character a file name may not hold. Pictures and
// movies named by data are opened only under such names, inside the game's own folders.
#pragma once

#include <string>

bool IsPlainFileName(const std::string& name);
