// Paths as the game writes them (backslashes or slashes, any letter case) resolved to files on
// disk, and the folders the game keeps its own files in.
#pragma once

#include <cstdint>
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
// True when an open file no longer has a name on disk (removed while open) or cannot be asked.
bool IsOpenFileRemoved(FILE* file);

bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);
bool DeleteFile(std::string_view path);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool CreateFolders(std::string_view path);

// Equality of two names without regard to ASCII letter case.
bool EqualNoCase(std::string_view a, std::string_view b);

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
// The folder for short-lived files: $TMPDIR when set, else /tmp.
std::string TempFolder();

// The folder part of a path (either separator), without the trailing separator; "." when the
// path names no folder.
std::string FolderOfPath(std::string_view path);
// Creates a new empty file with a name no other file has, "<prefix><random><suffix>" in the
// folder, and answers its path (empty on failure). The caller removes it when done.
std::string CreateUniqueFile(std::string_view folder, std::string_view prefix, std::string_view suffix);
// Moves a file over another, replacing it in one step; both paths are resolved first.
bool RenameFile(std::string_view from, std::string_view to);
// The size of a file in bytes, or -1 when it cannot be examined.
int64_t FileSize(std::string_view path);

} // namespace os
