// The one FreeType library of the process and the lock that every FreeType call is made under
// (faces and the library are not safe to use from two threads at once).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace gfx {

std::mutex& FreeTypeMutex();
// Opened on first use; null when FreeType cannot start. Call with the mutex held.
FT_Library FreeTypeLibrary();

} // namespace gfx
