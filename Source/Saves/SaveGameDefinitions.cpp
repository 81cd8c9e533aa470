// The saved game's "Data Defs" chunk: every rule definition the game runs with, as sub-sections
// in a fixed order, so that a saved game plays on with the rules it was started with whatever
// the data files say now.
#include "Galaxy/Galaxy.h"

#include "Core/ModelHooks.h"

#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/PlanetTypeRecord.h"
#include "Rules/AnomalyType.h"
#include "Rules/ComponentDef.h"
#include "Rules/DVIssue.h"
#include "Rules/InvasionTactic.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/ResourceType.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarType.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Saves/SaveGameFormat.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {
using savegame::kMinImageBytes;
using savegame::WriteName;

// Files of these versions carry the ids of six special technologies after the technologies.
constexpr int32_t kFirstVersionWithSpecialIds = 25;
constexpr int32_t kLastVersionWithSpecialIds = 41;
constexpr int32_t kSpecialIdCount = 6;

// A table whose empty entries are written as a 0 length.
template <class Entry> void WriteTable(ImageWriter& out, const char* name, int32_t count, Entry entryAt) {
    WriteName(out, name);
    out.Int(count);
    for (int32_t i = 0; i < count; ++i) {
        if (const auto* entry = entryAt(i)) {
            entry->Save(out.Buffer());
        } else {
            out.Int(0);
        }
    }
}

template <class Node> void WriteList(ImageWriter& out, const char* name, QVLinkedList* head) {
    WriteName(out, name);
    out.Int(head != nullptr ? static_cast<int32_t>(head->Count()) : 0);
    for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        static_cast<const Node*>(node)->Save(out.Buffer());
    }
}

template <class Vector> void WriteVector(ImageWriter& out, const char* name, const Vector& entries) {
    WriteName(out, name);
    out.Int(static_cast<int32_t>(std::count_if(entries.begin(), entries.end(), [](auto* e) { return e; })));
    for (const auto* entry : entries) {
        if (entry != nullptr) {
            entry->Save(out.Buffer());
        }
    }
}

// The next image of a sub-section: its length and bytes. A 0 length is an empty entry.
bool NextImage(ImageReader& in, const char* name, const uint8_t*& bytes, uint32_t& length) {
    if (!in.ReadBlock(bytes, length)) {
        DebugError("Loading %s: a definition runs past the end of the saved game.", name);
        return false;
    }
    return true;
}

// Hands count images in turn to take (with their index; an empty entry has length 0), until take
// answers false; false when an image runs past the end.
bool WalkImages(ImageReader& in, const char* name, uint32_t count,
                const std::function<bool(uint32_t, const uint8_t*, uint32_t)>& take) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        if (!NextImage(in, name, bytes, length)) {
            return false;
        }
        if (!take(i, bytes, length)) {
            break;
        }
    }
    return true;
}

// count images into a table of fixed size; a count beyond the table is refused.
template <class Entry, size_t N>
bool ReadTable(ImageReader& in, const char* name, int32_t version, std::array<Entry*, N>& table, int32_t& count) {
    uint32_t stored = 0;
    if (!in.ReadCount(stored, kMinImageBytes) || stored > N) {
        DebugError("Loading %s: a count of %u does not fit the table of %zu.", name, stored, N);
        count = 0;
        return false;
    }
    count = static_cast<int32_t>(stored);
    bool damaged = false;
    const bool walked = WalkImages(in, name, stored, [&](uint32_t i, const uint8_t* bytes, uint32_t length) {
        if (length > 0) {
            auto* entry = new Entry;
            uint32_t consumed = 0;
            if (!entry->Load(bytes, length, &consumed, version)) {
                DebugError("Loading %s: definition %u could not be read.", name, i);
                delete entry;
                damaged = true;
                return false;
            }
            delete table[i];
            table[i] = entry;
        }
        return true;
    });
    return walked && !damaged;
}

