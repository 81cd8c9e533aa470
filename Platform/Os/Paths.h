// Paths as the game writes them (backslashes or slashes, any letter case) resolved to files on
// disk, and the folders the game keeps its own files in.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Separators normalised to '/', then each component that exists on disk under another letter
// case replaced by the name found there (the first in byte order when several match). From the
// first component that matches nothing on, the rest of the path is kept as given.
std::string ResolvePath(std::string_view path);

// fopen of the resolved path.
FILE* OpenFile(std::string_view path, const char* mode);

bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);
bool DeleteFile(std::string_view path);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool CreateFolders(std::string_view path);

// Windows-style wildcard match ('*' any run, '?' one character) without regard to ASCII case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

enum class ListKind { Files, Folders, Both };
// The entries of a folder whose names match a wildcard pattern, in byte order of their names
// ("." and ".." are never listed). A missing folder lists nothing.
std::vector<std::string> ListFolder(std::string_view folder, std::string_view pattern = "*",
                                    ListKind kind = ListKind::Both);
// Splits "folder\pattern" (either separator) and lists it, as a directory search does.
std::vector<std::string> FindFiles(std::string_view pathWithPattern, ListKind kind = ListKind::Files);

// The user's documents folder: $HALVANE_DOCUMENTS_DIR, else $XDG_DOCUMENTS_DIR, else ~/Documents.
std::string DocumentsFolder();
// The game's user folder, "<documents>/My Games/XR2VelmoraOssen", or $HALVANE_USER_DIR when set
// (tests point it at a temporary folder).
std::string UserFolder();
// The current working folder.
std::string CurrentFolder();

} // namespace os
