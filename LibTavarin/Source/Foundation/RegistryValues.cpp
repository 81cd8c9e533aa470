// Single registry values over the settings store.
#include "Foundation/RegistryValues.h"

#include <cstring>
#include <string>

namespace {
// Passes single values between the callers' variables and the registry store. OrEmpty turns a null
// subkey or value name into an empty text before each store call.
const char* OrEmpty(const char* text) {
    return text ? text : "";
}
} // namespace

bool ReadRegistryString(char* target, uint32_t size, os::RegistryRoot root, const char* subkey, const char* valueName) {
    if (target == nullptr || size == 0) {
        return false;
    }
    // Emptied before the read, so that the failures below leave a terminated text.
    target[0] = '\0';
    std::string value;
    // The terminator needs a byte as well, so a target of 8 bytes takes at most 7 characters.
    if (!os::RegistryReadString(root, OrEmpty(subkey), OrEmpty(valueName), value) || value.size() >= size) {
        return false;
    }
    std::memcpy(target, value.c_str(), value.size() + 1);
    return true;
}

bool ReadRegistryDword(uint32_t* target, os::RegistryRoot root, const char* subkey, const char* valueName,
                       uint32_t defaultValue) {
    if (target == nullptr) {
        return false;
    }
    uint32_t value = 0;
    if (!os::RegistryReadDword(root, OrEmpty(subkey), OrEmpty(valueName), value)) {
        *target = defaultValue;
        return false;
    }
    *target = value;
    return true;
}

bool WriteRegistryDword(uint32_t value, os::RegistryRoot root, const char* subkey, const char* valueName) {
    return os::RegistryWriteDword(root, OrEmpty(subkey), OrEmpty(valueName), value);
}
