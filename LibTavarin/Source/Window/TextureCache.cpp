// The texture cache and the resource key index.
#include "Window/TextureCache.h"

#include "Foundation/DebugLog.h"

#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Keeps textures by name in one sorted list and maps resource paths to numeric keys. Adding a
// texture takes a reference for the cache, FindCachedTexture takes another for its caller, and the
// release functions and ClearTextureCache give the cache's references back. Lookups are binary
// searches, so insertions and removals must keep the list in name order. Apart from that list,
// ResourceKeyIndex hashes a path in MakeKey; RegisterFolder fills its table with those keys and
// FindFile looks them up the same way.
struct CacheEntry {
    std::string name;
    // Holds one reference owned by the cache; it is null just while ReleaseCachedTextures sorts
    // out what to erase.
    gfx::Texture* texture;
};

// Entries ordered by name (byte order, so case matters), insertion order within a name.
std::vector<CacheEntry>& Entries() {
    // The list is allocated once and not destroyed at exit, so the cached references last until a
    // release function or ClearTextureCache drops them.
    static auto* entries = new std::vector<CacheEntry>();
    return *entries;
}

std::vector<CacheEntry>::iterator LowerBound(const std::string& name) {
    auto& e = Entries();
    return std::lower_bound(e.begin(), e.end(), name,
                            [](const CacheEntry& a, const std::string& n) { return a.name < n; });
}

std::string Upper(std::string text) {
    for (char& c : text) {
        // toupper is undefined for negative values, which a plain char above 127 can have, hence
        // the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Drive, folder, base name and extension of a path (either separator).
struct CachePathParts {
    std::string folder, base, extension;
};

CachePathParts SplitParts(const std::string& path) {
    std::string p = path;
    // The drive is dropped and the extension begins at the last dot: c:/art/ship.v2.dds splits
    // into /art/, ship.v2 and .dds.
    if (p.size() >= 2 && p[1] == ':') {
        p = p.substr(2);
    }
    size_t slash = p.find_last_of("/\\");
    CachePathParts parts;
    std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
    parts.folder = slash == std::string::npos ? "" : p.substr(0, slash + 1);
    size_t dot = file.find_last_of('.');
    parts.base = dot == std::string::npos ? file : file.substr(0, dot);
    parts.extension = dot == std::string::npos ? "" : file.substr(dot);
    return parts;
}

} // namespace

uint32_t AddCachedTexture(const char* name, gfx::Texture* texture) {
    if (texture == nullptr || name == nullptr) {
        return 0;
    }
    std::string n = name;
    auto& e = Entries();
    // The upper bound lies behind entries of the same name, so duplicates are kept and the oldest
    // stays first, where FindCachedTexture finds it.
    auto at =
        std::upper_bound(e.begin(), e.end(), n, [](const std::string& k, const CacheEntry& a) { return k < a.name; });
    e.insert(at, CacheEntry{n, texture});
    return texture->AddRef();
}

gfx::Texture* FindCachedTexture(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    auto it = LowerBound(name);
    if (it == Entries().end() || it->name != name) {
        return nullptr;
    }
    // This reference belongs to the caller, who has to release it.
    it->texture->AddRef();
    return it->texture;
}

bool IsTextureCached(const char* name) {
    if (name == nullptr || *name == '\0' || Entries().empty()) {
        return false;
    }
    auto it = LowerBound(name);
    return it != Entries().end() && it->name == name;
}

size_t CachedTextureCount(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    size_t count = 0;
    for (auto it = LowerBound(name); it != Entries().end() && it->name == name; ++it) {
        ++count;
    }
    return count;
}

std::vector<gfx::Texture*> CachedTextures(const char* name) {
    std::vector<gfx::Texture*> found;
    if (name != nullptr) {
        for (auto it = LowerBound(name); it != Entries().end() && it->name == name; ++it) {
            // No reference is added here, unlike in FindCachedTexture, so the pointers are good
            // just as long as something else holds the textures.
            found.push_back(it->texture);
        }
    }
    return found;
}

int32_t ReleaseCachedTexture(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    auto& e = Entries();
    auto first = LowerBound(name);
    auto last = first;
    while (last != e.end() && last->name == name) {
        last->texture->Release();
        ++last;
    }
    e.erase(first, last);
    return 0;
}

int32_t ReleaseCachedTextures(const char* pattern) {
    std::string prefix = pattern != nullptr ? pattern : "";
    // What stands before the first star is a prefix compared without regard to case: ui_* matches
    // UI_Button. A pattern without a star is a prefix too, and a null or empty one matches the
    // whole cache.
    prefix = prefix.substr(0, prefix.find('*'));
    auto& e = Entries();
    auto matches = [&](const CacheEntry& entry) {
        return prefix.empty() || (entry.name.size() >= prefix.size() &&
                                  strncasecmp(entry.name.c_str(), prefix.c_str(), prefix.size()) == 0);
    };
    // Names that match without regard to case need not be neighbours in byte order, so the whole
    // list is scanned. Matches are marked with null and erased afterwards, which leaves the rest
    // in order.
    for (CacheEntry& entry : e) {
        if (matches(entry)) {
            entry.texture->Release();
            entry.texture = nullptr;
        }
    }
    e.erase(std::remove_if(e.begin(), e.end(), [](const CacheEntry& entry) { return entry.texture == nullptr; }),
            e.end());
    return 0;
}

void ClearTextureCache() {
    for (CacheEntry& entry : Entries()) {
        uint32_t left = entry.texture->Release();
        // A count left over means another holder, which can be a later entry for the same texture.
        if (left != 0) {
            DebugMessage("%s not cleared %d counts left.", entry.name.c_str(), static_cast<int>(left));
        }
    }
    Entries().clear();
}

void DumpTextureCache(const char* fileName) {
    if (fileName == nullptr || *fileName == '\0' || Entries().empty()) {
        return;
    }
    std::string text;
    const auto& e = Entries();
    for (size_t i = 0; i < e.size();) {
        size_t j = i;
        // Equal names are neighbours in the sorted list, so counting the run gives the number of
        // textures under that name.
        while (j < e.size() && e[j].name == e[i].name) {
            ++j;
        }
        text += e[i].name + ": " + std::to_string(j - i) + "\n";
        i = j;
    }
    std::ofstream(os::ResolvePath(fileName), std::ios::binary | std::ios::trunc) << text;
}

bool FileExists(const char* path) {
    return path != nullptr && os::FileExists(path);
}

int32_t ResourceKeyIndex::GetKind(const char* extension) {
    std::string ext = Upper(extension != nullptr ? extension : "");
    if (ext == ".PNG" || ext == ".DDS") {
        return 2;
    }
    if (ext == ".X") {
        return 4;
    }
    if (ext == ".FX") {
        return 32;
    }
    return 1;
}

uint32_t ResourceKeyIndex::MakeKey(const char* path) const {
    CachePathParts parts = SplitParts(path != nullptr ? path : "");
    std::string stem = m_keepFolders ? parts.folder + parts.base : parts.base;
    // A known kind replaces the extension with a tag, so ship.png and ship.dds get the same key;
    // other extensions stay part of the name.
    switch (GetKind(parts.extension.c_str())) {
    case 2:
        stem += "gfx";
        break;
    case 4:
        stem += "mdl";
        break;
    case 32:
        stem += "fx";
        break;
    default:
        stem += parts.extension;
        break;
    }
    size_t start = 0;
    if (!m_baseFolder.empty()) {
        stem = Upper(stem);
        size_t found = stem.find(m_baseFolder);
        // Hashing starts at the base folder, so what precedes it in a path does not affect the
        // key. The stem is in upper case here, so m_baseFolder has to be as well to be found.
        start = found == std::string::npos ? 0 : found;
    }
    uint32_t h = 0;
    for (size_t i = start; i < stem.size(); ++i) {
        char c = stem[i];
        if (c == '.' || c == '/' || c == '\\') {
            continue;
        }
        // With no base folder set, a.fx is hashed as AFX: 65, then 70 + 65 * 32 = 2150, then 88 +
        // 2150 * 32 = 68888. The modulus keeps h below 2^25, so h * 32 fits in 32 bits.
        h = (static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c))) + h * 32) % 0x1FFFFD9u;
    }
    return h;
}

