// Pictures named by outside data (a game report, the ranking service): used only when the name
// is a relative path inside the game's own picture folder ("gfx/..."), without parent steps,
// drive or root, ending in a picture's extension; anything else gives the default picture.
#pragma once

#include <string>

// The name as given when it is such a picture, else the fallback. A name that begins with the
// install folder (the shipped reports name their pictures so) is judged by the rest after it.
std::string GamePictureOrDefault(const std::string& name, const std::string& fallback,
                                 const std::string& installFolder = {});
