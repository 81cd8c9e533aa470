// The library's INI file reader and writer.
#include "Rendra/IniFile.h"

#include "Platform/Os/IniProfile.h"
#include "Platform/Os/Paths.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Longest text a value is read with (the terminator makes it 1000).
constexpr size_t kMaxValue = 999;

// Turns a null name or text into the empty string, because building a std::string from a null
// pointer is undefined.
const char* IniText(const char* s) {
    return s != nullptr ? s : "";
}

// A list as a buffer of bufferSize bytes would hold it: each item ends with a zero and the list
// with one more; a buffer too small holds what fits, its last item cut. The items are then taken
// up to the first empty one.
std::vector<std::string> ThroughBuffer(const std::vector<std::string>& items, unsigned long bufferSize) {
    std::string buffer;
    for (const std::string& item : items) {
        buffer += item;
        buffer.push_back('\0');
    }
    buffer.push_back('\0');
    // The items "ab" and "cd" need 7 bytes with their zeros. A bufferSize of 6 keeps the first 4
    // bytes and adds two zeros, which reads back as "ab" and "c". Below 2 bytes nothing is kept
    // and the list comes back empty.
    if (buffer.size() > bufferSize) {
        buffer.resize(bufferSize >= 2 ? bufferSize - 2 : 0);
        buffer.append(2, '\0');
    }
    std::vector<std::string> out;
    for (size_t at = 0; at < buffer.size();) {
        size_t end = buffer.find('\0', at);
        if (end == at || end == std::string::npos) {
            break;
        }
        out.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

} // namespace

CIniFile::CIniFile(const char* path) : m_path(IniText(path)) {}

CIniFile::~CIniFile() = default;

std::string CIniFile::CacheKey(const char* section, const char* key) {
    return std::string(IniText(section)) + "." + IniText(key);
}

bool CIniFile::FileExists() const {
    return os::FileExists(m_path);
}

int CIniFile::GetInt(const char* section, const char* key, int defaultValue) {
    std::string k = CacheKey(section, key);
    auto it = m_ints.find(k);
    if (it != m_ints.end()) {
        return it->second;
    }
    // Whatever this read gives is cached, a default included, so for a missing key the first
    // caller's default also answers later calls that pass another one.
    int value = os::ProfileGetInt(m_path, IniText(section), IniText(key), defaultValue);
    m_ints[k] = value;
    return value;
}

const char* CIniFile::GetString(const char* section, const char* key, const char* defaultValue) {
    std::string k = CacheKey(section, key);
    auto it = m_strings.find(k);
    if (it == m_strings.end()) {
        std::string value = os::ProfileGetString(m_path, IniText(section), IniText(key), IniText(defaultValue));
        // The cut comes before the value is cached, so the first read and later ones give the same
        // text.
        if (value.size() > kMaxValue) {
            value.resize(kMaxValue);
        }
        it = m_strings.emplace(k, std::move(value)).first;
    }
    // The pointer leads into a map entry. Adding other keys does not move existing entries of a
    // std::map, so reading another key leaves it valid.
    return it->second.c_str();
}

float CIniFile::GetFloat(const char* section, const char* key, float defaultValue) {
    char formatted[64];
    // The longest finite float prints as a sign, 39 digits, a point and 6 decimals, 47 characters
    // in all, so 64 bytes hold it.
    std::snprintf(formatted, sizeof formatted, "%f", static_cast<double>(defaultValue));
    std::string k = CacheKey(section, key);
    auto it = m_floats.find(k);
    if (it != m_floats.end()) {
        return it->second;
    }
    auto value = static_cast<float>(std::atof(GetString(section, key, formatted)));
    m_floats[k] = value;
    return value;
}

bool CIniFile::SetInt(const char* section, const char* key, int value) {
    if (!os::ProfileWriteString(m_path, IniText(section), IniText(key), std::to_string(value))) {
        return false;
    }
    m_ints[CacheKey(section, key)] = value;
    return true;
}

bool CIniFile::SetFloat(const char* section, const char* key, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    if (!os::ProfileWriteString(m_path, IniText(section), IniText(key), text)) {
        return false;
    }
    // The cache keeps the exact float while the file gets six decimals: 0.1234567 stays as it is
    // here, but another object reads 0.123457.
    m_floats[CacheKey(section, key)] = value;
    return true;
}

bool CIniFile::SetString(const char* section, const char* key, const char* value) {
    if (!os::ProfileWriteString(m_path, IniText(section), IniText(key), IniText(value))) {
        return false;
    }
    m_strings[CacheKey(section, key)] = IniText(value);
    return true;
}

std::vector<std::string> CIniFile::GetSectionNames(unsigned long bufferSize) {
    if (!FileExists()) {
        return {};
    }
    return ThroughBuffer(os::ProfileSectionNames(m_path), bufferSize);
}

std::vector<std::string> CIniFile::GetSectionKeys(const char* section, unsigned long bufferSize) {
    if (!FileExists()) {
        return {};
    }
    std::vector<std::string> keys;
    // bufferSize counts whole entries, values included, so long values leave room for fewer keys.
    for (const std::string& line : ThroughBuffer(os::ProfileSectionEntries(m_path, IniText(section)), bufferSize)) {
        size_t equals = line.find('=');
        // "Width=640" gives "Width". An entry with no equals sign, such as one cut before it by
        // the buffer, is dropped, and so is one with an empty key.
        if (equals != std::string::npos && equals > 0) {
            keys.push_back(line.substr(0, equals));
        }
    }
    return keys;
}
