// The per-user settings store that takes the place of the system registry: keys named by a root
// and a backslash-separated path, holding named 32-bit numbers and texts. Names are matched
// without regard to case. The store is one text file, "Registry.ini" in the user folder, or the
// file named by $HALVANE_REGISTRY_FILE; tests point it elsewhere with testing::SetRegistryFile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace os {

enum class RegistryRoot : uint32_t { ClassesRoot, CurrentUser, LocalMachine, Users };

// The file the store lives in.
std::string RegistryFile();

bool RegistryKeyExists(RegistryRoot root, std::string_view subkey);
// Creates the key and every key above it; true when it exists afterwards.
bool RegistryCreateKey(RegistryRoot root, std::string_view subkey);
// Removes the key with its values and every key below it.
bool RegistryDeleteKey(RegistryRoot root, std::string_view subkey);

// Reads a value of the matching kind; false (out unchanged) for a missing key or value, or a
// value stored as the other kind.
bool RegistryReadString(RegistryRoot root, std::string_view subkey, std::string_view name, std::string& out);
bool RegistryReadDword(RegistryRoot root, std::string_view subkey, std::string_view name, uint32_t& out);
// Stores a value under an existing key (a missing key is not created: false). A name or text
// with a line break is refused. The empty name is the key's default value.
bool RegistryWriteString(RegistryRoot root, std::string_view subkey, std::string_view name, std::string_view value);
bool RegistryWriteDword(RegistryRoot root, std::string_view subkey, std::string_view name, uint32_t value);
bool RegistryDeleteValue(RegistryRoot root, std::string_view subkey, std::string_view name);

namespace testing {
// Puts the store in the given file; an empty path returns to the default.
void SetRegistryFile(std::string_view path);
} // namespace testing

} // namespace os
