// The fonts the game ships and the names it asks for them by. The game names faces and font files
// of its own ("BankGothic Md BT", "fonts/ARLRDBD.TTF") that it does not ship; two free faces stand
// in under our own file names. The slot table maps a font file the game installs to the file we
// ship in its place; the alias table maps a face name to the shipped file that draws it. Both are
// consulted before the stand-ins of a similar kind.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gfx {

struct FontSlot {
    const char* asked; // file name the game installs, as it writes it
    const char* file;  // our file in the same folder
};

struct FontAlias {
    const char* face; // face name a layout or a screen asks for
    const char* file; // the shipped font file (name only) that draws it
};

std::span<const FontSlot> FontSlots();
std::span<const FontAlias> FontAliases();

// The path with its file name replaced by the shipped file when the slot table names it (the name
// compared without regard to case); otherwise the path unchanged.
std::string ResolveFontSlot(std::string_view path);
// The shipped file name that draws a face (compared without regard to case), or empty.
std::string_view FontAliasFile(std::string_view face);

} // namespace gfx
