// The civilization's saved image: every field that lasts across turns, in the order of the
// "Civs" section, with the older layouts the reader still accepts.
#include "Civs/Civilization.h"

#include "Civs/Lease.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/SavedImage.h"
#include "Planets/Agent.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/DebugOutput.h"
#include "Rules/PoliticalParty.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Versions that changed the image, and what older images lack.
constexpr int32_t kVersionSpecialIdLists = 3;
// The main run of the image carries no field names or tags, so a reader that misses or adds one
// value reads everything after it from the wrong place. Each constant here is the first version in
// which its item has the newer form, and the load functions test it with >= at the very spot where
// the item stands.
constexpr int32_t kVersionBonusFactor = 5;
// This one works the other way round from the rest: images below it hold one block more, which
// LoadTables skips, and images from it on hold nothing there.
constexpr int32_t kVersionNoOldBlock = 8;
constexpr int32_t kVersionResearchCarry = 27;
constexpr int32_t kVersionPersonalityValues = 41;
constexpr int32_t kVersionResearchAdvantage = 43;
constexpr int32_t kVersionRaceMusic = 44;
constexpr int32_t kVersionInherentAbilities = 46;
constexpr int32_t kVersionDescriptionText = 47;
constexpr int32_t kVersionMessageHistory = 51;
constexpr int32_t kVersionTechTreeName = 53;
constexpr int32_t kVersionTechTreeDefName = 54;
constexpr int32_t kVersionCouncilValue = 62;
// From this version on the image holds kHistoryTypes - 1 series; below it there is one series
// fewer, and LoadHistory leaves the last one as it was.
constexpr int32_t kVersionHistoryType11 = 63;
constexpr int32_t kVersionSecondRoleTable = 66;
constexpr int32_t kVersionDesignNames = 71;
constexpr int32_t kVersionCurrentDesigns = 72;
constexpr int32_t kVersionRaceName = 73;

// Size words the image carries.
constexpr uint32_t kHistoryBlockBytes = kSavedHistoryEntries * 4;
// SaveSums writes this word before the summary fields and LoadSums drops it unchecked, so it
// neither limits nor guides the reading of those fields.
constexpr int32_t kSummaryBytes = 828;
constexpr uint32_t kAbilityTableBytes = kAbilityCount * 4;
constexpr uint32_t kRoleTableBytes = kDesignRoles * 4;
constexpr uint32_t kTripleBytes = 12;
constexpr uint32_t kPartyNameBytes = 50;
constexpr uint32_t kBonusNameBytes = 260;
constexpr int32_t kSummaryTextBytes = 255;
// The spill of the agent tables: each writes one entry of the table after it.
constexpr int32_t kSpillEntries = kMaxCivs + 1;
// Bytes of an agent image.
constexpr uint32_t kAgentBytes = 20;
// It also stands in the image for "no tree at all", so LoadTechTrees treats this name differently
// from any other name it cannot find.
constexpr const char* kDefaultTechTree = "DefaultTechTree";

// The Table pair and the Raw pair are separate forms. A field written through WriteTable has to be
// read through ReadTable, and one written through WriteRaw through ReadRaw or ReadSizedTables, or
// the reader loses its place.
template <size_t N> void WriteTable(ImageWriter& out, const std::array<int32_t, N>& table) {
    out.Table(table.data(), N);
}
template <size_t N> bool ReadTable(ImageReader& in, std::array<int32_t, N>& table) {
    return in.ReadTable(table.data(), N);
}

// The values side by side, as Int writes and reads each of them: one copy of the whole run (the
// statistics histories alone are some thousands of values per civilization).
void WriteRaw(ImageWriter& out, const int32_t* values, size_t count) {
    // No count goes out with the values, so the reader has to know it already, either from a
    // constant such as kMaxCivs or from a size word the caller wrote first.
    out.Bytes(values, static_cast<uint32_t>(count * sizeof(int32_t)));
}
bool ReadRaw(ImageReader& in, int32_t* values, size_t count) {
    // The check comes before the byte count is worked out and copied, so the quick path is taken
    // only when the whole run is there.
    if (in.Fits(count, sizeof(int32_t))) {
        return in.Bytes(values, static_cast<uint32_t>(count * sizeof(int32_t)));
    }
    // Short of bytes: each value read in turn, as far as the image goes (the rest zero).
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        // The read stands before "&& ok" on purpose. With the two swapped, the first failure would
        // stop the calls to Int and leave the remaining values untouched instead of going through
        // each of them.
        ok = in.Int(values[i]) && ok;
    }
    return ok;
}

// A size word followed by tables of that many bytes each: a width that is not a whole number of
// entries, wider than the tables or past the end of the image is refused.
bool ReadSizedTables(ImageReader& in, std::initializer_list<int32_t*> tables, uint32_t capacityBytes) {
    uint32_t width = 0;
    if (!in.UInt(width)) {
        return false;
    }
    // Fits is asked for all the tables together: two tables of 24 bytes need 48 bytes left in the
    // image. The test against the capacity comes first in importance for memory, since the copy
    // below writes straight into arrays of that size.
    if (width % 4 != 0 || width > capacityBytes || !in.Fits(tables.size(), width)) {
        DebugError("Civilization image: a table of %u bytes does not fit its %u.", width, capacityBytes);
        return false;
    }
    for (int32_t* table : tables) {
        // A width below the capacity is accepted and fills just the first width / 4 entries of
        // each table; the later entries keep the values they had. The result can be ignored
        // because the bytes were checked above.
        ReadRaw(in, table, width / 4);
    }
    return true;
}

// A counted block of bytes copied into a field: the count may not pass the field.
bool ReadCountedBytes(ImageReader& in, void* field, uint32_t capacity) {
    // The field is cleared only once the count has passed its check, so a refused block leaves it
    // alone, while a short one is followed by zeros. A block of exactly the capacity leaves no
    // room for a terminator, which is why the callers that want text set the last byte to zero
    // themselves.
    uint32_t count = 0;
    if (!in.UInt(count)) {
        return false;
    }
    if (count > capacity) {
        DebugError("Civilization image: a block of %u bytes does not fit its %u.", count, capacity);
        return false;
    }
    std::memset(field, 0, capacity);
    return in.Bytes(field, count);
}

void WriteText(ImageWriter& out, const std::string& text) {
    out.Text(text);
}
// A text of a fixed field of that many bytes: at most bytes - 1 characters are kept.
bool ImageReadText(ImageReader& in, std::string& text, size_t bytes) {
    bool ok = in.Text(text);
    // The whole text is read before it is cut, so the reader stands behind it whatever its length.
    // With bytes at 32, a name of 40 characters keeps its first 31. The size must be at least 1,
    // as 0 - 1 would wrap to a huge limit.
    if (text.size() > bytes - 1) {
        text.resize(bytes - 1);
    }
    return ok;
}

template <class Set> void WriteIdSet(ImageWriter& out, const Set& ids) {
    out.Int(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) {
        out.Int(id);
    }
}

bool ReadIdSet(ImageReader& in, std::set<int32_t>& ids) {
    ids.clear();
    uint32_t count = 0;
    // The second argument is the size of one item, four bytes for an id, so that ReadCount can
    // weigh the count against the bytes that are left before the loop trusts it.
    if (!in.ReadCount(count, 4)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // ReadInt hands back a value and no success flag, so the loop runs to its end and the
        // reader's failure state is asked once afterwards. An id that appears twice ends up in the
        // set once.
        ids.insert(in.ReadInt());
    }
    return !in.Failed();
}

