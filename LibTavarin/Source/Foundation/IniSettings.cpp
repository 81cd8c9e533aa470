// Cached settings over the platform's profile calls.
#include "Foundation/IniSettings.h"

#include "Platform/Os/IniProfile.h"
#include "Platform/Os/Paths.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The longest text a setting reads: what fits a 1000-byte buffer with its terminator.
constexpr size_t kMaxStringLength = 999;
} // namespace

// The path is copied, so the caller's text need not outlive this call. Each read or write of a
// setting passes it to the platform again.
IniSettings::IniSettings(std::string_view path) : m_path(path) {}

IniSettings::~IniSettings() {
    Reset();
}

// Key ranges handed out by GetSectionKeys point into m_sectionKeys and are invalid from here on.
void IniSettings::Reset() {
    m_path.clear();
    m_intCache.clear();
    m_floatCache.clear();
    m_stringCache.clear();
    m_sectionNames.clear();
    m_sectionKeys.clear();
    m_keyCounts.clear();
}

bool IniSettings::FileExists() const {
    return os::FileExists(m_path);
}

// Section "Video" with key "Width" gives the slot "VideoWidth". The maps compare slots byte by
// byte, so "video" with "Width" is a different slot.
std::string IniSettings::CacheKey(std::string_view section, std::string_view key) {
    std::string cacheKey(section);
    cacheKey += key;
    return cacheKey;
}

int32_t IniSettings::GetInt(std::string_view section, std::string_view key, int32_t defaultValue) {
    std::string cacheKey = CacheKey(section, key);
    if (auto cached = m_intCache.find(cacheKey); cached != m_intCache.end()) {
        return cached->second;
    }
    int32_t value = os::ProfileGetInt(m_path, section, key, defaultValue);
    m_intCache.emplace(std::move(cacheKey), value);
    return value;
}

std::string IniSettings::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) {
    std::string cacheKey = CacheKey(section, key);
    if (auto cached = m_stringCache.find(cacheKey); cached != m_stringCache.end()) {
        return cached->second;
    }
    std::string value = os::ProfileGetString(m_path, section, key, defaultValue);
    // Cut before the value is cached, so that this first read and the later ones from the cache
    // give the same text.
    if (value.size() > kMaxStringLength) {
        value.resize(kMaxStringLength);
    }
    m_stringCache.emplace(std::move(cacheKey), value);
    return value;
}

// Text already in the string cache decides the number: after SetString wrote "2.5", a first
// GetFloat of that setting gives 2.5 without going to the file.
float IniSettings::GetFloat(std::string_view section, std::string_view key, float defaultValue) {
    std::string cacheKey = CacheKey(section, key);
    if (auto cached = m_floatCache.find(cacheKey); cached != m_floatCache.end()) {
        return cached->second;
    }
    char text[64];
    // "%f" keeps six decimals, so a default of 0.1234567 comes back as 0.123457 when the key is
    // absent. The longest float takes 47 characters here, which fits.
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(defaultValue));
    // strtod reads the leading number and ignores the rest: "12abc" gives 12, and text that starts
    // with no number gives 0. The string returned by GetString lives until the end of the
    // statement, long enough for its pointer to be read.
    float value = static_cast<float>(std::strtod(GetString(section, key, text).c_str(), nullptr));
    m_floatCache.emplace(std::move(cacheKey), value);
    return value;
}

bool IniSettings::SetInt(std::string_view section, std::string_view key, int32_t value) {
    if (!os::ProfileWriteString(m_path, section, key, std::to_string(value))) {
        return false;
    }
    // Assigned through the index, since emplace would leave a value cached earlier in place.
    m_intCache[CacheKey(section, key)] = value;
    return true;
}

bool IniSettings::SetFloat(std::string_view section, std::string_view key, float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    if (!os::ProfileWriteString(m_path, section, key, text)) {
        return false;
    }
    // The cache holds the full float while the file has six decimals: 0.1234567 is read back
    // unchanged from this object, but as 0.123457 by one that reads the file.
    m_floatCache[CacheKey(section, key)] = value;
    return true;
}

bool IniSettings::SetString(std::string_view section, std::string_view key, std::string_view value) {
    if (!os::ProfileWriteString(m_path, section, key, value)) {
        return false;
    }
    m_stringCache[CacheKey(section, key)] = value;
    return true;
}

void IniSettings::ReadAllSections() {
    if (os::FileSize(m_path) < 0) {
        return;
    }
    // One reading of the file gives every section with its lines.
    std::vector<os::IniSection> sections = os::ProfileSections(m_path);
    m_sectionNames.clear();
    m_sectionKeys.clear();
    for (const os::IniSection& section : sections) {
        m_sectionNames.push_back(section.name);
        uint32_t count = 0;
        for (const std::string& entry : section.entries) {
            // The first "=" ends the key name, so "Path=a=b" gives "Path". The name is not trimmed
            // here.
            size_t equals = entry.find('=');
            if (equals == std::string::npos || equals == 0) {
                continue;
            }
            // A multimap puts an equal key after those already there, which keeps the names in
            // file order. A name that occurs twice is stored and counted twice.
            m_sectionKeys.emplace(section.name, entry.substr(0, equals));
            ++count;
        }
        m_keyCounts.insert_or_assign(section.name, count);
    }
}

// The name is returned as a copy and outlives the next ReadAllSections.
std::string IniSettings::GetSectionName(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_sectionNames.size()) {
        return {};
    }
    return m_sectionNames[static_cast<size_t>(index)];
}

uint32_t IniSettings::GetSectionKeyCount(std::string_view section) const {
    auto found = m_keyCounts.find(section);
    return found == m_keyCounts.end() ? 0 : found->second;
}

// In each entry, first is the section and second the key name. The iterators hold until Reset or a
// ReadAllSections that finds the file.
IniSettings::KeyRange IniSettings::GetSectionKeys(std::string_view section) const {
    return m_sectionKeys.equal_range(section);
}
