// Where the map editor finds its data below the install folder. Its paths name the base data
// folder ("./Data/...") and the expansions' folders ("./Velmora/...", "./VornOriel/..."); all three
// are the one content folder here, so the editor and the game read one copy.
#pragma once

#include <string>

// The file for an editor path below the install folder: the "./", "Velmora/" and "VornOriel/"
// prefixes become "Content/". Empty for a path that climbs out of the folder ("..").
std::string MapEditorDataPath(const std::string& installFolder, const std::string& editorPath);
