// One INI file read and written by section and key, with a cache per value type so that each key
// is read from the file once: a later change to the file is not seen by the same object, and the
// three caches do not see each other's values.
#pragma once

#include "Rendra/RendraApi.h"

#include <map>
#include <string>
#include <vector>

class RENDRA_API CIniFile {
public:
    // The file is not touched until a value is asked for.
    explicit CIniFile(const char* path);
    ~CIniFile();

    bool FileExists() const;
    // The key's integer, or the default when it is missing (text that is no number reads 0).
    int GetInt(const char* section, const char* key, int defaultValue);
    // The key's text read as a number (through the string cache); the default passes through
    // "%f" first, so 0.0000001 reads 0.
    float GetFloat(const char* section, const char* key, float defaultValue);
    // At most 999 characters; valid until the key is read or written again as a string.
    const char* GetString(const char* section, const char* key, const char* defaultValue);
    // True when the value reached the file; only then is it cached.
    bool SetInt(const char* section, const char* key, int value);
    bool SetFloat(const char* section, const char* key, float value);
    bool SetString(const char* section, const char* key, const char* value);
    // The names (keys) in file order, as a buffer of that many bytes holds them; empty when the file
    // does not exist.
    std::vector<std::string> GetSectionNames(unsigned long bufferSize);
    std::vector<std::string> GetSectionKeys(const char* section, unsigned long bufferSize);

private:
    static std::string CacheKey(const char* section, const char* key);

    std::string m_path;
    std::map<std::string, int> m_ints;
    std::map<std::string, float> m_floats;
    std::map<std::string, std::string> m_strings;
};
