// Helpers the diplomacy files share.
#pragma once

#include "Civs/Civilization.h"

#include <string>

namespace ai {

// Whether the human player's civilization knows "UniversalTranslator".
bool HumanKnowsTranslator();
// A message of the string table (section, key) formatted with up to three names, shown to the
// human player with the intelligence picture; the extra text carries a sound key.
void ShowIntelMessage(const char* section, const char* key, const std::string& first, const std::string& second,
                      const std::string& third = "", const std::string& sound = "");
// For each slot 0..lastSlot: an ally of one side at war with the other makes peace on a 1-in-5 draw.
void MakeAlliesMakePeace(classCivilization& s, classCivilization& o, int32_t lastSlot);

// A message of the speaking civilization, with its portrait and music, at no map position.
void ShowSpeakerMessage(const classCivilization& speaker, const std::string& text);

} // namespace ai