// count images each appended by add; a 0 length ends the list.
template <class Entry>
bool ReadList(ImageReader& in, const char* name, int32_t version, int32_t* count,
              const std::function<void(Entry*)>& add) {
    uint32_t stored = 0;
    if (!in.ReadCount(stored, kMinImageBytes)) {
        DebugError("Loading %s: the count does not fit the saved game.", name);
        return false;
    }
    int32_t read = 0;
    bool damaged = false;
    const bool ok = WalkImages(in, name, stored, [&](uint32_t i, const uint8_t* bytes, uint32_t length) {
        if (length == 0) {
            return false;
        }
        auto* entry = new Entry;
        uint32_t consumed = 0;
        // Left out, it would move every later definition to the place of the one before it, and
        // what the game's objects say by those places would name other definitions.
        if (!entry->Load(bytes, length, &consumed, version)) {
            DebugError("Loading %s: definition %u could not be read.", name, i);
            delete entry;
            damaged = true;
            return false;
        }
        add(entry);
        ++read;
        return true;
    });
    if (count != nullptr) {
        *count = read;
    }
    return ok && !damaged;
}

template <class Node> void Append(QVLinkedList*& head, Node* node) {
    node->AddToList(head);
}

// The sub-sections of the "Data Defs" section that hold definitions; other names are passed over.
bool IsDefinitionSubsection(const std::string& name) {
    static const std::set<std::string> kNames = {
        "TechDefs",         "ImprovementDB",   "Component Defs", "ShipTypes",       "ShipTemplates",
        "ParsedHardpoints", "AnomalyTypes",    "RandomEvents",   "DVIssues",        "ResourceTypes",
        "InvasionTactics",  "SBmodules",       "PoliticalParties", "Planet Types",  "Star Types",
        "AFMBModules",      "ShipStyles",      "TechTrees",      "TechTreeDefs"};
    return kNames.count(name) != 0;
}

// Design images carry a version word in front of the design's id from this saved-game version on.
constexpr int32_t kVersionDesignWord = 8;

// The id a design image stores (the design's own reader leaves it for the galaxy to give).
int32_t StoredDesignId(const uint8_t* bytes, uint32_t size, int32_t version) {
    ImageReader in(bytes, size);
    if (version == 0 || version >= kVersionDesignWord) {
        in.ReadInt();
    }
    return in.ReadInt();
}

// A design read from a saved game keeps the id its ships, build queues and civilizations refer to:
// given a fresh id, every reference to it would point at another design or at none.
void AddLoadedDesign(classGalaxy& galaxy, QVLinkedList*& head, classShipTypes* design, int32_t id) {
    design->designId = id;
    galaxy.shipTypeCounters[2] = std::max(galaxy.shipTypeCounters[2], id + 1);
    design->AddToList(head);
}
} // namespace

int32_t classGalaxy::SaveDataDefs(MemBuffer& buffer, uint32_t& checksumOut) {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();

    WriteTable(out, "TechDefs", techCount, [this](int32_t i) {
        return static_cast<size_t>(i) < techs.size() ? techs[static_cast<size_t>(i)] : nullptr;
    });
    SaveImprovementDatabaseSection(buffer, improvementDb);
    WriteName(out, "Component Defs");
    SaveComponentDefs(buffer);
    WriteList<classShipTypes>(out, "ShipTypes", shipTypes);
    WriteList<classShipTypes>(out, "ShipTemplates", shipTemplates);
    // The ship graphics' cache of parsed ship configurations, one image each, through the
    // interface (a game without graphics writes none).
    WriteName(out, "ParsedHardpoints");
    std::vector<std::vector<uint8_t>> parsed;
    InterfaceHooks().SaveParsedHardpoints(parsed);
    out.Int(static_cast<int32_t>(parsed.size()));
    for (const std::vector<uint8_t>& image : parsed) {
        const uint32_t start = out.BeginBlock();
        out.Bytes(image.data(), static_cast<uint32_t>(image.size()));
        out.EndBlock(start);
    }
    WriteTable(out, "AnomalyTypes", anomalyTypeCount,
               [this](int32_t i) { return i < kMaxAnomalyTypes ? anomalyTypes[static_cast<size_t>(i)] : nullptr; });
    WriteTable(out, "RandomEvents", randomEventDefCount, [this](int32_t i) {
        return i < kMaxRandomEventDefs ? randomEventDefs[static_cast<size_t>(i)] : nullptr;
    });
    WriteTable(out, "DVIssues", upIssueCount,
               [this](int32_t i) { return i < kMaxDVIssues ? upIssues[static_cast<size_t>(i)] : nullptr; });
    WriteList<classResourceType>(out, "ResourceTypes", resourceTypes);
    WriteTable(out, "InvasionTactics", invasionTacticCount, [this](int32_t i) {
        return i < kMaxInvasionTactics ? invasionTactics[static_cast<size_t>(i)] : nullptr;
    });
    WriteList<classStarbaseModule>(out, "SBmodules", starbaseModules);
    WriteList<classPoliticalPartyType>(out, "PoliticalParties", politicalParties);
    SavePlanetTypesSection(buffer, planetTypes);
    WriteVector(out, "Star Types", starTypes);
    WriteList<CAsteroidFieldMiningBaseModule>(out, "AFMBModules", miningModules);
    WriteVector(out, "ShipStyles", shipStyles);
    WriteVector(out, "TechTrees", gameTechTrees);
    WriteVector(out, "TechTreeDefs", techTrees);

    checksumOut = savegame::ChecksumOf(buffer.GetDataPointer() + start, buffer.GetPosition() - start);
    return static_cast<int32_t>(out.EndBlock(start));
}

