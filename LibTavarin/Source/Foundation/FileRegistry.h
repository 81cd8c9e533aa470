// Files found on disk by wildcard masks, each filed under a short name and a numeric type tag,
// so that the program asks for a sound or a configuration by name without knowing its folder.
// Registering a later folder (an expansion's data, a mod) with the replace flag lets its file
// stand in for an earlier one of the same name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

class FileRegistry {
public:
    // The tag every operation reads as "all entries": the characters "2ALL" in memory order.
    static constexpr uint32_t kAllTypes = 0x4C4C4132;

    struct Entry {
        std::string name;
        std::string path;
    };
    // Entries by tag; those of one tag keep the order they were added in.
    using EntryMap = std::multimap<uint32_t, Entry>;
    using Range = std::pair<EntryMap::const_iterator, EntryMap::const_iterator>;

    // Adds every file that matches the mask ("Data\Sfx\*.wav"; folders are matched without
    // regard to case) and answers how many were added. Logs the mask when nothing matches.
    uint32_t AddFiles(std::string_view mask, bool replace, uint32_t tag);
    // Files the path under the name derived from it; false when the name comes out empty.
    bool AddFile(std::string_view path, bool replace, uint32_t tag);
    // With replace, an entry of the same name in the scope (the tag, or all entries when names
    // are unique registry-wide) gives way; without it, the first registration stays.
    void AddEntry(std::string_view name, std::string_view path, uint32_t tag, bool replace);

    // The path of the first entry in the tag whose name equals the upper-cased name; null when
    // there is none. The text stays valid until the registry changes.
    const char* FindPath(std::string_view name, uint32_t tag) const;
    // The same over all entries (lowest tag first), giving the tag of the entry found.
    const char* FindPathAnyType(std::string_view name, uint32_t* tag) const;
    Range BeginOfType(uint32_t tag) const;
    uint32_t CountOfType(uint32_t tag) const;
    // Removes the first entry of the tag whose name equals the name exactly.
    void RemoveByName(std::string_view name, uint32_t tag);
    // Deletes the file of every entry of the tag from disk, then the entries themselves (also
    // those whose file could not be deleted).
    void DeleteFilesOfType(uint32_t tag);
    void Clear() { m_entries.clear(); }

    // Names of files that have an extension are stored upper-cased.
    bool upperCaseNames = true;
    // The name leaves out the file's extension.
    bool dropExtension = true;
    // Names are unique within their tag; when false, within the whole registry.
    bool uniquePerType = true;

private:
    const Entry* FindEntry(std::string_view name, uint32_t tag, uint32_t* foundTag) const;

    EntryMap m_entries;
};