// Images before the id lists hold a block of flags: index i is in the set where its byte is set.
bool ReadIdFlags(ImageReader& in, std::set<int32_t>& ids, uint32_t limit) {
    ids.clear();
    uint32_t count = 0;
    if (!in.ReadCount(count, 1)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t flag = in.ReadByte();
        // A flag past the limit is still read, which keeps the reader in step, but gives no id.
        // The bytes 0, 1, 0, 1 give the ids 1 and 3.
        if (flag != 0 && i < limit) {
            ids.insert(static_cast<int32_t>(i));
        }
    }
    return !in.Failed();
}

// A design reference: its id, and from the version with names its name.
void WriteDesignRef(ImageWriter& out, const classShipTypes* design) {
    // A design still waiting to enter the galaxy's list has no id yet: the reader takes -1 as
    // "none" and reads no name after it.
    if (design == nullptr || design->deleted != 0 || design->hidden != 0 || design->designId == -1) {
        out.Int(-1);
        return;
    }
    out.Int(design->designId);
    out.Text(design->name);
}

// The search runs through the galaxy's own list, so the ship types have to be in the galaxy before
// a civilization is loaded. Without a galaxy, or when no design has the id, the result is null.
classShipTypes* FindDesignById(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    for (QVLinkedList* node = galaxy ? galaxy->shipTypes : nullptr; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        if (design->designId == id) {
            return design;
        }
    }
    return nullptr;
}

// A false result means the image could not be read. A design that is simply not found is no error:
// the reference becomes null and loading goes on.
bool ReadDesignRef(ImageReader& in, int32_t version, classShipTypes*& design) {
    design = nullptr;
    int32_t id = -1;
    if (!in.Int(id)) {
        return false;
    }
    if (id == -1) {
        return true;
    }
    std::string name;
    // The name must be taken from the image before any search, even if the id alone would do,
    // because the next reference starts right behind it.
    if (version >= kVersionDesignNames && !in.Text(name)) {
        return false;
    }
    // Designs keep their ids in the file, and several may share a name: the design of that id and
    // name first, the name alone when the id no longer fits it.
    design = FindDesignById(id);
    // An empty name, as in images from before the names, leaves the id as the only guide, and its
    // result stands even when it is null. With a name, say id 12 and "Scout", design 12 is taken
    // if it is called "Scout"; otherwise the list is searched for "Scout".
    if (name.empty() || (design != nullptr && name == design->name)) {
        return true;
    }
    classGalaxy* galaxy = GetGalaxy();
    design = galaxy ? FindShipTypeInList(galaxy->shipTypes, name.c_str(), true, 0, false) : nullptr;
    return true;
}

void WriteFloatTable(ImageWriter& out, const std::array<float, kMaxCivs>& values) {
    // The floats travel as their bit patterns in an integer table, so they come back exactly as
    // they were, with no rounding. The copy relies on a float being as wide as an int32_t.
    std::array<int32_t, kMaxCivs> bits{};
    std::memcpy(bits.data(), values.data(), sizeof(bits));
    WriteTable(out, bits);
}

bool ReadFloatTable(ImageReader& in, std::array<float, kMaxCivs>& values) {
    std::array<int32_t, kMaxCivs> bits{};
    // The current values are put in first, so an entry that ReadTable does not fill keeps its old
    // value when the table is copied back. On a failed read the float table is not touched at all.
    std::memcpy(bits.data(), values.data(), sizeof(bits));
    if (!ReadTable(in, bits)) {
        return false;
    }
    std::memcpy(values.data(), bits.data(), sizeof(bits));
    return true;
}

template <class Node> void WriteNodeList(ImageWriter& out, QVLinkedList* head) {
    // The reader takes this count as the number of blocks to expect, so it has to agree with the
    // walk below, and each Save has to write one length-prefixed block.
    out.Int(head ? static_cast<int32_t>(head->Count()) : 0);
    for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        // The cast is unchecked: the caller names the node type, and every node in the list must
        // really be of it.
        static_cast<Node*>(node)->Save(out.Buffer());
    }
}

// A count of length-prefixed blocks (at most `most`), each handed in order to read(index, block,
// length); false when the count does not fit, a block is cut short or read refuses one.
template <class Read> bool ReadBlocks(ImageReader& in, uint32_t most, Read read) {
    uint32_t count = 0;
    // The limit matters to callers that use the index as a position in a fixed array, such as the
    // bonus records and the trade route slots. With it, an index never reaches `most`.
    if (!in.ReadCount(count, 4) || count > most) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* block = nullptr;
        uint32_t length = 0;
        // Each entry is read from its own block, and the outer reader has already moved past that
        // block when the callback runs. A callback may therefore leave bytes unread without
        // disturbing the next entry. The first refusal ends the loop, and entries handled before
        // it remain.
        if (!in.ReadBlock(block, length) || !read(i, block, length)) {
            return false;
        }
    }
    return true;
}

template <class Node> bool ReadNodeList(ImageReader& in, int32_t version, QVLinkedList*& head) {
    return ReadBlocks(in, UINT32_MAX, [&](uint32_t, const uint8_t* block, uint32_t length) {
        // The node belongs to the unique_ptr until its Load succeeds, so a damaged one is freed on
        // the early return. Only then does release hand it to the list. Nodes join whatever the
        // list already holds; nothing is cleared here, which is left to DestroyLists at the start
        // of the load.
        auto node = std::make_unique<Node>();
        if (!node->Load(block, length, version)) {
            return false;
        }
        node.release()->AddToList(head);
        return true;
    });
}

void WriteAgents(ImageWriter& out, const std::vector<std::unique_ptr<classAgent>>& agents) {
    out.Int(static_cast<int32_t>(agents.size()));
    for (const auto& agent : agents) {
        // Five integers of four bytes each make up the 20 bytes in kAgentBytes. A sixth value here
        // needs that constant and ReadAgents changed with it.
        out.Int(agent->GetOwnerIndex());
        out.Int(agent->GetTargetIndex());
        out.Int(agent->GetPlanetId());
        out.Int(agent->GetTileX());
        out.Int(agent->GetTileY());
    }
}

bool ReadAgents(ImageReader& in, std::vector<std::unique_ptr<classAgent>>& agents) {
    agents.clear();
    uint32_t count = 0;
    if (!in.ReadCount(count, kAgentBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t owner = in.ReadInt();
        const int32_t target = in.ReadInt();
        const int32_t planetId = in.ReadInt();
        const int32_t tileX = in.ReadInt();
        const int32_t tileY = in.ReadInt();
        // An agent is saved by indexes and ids rather than by pointers, so it is built with null
        // in the four pointer places and then given its owner, target and planet as numbers.
        // Nothing here checks that those numbers name something that exists.
        auto agent = std::make_unique<classAgent>(nullptr, nullptr, nullptr, nullptr, tileX, tileY);
        agent->SetOwnerIndex(owner);
        agent->SetTargetIndex(target);
        agent->SetPlanetId(planetId);
        agents.push_back(std::move(agent));
    }
    return !in.Failed();
}

void WriteTriple(ImageWriter& out, const std::array<uint32_t, 3>& triple) {
    for (uint32_t value : triple) {
        out.UInt(value);
    }
}

bool ReadTriple(ImageReader& in, std::array<uint32_t, 3>& triple, uint32_t width) {
    bool ok = true;
    // The width comes from the image, and the caller must have made sure that it is at most
    // kTripleBytes, or the index would pass the third entry. A width of 8 fills two entries and
    // leaves the third as it was.
    for (uint32_t i = 0; i < width / 4; ++i) {
        ok = in.UInt(triple[i]) && ok;
    }
    return ok;
}

} // namespace

