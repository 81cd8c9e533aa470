// The scene library's INI files (its settings and a mod's): every section and key the file names
// reads back as a number, a float and a text of at most 999 characters.
#include "FuzzSupport.h"

#include "Rendra/IniFile.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchPath("fuzzed.ini");
    fuzz::Input input(data, size);
    const uint32_t bufferSize = input.InRange(1, 4096);
    const std::string file = input.Rest();
    if (!fuzz::WriteScratchFile(path, file.data(), file.size())) {
        return 0;
    }
    CIniFile ini(path.c_str());
    for (const std::string& section : ini.GetSectionNames(bufferSize)) {
        FUZZ_CHECK(section.size() < bufferSize);
        for (const std::string& key : ini.GetSectionKeys(section.c_str(), bufferSize)) {
            FUZZ_CHECK(key.size() < bufferSize);
            (void)ini.GetInt(section.c_str(), key.c_str(), 7);
            (void)ini.GetFloat(section.c_str(), key.c_str(), 0.5f);
            const char* text = ini.GetString(section.c_str(), key.c_str(), "");
            FUZZ_CHECK(text != nullptr && std::strlen(text) <= 999);
        }
    }
    return 0;
}
