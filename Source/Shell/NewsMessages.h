// The news every civilization is told when wars, peace and surrenders happen: the two parties'
// own messages and the third-party message to every other living civilization.
#pragma once

#include <cstdint>

class classCivilization;

// News kinds of the messages posted here.
constexpr int32_t kNewsWarDeclared = 18, kNewsPeaceMade = 19, kNewsSurrender = 20;

void PostDeclareWarNews(classCivilization* declarer, classCivilization* target);
void PostMakePeaceNews(classCivilization* first, classCivilization* second);
// The first surrenders to the second (the first may be dead already).
void PostSurrenderNews(classCivilization* first, classCivilization* second);