// The steps of the image, in its order; each group of items is one function.
struct CivilizationImage {
    // The last turn a history series holds, and its sampling step, for a game saved on turn T.
    static int32_t HistoryTurns(int32_t turn) { return std::clamp(turn, 0, kHistoryTurns); }

    // A game shorter than the block is copied turn by turn. A longer one is thinned out to every
    // step-th turn, and SpreadHistory undoes this with the same step, worked out again from the
    // saved turn. The two functions must change together, or the loaded values land on the wrong
    // turns.
    static void SampleHistory(const std::array<int32_t, kHistoryTurns>& table, int32_t turn,
                              std::array<int32_t, kSavedHistoryEntries>& out) {
        out.fill(0);
        const int32_t t = HistoryTurns(turn);
        if (t < kSavedHistoryEntries) {
            std::copy_n(table.begin(), kSavedHistoryEntries, out.begin());
            return;
        }
        // The division rounds down and the added 1 makes up for it, so kSavedHistoryEntries
        // samples always reach past turn t. If the block held 100 entries, turn 251 would give 251
        // / 100 + 1 = 3, with samples at turns 0, 3, 6 and so on up to 249.
        const int32_t step = t / kSavedHistoryEntries + 1;
        for (int32_t w = 0; w < kSavedHistoryEntries && w * step < t; ++w) {
            out[static_cast<size_t>(w)] = table[static_cast<size_t>(w * step)];
            // This is the last sample. In the example, sample 83 is turn 249 and 249 + 3 passes
            // 251, so turn 250 goes into entry 84. At turn 250 the last sample already is the
            // final turn, and nothing is added. At turn 299 the samples fill all 100 entries, and
            // turn 298 finds no room.
            if (w * step + step >= t) {
                // The last turn's value follows the last sample, when there is room for it.
                if (t > w * step + 1 && w + 1 < kSavedHistoryEntries) {
                    out[static_cast<size_t>(w + 1)] = table[static_cast<size_t>(t - 1)];
                }
                break;
            }
        }
    }

    // Puts the samples of a long game back at the turns they were taken from: each sample holds
    // until the next one, and the last turn's value stands at its turn.
    static void SpreadHistory(std::array<int32_t, kHistoryTurns>& table, int32_t turn) {
        // The table arrives with the samples packed at its front. In a game shorter than the block
        // these already stand at their own turns, so there is nothing to move.
        const int32_t t = HistoryTurns(turn);
        if (t < kSavedHistoryEntries) {
            return;
        }
        // The samples have to be copied out first, because the table they are read from is the
        // same one that is cleared and filled below.
        std::array<int32_t, kSavedHistoryEntries> samples{};
        std::copy_n(table.begin(), kSavedHistoryEntries, samples.begin());
        table.fill(0);
        const int32_t step = t / kSavedHistoryEntries + 1;
        int32_t w = 0;
        for (; w < kSavedHistoryEntries && w * step < t; ++w) {
            const int32_t end = std::min((w + 1) * step, t);
            // With a step of 3, sample 2 fills turns 6, 7 and 8. The end is held at t, so the last
            // sample does not run on into turns that have not been played.
            std::fill(table.begin() + w * step, table.begin() + end, samples[static_cast<size_t>(w)]);
        }
        // After the loop w is one past the last sample, so w - 1 gives its turn, and samples[w] is
        // where SampleHistory put the final turn's value. The test below repeats the conditions
        // used there. In the example w is 84 and last is 249, and since 251 > 250, turn 250 takes
        // samples[84].
        const int32_t last = (w - 1) * step;
        if (w > 0 && t > last + 1 && w < kSavedHistoryEntries) {
            table[static_cast<size_t>(t - 1)] = samples[static_cast<size_t>(w)];
        }
    }

    static void SaveIdentity(ImageWriter& out, const classCivilization& civ) {
        out.Int(civ.slotIndex);
        out.Int(civ.aiPersonality);
        out.Int(civ.reservedSaveValue);
        out.Int(civ.raceID);
        // The order in this list is the order in the image. LoadIdentity reads the same fourteen
        // texts in two loops, the first five as names and the other nine with a larger limit, so a
        // text added here needs its place in the matching loop.
        for (const std::string* text :
             {&civ.displayName, &civ.shortEmpireName, &civ.raceLeader, &civ.homeworld, &civ.homestar, &civ.portrait,
              &civ.logo, &civ.defaultTradePortrait, &civ.defaultTradeMovie, &civ.friendlyTradeMovie,
              &civ.unfriendlyTradeMovie, &civ.davudiVizuzidMovie, &civ.robotImage, &civ.robotMovie}) {
            WriteText(out, *text);
        }
        WriteText(out, civ.raceMusic);
        out.Int(civ.leaderGender);
        WriteText(out, civ.dialogueTag);
        out.Int(civ.civType);
        out.Int(civ.superAbility);
        WriteText(out, civ.abilitiesDescription);
        for (uint32_t colour : {civ.raceColor, civ.shadowColor, civ.undefendedStarColor, civ.defendedStarColor,
                                civ.sectorColor, civ.baseColor, civ.trimColor, civ.engineColor, civ.interfaceColor}) {
            out.UInt(colour);
        }
        out.Int(civ.moduleStyle);
        out.Int(civ.aiAbilities);
        out.Int(civ.aggression);
        out.Int(civ.financialResources);
        out.Int(civ.cpuUsage);
        WriteText(out, civ.researchAdvantage);
        WriteText(out, civ.name);
    }

    static bool LoadIdentity(ImageReader& in, classCivilization& civ, int32_t version) {
        // Throughout the load functions reads are chained with &&, so the first failure stops the
        // later ones and their fields keep what they held before. The false result then travels up
        // to Load.
        bool ok =
            in.Int(civ.slotIndex) && in.Int(civ.aiPersonality) && in.Int(civ.reservedSaveValue) && in.Int(civ.raceID);
        for (std::string* text :
             {&civ.displayName, &civ.shortEmpireName, &civ.raceLeader, &civ.homeworld, &civ.homestar}) {
            // The names are cut to 31 characters and the media names in the next loop to 259. The
            // writer applies no such limit, so a longer text is shortened when the game is loaded,
            // not when it is saved.
            ok = ok && ImageReadText(in, *text, 32);
        }
        for (std::string* text :
             {&civ.portrait, &civ.logo, &civ.defaultTradePortrait, &civ.defaultTradeMovie, &civ.friendlyTradeMovie,
              &civ.unfriendlyTradeMovie, &civ.davudiVizuzidMovie, &civ.robotImage, &civ.robotMovie}) {
            ok = ok && ImageReadText(in, *text, 260);
        }
        if (version >= kVersionRaceMusic) {
            ok = ok && in.Text(civ.raceMusic);
        } else {
            // Older images name the music after the race.
            civ.raceMusic = FormatText("Race%02d", civ.raceID);
        }
        ok = ok && in.Int(civ.leaderGender) && in.Text(civ.dialogueTag);
        // An empty tag is replaced whether it was saved empty or could not be read, so the field
        // is never left without a value.
        if (civ.dialogueTag.empty()) {
            civ.dialogueTag = "Generic";
        }
        ok = ok && in.Int(civ.civType) && in.Int(civ.superAbility) && in.Text(civ.abilitiesDescription);
        for (uint32_t* colour :
             {&civ.raceColor, &civ.shadowColor, &civ.undefendedStarColor, &civ.defendedStarColor, &civ.sectorColor,
              &civ.baseColor, &civ.trimColor, &civ.engineColor, &civ.interfaceColor}) {
            ok = ok && in.UInt(*colour);
        }
        ok = ok && in.Int(civ.moduleStyle);
        if (version >= kVersionPersonalityValues) {
            ok = ok && in.Int(civ.aiAbilities) && in.Int(civ.aggression) && in.Int(civ.financialResources) &&
                 in.Int(civ.cpuUsage);
        } else {
            // Older images hold no computer-player tuning: the race data's defaults.
            civ.aiAbilities = 50;
            civ.aggression = 50;
            civ.financialResources = 100;
            civ.cpuUsage = 0;
        }
        // Clearing first means that an older image leaves the text empty instead of leaving behind
        // whatever the object held before the load.
        civ.researchAdvantage.clear();
        if (version >= kVersionResearchAdvantage) {
            ok = ok && in.Text(civ.researchAdvantage);
        }
        // Older images lack the race's own name, which the reports and the star owners' texts
        // show: the display name, which a race's data gives when it names no other.
        if (version >= kVersionRaceName) {
            ok = ok && in.Text(civ.name);
        } else {
            civ.name = civ.displayName;
        }
        return ok;
    }

