// Reading and writing single values of the per-user settings store the way the game's callers
// expect: fixed text buffers, a default for a number that is missing, and writes only under keys
// that exist already.
#pragma once

#include "Platform/Os/RegistryStore.h"

#include <cstdint>

// Reads a text value into target (size bytes, terminator included). False, with the target made
// empty, when the key or value is missing or the text does not fit.
bool ReadRegistryString(char* target, uint32_t size, os::RegistryRoot root, const char* subkey, const char* valueName);
// Reads a 32-bit value; false, with the target set to the default, when it cannot be read.
bool ReadRegistryDword(uint32_t* target, os::RegistryRoot root, const char* subkey, const char* valueName,
                       uint32_t defaultValue);
// Stores a 32-bit value under an existing key; a missing key is not created and nothing is
// written (false).
bool WriteRegistryDword(uint32_t value, os::RegistryRoot root, const char* subkey, const char* valueName);
