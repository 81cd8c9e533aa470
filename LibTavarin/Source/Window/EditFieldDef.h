// The parsed record of one layout object: what control creation and the texture painter need,
// resolved: type number and flags, value range, rectangle after size scripts, tiling, the image of
// each slot with its alpha, the font of Font objects, and the object's size scripts as written.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Type numbers of the layout keywords.
enum EditFieldType : int32_t {
    EF_TYPE_TAB = 0,
    EF_TYPE_LAYOUT = 1,
    EF_TYPE_LONG = 2,
    EF_TYPE_ULONG = 3,
    EF_TYPE_SHORT = 4,
    EF_TYPE_USHORT = 5,
    EF_TYPE_CHAR = 6,
    EF_TYPE_BYTE = 7,
    EF_TYPE_FLOAT = 8,
    EF_TYPE_ULFLAG = 9,
    EF_TYPE_USFLAG = 10,
    EF_TYPE_BFLAG = 11,
    EF_TYPE_STRING = 12,
    EF_TYPE_STATIC_STRING = 13,
    EF_TYPE_BUTTON = 14,
    EF_TYPE_LISTBOX = 15,
    EF_TYPE_LISTBOX_ENTRY = 16,
    EF_TYPE_FRAME = 17,
    EF_TYPE_SLIDER = 18,
    EF_TYPE_SCROLLBAR = 19,
    EF_TYPE_FORMATTED_TEXT = 20,
    EF_TYPE_FORMATTED_LISTBOX = 21,
    EF_TYPE_CUSTOM_LISTBOX = 22,
    EF_TYPE_LIST_GRID = 23,
    EF_TYPE_STATUS_BAR = 24,
    EF_TYPE_COMBOBOX = 25,
    EF_TYPE_FONT = 26,
    EF_TYPE_PICTURE_BOX = 27,
    EF_TYPE_PICTURE_FRAME = 28,
    EF_TYPE_SLIDESHOW = 29,
    EF_TYPE_SPINNER = 30,
    EF_TYPE_SCALED_IMAGE = 31,
    EF_TYPE_IMAGE_SELECT = 32,
    EF_TYPE_PICTOGRAPH = 33,
    EF_TYPE_PIE_BAR = 34,
    EF_TYPE_PIE_GRAPH = 35,
    EF_TYPE_DIAL = 36,
};

// Binding flags of a field descriptor; the layout sets the last two, screens the others.
constexpr uint32_t EF_FLAG_NO_TEXT_UPDATE = 0x8;
constexpr uint32_t EF_FLAG_VISIBLE_BIT = 0x80;
constexpr uint32_t EF_FLAG_REFRESH_ALL = 0x100;
constexpr uint32_t EF_FLAG_RADIO = 0x400;
constexpr uint32_t EF_FLAG_CHECKBOX = 0x800;
constexpr uint32_t EF_FLAG_READ_ONLY = 0x8000;
constexpr uint32_t EF_FLAG_DIRECT_DATA = 0x40000;
constexpr uint32_t EF_FLAG_NO_IMAGE = 0x4000000;
constexpr uint32_t EF_FLAG_PAINTER = 0x8000000;

// Image slots: the visual state that shows them; custom blocks from 6 on.
namespace imageslot {
enum : uint32_t { Normal = 1, Down = 2, Over = 3, Hide = 4, FirstCustom = 6 };
}

class EditFieldDef {
public:
    void Reset() { *this = EditFieldDef(); }

    std::string file;
    std::string objectId;
    std::string parentId;
    uint32_t flags = 0;
    int32_t type = 0;
    std::string tag;
    int32_t layoutId = -1;
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t childFlag = 1;
    // Tile start x, start y, end x, end y, three-slice x, three-slice y, tile x, tile y, two spare
    // words, scale flag.
    int32_t tiling[11] = {};
    int32_t hueShift = 0;
    std::map<uint32_t, std::string> images;
    int32_t extraImageCount = 0;
    std::string fontName;
    std::string hoverFontName;
    int32_t fontSize = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    uint32_t fontColor = 0;
    uint32_t hoverColor = 0;
    int32_t textBorder = 0;
    int32_t textAlign = 0;
    uint32_t textBorderColor = 0;
    std::map<uint32_t, int32_t> alphas;
    std::map<std::string, std::string> sizeScripts;

    const std::string& GetObjectId() const { return objectId; }
    const std::string& GetParentId() const { return parentId; }
    const std::string& GetFontName() const { return fontName; }
    int32_t GetType(std::string* tagOut = nullptr) const {
        if (tagOut != nullptr) {
            *tagOut = tag;
        }
        return type;
    }
    // Empty when the slot has none.
    std::string GetImage(uint32_t slot) const {
        auto it = images.find(slot);
        return it != images.end() ? it->second : std::string();
    }
    int32_t GetAlpha(uint32_t slot) const {
        auto it = alphas.find(slot);
        return it != alphas.end() ? it->second : 0;
    }
    // An empty path does nothing; counted images raise the extra image count.
    void AddImage(const std::string& path, uint32_t slot, bool counted) {
        if (path.empty()) {
            return;
        }
        images.emplace(slot, path);
        if (counted) {
            ++extraImageCount;
        }
    }
    void SetAlpha(int32_t value, uint32_t slot) { alphas[slot] = value; }
};
