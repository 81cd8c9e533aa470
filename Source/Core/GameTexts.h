// The display texts of the game: one string table filled at start-up from the language folders
// (and the mod), read by every part of the model by table and string name.
#pragma once

#include <cstdint>
#include <string>

class StringTable;

StringTable& GameStrings();
// The text of (table, name); "String Not Found" (and a log line) when it is missing.
const char* GameString(const char* table, const char* name);

// An amount in millions with the million, billion or trillion abbreviation of the "Common" texts,
// three decimals ("%0.*f %s").
std::string FormatMillions(uint32_t amount);
// The same with the given precision for amounts up to 999.
std::string FormatMillionsPrecision(uint32_t amount, int32_t precision);
