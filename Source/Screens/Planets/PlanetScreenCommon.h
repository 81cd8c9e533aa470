// What the planet screens share: the id of a control the layout lacks, their texts and the
// picture folders they name files in.
#pragma once

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"

#include <cstdint>
#include <string>

// The id the window library answers for a name the layout lacks; every operation on it does nothing.
constexpr uint32_t kMissingControl = 0xFFFF;

// The colony management screen's texts.
inline std::string PlanetText(const char* key) {
    return GameString("PlanetWnd", key);
}

// A text of the string table used as a format, through the checked formatter: a text that does not
// fit its arguments is shown as it stands.
template <class... Args> std::string FormatPlanetText(const char* table, const char* key, const Args&... args) {
    std::string out;
    FormatString(out, GameString(table, key), args...);
    return out;
}

// A path of the game's own folders ('\' separated, relative to the content folder, maybe led by
// ".\") as this system names files.
inline std::string PlanetScreenFileName(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        c = c == '\\' ? '/' : c;
    }
    if (out.rfind("./", 0) == 0) {
        out.erase(0, 2);
    }
    return out;
}

// The picture folders of the improvement pictures, the terrain pictures and the improvement icons.
inline constexpr const char* kImprovementQueryFolder = ".\\gfx\\Improvements\\query\\";
inline constexpr const char* kImprovementIconFolder = ".\\gfx\\Improvements\\icons\\";
inline constexpr const char* kTerrainFolder = ".\\gfx\\Terrain\\";
inline constexpr const char* kImprovementFolder = ".\\Gfx\\Improvements\\";
const char* GetImprovementQueryFolder();
const char* GetTerrainFolder();
const char* GetImprovementFolder();
// The icon file of an improvement ability type 0-37 (the generic one where none is named).
const char* ImprovementAbilityIcon(int32_t type);