    static void SaveEconomy(ImageWriter& out, const classCivilization& civ) {
        out.Int(civ.treasury);
        out.Int(civ.techCount);
        out.Int(civ.colonyCount);
        out.Int(civ.currentResearch);
        out.Int(civ.researchCarry);
        out.Int(civ.planetCount);
        out.Table(civ.planetTable.data(), civ.planetTable.size());
        WriteTable(out, civ.relations);
        // The three shares are separate members but are stored as one table of three, in the order
        // military, social, research. LoadEconomy unpacks them by position.
        WriteTable(out, std::array<int32_t, 3>{civ.militaryShare, civ.socialShare, civ.researchShare});
        out.Int(civ.taxRate);
        out.Int(civ.spendingRate);
        WriteTable(out, civ.bonusLevels);
        for (int32_t value :
             {civ.debtTurns, civ.leasePayments, civ.totalExpenses, civ.government, civ.politicalPartyID}) {
            out.Int(value);
        }
        // The party is saved by name, so that a changed party list still finds it.
        classGalaxy* galaxy = GetGalaxy();
        const classPoliticalPartyType* party = galaxy ? galaxy->FindPoliticalParty(civ.politicalPartyID) : nullptr;
        // The buffer starts as zeros, so the bytes behind a short name are the same in every save.
        // The block is always its full 50 bytes, with the size word in front that ReadCountedBytes
        // expects.
        char partyName[kPartyNameBytes]{};
        if (party != nullptr) {
            CopyTextField(partyName, party->internalName);
        }
        out.UInt(kPartyNameBytes);
        out.Bytes(partyName, kPartyNameBytes);
        out.Int(civ.intelligence);
        out.Int(civ.alignmentScore);
        out.Int(civ.dead);
    }

    static bool LoadEconomy(ImageReader& in, classCivilization& civ, int32_t version) {
        bool ok = in.Int(civ.treasury) && in.Int(civ.techCount) && in.Int(civ.colonyCount);
        // The technology table is made as long as the image says, which the image must be able to hold.
        if (!ok || civ.techCount < 0 || !in.Fits(static_cast<uint64_t>(civ.techCount), 4)) {
            DebugError("Civilization image: %d technologies do not fit the image.", civ.techCount);
            return false;
        }
        // Here the table just gets its length, filled with zeros. The progress values themselves
        // come much later, at the end of LoadSpecials, which reads exactly as many as the vector
        // holds. This step must therefore run before that one.
        civ.techProgress.assign(static_cast<size_t>(civ.techCount), 0);
        ok = in.Int(civ.currentResearch);
        civ.researchCarry = 0;
        if (version >= kVersionResearchCarry) {
            ok = ok && in.Int(civ.researchCarry);
        }
        ok = ok && in.Int(civ.planetCount) && in.ReadTable(civ.planetTable.data(), civ.planetTable.size()) &&
             ReadTable(in, civ.relations);
        // The current shares go in first, so the three assignments after the read put back the old
        // values when the chain has already failed.
        std::array<int32_t, 3> shares{civ.militaryShare, civ.socialShare, civ.researchShare};
        ok = ok && ReadTable(in, shares);
        civ.militaryShare = shares[0];
        civ.socialShare = shares[1];
        civ.researchShare = shares[2];
        ok = ok && in.Int(civ.taxRate) && in.Int(civ.spendingRate) && ReadTable(in, civ.bonusLevels);
        ok = ok && in.Int(civ.debtTurns) && in.Int(civ.leasePayments) && in.Int(civ.totalExpenses) &&
             in.Int(civ.government) && in.Int(civ.politicalPartyID);
        char partyName[kPartyNameBytes]{};
        ok = ok && ReadCountedBytes(in, partyName, kPartyNameBytes);
        partyName[kPartyNameBytes - 1] = '\0';
        classGalaxy* galaxy = GetGalaxy();
        // The name outranks the number. If a party of that name is found, its present id replaces
        // the saved one; if the name is empty or unknown, the saved id stays.
        if (ok && galaxy != nullptr && partyName[0] != '\0') {
            if (const classPoliticalPartyType* party = galaxy->FindPoliticalPartyByName(partyName)) {
                civ.politicalPartyID = party->id;
            }
        }
        return ok && in.Int(civ.intelligence) && in.Int(civ.alignmentScore) && in.Int(civ.dead);
    }

    // The history series 0-11 (series table 8 is never used) as blocks of sampled turns.
    static void SaveHistory(ImageWriter& out, const classCivilization& civ) {
        classGalaxy* galaxy = GetGalaxy();
        const int32_t turn = galaxy ? galaxy->turn : 0;
        // The turn is stored beside the samples because the reader needs the very number they were
        // thinned out with. Without a galaxy it is 0, and the first entries are copied unchanged.
        out.Int(turn);
        out.UInt(kHistoryBlockBytes);
        std::array<int32_t, kSavedHistoryEntries> samples{};
        for (int32_t type = 0; type < kHistoryTypes - 1; ++type) {
            SampleHistory(civ.history[static_cast<size_t>(HistoryTableIndex(type))], turn, samples);
            WriteRaw(out, samples.data(), samples.size());
        }
    }

    static std::array<int32_t, kHistoryTurns>* HistorySeries(classCivilization& civ, int32_t type) {
        return &civ.history[static_cast<size_t>(HistoryTableIndex(type))];
    }

    static bool LoadHistory(ImageReader& in, classCivilization& civ, int32_t version) {
        int32_t turn = 0;
        uint32_t width = 0;
        if (!in.Int(turn) || !in.UInt(width)) {
            return false;
        }
        const int32_t types = version >= kVersionHistoryType11 ? kHistoryTypes - 1 : kHistoryTypes - 2;
        // The one width applies to all the series, so the bytes for every block are checked before
        // the first is read. The upper limit keeps a block from being larger than the sample array
        // in SpreadHistory.
        if (width % 4 != 0 || width > kHistoryBlockBytes || !in.Fits(static_cast<uint64_t>(types), width)) {
            DebugError("Civilization image: history blocks of %u bytes do not fit.", width);
            return false;
        }
        for (int32_t type = 0; type < types; ++type) {
            std::array<int32_t, kHistoryTurns>& table = *HistorySeries(civ, type);
            // The samples are read straight into the front of the full-length table, and
            // SpreadHistory then moves them to their turns in place.
            ReadRaw(in, table.data(), width / 4);
            SpreadHistory(table, turn);
        }
        return !in.Failed();
    }

