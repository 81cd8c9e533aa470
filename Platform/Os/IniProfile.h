// Profile reads and writes on INI files, one call per setting: an absent key gives the caller's
// default, a write reaches the file before the call returns, sections and keys are matched
// without regard to case and listed in file order. Calls from several threads are serialised.
#pragma once

#include "Platform/Os/IniDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The integer at the start of the key's value (blanks, an optional sign and decimal digits; 0
// when no digit follows), or the default when the key is absent or its value empty.
int32_t ProfileGetInt(std::string_view path, std::string_view section, std::string_view key, int32_t defaultValue);
// The key's value with surrounding blanks and one pair of enclosing quotes removed, or the
// default when the key is absent (a missing file has no keys).
std::string ProfileGetString(std::string_view path, std::string_view section, std::string_view key,
                             std::string_view defaultValue);
// The section names of the file, each once, in file order.
std::vector<std::string> ProfileSectionNames(std::string_view path);
// The lines of a section: "key=value" for settings, the bare text of a line without "=".
std::vector<std::string> ProfileSectionEntries(std::string_view path, std::string_view section);
// Every section of the file with its lines, as the two calls above give them, from one reading.
std::vector<IniSection> ProfileSections(std::string_view path);

// Stores a value, creating the file, the section or the key as needed. Refused (false) when a
// name or the value holds a line break, or the name could not be read back as written (a key
// with "=" or starting with "[" or ";", a section with "]"); false also when the file cannot be
// read or written. The file is replaced whole, so a failed write leaves it as it was.
bool ProfileWriteString(std::string_view path, std::string_view section, std::string_view key, std::string_view value);
// Both answer true only when something was removed and the file was written.
bool ProfileDeleteKey(std::string_view path, std::string_view section, std::string_view key);
bool ProfileDeleteSection(std::string_view path, std::string_view section);

namespace testing {
// How many times the profile calls have read a file, since the program started.
uint64_t ProfileFileReads();
} // namespace testing

} // namespace os
