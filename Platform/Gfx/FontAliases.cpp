// The slot and alias tables of the shipped fonts. The files are copies of Debian's DejaVu faces
// (scripts/content/fonts.py): "HalvaneText.ttf" is DejaVu Sans, "HalvaneTitle.ttf" DejaVu Sans
// Condensed Bold. Every face a layout names maps to one of them.
#include "Platform/Gfx/FontAliases.h"

#include <array>
#include <strings.h>

namespace gfx {

namespace {

constexpr const char* kTextFile = "HalvaneText.ttf";
constexpr const char* kTitleFile = "HalvaneTitle.ttf";

constexpr std::array<FontSlot, 2> kSlots = {{
    {"ARLRDBD.TTF", kTextFile},
    {"BankGthd.ttf", kTitleFile},
}};

constexpr std::array<FontAlias, 5> kAliases = {{
    {"Arial", kTextFile},
    {"Arial Rounded MT Bold", kTextFile},
    {"MS Sans Serif", kTextFile},
    {"BankGothic Md BT", kTitleFile},
    {"BankGothic", kTitleFile},
}};

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::span<const FontSlot> FontSlots() {
    return kSlots;
}

std::span<const FontAlias> FontAliases() {
    return kAliases;
}

std::string ResolveFontSlot(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view name = path.substr(nameAt);
    for (const FontSlot& slot : kSlots) {
        if (SameText(name, slot.asked)) {
            return std::string(path.substr(0, nameAt)) + slot.file;
        }
    }
    return std::string(path);
}

std::string_view FontAliasFile(std::string_view face) {
    for (const FontAlias& alias : kAliases) {
        if (SameText(face, alias.face)) {
            return alias.file;
        }
    }
    return {};
}

} // namespace gfx