    static void SaveSums(ImageWriter& out, const classCivilization& civ) {
        for (int32_t value :
             {civ.militaryMight, civ.grossIncome, civ.colonyMilitarySum, civ.colonySocialSum, civ.colonyResearchSum,
              civ.accumulatedInfluence, civ.ascensionPoints, civ.ownedCrystals, civ.tradeIncome}) {
            out.Int(value);
        }
        WriteTable(out, civ.summaryValues);
        out.Int(kSummaryBytes);
        const SummaryRecords& s = civ.summaryRecords;
        out.Int(s.mostPopulousPlanet);
        out.Int(s.happiestPlanet);
        out.Int(s.mostInfluentialPlanet);
        // These four are 16-bit values, and Value writes a number in its own width. Changing the
        // type of one of these fields changes the size of the image and moves everything behind
        // it.
        for (int16_t value : {s.happiestApproval, s.techsResearched, s.techsStolen, s.longestResearchCount}) {
            out.Value(value);
        }
        WriteText(out, s.longestResearchName);
        for (int32_t value : {s.mostProductivePlanet, s.enemyShipsDestroyed, s.ownShipsDestroyed, s.soldiersKilled,
                              s.mostPowerfulShipRating}) {
            out.Int(value);
        }
        WriteText(out, s.mostPowerfulShipName);
        out.Value(s.averageNetIncome);
        out.Int(s.bestNetIncome);
        out.Value(s.bestNetIncomeDate);
        WriteText(out, s.bestNetIncomeMonth);
        out.Int(s.cashLost);
        out.Value(s.averageTaxRate);
    }

    static bool LoadSums(ImageReader& in, classCivilization& civ) {
        bool ok = true;
        for (int32_t* value : {&civ.militaryMight, &civ.grossIncome, &civ.colonyMilitarySum, &civ.colonySocialSum,
                               &civ.colonyResearchSum, &civ.accumulatedInfluence, &civ.ascensionPoints,
                               &civ.ownedCrystals, &civ.tradeIncome}) {
            ok = ok && in.Int(*value);
        }
        ok = ok && ReadTable(in, civ.summaryValues);
        // The summary's size word is read and the fields follow one by one.
        in.ReadInt();
        SummaryRecords& s = civ.summaryRecords;
        ok = ok && in.Int(s.mostPopulousPlanet) && in.Int(s.happiestPlanet) && in.Int(s.mostInfluentialPlanet);
        ok = ok && in.Value(s.happiestApproval) && in.Value(s.techsResearched) && in.Value(s.techsStolen) &&
             in.Value(s.longestResearchCount);
        // The limit of 255 keeps at most 254 characters of each summary text.
        ok = ok && ImageReadText(in, s.longestResearchName, kSummaryTextBytes);
        ok = ok && in.Int(s.mostProductivePlanet) && in.Int(s.enemyShipsDestroyed) && in.Int(s.ownShipsDestroyed) &&
             in.Int(s.soldiersKilled) && in.Int(s.mostPowerfulShipRating);
        ok = ok && ImageReadText(in, s.mostPowerfulShipName, kSummaryTextBytes);
        ok = ok && in.Value(s.averageNetIncome) && in.Int(s.bestNetIncome) && in.Value(s.bestNetIncomeDate);
        ok = ok && ImageReadText(in, s.bestNetIncomeMonth, kSummaryTextBytes);
        return ok && in.Int(s.cashLost) && in.Value(s.averageTaxRate);
    }

    static void SaveTables(ImageWriter& out, const classCivilization& civ) {
        // One size word covers both ability tables that follow. LoadTables passes the two to
        // ReadSizedTables in this same order.
        out.UInt(kAbilityTableBytes);
        WriteRaw(out, civ.assignedAbilities.data(), kAbilityCount);
        WriteRaw(out, civ.abilityTotals.data(), kAbilityCount);
        classGalaxy* galaxy = GetGalaxy();
        out.Int(galaxy ? galaxy->techCount : 0);
        out.UInt(kCivTableBytes);
        WriteRaw(out, civ.foreignAidPercent.data(), kMaxCivs);
        out.Int(civ.espionageSpending);
        WriteTable(out, civ.embargo);
        // This size word covers six tables in a row, including the first two of the diplomacy
        // memory. The other diplomacy tables are written by SaveSpecials, so the array is split
        // over two places in the image.
        out.UInt(kCivTableBytes);
        for (const int32_t* table :
             {civ.warDeclaredTurn.data(), civ.peaceTurn.data(), civ.aidGiven.data(), civ.espionagePoints.data(),
              civ.diplomacyMemory[0].data(), civ.diplomacyMemory[1].data()}) {
            WriteRaw(out, table, kMaxCivs);
        }
        out.Int(civ.territoryWarValue);
        out.Int(civ.councilValue);
    }

    static bool LoadTables(ImageReader& in, classCivilization& civ, int32_t version) {
        bool ok = ReadSizedTables(in, {civ.assignedAbilities.data(), civ.abilityTotals.data()}, kAbilityTableBytes);
        // The galaxy's technology count of the saving game is not used.
        in.ReadInt();
        ok = ok && ReadSizedTables(in, {civ.foreignAidPercent.data()}, kCivTableBytes);
        ok = ok && in.Int(civ.espionageSpending) && ReadTable(in, civ.embargo);
        ok = ok &&
             ReadSizedTables(in,
                             {civ.warDeclaredTurn.data(), civ.peaceTurn.data(), civ.aidGiven.data(),
                              civ.espionagePoints.data(), civ.diplomacyMemory[0].data(), civ.diplomacyMemory[1].data()},
                             kCivTableBytes);
        ok = ok && in.Int(civ.territoryWarValue);
        // The value is set to 0 before the version test, so a civilization from an older image
        // does not keep one from an earlier use of the object.
        civ.councilValue = 0;
        if (version >= kVersionCouncilValue) {
            ok = ok && in.Int(civ.councilValue);
        }
        if (version < kVersionNoOldBlock) {
            // A block the oldest images carry and nothing reads.
            ok = ok && in.Skip(in.Width());
        }
        return ok;
    }

    static void SaveSpecials(ImageWriter& out, const classCivilization& civ) {
        WriteIdSet(out, civ.builtSuperProjects);
        out.Int(static_cast<int32_t>(civ.namedImprovements.size()));
        for (const auto& [name, entry] : civ.namedImprovements) {
            WriteText(out, name);
            out.Int(entry.tileX);
            out.Int(entry.tileY);
            out.Int(entry.planetId);
        }
        out.Int(civ.mayTrade);
        out.Int(civ.nextElectionTurn);
        out.UInt(kCivTableBytes);
        // The loop writes as many tables as the array has, while LoadSpecials lists tables 2, 3
        // and 4 by name. The two agree for an array of five; with another length the loader's list
        // must be changed as well.
        for (size_t i = 2; i < civ.diplomacyMemory.size(); ++i) {
            WriteRaw(out, civ.diplomacyMemory[i].data(), kMaxCivs);
        }
        WriteText(out, civ.description);
        WriteFloatTable(out, civ.grudge);
        WriteTable(out, civ.tendencies);
        WriteIdSet(out, civ.builtTradeGoods);
        WriteIdSet(out, civ.builtGalacticAchievements);
        // The last item of this group is read back into a vector that LoadEconomy has already
        // sized from the saved technology count.
        out.Table(civ.techProgress.data(), civ.techProgress.size());
    }