void ResourceKeyIndex::AddFile(uint32_t key, const char* path, bool replace) {
    auto it = m_files.find(key);
    // Without replace the first path under a key stays, though an empty one may still be filled
    // in.
    if (!replace && it != m_files.end() && !it->second.empty()) {
        return;
    }
    m_files[key] = path != nullptr ? path : "";
}

const char* ResourceKeyIndex::FindFile(const char* name) const {
    auto it = m_files.find(MakeKey(name));
    // The pointer refers to the string in the table and holds until that entry changes. A name
    // with another extension of the same kind finds the same file.
    return it != m_files.end() ? it->second.c_str() : nullptr;
}

void ResourceKeyIndex::RegisterFolder(const char* folder, const char* mask, bool replace) {
    if (folder == nullptr || mask == nullptr || *folder == '\0' || *mask == '\0') {
        return;
    }
    std::string base = folder;
    std::vector<std::string> subfolders;
    for (const std::string& entry : os::ListFolder(base, "*", os::ListKind::Folders)) {
        // Names with a dot are skipped, which also keeps the entries . and .. from sending the
        // recursion in circles.
        if (entry.find('.') == std::string::npos) {
            subfolders.push_back(base + "\\" + entry);
        }
    }
    for (const std::string& file : os::ListFolder(base, mask, os::ListKind::Files)) {
        CachePathParts parts = SplitParts(file);
        if (parts.extension.empty() || parts.base == "." || parts.base == "..") {
            continue;
        }
        std::string full = base + "\\" + file;
        uint32_t key = m_keepFolders ? MakeKey(full.c_str()) : MakeKey(Upper(file).c_str());
        AddFile(key, full.c_str(), replace);
    }
    // Subfolders come after the folder's own files, so without replace a file higher up wins over
    // one with the same key below it, and with replace the last one found wins.
    for (const std::string& sub : subfolders) {
        RegisterFolder(sub.c_str(), mask, replace);
    }
}
