// The relations block of the foreign report: the observer's relation level toward a civilization
// and the factors behind it, each a strength word and a factor name from the report's texts.
#pragma once

#include <cstdint>
#include <string>

class classCivilization;

// The factor values the block shows, as the target's factor operations answer them for the
// observer.
struct RelationFactors {
    int32_t ascension = 0, military = 0, treaty = 0, grudge = 0, help = 0, trade = 0, ethics = 0, diplomacy = 0;
    int32_t influence = 0, distance = 0, otherWar = 0, militaristic = 0, racial = 0, trust = 0, friendship = 0;
    int32_t warmonger = 0, fear = 0;
};

RelationFactors ReadRelationFactors(classCivilization& target, classCivilization& observer);
// One line per shown factor in the report's order, each ended by "\n".
std::string BuildFactorLines(const RelationFactors& factors);
// The status line, the relation level's text, and the factor lines under their heading.
std::string BuildRelationsBlock(classCivilization& target, classCivilization& observer);

// The text that describes a foreign civilization to the observer: the intelligence phrase with the
// target's names, a ship line, two planet lines, two abilities, the technologies the observer
// knows of and the relations block. Cleared for a missing or dead target or no observer.
void BuildForeignReport(classCivilization* target, classCivilization* observer, std::string& output);
// The technologies the target knows under the observer's view limit, joined "a, b And c".
std::string BuildForeignTechList(classCivilization& target, classCivilization& observer, int32_t limit);