    static bool LoadSpecials(ImageReader& in, classCivilization& civ, int32_t version) {
        // These limits apply only to the flag blocks of images from before the id lists: an index
        // at or above the limit is read but gives no id. The id lists that came later have no such
        // bound.
        constexpr uint32_t kOldSuperProjects = 100;
        constexpr uint32_t kOldTradeGoods = 50;
        constexpr uint32_t kOldAchievements = 100;
        bool ok = version >= kVersionSpecialIdLists ? ReadIdSet(in, civ.builtSuperProjects)
                                                    : ReadIdFlags(in, civ.builtSuperProjects, kOldSuperProjects);
        uint32_t count = 0;
        ok = ok && in.ReadCount(count, 16);
        civ.namedImprovements.clear();
        // Testing ok on each round ends the loop at the first entry that cannot be read, however
        // large the count was.
        for (uint32_t i = 0; ok && i < count; ++i) {
            std::string name;
            NamedImprovement entry;
            ok = in.Text(name) && in.Int(entry.tileX) && in.Int(entry.tileY) && in.Int(entry.planetId);
            civ.namedImprovements.emplace(name, entry);
        }
        ok = ok && in.Int(civ.mayTrade) && in.Int(civ.nextElectionTurn);
        ok =
            ok && ReadSizedTables(
                      in, {civ.diplomacyMemory[2].data(), civ.diplomacyMemory[3].data(), civ.diplomacyMemory[4].data()},
                      kCivTableBytes);
        if (version >= kVersionDescriptionText) {
            ok = ok && in.Text(civ.description);
        } else {
            // Older images keep the description as a block of text.
            std::string text;
            ok = ok && in.FixedText(text, in.Width());
            civ.SetDescription(text.c_str());
        }
        ok = ok && ReadFloatTable(in, civ.grudge) && ReadTable(in, civ.tendencies);
        if (version >= kVersionSpecialIdLists) {
            ok = ok && ReadIdSet(in, civ.builtTradeGoods) && ReadIdSet(in, civ.builtGalacticAchievements);
        } else {
            ok = ok && ReadIdFlags(in, civ.builtTradeGoods, kOldTradeGoods) &&
                 ReadIdFlags(in, civ.builtGalacticAchievements, kOldAchievements);
        }
        return ok && in.ReadTable(civ.techProgress.data(), civ.techProgress.size());
    }

    static void SaveLists(ImageWriter& out, const classCivilization& civ) {
        out.Int(kBonusRecordCount);
        for (const AbilityBonusRecord& record : civ.bonusRecords) {
            // BeginBlock and EndBlock put the record's length in front of it. ReadBlocks relies on
            // that to hand each record over separately.
            uint32_t start = out.BeginBlock();
            out.Int(record.civilization);
            out.Int(record.kind);
            out.Int(record.abilityIndex);
            out.Int(record.amount);
            out.Float(record.abilityFactor);
            out.Float(record.spare);
            out.UInt(kBonusNameBytes);
            out.FixedText(record.name.c_str(), kBonusNameBytes);
            out.EndBlock(start);
        }
        // The message log is in the image only for the civilization in the current player's slot,
        // and nothing in the image says so. LoadLists makes the same comparison, so
        // g_currentPlayer must already have the saved game's value when loading starts, or the log
        // is skipped or looked for where there is none.
        if (civ.slotIndex == g_currentPlayer) {
            // This number is read back as the count of blocks, so it must equal the number of
            // messages in the log whose inUse is not zero, which are the ones written below.
            out.Int(civ.messageLogInUse);
            for (const auto& message : civ.messageLog) {
                if (message->inUse != 0) {
                    message->Save(out.Buffer());
                }
            }
        }
        WriteNodeList<classLease>(out, civ.leases);
        WriteNodeList<classPayment>(out, civ.payments);
        civ.SaveTradeRoutes(out.Buffer());
        civ.governmentRecord.Save(out.Buffer());
        out.Int(static_cast<int32_t>(civ.obsoleteImprovements.size()));
        out.Bytes(civ.obsoleteImprovements.data(), static_cast<uint32_t>(civ.obsoleteImprovements.size()));
        out.Int(civ.alignmentKind);
    }

    static bool LoadBonusRecords(ImageReader& in, classCivilization& civ, int32_t version) {
        const bool read = ReadBlocks(in, kBonusRecordCount, [&](uint32_t i, const uint8_t* block, uint32_t length) {
            // The record gets a reader of its own, limited to its block, so a damaged one cannot
            // read on into the next.
            ImageReader record(block, length);
            AbilityBonusRecord& r = civ.bonusRecords[i];
            bool ok =
                record.Int(r.civilization) && record.Int(r.kind) && record.Int(r.abilityIndex) && record.Int(r.amount);
            r.abilityFactor = 0.0f;
            // The factor sits in the middle of the record, between the amount and the spare value.
            // Without this test an older record would have its spare value taken for the factor,
            // and its name would be read from the wrong bytes.
            if (version >= kVersionBonusFactor) {
                ok = ok && record.Float(r.abilityFactor);
            }
            char name[kBonusNameBytes]{};
            ok = ok && record.Float(r.spare) && ReadCountedBytes(record, name, kBonusNameBytes);
            name[kBonusNameBytes - 1] = '\0';
            r.name = name;
            return ok;
        });
        if (!read) {
            DebugError("Civilization image: bonus records unreadable or more than %d.", kBonusRecordCount);
        }
        return read;
    }

    static bool LoadMessageLog(ImageReader& in, classCivilization& civ, int32_t version) {
        civ.messageLog.clear();
        const bool read = ReadBlocks(in, UINT32_MAX, [&](uint32_t, const uint8_t* block, uint32_t length) {
            auto message = std::make_unique<classCivMessage>();
            if (!message->Load(block, length, version)) {
                return false;
            }
            // Messages no longer in use were left out when saving, so each one that comes back is
            // in use.
            message->inUse = 1;
            civ.messageLog.push_back(std::move(message));
            return true;
        });
        // The count is taken from the log itself, so the two agree even when reading stopped
        // partway.
        civ.messageLogInUse = static_cast<int32_t>(civ.messageLog.size());
        return read;
    }

    static bool LoadLists(ImageReader& in, classCivilization& civ, int32_t version) {
        bool ok = LoadBonusRecords(in, civ, version);
        if (ok && civ.slotIndex == g_currentPlayer) {
            ok = LoadMessageLog(in, civ, version);
        }
        ok = ok && ReadNodeList<classLease>(in, version, civ.leases) &&
             ReadNodeList<classPayment>(in, version, civ.payments);
        ok = ok && ReadBlocks(in, kTradeRouteSlots, [&](uint32_t slot, const uint8_t* block, uint32_t length) {
                 // A trade route's slot is its position among the blocks, so the order in which
                 // they were saved decides where each goes. The limit of kTradeRouteSlots keeps
                 // the slot in range.
                 return civ.LoadTradeRoute(slot, block, length, version);
             });
        const uint8_t* record = nullptr;
        uint32_t length = 0;
        ok = ok && in.ReadBlock(record, length);
        if (ok) {
            uint32_t used = 0;
            // The record is reset first, so an empty block, which is accepted, leaves a fresh one.
            // A block with content must load completely, or the whole load fails.
            civ.governmentRecord = SenateRecord{};
            if (length != 0 && !civ.governmentRecord.Load(record, length, &used)) {
                return false;
            }
        }
        uint32_t obsolete = 0;
        ok = ok && in.ReadCount(obsolete, 1);
        if (ok) {
            civ.obsoleteImprovements.assign(obsolete, 0);
            ok = in.Bytes(civ.obsoleteImprovements.data(), obsolete);
        }
        return ok;
    }

