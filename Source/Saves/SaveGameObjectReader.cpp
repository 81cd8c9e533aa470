// Reading the saved game's object sections back into the galaxy's tables. Counts, ids and slots
// come from the file: each is checked against the table it indexes before it is used, and an
// object whose image cannot be read is logged and dropped instead of being kept half-read.
#include "Saves/SaveGameObjects.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Rules/CivilizationRules.h"
#include "Saves/SaveGameFormat.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Turn/TurnEventLog.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

namespace savegame {
namespace {

// Anomaly sections before this version carry no table count.
constexpr int32_t kVersionAnomalyTableCount = 28;
// Asteroid field and mining base sections before this version carry no table count.
constexpr int32_t kVersionFieldTableCount = 39;

// Only a view of one object's bytes: the functions below never free them, so they have to outlive
// every use of the view.
struct Image {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
};

// The next object image; false (logged) when its length runs past the end of the file.
bool NextImage(ImageReader& in, const char* section, Image& image) {
    // Hands back a pointer and a length and judges nothing but the bounds. An image of length 0
    // passes, and ReadCrystals and ReadTurnEventLog give that case a meaning of their own.
    if (!in.ReadBlock(image.bytes, image.length)) {
        DebugError("Loading %s: an object image runs past the end of the saved game.", section);
        return false;
    }
    return true;
}

// A count of images, each at least a length word; false when the file cannot hold that many.
bool ImageCount(ImageReader& in, const char* section, uint32_t& count) {
    if (!in.ReadCount(count, kMinImageBytes)) {
        DebugError("Loading %s: the count does not fit the saved game.", section);
        return false;
    }
    return true;
}

// Takes over the object. On success the table holds it; on false it has already been deleted, so
// the caller must not touch it again. The slot comes from the object's own id, which means Load
// has to run first.
template <class Object, class Table> bool StoreAtId(Table& table, Object* object, const char* section) {
    const int32_t id = object->GetId();
    // The range tests stand before the lookup because || stops at the first true one, so the table
    // is never indexed with a bad id. In a table of 50, id 49 is the last accepted; -1 and 50 are
    // refused, and so is 49 the second time it turns up.
    if (id < 0 || static_cast<size_t>(id) >= table.size() || table[static_cast<size_t>(id)] != nullptr) {
        DebugError("Loading %s: id %d lies outside the table or is taken twice; the object is dropped.", section, id);
        delete object;
        return false;
    }
    table[static_cast<size_t>(id)] = object;
    return true;
}

// Reads count images into new objects stored at their own ids.
template <class Object, class Table>
bool ReadById(ImageReader& in, uint32_t count, int32_t version, const char* section, Table& table,
              const std::function<Object*()>& make, const std::function<void(Object&)>& placed = {}) {
    for (uint32_t i = 0; i < count; ++i) {
        Image image;
        // The image is taken before anything is made for it, so every later way of skipping an
        // object leaves the reader at the start of the next image.
        if (!NextImage(in, section, image)) {
            return false;
        }
        Object* object = make();
        // A maker may decline by returning null. That image is passed over and the section goes
        // on.
        if (object == nullptr) {
            continue;
        }
        uint32_t consumed = 0;
        // A refused image ends the whole section, while a bad id in StoreAtId costs only the one
        // object. The object is in no table yet, so it has to be deleted here.
        if (!object->Load(image.bytes, image.length, consumed, version)) {
            DebugError("Loading %s: image %u could not be read.", section, i);
            delete object;
            return false;
        }
        // The order of the two operands matters: after a false from StoreAtId the object is gone,
        // so placed may see only stored objects. An empty placed, the default, tests false and is
        // not called.
        if (StoreAtId(table, object, section) && placed) {
            placed(*object);
        }
    }
    return true;
}

// Planets are placed by their order in the section, not by an id of their own: the first image
// goes to slot 0, the next to slot 1. A planet that cannot be read fails the section, since
// dropping it would leave a hole in that numbering.
bool ReadPlanets(classGalaxy& galaxy, ImageReader& in, LoadState& state) {
    uint32_t count = 0;
    if (!ImageCount(in, kPlanets, count)) {
        return false;
    }
    // A count equal to the table's size is still allowed, as the last index used is count - 1.
    // This bound is what makes the unchecked galaxy.planets[index] below valid.
    if (count > galaxy.planets.size()) {
        DebugError("Loading Planets: %u planets are more than the table holds.", count);
        return false;
    }
    galaxy.ClearCreatedPlanets();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    for (uint32_t index = 0; index < count; ++index) {
        Image image;
        if (!NextImage(in, kPlanets, image)) {
            return false;
        }
        auto* planet = new classPlanet;
        // Set before Load, because the planet files itself in the sector map while it reads its
        // image.
        planet->SetSectorMapper(mapper);
        // Stored before it is read: whatever the planet filed in the sector map while it read its
        // image is taken out again by the game's kill when the load fails.
        if (classPlanet* old = galaxy.planets[index]) {
            // The old planet leaves the sector map before it is deleted, so that the map is not
            // left pointing at freed memory.
            if (mapper != nullptr) {
                mapper->RemovePlanet(old);
            }
            delete old;
        }
        galaxy.planets[index] = planet;
        uint32_t consumed = 0;
        // No delete on failure here, unlike in ReadById: the table already holds the planet, and
        // deleting it would leave a dangling pointer in the slot.
        if (!planet->Load(image.bytes, image.length, consumed, state.version)) {
            DebugError("Loading Planets: planet %u could not be read.", index);
            return false;
        }
        // The key is built from the slot, so slot 12 gives "Planet12", and slots that differ
        // cannot share one.
        planet->SetUniqueKey(FormatText("Planet%lu", static_cast<unsigned long>(index)));
        // Asked only after Load. The index is merely remembered, because the owners' civilizations
        // come in a later section.
        if (planet->IsHomeworld()) {
            state.homeworlds.push_back(static_cast<int32_t>(index));
        }
    }
    return true;
}

// Works as ReadPlanets does: stars go by their order in the section, and a former star leaves the
// sector map before it is deleted.
bool ReadStars(classGalaxy& galaxy, ImageReader& in, LoadState& state) {
    uint32_t count = 0;
    if (!ImageCount(in, kStars, count)) {
        return false;
    }
    if (count > galaxy.stars.size()) {
        DebugError("Loading Stars: %u stars are more than the table holds.", count);
        return false;
    }
    for (uint32_t index = 0; index < count; ++index) {
        Image image;
        if (!NextImage(in, kStars, image)) {
            return false;
        }
        classStar* star = galaxy.CreateStarObject(static_cast<int32_t>(index));
        if (classStar* old = galaxy.stars[index]) {
            if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
                mapper->RemoveStar(old);
            }
            delete old;
        }
        // Stored before Load, so a star that fails to read stays in the table and must not be
        // deleted here.
        galaxy.stars[index] = star;
        uint32_t consumed = 0;
        if (!star->Load(image.bytes, image.length, consumed, state.version)) {
            DebugError("Loading Stars: star %u could not be read.", index);
            return false;
        }
    }
    return true;
}

bool ReadAnomalies(classGalaxy& galaxy, ImageReader& in, LoadState& state) {
    uint32_t count = 0;
    if (!ImageCount(in, kAnomalies, count)) {
        return false;
    }
    int32_t tableCount = 0;
    // Older files carry no table count: it follows from the ids read.
    if (state.version >= kVersionAnomalyTableCount && !in.Int(tableCount)) {
        return false;
    }
    // The stored count is only a starting value, held to the table's size, and each stored anomaly
    // may raise it to its id + 1. An older file with ids 0, 3 and 7 starts at 0 and ends at 8.
    // StoreAtId has checked the id by then, so the count cannot pass the table's size.
    galaxy.anomalyCount = std::clamp<int32_t>(tableCount, 0, static_cast<int32_t>(galaxy.anomalies.size()));
    return ReadById<classAnomaly>(
        in, count, state.version, kAnomalies, galaxy.anomalies,
        [] {
            auto* anomaly = new classAnomaly;
            anomaly->SetSectorMapper(GetGlobalSectorMapper());
            return anomaly;
        },
        [&galaxy](classAnomaly& anomaly) { galaxy.anomalyCount = std::max(galaxy.anomalyCount, anomaly.GetId() + 1); });
}

// Resources go by their own ids, so empty slots need no image: the writer counts and writes only
// the slots that are filled.
bool ReadResources(classGalaxy& galaxy, ImageReader& in, LoadState& state) {
    uint32_t count = 0;
    if (!ImageCount(in, kResources, count)) {
        return false;
    }
    return ReadById<classResource>(in, count, state.version, kResources, galaxy.resources, [] {
        auto* resource = new classResource;
        resource->SetSectorMapper(GetGlobalSectorMapper());
        return resource;
    });
}

bool ReadCrystals(classGalaxy& galaxy, ImageReader& in, LoadState& state) {
    // The table has to be empty first, since StoreAtId refuses a slot that is taken and would drop
    // the loaded crystal in favour of the old one.
    for (CAscensionCrystal*& crystal : galaxy.crystals) {
        delete crystal;
        crystal = nullptr;
    }
    int32_t count = 0;
    if (!in.Int(count)) {
        return false;
    }
    // This count is read as a plain signed number, not through ImageCount, so negative values have
    // to be refused here as well. NextImage then catches a count that the file is too short for.
    if (count < 0 || count > static_cast<int32_t>(galaxy.crystals.size())) {
        DebugError("Loading AscensionCrystals: a count of %d is outside the table; reading none.", count);
        galaxy.crystalCount = 0;
        return false;
    }
    // Counts slots, not crystals: the writer also gives an empty slot its place in the section.
    galaxy.crystalCount = count;
    for (int32_t i = 0; i < count; ++i) {
        Image image;
        if (!NextImage(in, kCrystals, image)) {
            return false;
        }
        // A length of 0 is how the writer marks an empty slot. It is passed over and is no error.
        if (image.length == 0) {
            continue;
        }
        auto* crystal = new CAscensionCrystal;
        crystal->SetSectorMapper(GetGlobalSectorMapper());
        uint32_t consumed = 0;
        if (!crystal->Load(image.bytes, image.length, consumed, state.version)) {
            DebugError("Loading AscensionCrystals: crystal %d could not be read.", i);
            delete crystal;
            return false;
        }
        // The result is not needed: a crystal with a bad id has been logged and deleted by then,
        // and the rest of the section is still read.
        StoreAtId(galaxy.crystals, crystal, kCrystals);
    }
    return true;
}

// Shared by the asteroid fields and the mining bases, whose sections have the same layout: the
// number of images, the table count from version 39 on, then the images. tableCount refers to the
// galaxy's own counter and is set before the first object is read.
template <class Object, class Table>
bool ReadFieldTable(classGalaxy& galaxy, ImageReader& in, LoadState& state, const char* section, Table& table,
                    int32_t& tableCount) {
    uint32_t count = 0;
    if (!ImageCount(in, section, count)) {
        return false;
    }
    int32_t stored = 0;
    // Older files carry no table count.
    if (state.version >= kVersionFieldTableCount && !in.Int(stored)) {
        return false;
    }
    // Holds the file's number to the table: with 100 slots, a stored 120 becomes 100 and a stored
    // -5 becomes 0.
    tableCount = std::clamp<int32_t>(stored, 0, static_cast<int32_t>(table.size()));
    (void)galaxy;
    return ReadById<Object>(in, count, state.version, section, table, [] {
        auto* object = new Object;
        object->SetSectorMapper(GetGlobalSectorMapper());
        return object;
    });
}

bool ReadCivilizations(classGalaxy& galaxy, ImageReader& in, LoadState& state) {
    uint32_t count = 0;
    if (!ImageCount(in, kCivs, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        Image image;
        if (!NextImage(in, kCivs, image)) {
            return false;
        }
        // A second reader over the same bytes looks ahead at the slot and type, because the class
        // must be chosen before there is an object to load. Load below still gets the image from
        // its first byte.
        ImageReader head(image.bytes, image.length);
        int32_t slot = -1;
        int32_t type = 0;
        // An image too short for both numbers is dropped here too. Dropping goes on with the next
        // civilization, as the outer reader has already passed this image.
        if (!head.Int(slot) || !head.Int(type) || slot < 0 || slot >= kMaxCivs ||
            galaxy.civs[static_cast<size_t>(slot)] != nullptr) {
            DebugError("Loading Civs: an image names slot %d, which is outside the table or taken; it is dropped.",
                       slot);
            continue;
        }
        // The image's personality picks the computer player's class, as a new game made it: the
        // plain class would plan its colonies, research and fleets by other rules.
        classCivilization* civ = RulesModelLink().NewCivilization(type, -1, slot);
        // When the rules give no civilization for this type, the plain class stands in, so civ is
        // not null from here on.
        if (civ == nullptr) {
            civ = new classCivilization(slot);
        }
        uint32_t consumed = 0;
        if (!civ->Load(image.bytes, image.length, &consumed, state.version)) {
            DebugError("Loading Civs: the civilization of slot %d could not be read.", slot);
            delete civ;
            return false;
        }
        // Its research table is indexed by the galaxy's technology ids.
        if (civ->techCount != galaxy.techCount) {
            DebugError("Loading Civs: the civilization of slot %d knows %d technologies; the game has %d.", slot,
                       civ->techCount, galaxy.techCount);
            delete civ;
            return false;
        }
        // Stored only after both checks, so each failure above can delete civ without leaving a
        // pointer in the table. From here on the slot counts as taken, and a second image naming
        // it is dropped.
        galaxy.civs[static_cast<size_t>(slot)] = civ;
        const int32_t race = civ->raceID;
        // raceSlot leads from a race to its slot: race 4 in slot 2 sets raceSlot[4] to 2. A
        // civilization whose race lies outside the range is kept but gets no entry.
        if (race >= 0 && race < kMaxCivs) {
            galaxy.raceSlot[static_cast<size_t>(race)] = slot;
        }
        if (slot == g_currentPlayer) {
            DebugMessage("Loading player civ %s", civ->displayName.c_str());
        } else {
            DebugMessage("Loaded Civ %s who has intelligence %d", civ->displayName.c_str(), civ->intelligence);
        }
    }
    return true;
}

bool ReadRallyPoints(classGalaxy& galaxy, ImageReader& in, LoadState& state) {
    uint32_t count = 0;
    if (!ImageCount(in, kRallyPoints, count)) {
        return false;
    }
    // Making a rally point hands out ids; the file's own next id is kept.
    const int32_t nextId = galaxy.nextRallyPointId;
    for (uint32_t i = 0; i < count; ++i) {
        Image image;
        if (!NextImage(in, kRallyPoints, image)) {
            return false;
        }
        // The galaxy makes the point, so a failed Load does not delete it here.
        classRallyPoint* point = galaxy.CreateRallyPoint(-1);
        uint32_t consumed = 0;
        if (!point->Load(image.bytes, image.length, consumed, state.version)) {
            DebugError("Loading RallyPoints: rally point %u could not be read.", i);
            return false;
        }
    }
    // Put back only when all points are read. An early return leaves the advanced id behind, but
    // the section has then failed.
    galaxy.nextRallyPointId = nextId;
    galaxy.rallyPointCount = static_cast<int32_t>(count);
    return true;
}

// Walks the images for both ships and fleets; make turns one image into an object. It gets a
// MemBuffer because the galaxy's load functions read from one.
template <class Make> bool ReadShipList(ImageReader& in, const char* section, Make make) {
    uint32_t count = 0;
    if (!ImageCount(in, section, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        Image image;
        if (!NextImage(in, section, image)) {
            return false;
        }
        MemBuffer block(&GetMemPool(MemPool::UIGame));
        block.Attach(image.bytes, image.length, false);
        make(block);
        // Lets go of the bytes before block is destroyed at the end of the pass, as they belong to
        // the saved game's data and not to this buffer.
        block.Detach();
    }
    return true;
}

bool ReadTurnEventLog(classGalaxy& galaxy, ImageReader& in) {
    // The log tells of the turn just played and is shown once: a loaded game holds none. The image
    // is still read through, so that a damaged one is noticed.
    if (galaxy.turnEventLog != nullptr) {
        galaxy.turnEventLog->Clear(1);
        delete galaxy.turnEventLog;
        galaxy.turnEventLog = nullptr;
    }
    Image image;
    // Read in every case, because the writer puts down a bare 0 when the galaxy has no log.
    // Skipping it would leave the reader short of the next section.
    if (!NextImage(in, kTurnEventLog, image)) {
        return false;
    }
    if (image.length != 0) {
        // A local log serves only to test the image; what it reads is thrown away with it.
        CXR2TurnEventLog log;
        int32_t read = 0;
        const bool loaded = log.Load(image.bytes, image.length, &read);
        // Cleared before the result is looked at, so that a log read only in part is emptied as
        // well.
        log.Clear(1);
        // A log whose bytes run out is refused (logged by the log); the section says so too.
        if (!loaded) {
            return false;
        }
    }
    return true;
}

// Makes an empty treaty of the class that the type asks for. Both parties are null until Load has
// run, and the caller must Release what it gets. An unknown type gives null.
ITreaty* MakeTreaty(int32_t type) {
    switch (type) {
    case kTreatyBreakAlliance:
        return CBreakAllianceTreaty::Create(nullptr, nullptr);
    case kTreatyDeclareWar:
        return CDeclareWarTreaty::Create(nullptr, nullptr);
    case kTreatyShareEconomy:
        return CShareEconomyTreaty::Create(nullptr, nullptr, 0);
    case kTreatyShareResearch:
        return CShareResearchTreaty::Create(nullptr, nullptr, 0);
    case kTreatyBreakShareEconomy:
        return CBreakShareEconomyTreaty::Create(nullptr, nullptr);
    case kTreatyBreakShareResearch:
        return CBreakShareResearchTreaty::Create(nullptr, nullptr);
    default:
        return nullptr;
    }
}

bool ReadTreaties(ImageReader& in, LoadState& state) {
    uint32_t count = 0;
    // Each treaty is at least its type and its length word.
    if (!in.ReadCount(count, 2 * kMinImageBytes)) {
        DebugError("Loading Treaties: the count does not fit the saved game.");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        Image image;
        // The type stands in front of the image and not inside it. Both are read before the type
        // is judged, so a treaty of unknown type can be skipped without losing the place in the
        // file.
        if (!in.Int(type) || !NextImage(in, kTreaties, image)) {
            return false;
        }
        ITreaty* treaty = MakeTreaty(type);
        if (treaty == nullptr) {
            DebugError("Loading Treaties: treaty type %d is unknown; its data is skipped.", type);
            continue;
        }
        // The treaty is made holding the reader's reference, dropped once the civilizations hold theirs.
        classCivilization* source = nullptr;
        classCivilization* target = nullptr;
        // When Load fails, both pointers stay null and the treaty takes the same way out as one
        // with a missing party. One bad treaty does not fail the section.
        if (treaty->Load(image.bytes, image.length, state.version)) {
            source = treaty->GetSourceCiv();
            target = treaty->GetTargetCiv();
        }
        if (source == nullptr || target == nullptr) {
            DebugError("Loading Treaties: a treaty of type %d names a civilization the game does not have; it is "
                       "dropped.",
                       type);
        } else {
            // Both parties get the same object, not a copy each. This is why WriteTreaties looks
            // for duplicates before it writes.
            source->AddTreaty(treaty);
            target->AddTreaty(treaty);
        }
        // Runs for kept and dropped treaties alike; without it, the reference from MakeTreaty
        // would never be given back.
        treaty->Release();
    }
    return true;
}

} // namespace

namespace {
// Must match the order in which WriteObjectSections writes, since a section's place here is its
// rank: kPlanets is 0, kCivs 7 and kTreaties 13. The civilizations stand before the treaties,
// which need them as parties.
constexpr const char* kObjectSectionOrder[] = {kPlanets,        kStars,       kAnomalies,    kResources, kCrystals,
                                               kAsteroidFields, kMiningBases, kCivs,         kColonies,  kRallyPoints,
                                               kShips,          kFleets,      kTurnEventLog, kTreaties};
} // namespace

int32_t ObjectSectionRank(const std::string& name) {
    for (size_t rank = 0; rank < std::size(kObjectSectionOrder); ++rank) {
        // Compares the text, as name is a std::string, and the case of the letters counts.
        if (name == kObjectSectionOrder[rank]) {
            return static_cast<int32_t>(rank);
        }
    }
    return -1;
}

bool IsObjectSection(const std::string& name) {
    // The colonies have a rank, so their place in the order can be checked, but ReadObjectSection
    // has no branch for them and they are not reported as its section.
    return ObjectSectionRank(name) >= 0 && name != kColonies;
}

// Expects the reader just behind the section's name. The table or list to fill is picked by name
// alone; the order of the sections is not checked here.
bool ReadObjectSection(classGalaxy& galaxy, const char* name, ImageReader& in, LoadState& state) {
    const std::string section(name);
    bool ok = true;
    if (section == kPlanets) {
        ok = ReadPlanets(galaxy, in, state);
    } else if (section == kStars) {
        ok = ReadStars(galaxy, in, state);
    } else if (section == kAnomalies) {
        ok = ReadAnomalies(galaxy, in, state);
    } else if (section == kResources) {
        ok = ReadResources(galaxy, in, state);
    } else if (section == kCrystals) {
        ok = ReadCrystals(galaxy, in, state);
    } else if (section == kAsteroidFields) {
        ok = ReadFieldTable<CAsteroidField>(galaxy, in, state, kAsteroidFields, galaxy.asteroidFields,
                                            galaxy.asteroidFieldCount);
    } else if (section == kMiningBases) {
        ok = ReadFieldTable<CAsteroidFieldMiningBase>(galaxy, in, state, kMiningBases, galaxy.miningBases,
                                                      galaxy.miningBaseCount);
    } else if (section == kCivs) {
        ok = ReadCivilizations(galaxy, in, state);
    } else if (section == kRallyPoints) {
        ok = ReadRallyPoints(galaxy, in, state);
    } else if (section == kShips) {
        ok = ReadShipList(in, kShips,
                          [&galaxy, &state](MemBuffer& block) { galaxy.CreateShipForLoad(block, state.version); });
    } else if (section == kFleets) {
        ok = ReadShipList(in, kFleets,
                          [&galaxy, &state](MemBuffer& block) { galaxy.CreateFleetForLoad(block, state.version); });
    } else if (section == kTurnEventLog) {
        ok = ReadTurnEventLog(galaxy, in);
    } else if (section == kTreaties) {
        ok = ReadTreaties(in, state);
    } else {
        // Reached by names without a branch above, "Colonies" among them. Nothing has been read
        // from the file at this point.
        return false;
    }
    // Adds the section's name after the more exact message from below, and also covers the
    // failures that return false without one, such as a missing table count.
    if (!ok) {
        DebugError("Loading %s: the section is damaged.", name);
    }
    return ok;
}

} // namespace savegame
