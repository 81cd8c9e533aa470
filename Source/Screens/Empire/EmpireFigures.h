// Figures the empire screens word the same way: a colony's population with the million, billion
// or trillion abbreviation at one decimal, the colour of an approval figure, the date of a turn
// (48 turns a year from 2227, four weeks a month), and a point of a civilization's history.
#pragma once

#include <cstdint>
#include <string>

class classCivilization;

std::string FormatColonyPopulation(uint32_t millions);
// Red below 45, yellow from 45 to 69, green from 70 (opaque ARGB).
uint32_t ApprovalColour(int32_t approval);
// "Month d, yyyy" with the "Months" texts; the day is 1, 8, 15 or 22.
std::string FormatTurnDate(int32_t turn);
// A history type's figure at a turn as the graphs plot it: a negative figure, a type without a
// table or a turn past the kHistoryTurns the tables hold reads as 0.
uint32_t HistoryValue(const classCivilization& civ, int32_t type, int32_t turn);
