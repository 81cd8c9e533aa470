// Which copy of the flavour texts, the setup screens' flavour texts, the conversations and the
// loading-screen hints is read, and when. The first three fill the game topic list; the hints
// fill the loading screen's hint list.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Each reads its file once (again when forced): the mod's copy when mods are on and the game is
// not ranked online (the conversations: when the galaxy's mods are active), else the language
// folder's. Reading a file again replaces the topics it gave before.
void LoadFlavorTexts(bool force);
void LoadPreGameFlavorTexts(bool force);
void LoadConversations(bool force);
// Reads the hints of the base game, the first expansion and the game's own language folder, in
// that order, once per program run.
void LoadHints();

// One loading-screen hint.
struct LoadingHint {
    std::string text;
    std::string techTree;
    std::string image;
};
std::vector<LoadingHint>& LoadingHints();
// The hint reader: every "Hint" of the document's "Hints" element. 0.
int32_t ReadHintsDocument(pugi::xml_node document);

// Forgets which files were read (a new program run reads them all again).
void ResetFlavorTextFlags();
// Forgets the loaded flags and the loading hints (the model reset).
void ResetFlavorTexts();
