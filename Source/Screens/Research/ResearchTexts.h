// The research screen's texts that come from the model alone: the time to complete a technology
// and the lines of a technology's effect list (what it grants and what it unlocks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTechTreeEntry;
class classCivilization;

// "Never" for a technology that cannot be finished, else the turns with the singular week text
// for 0 or 1 turn and the plural one otherwise.
void FormatResearchTime(const classCivilization* civ, int32_t techId, std::string& out);

// The effect list of a technology of the current player's tree, one text per line: blank
// separators ("\n"), section titles and items, abilities first.
void ComposeTechEffectLines(const CTechTreeEntry* tech, std::vector<std::string>& lines);

// Whether the design is replaced by a newer revision of the same name and owner.
bool IsShipDesignSuperseded(const class classShipTypes* design);
