// One INI file read and written setting by setting through the platform's profile calls, with a
// cache per value type so that a setting read once is not read from the file again. Also walks
// all sections and their key names, for files whose section names vary.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IniSettings {
public:
    using KeyMap = std::multimap<std::string, std::string, std::less<>>;
    using KeyRange = std::pair<KeyMap::const_iterator, KeyMap::const_iterator>;

    // The file is not opened here.
    explicit IniSettings(std::string_view path);
    ~IniSettings();
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    // Forgets the path, the caches and the sections read.
    void Reset();
    bool FileExists() const;
    const std::string& GetPath() const { return m_path; }

    // The first read of a setting by one of these fixes its value for that type, the caller's
    // default included when the key is absent; later reads answer from the cache whatever
    // default they pass. A setting's cache slot is the section name followed by the key name.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue);
    // At most 999 characters.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue);
    // Read as text (with the default written "%f"), so the text enters the string cache too.
    float GetFloat(std::string_view section, std::string_view key, float defaultValue);

    // Each writes the value's text to the file at once and, when that worked, into its own
    // type's cache only; false when the write failed (the caches are then unchanged).
    bool SetInt(std::string_view section, std::string_view key, int32_t value);
    bool SetFloat(std::string_view section, std::string_view key, float value);
    bool SetString(std::string_view section, std::string_view key, std::string_view value);

    // Reads the section names in file order and the key names of each section. A missing file
    // leaves what was read before. Lines without "=" or with nothing before it are not keys.
    void ReadAllSections();
    uint32_t GetSectionCount() const { return static_cast<uint32_t>(m_sectionNames.size()); }
    // Empty for an index outside the list.
    std::string GetSectionName(int32_t index) const;
    uint32_t GetSectionKeyCount(std::string_view section) const;
    // The key names of a section in the order read; an empty range for a section not read.
    KeyRange GetSectionKeys(std::string_view section) const;

private:
    static std::string CacheKey(std::string_view section, std::string_view key);

    std::string m_path;
    std::map<std::string, int32_t, std::less<>> m_intCache;
    std::map<std::string, float, std::less<>> m_floatCache;
    std::map<std::string, std::string, std::less<>> m_stringCache;
    std::vector<std::string> m_sectionNames;
    KeyMap m_sectionKeys;
    std::map<std::string, uint32_t, std::less<>> m_keyCounts;
};