    static void SaveEspionage(ImageWriter& out, const classCivilization& civ) {
        WriteTable(out, civ.warned);
        out.Int(civ.civsEliminated);
        WriteTriple(out, civ.planningTriples[1]);
        WriteTriple(out, civ.planningTriples[0]);
        out.Int(civ.agentBudget);
        out.Int(civ.agentsTrained);
        out.Int(civ.agentsAvailable);
        // Each table is written with the first entry of the table after it.
        WriteRaw(out, civ.agentsOn.data(), kMaxCivs);
        // The loader reads this extra value into the same first entry and then reads the whole
        // table over it, so the entry gets its value twice. The extra value has to stay, since the
        // reader counts on its four bytes.
        out.Int(civ.espionageLevel[0]);
        WriteRaw(out, civ.espionageLevel.data(), kMaxCivs);
        out.Int(civ.lastTalkTurn[0]);
        WriteAgents(out, civ.hostileAgents);
        WriteAgents(out, civ.placedAgents);
        // The style goes out twice: its index here, with -1 for none, and its name in SaveTail. On
        // loading, the index gives a first answer and a name that is found replaces it.
        out.Int(civ.shipStyle ? civ.shipStyle->GetIndex() : -1);
        WriteTable(out, civ.inherentAbilities);
        WriteRaw(out, civ.intelligencePoints.data(), kMaxCivs);
        out.Int(civ.planningValues[0]);
    }

    static bool LoadEspionage(ImageReader& in, classCivilization& civ, int32_t version) {
        bool ok = ReadTable(in, civ.warned) && in.Int(civ.civsEliminated);
        ok = ok && ReadTriple(in, civ.planningTriples[1], kTripleBytes) &&
             ReadTriple(in, civ.planningTriples[0], kTripleBytes);
        ok = ok && in.Int(civ.agentBudget) && in.Int(civ.agentsTrained) && in.Int(civ.agentsAvailable);
        // The first entry of the next table follows this one directly, as SaveEspionage wrote it.
        // Of lastTalkTurn and planningValues, this group holds the first entry alone.
        ok = ok && ReadRaw(in, civ.agentsOn.data(), kMaxCivs) && in.Int(civ.espionageLevel[0]);
        ok = ok && ReadRaw(in, civ.espionageLevel.data(), kMaxCivs) && in.Int(civ.lastTalkTurn[0]);
        ok = ok && ReadAgents(in, civ.hostileAgents) && ReadAgents(in, civ.placedAgents);
        int32_t styleIndex = -1;
        ok = ok && in.Int(styleIndex);
        classGalaxy* galaxy = GetGalaxy();
        civ.shipStyle = galaxy && styleIndex >= 0 ? galaxy->GetShipStyle(styleIndex) : nullptr;
        if (version >= kVersionInherentAbilities) {
            ok = ok && ReadTable(in, civ.inherentAbilities);
        } else {
            civ.inherentAbilities.fill(0);
        }
        return ok && ReadRaw(in, civ.intelligencePoints.data(), kMaxCivs) && in.Int(civ.planningValues[0]);
    }

    static void SaveTail(ImageWriter& out, const classCivilization& civ) {
        out.Int(static_cast<int32_t>(civ.messageHistory.Size()));
        for (size_t i = 0; i < civ.messageHistory.Size(); ++i) {
            const CivMessageRecord message = civ.messageHistory[i];
            out.Int(message.type);
            out.Int(message.turn);
            out.Int(message.objectId);
            out.TextField(message.text);
        }
        WriteText(out, civ.shipStyle ? civ.shipStyle->GetName() : std::string());
        out.UInt(kRoleTableBytes);
        WriteRaw(out, civ.designRoleTurns.data(), kDesignRoles);
        WriteRaw(out, civ.designRoleFlags.data(), kDesignRoles);
        // A missing tree and the default tree look the same in the image; LoadTechTrees tells them
        // apart by whether the default tree can be found among the game's trees.
        WriteText(out, civ.techTree ? civ.techTree->GetInternalName() : std::string(kDefaultTechTree));
        WriteText(out, civ.techTreeName);
        out.Int(civ.baseGrossIncome);
        out.Int(civ.grossIncomeThisTurn);
        out.Int(civ.lastGrossIncome);
        // The total is redundant and serves as a check: LoadDesigns refuses the table unless it
        // equals the product of the two sizes that follow.
        out.Int(kDesignRoles * kDesignModels);
        out.Int(kDesignRoles);
        out.Int(kDesignModels);
        for (const auto& row : civ.designTable) {
            for (const classShipTypes* design : row) {
                WriteDesignRef(out, design);
            }
        }
        out.UInt(kTripleBytes);
        WriteTriple(out, civ.planningTriples[3]);
        WriteTriple(out, civ.planningTriples[2]);
        out.Int(kDesignRoles);
        for (const classShipTypes* design : civ.currentDesigns) {
            WriteDesignRef(out, design);
        }
    }

    static bool LoadMessageHistory(ImageReader& in, classCivilization& civ) {
        uint32_t count = 0;
        if (!in.ReadCount(count, 16)) {
            return false;
        }
        civ.messageHistory.Clear();
        for (uint32_t i = 0; i < count; ++i) {
            int32_t type = 0;
            int32_t turn = -1;
            int32_t objectId = -1;
            std::string text;
            if (!(in.Int(type) && in.Int(turn) && in.Int(objectId) && in.Text(text))) {
                return false;
            }
            // Messages of these three kinds are read, so that the next one starts in the right
            // place, but are not put into the history.
            if (type != kMessageImprovementBuilt && type != kMessageShipBuilt && type != kMessageAgentAvailable) {
                civ.messageHistory.Add(type, turn, objectId, text);
            }
        }
        return true;
    }

    static bool LoadRoleTables(ImageReader& in, classCivilization& civ, int32_t version) {
        uint32_t width = 0;
        if (!in.UInt(width)) {
            return false;
        }
        const int32_t tables = version >= kVersionSecondRoleTable ? 2 : 1;
        if (width % 4 != 0 || width > kRoleTableBytes || !in.Fits(static_cast<uint64_t>(tables), width)) {
            DebugError("Civilization image: design role tables of %u bytes do not fit.", width);
            return false;
        }
        classGalaxy* galaxy = GetGalaxy();
        // An empty table is valid. The turns then all start at the galaxy's current turn, and the
        // read below takes nothing, as the width is 0.
        if (width == 0) {
            civ.designRoleTurns.fill(galaxy ? galaxy->turn : 0);
        }
        ReadRaw(in, civ.designRoleTurns.data(), width / 4);
        if (tables == 2 && width != 0) {
            ReadRaw(in, civ.designRoleFlags.data(), width / 4);
        } else {
            // Without a saved flag table these six roles are switched on. The other flags keep the
            // values they had before the load.
            for (int32_t role : {1, 2, 4, 5, 15, 16}) {
                civ.designRoleFlags[static_cast<size_t>(role)] = 1;
            }
        }
        return !in.Failed();
    }

    static void LoadTechTrees(classCivilization& civ, const std::string& treeName) {
        classGalaxy* galaxy = GetGalaxy();
        civ.techTree = galaxy ? galaxy->FindGameTechTree(treeName.c_str()) : nullptr;
        if (civ.techTree != nullptr) {
            return;
        }
        // A civilization without a tree (the pirates) is written with the default tree's name: it
        // stays without one, as it played before it was saved.
        if (treeName == kDefaultTechTree) {
            return;
        }
        std::string text = FormatText(
            "Cannot find tech tree '%s' while loading civiliztion '%s.'  Attempting to use default tech tree\n",
            treeName, civ.displayName);
        DebugError("%s", text.c_str());
        os::DebugOutput(text);
        // A tree that was saved by name but is gone is replaced in two steps: first the game's own
        // default tree, then the default tree definition. If neither exists the civilization goes
        // on without a tree, and the load still counts as successful, since this function returns
        // nothing.
        civ.techTree = galaxy ? galaxy->FindGameTechTree(kDefaultTechTree) : nullptr;
        if (civ.techTree == nullptr && galaxy != nullptr) {
            civ.techTree = galaxy->FindTechTreeDef(kDefaultTechTree);
        }
        if (civ.techTree == nullptr) {
            constexpr const char* kNoTree =
                "Cannot find default tech tree.  Civ will not have a valid tech tree.  Unexpected results may occur.";
            DebugError("%s\n", kNoTree);
            os::DebugOutput(kNoTree);
        }
    }

