// The saved game's sections of map objects, civilizations, colonies, ships and treaties: the
// writer appends them in their order, the reader fills the galaxy's tables from each.
#pragma once

#include <cstdint>
#include <vector>

class CSectorMapper;
class ImageReader;
class ImageWriter;
class MemBuffer;
class classGalaxy;

namespace savegame {

// The fog-of-war (fog true) or zone-of-control image of the sector map; an empty image without
// a sector map.
void WriteMapperImage(ImageWriter& out, const CSectorMapper* mapper, bool fog);
// "Planets" through "Treaties", each with its name; false when an object could not give its image.
bool WriteObjectSections(classGalaxy& galaxy, MemBuffer& buffer);

// What reading a section remembers for the rebuild after the whole file is in.
struct LoadState {
    int32_t version = 0;
    // Homeworlds met in the "Planets" section (planet ids), made their owners' capitals at the end.
    std::vector<int32_t> homeworlds;
};

// Reads one section whose name was just read; false when the name is none of these.
// A section that is damaged is logged and read as far as it goes.
bool ReadObjectSection(classGalaxy& galaxy, const char* name, ImageReader& in, LoadState& state);

} // namespace savegame
