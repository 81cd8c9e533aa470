// The per-user settings store read from a damaged file: every key and value the file lists reads
// without fault, fixed text fields stay terminated, and a value written reads back.
#include "FuzzSupport.h"

#include "Foundation/RegistryValues.h"
#include "Platform/Os/IniDocument.h"
#include "Platform/Os/Paths.h"
#include "Platform/Os/RegistryStore.h"

#include <cstring>

namespace {
struct Root {
    const char* name;
    os::RegistryRoot root;
};
constexpr Root kRoots[] = {{"ClassesRoot", os::RegistryRoot::ClassesRoot},
                           {"CurrentUser", os::RegistryRoot::CurrentUser},
                           {"LocalMachine", os::RegistryRoot::LocalMachine},
                           {"Users", os::RegistryRoot::Users}};

// The root and subkey a section of the store names, or false.
bool SplitSection(const std::string& section, os::RegistryRoot& root, std::string& subkey) {
    for (const Root& r : kRoots) {
        size_t n = std::strlen(r.name);
        if (section.size() >= n && os::EqualNoCase(section.substr(0, n), r.name)) {
            root = r.root;
            subkey = section.size() > n + 1 ? section.substr(n + 1) : std::string();
            return true;
        }
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    uint32_t number = static_cast<uint32_t>(size * 2654435761u);
    static const std::string path = [] {
        std::string file = fuzz::ScratchPath("Registry.ini");
        os::testing::SetRegistryFile(file);
        return file;
    }();
    if (!fuzz::WriteScratchFile(path, text.data(), text.size())) {
        return 0;
    }

    os::IniDocument document;
    document.Parse(text);
    // Every call reads the whole file again: a few keys and values are enough.
    int keys = 0, values = 0;
    for (const os::IniSection& section : document.Sections()) {
        os::RegistryRoot root;
        std::string subkey;
        if (!SplitSection(section.name, root, subkey) || ++keys > 4) {
            continue;
        }
        os::RegistryKeyExists(root, subkey);
        for (const std::string& entry : section.entries) {
            if (++values > 8) {
                break;
            }
            std::string name = entry.substr(0, entry.find('='));
            if (name == "@") {
                name.clear();
            }
            std::string value;
            os::RegistryReadString(root, subkey, name, value);
            uint32_t dword = 0;
            os::RegistryReadDword(root, subkey, name, dword);
            char field[8];
            std::memset(field, 'x', sizeof field);
            ReadRegistryString(field, sizeof field, root, subkey.c_str(), name.c_str());
            FUZZ_CHECK(std::memchr(field, 0, sizeof field) != nullptr);
            ReadRegistryDword(&dword, root, subkey.c_str(), name.c_str(), 7);
        }
        // The root keys are not sections of their own: values go under a named key.
        if (keys == 1 && subkey.find_first_not_of("\\/") != std::string::npos && os::RegistryCreateKey(root, subkey)) {
            uint32_t back = 0;
            FUZZ_CHECK(os::RegistryWriteDword(root, subkey, "FuzzNumber", number));
            FUZZ_CHECK(os::RegistryReadDword(root, subkey, "FuzzNumber", back) && back == number);
            std::string textBack;
            FUZZ_CHECK(os::RegistryWriteString(root, subkey, "FuzzText", "a \"quoted\" text"));
            FUZZ_CHECK(os::RegistryReadString(root, subkey, "FuzzText", textBack) && textBack == "a \"quoted\" text");
            os::RegistryDeleteValue(root, subkey, "FuzzNumber");
        }
        if (keys == 1) {
            os::RegistryDeleteKey(root, subkey);
        }
    }
    return 0;
}
