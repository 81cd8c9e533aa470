// Custom map files (".XR2Map"), the one thing the map editor and the game exchange. Writing prints
// the document as a tab-indented tree with CRLF line ends, texts escaped; reading places every
// object through the document's placement operations, so a file cannot put an object where the
// editor could not.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CXRMap;

// The short race names of the 14 race slots, the children of the file's "Race" element.
extern const std::array<const char*, 14> MapRaceNames;

class CXRMapSerializer {
public:
    CXRMapSerializer() = default;
    virtual ~CXRMapSerializer() = default;

    // 1 when the file was read and parsed (also when it holds no "XR2Map" element: nothing is
    // loaded then); 0 when it cannot be read or is no well-formed XML.
    int32_t Load(CXRMap& map, const std::string& path);
    int32_t LoadText(CXRMap& map, const std::string& text);
    // 1 when the whole file was written: into a temporary file beside the path, checked, then put
    // in its place; 0 otherwise, and the file at the path is left as it was.
    int32_t Save(const CXRMap& map, const std::string& path);
    // The file's bytes.
    std::string WriteText(const CXRMap& map);
};
