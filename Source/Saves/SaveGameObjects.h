// The saved game's sections of map objects, civilizations, colonies, ships and treaties: the
// writer appends them in their order, the reader fills the galaxy's tables from each.
#pragma once

#include <cstdint>
#include <set>
#include <string>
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
    // The sections read so far: a section the file must hold once comes once.
    std::set<std::string> sectionsRead;
    // The writer's rank of the last object section read: they come in the writer's order.
    int32_t lastObjectRank = -1;
    // The file was saved after the turn's pass of the computer players (its "Turn Planned" section).
    bool turnPlanned = false;
};

// Whether the name is one of the object sections "Planets" through "Treaties".
bool IsObjectSection(const std::string& name);
// The object sections in the order the writer writes them: a section's rank, -1 for another name.
int32_t ObjectSectionRank(const std::string& name);
// Reads one object section whose name was just read; false (logged, naming the section) when it
// is damaged: a count the file or the tables cannot hold, an image that runs past the end or an
// image its object refuses.
bool ReadObjectSection(classGalaxy& galaxy, const char* name, ImageReader& in, LoadState& state);

} // namespace savegame
