// The font files the process can draw with: the system's DejaVu and Liberation families and the
// files a program installs for itself. A face is asked for by family name, weight and slant; a
// family that is not installed gets a stand-in of a similar kind (sans, serif or fixed pitch),
// and a missing weight or slant is made from the regular face.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

struct FaceMatch {
    std::string path;
    int32_t index = 0;       // face index within the file
    std::string family;      // the family actually used
    bool embolden = false;   // bold was asked of a face that is not bold
    bool oblique = false;    // italic was asked of a face that is upright
    bool substitute = false; // the family asked for is not installed
};

// Installs every face of a font file for this process; the number of faces added (0 when the file
// cannot be read as a font).
int32_t AddFontFile(std::string_view path);
// Forgets the faces a file added; false when it was not installed.
bool RemoveFontFile(std::string_view path);
// The face of a family (any case) for a weight (600 and above is bold) and slant: an installed face
// of that family, else the shipped file of the family's alias (FontAliases.h) when installed, else
// a stand-in; false only when no font at all is installed.
bool MatchFontFace(std::string_view family, uint32_t weight, bool italic, FaceMatch* out);
// The family names installed, each once, in the order found.
std::vector<std::string> InstalledFontFamilies();

// Windows-1252 byte to Unicode code point (the bytes 0x80-0x9F have their own letters; the five
// bytes that code page leaves undefined map to themselves).
uint32_t Cp1252ToUnicode(uint8_t c);

} // namespace gfx