int32_t classGalaxy::LoadDataDefs(const uint8_t* block, uint32_t length, uint32_t* consumed, int32_t version) {
    FreeDefinitionLists();
    ImageReader in(block, length);
    bool ok = true;
    // Each sub-section comes once: read again, a table would be filled over the one read (its
    // entries lost) and a list would hold every definition twice.
    std::set<std::string> read;
    while (ok && in.Remaining() >= savegame::kNameBytes) {
        std::string name;
        in.FixedText(name, savegame::kNameBytes);
        DebugMessage("Loading %s", name.c_str());
        if (IsDefinitionSubsection(name) && !read.insert(name).second) {
            DebugError("Loading Data Defs: the sub-section \"%s\" comes twice.", name.c_str());
            ok = false;
            break;
        }
        // The sub-sections that read their own name are handed the bytes from that name on.
        const uint32_t at = in.Position() - savegame::kNameBytes;
        auto handOver = [&](const std::function<bool(const uint8_t*, uint32_t, uint32_t*)>& read) {
            uint32_t used = 0;
            const bool read_ok = read(block + at, length - at, &used);
            in.Skip(used > savegame::kNameBytes ? used - savegame::kNameBytes : 0);
            return read_ok;
        };
        if (name == "TechDefs") {
            uint32_t stored = 0;
            ok = in.ReadCount(stored, kMinImageBytes);
            DebugMessage("Max num techs: %u", stored);
            techs.assign(stored, nullptr);
            techCount = techCountCopy = static_cast<int32_t>(stored);
            bool damaged = false;
            ok = ok && WalkImages(in, "TechDefs", stored, [&](uint32_t i, const uint8_t* bytes, uint32_t size) {
                     if (size > 0) {
                         auto* tech = new classTech;
                         uint32_t used = 0;
                         if (!tech->Load(bytes, size, &used, version)) {
                             DebugError("Loading TechDefs: technology %u could not be read.", i);
                             delete tech;
                             damaged = true;
                             return false;
                         }
                         techs[i] = tech;
                     }
                     return true;
                 });
            ok = ok && !damaged;
            // Those files name six special technologies by id; the names decide now.
            if (ok && version >= kFirstVersionWithSpecialIds && version <= kLastVersionWithSpecialIds) {
                ok = in.Skip(kSpecialIdCount * 4);
            }
            CacheSpecialTechIds();
        } else if (name == "ImprovementDB") {
            ok = handOver([&](const uint8_t* d, uint32_t s, uint32_t* u) {
                return LoadImprovementDatabaseSection(d, s, u, version);
            });
        } else if (name == "ShipTypes" || name == "ShipTemplates") {
            QVLinkedList*& head = name == "ShipTypes" ? shipTypes : shipTemplates;
            const bool templates = name == "ShipTemplates";
            uint32_t stored = 0;
            ok = in.ReadCount(stored, kMinImageBytes) &&
                 WalkImages(in, name.c_str(), stored, [&](uint32_t i, const uint8_t* bytes, uint32_t size) {
                     if (size == 0) {
                         return false;
                     }
                     auto* design = new classShipTypes;
                     uint32_t used = 0;
                     if (!design->Load(bytes, size, &used, version)) {
                         DebugError("Loading %s: design %u could not be read; it is dropped.", name.c_str(), i);
                         delete design;
                         return true;
                     }
                     design->isTemplate = templates ? 1 : 0;
                     AddLoadedDesign(*this, head, design, StoredDesignId(bytes, size, version));
                     return true;
                 });
        } else if (name == "ShipConfigs") {
            // Older files: nothing follows.
        } else if (name == "ParsedHardpoints") {
            uint32_t stored = 0;
            std::vector<std::pair<const uint8_t*, uint32_t>> parsed;
            ok = in.ReadCount(stored, kMinImageBytes) &&
                 WalkImages(in, "ParsedHardpoints", stored, [&parsed](uint32_t, const uint8_t* bytes, uint32_t length) {
                     parsed.emplace_back(bytes, length);
                     return true;
                 });
            if (ok) {
                InterfaceHooks().LoadParsedHardpoints(parsed, version);
            }
        } else if (name == "AnomalyTypes") {
            ok = ReadTable(in, "AnomalyTypes", version, anomalyTypes, anomalyTypeCount);
        } else if (name == "RandomEvents") {
            ok = ReadTable(in, "RandomEvents", version, randomEventDefs, randomEventDefCount);
        } else if (name == "DVIssues") {
            ok = ReadTable(in, "DVIssues", version, upIssues, upIssueCount);
        } else if (name == "InvasionTactics") {
            ok = ReadTable(in, "InvasionTactics", version, invasionTactics, invasionTacticCount);
        } else if (name == "ResourceTypes") {
            ok = ReadList<classResourceType>(in, "ResourceTypes", version, nullptr,
                                             [this](classResourceType* type) { Append(resourceTypes, type); });
        } else if (name == "SBmodules") {
            ok =
                ReadList<classStarbaseModule>(in, "SBmodules", version, &starbaseModuleCount,
                                              [this](classStarbaseModule* module) { Append(starbaseModules, module); });
        } else if (name == "PoliticalParties") {
            ok = ReadList<classPoliticalPartyType>(
                in, "PoliticalParties", version, &politicalPartyCount,
                [this](classPoliticalPartyType* party) { Append(politicalParties, party); });
        } else if (name == "AFMBModules") {
            ok = ReadList<CAsteroidFieldMiningBaseModule>(
                in, "AFMBModules", version, &miningModuleCount,
                [this](CAsteroidFieldMiningBaseModule* module) { Append(miningModules, module); });
        } else if (name == "Planet Types") {
            ok = handOver([&](const uint8_t* d, uint32_t s, uint32_t* u) {
                return LoadPlanetTypesSection(d, s, u, version, planetTypes);
            });
            planetTypeCount = static_cast<int32_t>(planetTypes.size());
        } else if (name == "Star Types") {
            ok = ReadList<classStarType>(in, "Star Types", version, &starTypeCount,
                                         [this](classStarType* type) { starTypes.push_back(type); });
        } else if (name == "Component Defs") {
            const uint8_t* bytes = nullptr;
            uint32_t size = 0;
            ok = NextImage(in, "Component Defs", bytes, size);
            uint32_t used = 0;
            ok = ok && LoadComponentDefs(bytes, size, &used, version);
        } else if (name == "ShipStyles") {
            ok = ReadList<CShipStyle>(in, "ShipStyles", version, nullptr,
                                      [this](CShipStyle* style) { AddShipStyle(style); });
        } else if (name == "TechTrees") {
            ok = ReadList<CTechTree>(in, "TechTrees", version, nullptr,
                                     [this](CTechTree* tree) { gameTechTrees.push_back(tree); });
        } else if (name == "TechTreeDefs") {
            ok = ReadList<CTechTree>(in, "TechTreeDefs", version, nullptr,
                                     [this](CTechTree* tree) { techTrees.push_back(tree); });
        }
    }
    if (!ok) {
        DebugError("Loading Data Defs: the definitions are damaged.");
    }
    // The image keeps definitions and designs apart; the build lists need them linked again.
    LinkDesignComponents();
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    definitionState = 2;
    return ok ? 1 : 0;
}
