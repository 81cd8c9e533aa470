/*
 * Keeps the editor's race records and finds them by name, display name or slot. A race list text
 * is parsed, each race element is walked into a property record, and Store decides whether that
 * record replaces an entry or joins the end. Loading does not clear the list, so a second text is
 * merged into the first by "Name". A slot search goes through the display name table, then the
 * records.
 */
#include "MapRaceList.h"

#include "Platform/Os/FileIo.h"
#include "Rules/RaceConfig.h"

#include <pugixml.hpp>

#include <cstring>

// The position is the slot number, so the order must stay in step with MapRaceNames.
const std::array<const char*, 14> MapRaceDisplayNames = {
    "Zoduru Zazazidu", "Dividez Empire",   "Vodadoda Republic", "Zeriru Empire", "Zuzeza Confederation",
    "Vuz Adadevovur",  "Dominion of Vodo", "Vorev Legion",      "Redivo Empire", "Ravavuz Refuge",
    "Zirude Clan",     "Zerar consulate",  "Custom Race",       "Kesh Varins"};

const char* GetMapRaceDisplayName(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(MapRaceDisplayNames.size())) {
        return nullptr;
    }
    return MapRaceDisplayNames[static_cast<size_t>(slot)];
}

int32_t CMapRaceList::Load(const std::string& path, int32_t index) {
    std::string text;
    if (path.empty() || !os::ReadWholeFile(path, text)) {
        return 0;
    }
    return ReadRaces(text.data(), text.size(), index);
}

int32_t CMapRaceList::ReadRaces(const char* text, size_t size, int32_t index) {
    pugi::xml_document document;
    if (text == nullptr || !document.load_buffer(text, size, pugi::parse_default)) {
        return 0;
    }
    // Without a "Races" element this is an empty node, and the loop below does not run.
    const pugi::xml_node races = document.find_node([](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), "Races") == 0;
    });
    // The game's race walker with no version limit: "NoParse" races are skipped, every value
    // element and attribute is kept, colours are packed.
    CRaceConfigParser parser;
    for (pugi::xml_node race = races.first_child(); race; race = race.next_sibling()) {
        if (race.type() != pugi::node_element) {
            continue;
        }
        if (race.traverse(parser)) {
            // An index inside the list sends each race of the text to that same entry, so the last
            // one stays; -1 merges by name.
            Store(parser.GetBucket(), true, index);
        }
    }
    return 0;
}

bool CMapRaceList::Store(const CPropertyBucket& record, bool matchByName, int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < m_races.size()) {
        m_races[static_cast<size_t>(index)] = record;
        return true;
    }
    if (matchByName) {
        // The two fallback names differ on purpose of the comparison: two records without a "Name"
        // do not match, and the new one is appended.
        const std::string name = record.GetString("Name", "InvalidName");
        for (CPropertyBucket& race : m_races) {
            if (name == race.GetString("Name", "UnknownRace")) {
                race = record;
                return true;
            }
        }
    }
    m_races.push_back(record);
    return false;
}

// The answer points into the vector, so a later Store that appends, or Clear, can leave it
// dangling.
const CPropertyBucket* CMapRaceList::FindByName(const char* name) const {
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    for (const CPropertyBucket& race : m_races) {
        if (std::strcmp(race.GetString("Name", "UnknownRace"), name) == 0) {
            return &race;
        }
    }
    return nullptr;
}

const CPropertyBucket* CMapRaceList::FindByDisplayName(const char* displayName) const {
    if (displayName == nullptr || *displayName == '\0') {
        return nullptr;
    }
    for (const CPropertyBucket& race : m_races) {
        if (std::strcmp(race.GetString("DisplayName", ""), displayName) == 0) {
            return &race;
        }
    }
    // Reached when no display name matches, so a race can also be found here by its plain "Name".
    return FindByName(displayName);
}
