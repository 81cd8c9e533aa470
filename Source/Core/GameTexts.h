// The display texts of the game: one string table filled at start-up from the language folders
// (and the mod), read by every part of the model by table and string name.
#pragma once

class StringTable;

StringTable& GameStrings();
// The text of (table, name); "String Not Found" (and a log line) when it is missing.
const char* GameString(const char* table, const char* name);
