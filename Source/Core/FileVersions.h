// The version numbers written into the files the game saves.
#pragma once

#include <cstdint>

// Saved games and campaign progress files.
constexpr int32_t GetSaveVersion() {
    return 72;
}
// Ship design and template files.
constexpr int32_t GetShipDesignFileVersion() {
    return 26;
}
// Race configuration files.
constexpr int32_t GetRaceConfigFileVersion() {
    return 27;
}