    static bool LoadTail(ImageReader& in, classCivilization& civ, int32_t version) {
        bool ok = true;
        if (version >= kVersionMessageHistory) {
            ok = LoadMessageHistory(in, civ);
        }
        std::string styleName;
        ok = ok && in.Text(styleName);
        classGalaxy* galaxy = GetGalaxy();
        if (ok && !styleName.empty() && galaxy != nullptr) {
            // The name wins over the index read in LoadEspionage, so a style that has moved in the
            // list is still found. If no style has the name, the one from the index stays.
            if (CShipStyle* style = galaxy->FindShipStyle(styleName.c_str())) {
                civ.shipStyle = style;
            }
        }
        ok = ok && LoadRoleTables(in, civ, version);
        std::string treeName = kDefaultTechTree;
        civ.techTreeName = kDefaultTechTree;
        if (version >= kVersionTechTreeName) {
            ok = ok && in.Text(treeName);
        }
        if (version >= kVersionTechTreeDefName) {
            ok = ok && in.Text(civ.techTreeName);
        }
        // The tree is looked up only after both names were read, so a cut image does not lead to a
        // search and its messages.
        if (!ok) {
            return false;
        }
        LoadTechTrees(civ, treeName);
        ok = in.Int(civ.baseGrossIncome);
        // Short images end inside the gross incomes: the rest starts at 0.
        civ.grossIncomeThisTurn = 0;
        civ.lastGrossIncome = 0;
        // TryInt is used here because an image may rightly end at this point, and running out of
        // bytes is then no failure. The function returns ok as it stands and reads no designs, so
        // the design tables are left as they were.
        if (!ok || !in.TryInt(civ.grossIncomeThisTurn) || !in.TryInt(civ.lastGrossIncome) || in.Remaining() == 0) {
            return ok;
        }
        return LoadDesigns(in, civ, version);
    }

    static bool LoadDesigns(ImageReader& in, classCivilization& civ, int32_t version) {
        int32_t total = 0;
        int32_t roles = 0;
        int32_t models = 0;
        if (!in.Int(total) || !in.Int(roles) || !in.Int(models)) {
            return false;
        }
        // The signs and upper limits are tested before the product, so roles * models stays small
        // and the loops below stay inside the table. A smaller table than today's is accepted.
        if (roles < 0 || models < 0 || roles > kDesignRoles || models > kDesignModels || total != roles * models) {
            DebugError("Civilization image: a design table of %d by %d (%d) does not fit.", roles, models, total);
            return false;
        }
        // All slots are emptied first, so roles or models that a smaller saved table does not have
        // end up without a design.
        for (auto& row : civ.designTable) {
            row.fill(nullptr);
        }
        for (int32_t r = 0; r < roles; ++r) {
            for (int32_t m = 0; m < models; ++m) {
                if (!ReadDesignRef(in, version, civ.designTable[static_cast<size_t>(r)][static_cast<size_t>(m)])) {
                    return false;
                }
            }
        }
        uint32_t width = 0;
        // Both triples share this width, hence the check for two of them. Limiting it to
        // kTripleBytes is what ReadTriple depends on to stay inside its three entries.
        if (!in.UInt(width) || width % 4 != 0 || width > kTripleBytes || !in.Fits(2, width)) {
            DebugError("Civilization image: planning triples of %u bytes do not fit.", width);
            return false;
        }
        // The focus triples: the design screens' for the human player, the planner's weapon and
        // defence focus for a computer player. The planner chooses them again only now and then and
        // reads them on every research choice between, so a loaded game takes them as they were.
        ReadTriple(in, civ.planningTriples[3], width);
        ReadTriple(in, civ.planningTriples[2], width);
        civ.currentDesigns.fill(nullptr);
        if (version >= kVersionCurrentDesigns) {
            int32_t count = 0;
            if (!in.Int(count) || count < 0 || count > kDesignRoles) {
                DebugError("Civilization image: %d current designs for %d roles.", count, kDesignRoles);
                return false;
            }
            for (int32_t i = 0; i < count; ++i) {
                if (!ReadDesignRef(in, version, civ.currentDesigns[static_cast<size_t>(i)])) {
                    return false;
                }
            }
        }
        return !in.Failed();
    }
};

// The order of the groups is the file layout and must match the order in Load. The whole
// civilization is wrapped in one length-prefixed block, which lets a reader find where it ends
// without understanding what is inside. A new item belongs at the very end or behind a version
// test.
uint32_t classCivilization::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    uint32_t start = out.BeginBlock();
    CivilizationImage::SaveIdentity(out, *this);
    CivilizationImage::SaveEconomy(out, *this);
    CivilizationImage::SaveHistory(out, *this);
    CivilizationImage::SaveSums(out, *this);
    CivilizationImage::SaveTables(out, *this);
    CivilizationImage::SaveSpecials(out, *this);
    CivilizationImage::SaveLists(out, *this);
    CivilizationImage::SaveEspionage(out, *this);
    CivilizationImage::SaveTail(out, *this);
    SavePlanningRecord(out);
    return out.EndBlock(start);
}

// The bytes must start behind the length that Save puts in front, and count must cover this
// civilization alone. The end of the data is how older images are recognised, so any bytes of
// something else after it would be read as more of this image.
bool classCivilization::Load(const uint8_t* bytes, uint32_t count, uint32_t* consumed, int32_t version) {
    ImageReader in(bytes, count);
    // The old lists go first, because the list readers add to what they find. From here on the
    // object is being overwritten, and a failed load leaves it partly filled, so a false result
    // means it must not be used as it is.
    DestroyLists();
    bool ok = CivilizationImage::LoadIdentity(in, *this, version) &&
              CivilizationImage::LoadEconomy(in, *this, version) &&
              CivilizationImage::LoadHistory(in, *this, version) && CivilizationImage::LoadSums(in, *this) &&
              CivilizationImage::LoadTables(in, *this, version) &&
              CivilizationImage::LoadSpecials(in, *this, version) && CivilizationImage::LoadLists(in, *this, version);
    // Images that end here are older than the alignment kind and everything after it.
    alignmentKind = kAlignmentUndecided;
    if (ok && in.Remaining() > 0) {
        // SaveLists writes the alignment kind as its last item, but it is read here rather than in
        // LoadLists, because the shorter images stop just before it.
        ok = in.Int(alignmentKind) && CivilizationImage::LoadEspionage(in, *this, version) &&
             CivilizationImage::LoadTail(in, *this, version);
    }
    // Images written before the computer players' planning record end here.
    if (ok && in.Remaining() > 0) {
        ok = LoadPlanningRecord(in);
    }
    // Who has been met is not in the image but is worked out from the relations: a civilization
    // counts as met when its relation is not 0. Its own slot is always set, whatever the table
    // says there. This has to wait until LoadEconomy has read the relations and LoadIdentity the
    // slot.
    hasMet.fill(0);
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        hasMet[static_cast<size_t>(slot)] = slot == slotIndex || relations[static_cast<size_t>(slot)] != 0 ? 1 : 0;
    }
    // These values belong to the names and pictures held before the load, so they are dropped and
    // not carried over to the newly read ones.
    nameHashValid = 0;
    portraitVariant.clear();
    movieVariant.clear();
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    if (!ok) {
        DebugError("The image of civilization %s is damaged or cut short.", displayName.c_str());
    }
    return ok;
}
