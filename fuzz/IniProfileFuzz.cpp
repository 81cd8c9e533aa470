// INI files read through the profile calls and the settings cache, as the preferences, the race
// lists and the ship configuration files are: every section and key listed reads, a value written
// reads back from the file, and nothing read is longer than the cache allows.
#include "FuzzSupport.h"

#include "Foundation/IniSettings.h"
#include "Platform/Os/IniProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* const values[] = {"1024", "", "a longer text", "'single'", "-12"};
    std::string written = values[size % 5];
    static const std::string path = fuzz::ScratchPath("Settings.ini");
    if (!fuzz::WriteScratchFile(path, text.data(), text.size())) {
        return 0;
    }

    IniSettings settings(path);
    settings.ReadAllSections();
    uint32_t sections = settings.GetSectionCount();
    FUZZ_CHECK(settings.GetSectionName(static_cast<int32_t>(sections)).empty());
    // Every uncached read reads the whole file again: a few settings are enough.
    uint32_t keys = 0;
    for (uint32_t i = 0; i < sections && keys < 16; ++i) {
        std::string section = settings.GetSectionName(static_cast<int32_t>(i));
        for (auto [it, end] = settings.GetSectionKeys(section); it != end && keys < 16; ++it, ++keys) {
            FUZZ_CHECK(settings.GetString(section, it->second, "").size() <= 999);
            settings.GetInt(section, it->second, -1);
            settings.GetFloat(section, it->second, 0.5f);
        }
    }

    // A value written under the first key reads back from the file as written, quotes aside.
    if (sections > 0) {
        std::string section = settings.GetSectionName(0);
        auto [first, end] = settings.GetSectionKeys(section);
        std::string key = first != end ? first->second : std::string("Fuzz");
        bool plain = written.find_first_of("\r\n\"'\t ") == std::string::npos;
        if (os::ProfileWriteString(path, section, key, written) && plain) {
            FUZZ_CHECK(os::ProfileGetString(path, section, key, "default") == written);
        }
        os::ProfileDeleteKey(path, section, key);
        os::ProfileDeleteSection(path, section);
    }
    return 0;
}
