// The data editors' install folder: the settings store's "Path" under the game's key. The
// editors' data below it ("\Velmora\Data\...") is the game's own content folder here.
#pragma once

#include <string>

// The game's settings key, shared with the game.
constexpr const char* kEditorInstallKey = "SOFTWARE\\Quillon\\Corvath.net\\Vekran2";

// The stored "Path", read from the store once per run (a later change of the store is not seen),
// or, while the store has none, the working folder (its parent when the working folder is the
// content folder itself: it has Data and Gfx and no Content below it).
std::string GetInstallFolder();
// Forgets the path read, so that the next call reads the store again (for tests).
void ResetInstallFolderCache();
// The base technologies file the tech tree editor reads below the install folder.
std::string BaseTechnologiesPath(const std::string& installFolder);
