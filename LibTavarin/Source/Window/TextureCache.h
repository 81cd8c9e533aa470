// Process-wide image services: the texture cache that lets painters and screens share textures by
// name (several textures may share one name: the pieces of a large image, in order), the resource
// key index that finds files by a short key of their upper-cased relative path and kind, and a
// file-existence check.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The texture's reference count after the cache took one, 0 for a null texture.
uint32_t AddCachedTexture(const char* name, gfx::Texture* texture);
// The first texture under the name with a reference for the caller, or null.
gfx::Texture* FindCachedTexture(const char* name);
bool IsTextureCached(const char* name);
// The number of textures stored under the name.
size_t CachedTextureCount(const char* name);
// Every texture stored under the name, in the order added; no reference is added.
std::vector<gfx::Texture*> CachedTextures(const char* name);
int32_t ReleaseCachedTexture(const char* name);
// Releases the entries whose names begin (any case) with the pattern's text before its first "*";
// an empty pattern or one starting with "*" releases everything.
int32_t ReleaseCachedTextures(const char* pattern);
// Releases everything, logging each texture that others still hold.
void ClearTextureCache();
// One line per name: "name: count"; writes nothing for an empty name or an empty cache.
void DumpTextureCache(const char* fileName);

bool FileExists(const char* path);

class ResourceKeyIndex {
public:
    ResourceKeyIndex() = default;
    // 1, 2 (".png", ".dds"), 4 (".x") or 32 (".fx").
    static int32_t GetKind(const char* extension);
    uint32_t MakeKey(const char* path) const;
    // Without replace an existing entry stays.
    void AddFile(uint32_t key, const char* path, bool replace);
    // The path stored under the name's key, or null.
    const char* FindFile(const char* name) const;
    void Clear() { m_files.clear(); }
    // Scans the folder tree for files matching the mask.
    void RegisterFolder(const char* folder, const char* mask, bool replace);

    void SetBaseFolder(const char* folder) { m_baseFolder = folder != nullptr ? folder : ""; }
    void SetKeepFolders(bool keep) { m_keepFolders = keep; }
    size_t Count() const { return m_files.size(); }

private:
    std::map<uint32_t, std::string> m_files;
    std::string m_baseFolder;
    bool m_keepFolders = true;
};
