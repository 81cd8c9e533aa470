// The one table of fonts through which windows draw and measure text, by key: fonts made by point
// size or pixel height, text drawn with an outline or a drop shadow, cut short with an ellipsis to
// fit a box, wrapped at word boundaries by the fonts' own width tables, and the character under a
// point. Texts are Windows-1252 bytes. The program installs its own font files here.
#pragma once

#include "Window/MWin.h"

#include "Platform/Gfx/Font.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class FontManager {
public:
    FontManager() = default;
    // Releases every font and uninstalls every font file added.
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Reads the family name of a font file and installs the file for the program; false when the
    // name cannot be read or the file cannot be installed. A file the slot table names
    // ("fonts/ARLRDBD.TTF") installs the shipped file of its slot (Platform/Gfx/FontAliases.h).
    bool AddFont(const char* path, std::string* familyName);
    // Uninstalls the file of a family added before; false when the family was never added.
    bool RemoveFont(const char* familyName);
    // A font of a point size (96 pixels an inch) under a key, replacing any font of that key.
    gfx::Result CreateFont(const char* key, const char* face, int32_t points, bool bold, bool italic,
                           gfx::Device* device);
    // The key of an existing font of this pixel height, face, weight and slant; otherwise, when
    // create is set, a new font under the generated key ("Arial-11Bold"), else kFail.
    gfx::Result RequestFont(std::string* key, const char* face, int32_t height, bool bold, bool italic,
                            gfx::Device* device, bool create);
    gfx::Result OnLostDevice();
    gfx::Result OnResetDevice();

    // Text height in pixels, 0 on failure; kInvalidArg for an absent key or a measuring format.
    int32_t DrawText(const char* key, const char* text, const WindowRect& rect, uint32_t format, uint32_t color,
                     gfx::Sprite* sprite, int32_t borderSize, bool allSides, uint32_t borderColor, int32_t xOffset);
    // As DrawText, cutting the text short with an ellipsis when it does not fit the box.
    int32_t DrawTextFit(const char* key, const char* text, const WindowRect& rect, uint32_t format, uint32_t color,
                        gfx::Sprite* sprite, int32_t borderSize, bool allSides, uint32_t borderColor);
    // The bounds of the text (the rectangle changes); its height, or kInvalidArg.
    int32_t CalcTextRect(const char* key, const char* text, WindowRect* rect, uint32_t format);
    // CalcTextRect, with trailing blanks added back when asked (they are not measured otherwise);
    // kFail when the measured height is 0.
    gfx::Result MeasureTextRect(const char* key, const char* text, WindowRect* rect, uint32_t format,
                                bool countTrailingSpaces, int32_t* extraWidth);
    gfx::Result BuildWidthTable(const char* key);
    // Widest word plus two blanks; the whole width through total. kFail without a width table.
    int32_t MeasureWords(const char* key, const char* text, int32_t* total);
    // Replaces blanks by line feeds so that no line is wider than maxWidth; kFail when a line has
    // no place to break (out keeps what was done until then).
    gfx::Result WrapText(const char* key, const char* text, int32_t maxWidth, std::string* out);
    // The index of the character under a point of a text drawn in the rectangle.
    int32_t CharIndexAtPoint(const char* key, const char* text, WindowRect* rect, int16_t x, int16_t y,
                             uint32_t format);
    // The first non-empty family name record of a TrueType file; false when the file cannot be
    // read or is no TrueType file.
    static bool ReadFontFamilyName(const char* path, std::string* name);

    gfx::Font* GetFont(const char* key) const;
    // The widths of a font's 256 characters, or null before BuildWidthTable.
    const std::array<int32_t, 256>* GetWidthTable(const char* key) const;
    size_t FontCount() const { return m_fonts.size(); }

private:
    std::map<std::string, gfx::Ref<gfx::Font>> m_fonts;
    std::map<std::string, std::string> m_fontFiles;
    std::map<std::string, std::array<int32_t, 256>> m_widths;
};

// The font manager that text controls measure and lay out with: the one set here, else the
// program's (application hooks). Null when neither exists.
void SetFontManager(FontManager* manager);
FontManager* GetTextFontManager();
