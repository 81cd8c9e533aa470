// Case-insensitive path resolution over POSIX folders.
#include "Platform/Os/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os {
namespace {

// Turns a path written with either separator and in any letter case into a name on disk, then
// makes the POSIX call on it. ResolvePath is the centre: it tries the path as written, then walks
// it component by component, reading a folder only where the exact name is missing. Searches go
// from FindFiles to ListFolder, which filters by WildcardMatch. Nothing is cached, so answers
// follow the disk, the environment and the current folder at the time of the call.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Folds only A to Z, whatever the locale; the bytes of multi-byte characters must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The entry of a folder whose name matches without regard to case; empty when none does.
std::string FindNoCase(const std::string& folder, std::string_view name) {
    // An empty folder means the first component of a relative path, so the current folder is
    // searched.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        // readdir promises no order, so the lowest name is kept: of "Save" and "SAVE" the second
        // wins on every run.
        if (EqualNoCase(candidate, name) && (best.empty() || candidate < best)) {
            best.assign(candidate);
        }
    }
    ::closedir(dir);
    return best;
}

std::string Normalise(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

} // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string ResolvePath(std::string_view path) {
    std::string normal = Normalise(path);
    // An exact spelling wins over any other case and costs no folder reading. Returning on empty
    // also makes front() below valid.
    if (normal.empty() || Exists(normal)) {
        return normal;
    }
    std::vector<std::string_view> parts;
    size_t begin = 0;
    // The test is <= so that a closing separator still gives an empty last part: "a/" yields "a"
    // and "".
    while (begin <= normal.size()) {
        size_t end = normal.find('/', begin);
        if (end == std::string::npos) {
            end = normal.size();
        }
        // The parts are views into normal, which must not change while they are in use.
        parts.emplace_back(normal.data() + begin, end - begin);
        begin = end + 1;
    }

    std::string resolved;
    bool absolute = normal.front() == '/';
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        if (i == 0 && absolute) {
            resolved = "/";
            continue;
        }
        // Doubled and closing separators leave empty parts, which are dropped here.
        if (part.empty()) {
            continue;
        }
        std::string candidate = resolved;
        if (!candidate.empty() && candidate.back() != '/') {
            candidate += '/';
        }
        std::string component(part);
        // With Data/Maps on disk but no new.txt, "data\MAPS\new.txt" becomes "Data/Maps/new.txt",
        // so a file about to be created lands in the existing folder. After the first miss no more
        // folders are read.
        if (matching && part != "." && part != ".." && !Exists(candidate + component)) {
            std::string found = FindNoCase(resolved, part);
            if (found.empty()) {
                matching = false;
            } else {
                component = found;
            }
        }
        resolved = candidate + component;
    }
    // The loop dropped the closing separator with its empty part; it is put back unless the result
    // already ends in one.
    if (!normal.empty() && normal.back() == '/' && (resolved.empty() || resolved.back() != '/')) {
        resolved += '/';
    }
    return resolved;
}

FILE* OpenFile(std::string_view path, const char* mode) {
    std::string resolved = ResolvePath(path);
    if (resolved.empty()) {
        return nullptr;
    }
    return std::fopen(resolved.c_str(), mode);
}

