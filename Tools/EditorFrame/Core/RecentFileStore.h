// The data editors' recent-file list kept between runs in the settings store: under the current
// user's "Software\Quillon\<program>\Recent File List", the newest file as "File1".
#pragma once

#include <string>
#include <vector>

inline constexpr size_t kRecentFileCount = 4;

// The stored files, newest first (at most kRecentFileCount; none when the program has no list).
std::vector<std::string> LoadRecentFiles(const std::string& program);
// Stores the files, newest first (those past kRecentFileCount are left out; stored names beyond
// the list are removed); false when the store could not be written.
bool SaveRecentFiles(const std::string& program, const std::vector<std::string>& files);
