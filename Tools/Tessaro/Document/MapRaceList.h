// The map editor's race list: one property record per race, read from the race list file, with
// the colours in which the editor draws owned objects and ships. The reader is generic: every
// value element and attribute of a race becomes a property, and elements named "...Color" hold
// "r,g,b" packed into one colour number.
#pragma once

#include "Foundation/PropertyBucket.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The race list file below the install folder; the editors' path function finds it in Content/.
constexpr const char* kMapRaceInfoPath = "./Velmora/Data/English/MapRaceInfo.xml";

// The full race names of the 14 race slots, beside MapRaceNames.
extern const std::array<const char*, 14> MapRaceDisplayNames;
// The slot's display name; null for a value outside 0 to 13 (Owners read from files are kept as read).
const char* GetMapRaceDisplayName(int32_t slot);

class CMapRaceList {
public:
    // Reads the races of the file's first "Races" element; a missing or malformed file reads
    // nothing. Answers 0.
    int32_t Load(const std::string& path, int32_t index);
    int32_t ReadRaces(const char* text, size_t size, int32_t index);
    // Over the entry at the index inside the list, else (matching by name) over the entry of the
    // same "Name", else appended; true when an entry was replaced.
    bool Store(const CPropertyBucket& record, bool matchByName, int32_t index);
    const CPropertyBucket* FindByName(const char* name) const;
    // By "DisplayName", else by "Name".
    const CPropertyBucket* FindByDisplayName(const char* displayName) const;
    const CPropertyBucket* FindBySlot(int32_t slot) const { return FindByDisplayName(GetMapRaceDisplayName(slot)); }

    size_t GetCount() const { return m_races.size(); }
    const CPropertyBucket& Get(size_t index) const { return m_races[index]; }
    void Clear() { m_races.clear(); }

private:
    std::vector<CPropertyBucket> m_races;
};