bool IsOpenFileRemoved(FILE* file) {
    if (file == nullptr) {
        return true;
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so a new file under the old name does not hide the
    // removal. A remaining hard link keeps the count above zero.
    return ::fstat(::fileno(file), &status) != 0 || status.st_nlink == 0;
}

bool FileExists(std::string_view path) {
    struct stat st;
    std::string resolved = ResolvePath(path);
    return ::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(std::string_view path) {
    struct stat st;
    std::string resolved = ResolvePath(path);
    return ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(std::string_view path) {
    std::string resolved = ResolvePath(path);
    return !resolved.empty() && ::unlink(resolved.c_str()) == 0;
}

bool CreateFolders(std::string_view path) {
    std::string resolved = ResolvePath(path);
    if (resolved.empty()) {
        return false;
    }
    // Starts at 1 so that a leading slash never gives an empty prefix. For "a/b" it makes "a" at
    // position 1 and "a/b" at position 3, the end.
    for (size_t pos = 1; pos <= resolved.size(); ++pos) {
        if (pos == resolved.size() || resolved[pos] == '/') {
            std::string prefix = resolved.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    // EEXIST also comes back when a plain file has the name, so the result is checked to be a
    // folder.
    return FolderExists(resolved);
}

// Matches without recursion: star is the last '*' met, mark the place in the name where its run
// ends. On a mismatch the run grows by one and matching restarts behind the star. For "*.sav" and
// "a.b.sav" the first "." fails at "b", and the run grows to "a.b".
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, each matching nothing, may remain: "save*" matches
    // "save", "save?" does not.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> ListFolder(std::string_view folder, std::string_view pattern, ListKind kind) {
    std::vector<std::string> names;
    std::string resolved = ResolvePath(folder);
    DIR* dir = ::opendir(resolved.empty() ? "." : resolved.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == ".." || !WildcardMatch(pattern, name)) {
            continue;
        }
        // The type is looked up only when it matters, so Both also lists links whose target is
        // gone, while the other kinds skip them.
        if (kind != ListKind::Both) {
            struct stat st;
            std::string full = (resolved.empty() ? std::string(".") : resolved) + "/" + std::string(name);
            if (::stat(full.c_str(), &st) != 0) {
                continue;
            }
            bool isFolder = S_ISDIR(st.st_mode);
            // Files takes everything that is not a folder, devices and sockets included.
            if ((kind == ListKind::Folders) != isFolder) {
                continue;
            }
        }
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Only the last component is a pattern; wildcards before it are taken literally. A path ending in
// a separator has an empty pattern and lists nothing.
std::vector<std::string> FindFiles(std::string_view pathWithPattern, ListKind kind) {
    std::string normal = Normalise(pathWithPattern);
    size_t slash = normal.rfind('/');
    if (slash == std::string::npos) {
        return ListFolder(".", normal, kind);
    }
    std::string folder = normal.substr(0, slash);
    return ListFolder(folder.empty() ? "/" : folder, std::string_view(normal).substr(slash + 1), kind);
}

std::string DocumentsFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("HALVANE_DOCUMENTS_DIR"); dir && *dir) {
        return dir;
    }
    if (const char* dir = std::getenv("XDG_DOCUMENTS_DIR"); dir && *dir) {
        return dir;
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Documents";
}

std::string UserFolder() {
    if (const char* dir = std::getenv("HALVANE_USER_DIR"); dir && *dir) {
        return dir;
    }
    return DocumentsFolder() + "/My Games/XR2VelmoraOssen";
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer is too small, so it doubles, from 4096 to 8192 and on. Any other
        // failure, such as a removed folder, gives ".".
        if (errno != ERANGE) {
            return ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string TempFolder() {
    if (const char* dir = std::getenv("TMPDIR"); dir && *dir) {
        return dir;
    }
    return "/tmp";
}

std::string FolderOfPath(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) {
        return ".";
    }
    // A separator at the front is the root and is kept: "/a" gives "/", while "a/b" gives "a".
    if (slash == 0) {
        return std::string(path.substr(0, 1));
    }
    return std::string(path.substr(0, slash));
}

std::string CreateUniqueFile(std::string_view folder, std::string_view prefix, std::string_view suffix) {
    std::string resolved = ResolvePath(folder.empty() ? std::string_view(".") : folder);
    if (!resolved.empty() && resolved.back() != '/') {
        resolved += '/';
    }
    std::string pattern = resolved + std::string(prefix) + "XXXXXX" + std::string(suffix);
    // mkstemps fills in the six X in place and creates the file in the same step, so no other
    // process can take the name in between. The suffix length tells it where the X end.
    int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return pattern;
}

// An existing target keeps its spelling on disk: moving to "OPTIONS.INI" replaces "Options.ini".
// Fails when the two paths lie on different file systems.
bool RenameFile(std::string_view from, std::string_view to) {
    std::string source = ResolvePath(from);
    std::string target = ResolvePath(to);
    return !source.empty() && !target.empty() && ::rename(source.c_str(), target.c_str()) == 0;
}

int64_t FileSize(std::string_view path) {
    struct stat st;
    std::string resolved = ResolvePath(path);
    if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

} // namespace os
