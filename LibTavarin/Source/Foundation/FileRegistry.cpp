// Registering files by mask and finding them again by name.
#include "Foundation/FileRegistry.h"

#include "Foundation/DebugLog.h"
#include "Platform/Os/Paths.h"

#include <vector>

namespace {

// Changes only the letters a to z, whatever the locale; other bytes, accented letters included,
// stay as they are.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

} // namespace

uint32_t FileRegistry::AddFiles(std::string_view mask, bool replace, uint32_t tag) {
    if (mask.empty()) {
        return 0;
    }
    std::string text(mask);
    std::vector<std::string> found = os::FindFiles(text, os::ListKind::Files);
    if (found.empty()) {
        DebugMessage("No files found matching mask %s", text.c_str());
        return 0;
    }
    // Found names go after the mask's own folder part, spelled as the caller spelled it.
    size_t slash = text.find_last_of("\\/:");
    std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    uint32_t added = 0;
    for (const std::string& name : found) {
        if (AddFile(folder + name, replace, tag)) {
            ++added;
        }
    }
    return added;
}

// Derives the lookup name from the path, while the entry keeps the whole path. With dropExtension
// and upperCaseNames set, Data/Maps/Hill.map is registered as HILL. The folder is cut off first,
// so a dot in a folder name is not taken for an extension.
bool FileRegistry::AddFile(std::string_view path, bool replace, uint32_t tag) {
    size_t slash = path.find_last_of("\\/:");
    std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = fileName.rfind('.');
    bool hasExtension = dot != std::string_view::npos;
    std::string name(dropExtension && hasExtension ? fileName.substr(0, dot) : fileName);
    if (upperCaseNames && hasExtension) {
        name = UpperCase(name);
    }
    // Happens for a path that ends in a separator, or for one like .cfg when the extension is
    // dropped.
    if (name.empty()) {
        return false;
    }
    AddEntry(name, path, tag, replace);
    return true;
}

void FileRegistry::AddEntry(std::string_view name, std::string_view path, uint32_t tag, bool replace) {
    // Sets where a name must be unique: with uniquePerType the same name may stand once under each
    // of two tags, otherwise a match under another tag counts as well. On a match, replace removes
    // the old entry first; without it the earlier entry stays.
    uint32_t scope = uniquePerType ? tag : kAllTypes;
    if (replace) {
        RemoveByName(name, scope);
    } else if (FindPath(name, scope) != nullptr) {
        return;
    }
    m_entries.emplace(tag, Entry{std::string(name), std::string(path)});
}

// Gives a begin and end pair to walk; kAllTypes acts as a wildcard for the whole registry.
FileRegistry::Range FileRegistry::BeginOfType(uint32_t tag) const {
    if (tag == kAllTypes) {
        return {m_entries.begin(), m_entries.end()};
    }
    return m_entries.equal_range(tag);
}

uint32_t FileRegistry::CountOfType(uint32_t tag) const {
    return static_cast<uint32_t>(tag == kAllTypes ? m_entries.size() : m_entries.count(tag));
}

// The first match wins, and foundTag is written only on a match. The result points into the
// registry, so it must not be used after its entry is removed.
const FileRegistry::Entry* FileRegistry::FindEntry(std::string_view name, uint32_t tag, uint32_t* foundTag) const {
    std::string upper = UpperCase(name);
    for (auto [it, end] = BeginOfType(tag); it != end; ++it) {
        if (it->second.name == upper) {
            if (foundTag != nullptr) {
                *foundTag = it->first;
            }
            return &it->second;
        }
    }
    return nullptr;
}

const char* FileRegistry::FindPath(std::string_view name, uint32_t tag) const {
    const Entry* entry = FindEntry(name, tag, nullptr);
    return entry ? entry->path.c_str() : nullptr;
}

const char* FileRegistry::FindPathAnyType(std::string_view name, uint32_t* tag) const {
    const Entry* entry = FindEntry(name, kAllTypes, tag);
    return entry ? entry->path.c_str() : nullptr;
}

// Compares the name exactly as given, without changing its case, so it must be in its stored form,
// as AddEntry passes it. At most one entry goes, and the loop ends there because erasing
// invalidates the iterator.
void FileRegistry::RemoveByName(std::string_view name, uint32_t tag) {
    auto [it, end] = tag == kAllTypes ? std::pair(m_entries.begin(), m_entries.end()) : m_entries.equal_range(tag);
    for (; it != end; ++it) {
        if (it->second.name == name) {
            m_entries.erase(it);
            return;
        }
    }
}

void FileRegistry::DeleteFilesOfType(uint32_t tag) {
    auto [it, end] = tag == kAllTypes ? std::pair(m_entries.begin(), m_entries.end()) : m_entries.equal_range(tag);
    // Walks with a second iterator, so that the first still marks the start of the range to erase.
    // The entries go last because their paths are needed to delete the files.
    for (auto file = it; file != end; ++file) {
        os::DeleteFile(file->second.path);
    }
    m_entries.erase(it, end);
}
