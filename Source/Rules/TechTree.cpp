// Tech tree and tree entry records, their guarded changes and their saved images.
#include "Rules/TechTree.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/DebugOutput.h"
#include "Foundation/SavedImage.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
// Keeps tech trees as ordered lists of entry pointers, each entry being a technology's definition
// plus values of its own. Entries take their data from a source technology, another entry or a
// saved image, and the tree finds them by index, id, name or group. Methods that add, remove,
// rename or clear ask RefuseWhenReadOnly first and change nothing when readOnly is set. Dropping
// an entry from a tree removes only the pointer and does not delete the object. Save and Load must
// agree on the order of values.
const char* const kGroupNames[] = {"Propulsion", "Culture", "Weapons",  "Defenses",
                                   "Logistics",  "Biology", "Industry", "Computing"};
}

// The match is exact, including letter case; null matches no group.
bool IsTechTreeGroupName(const char* name) {
    for (const char* group : kGroupNames) {
        if (name != nullptr && std::strcmp(name, group) == 0) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// CTechTreeEntry

void CTechTreeEntry::SetSource(classTech* tech, bool copyNow) {
    source = tech;
    if (copyNow) {
        CopyFromSource();
    }
}

// Copies what an entry shares with classTech; source, uniqueOwnerSlot and linked stay as they
// were. Both CopyFromSource and CopyFrom go through here, so a new classTech field has to be added
// to this list to reach tree entries.
void CTechTreeEntry::CopyDefinition(const classTech& from) {
    internalName = from.internalName;
    displayName = from.displayName;
    model = from.model;
    SetDescription(from.description.c_str());
    SetDetails(from.details.c_str());
    SetCategory(from.category.c_str());
    recordKind = from.recordKind;
    group = from.group;
    id = from.id;
    // Prerequisites are added to the free slots instead of replacing the list: an entry holding 5
    // that copies a definition holding 7 ends with 5 and 7. A caller that wants a replacement
    // empties the slots first, as CopyFrom does.
    for (int32_t prerequisite : from.prerequisites) {
        if (prerequisite != -1) {
            AddPrerequisite(prerequisite);
        }
    }
    // Whether the copied slots hold technology ids or names still to be resolved.
    requirementsResolved = from.requirementsResolved;
    cost = from.cost;
    aiValue = from.aiValue;
    alignment = from.alignment;
    excluded = from.excluded;
    researchable = from.researchable;
    canBeTraded = from.canBeTraded;
    canBeStolen = from.canBeStolen;
    willingnessToTrade = from.willingnessToTrade;
    canUseCreativeAbility = from.canUseCreativeAbility;
    abilities = from.abilities;
}

void CTechTreeEntry::CopyFromSource() {
    if (source != nullptr) {
        CopyDefinition(*source);
    }
}

// The other entry must not be this one, since the arrays are emptied before it is read.
void CTechTreeEntry::CopyFrom(const CTechTreeEntry& other, bool copyPrerequisites) {
    abilities.fill(0);
    prerequisites.fill(-1);
    CopyDefinition(other);
    if (!copyPrerequisites) {
        // CopyDefinition has filled the slots by now, so they are emptied a second time.
        prerequisites.fill(-1);
    }
    // The copy points to the same technology as the other entry, not to that entry.
    source = other.source;
    uniqueOwnerSlot = other.uniqueOwnerSlot;
    linked = other.linked;
}

uint32_t CTechTreeEntry::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    SaveCommon(out);
    // Load reads these back by position: LoadFlags takes the first two, the tail table the other
    // seven. A new value belongs at the end of both lists, so that older images simply stop before
    // it.
    for (int32_t value : {alignment, excluded, researchable, canBeTraded, canBeStolen, willingnessToTrade,
                          uniqueOwnerSlot, linked, canUseCreativeAbility}) {
        out.Int(value);
    }
    return out.EndBlock(start);
}

bool CTechTreeEntry::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) {
    ImageReader in(data, length);
    bool ok = LoadCommon(in, version);
    // LoadFlags stands left of the && so that it runs even when the common fields were cut short.
    ok = LoadFlags(in, version) && ok;
    // Values that older images end before take their defaults.
    struct Tail {
        int32_t* field;
        int32_t fallback;
    };
    // Same order as in Save. An image that ends after canBeTraded gets canBeStolen 1,
    // willingnessToTrade 0, uniqueOwnerSlot -1, linked 1 and canUseCreativeAbility 1, and this
    // alone does not make Load answer false.
    const Tail tail[] = {{&researchable, 1},         {&canBeTraded, 1},      {&canBeStolen, 1},
                         {&willingnessToTrade, 0},   {&uniqueOwnerSlot, -1}, {&linked, 1},
                         {&canUseCreativeAbility, 1}};
    for (const Tail& item : tail) {
        if (!in.TryInt(*item.field)) {
            *item.field = item.fallback;
        }
    }
    classGalaxy* galaxy = GetGalaxy();
    // The image holds no pointer, so the source is looked up by id once the fields are read;
    // without a galaxy it becomes null.
    source = galaxy != nullptr ? galaxy->GetTech(id, true) : nullptr;
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// CTechTree

CTechTree::~CTechTree() {
    // Clear refuses to work on a read-only tree, so the mark is lifted first.
    readOnly = 0;
    Clear();
}

// True means the change is refused and the caller must return at once.
bool CTechTree::RefuseWhenReadOnly(const char* debuggerText, const char* logText) const {
    if (!readOnly) {
        return false;
    }
    os::DebugOutput(debuggerText);
    DebugMessage("%s", logText);
    return true;
}

// The index counts excluded entries too, so a valid index can still answer null; a loop up to
// GetEntryCount has to test each result.
CTechTreeEntry* CTechTree::GetEntry(int32_t index, bool includeExcluded) const {
    if (index < 0 || index >= GetEntryCount()) {
        return nullptr;
    }
    CTechTreeEntry* entry = entries[static_cast<size_t>(index)];
    return (entry != nullptr && entry->excluded && !includeExcluded) ? nullptr : entry;
}

CTechTreeEntry* CTechTree::FindEntryByID(int32_t id, bool includeExcluded) const {
    // -1 also marks an empty prerequisite slot, which lets PropagateExclusion pass slots here
    // unchecked.
    if (id == -1) {
        return nullptr;
    }
    for (CTechTreeEntry* entry : entries) {
        if (entry->id == id) {
            // The first entry with the id decides: if it is excluded and those are not wanted, the
            // search ends with null.
            return (entry->excluded && !includeExcluded) ? nullptr : entry;
        }
    }
    return nullptr;
}

CTechTreeEntry* CTechTree::FindEntryByName(const char* name, bool includeExcluded) const {
    if (name == nullptr) {
        return nullptr;
    }
    // The name's length is measured once; the comparison passes over entries of another length.
    const std::string_view wanted(name);
    for (CTechTreeEntry* entry : entries) {
        if (entry->internalName == wanted) {
            return (entry->excluded && !includeExcluded) ? nullptr : entry;
        }
    }
    return nullptr;
}

void CTechTree::GetEntriesByGroup(const char* group, std::vector<CTechTreeEntry*>& list, bool includeExcluded) const {
    list.clear();
    for (CTechTreeEntry* entry : entries) {
        if (group != nullptr && entry->group == group && (includeExcluded || !entry->excluded)) {
            list.push_back(entry);
        }
    }
}

// Has to run before PropagateExclusion, because until then the slots may hold name indexes that
// would be compared with ids. It is not held back by readOnly.
void CTechTree::ResolveRequirements(classGalaxy* galaxy) {
    for (CTechTreeEntry* entry : entries) {
        entry->ResolveRequirements(galaxy);
    }
}

// Works through the list once, in order, and a mark set here counts for the entries after it. With
// 1 excluded, 2 requiring 1 and 3 requiring 2, listed in that order, all three end up excluded.
void CTechTree::PropagateExclusion() {
    for (CTechTreeEntry* entry : entries) {
        if (entry->excluded) {
            continue;
        }
        for (int32_t prerequisite : entry->prerequisites) {
            // Excluded entries must be included in this search, otherwise the very ones looked for
            // would come back as null.
            CTechTreeEntry* required = FindEntryByID(prerequisite, true);
            if (required != nullptr && required->excluded) {
                entry->excluded = 1;
                break;
            }
        }
    }
}

void CTechTree::Clear() {
    if (RefuseWhenReadOnly("WARNING: CTechTree::Clear called for READ-ONLY tech tree - aborting",
                           "WARNING: CTechTree::Clear called for READ-ONLY tech tree - aborting")) {
        return;
    }
    internalName.clear();
    displayName.clear();
    entries.clear();
}

void CTechTree::RemoveEntryByID(int32_t id) {
    if (RefuseWhenReadOnly("WARNING: RemoveEntryByID::Clear called for READ-ONLY tech tree - aborting",
                           "WARNING: CTechTree::RemoveEntryByID called for READ-ONLY tech tree - aborting")) {
        return;
    }
    auto it = std::find_if(entries.begin(), entries.end(), [id](CTechTreeEntry* entry) { return entry->id == id; });
    if (it != entries.end()) {
        // Later entries move down by one, so indexes kept from before no longer fit.
        entries.erase(it);
    }
}

void CTechTree::SetInternalName(const char* text) {
    if (RefuseWhenReadOnly("WARNING: SetInternalName::Clear called for READ-ONLY tech tree - aborting",
                           "WARNING: CTechTree::SetInternalName called for READ-ONLY tech tree - aborting")) {
        return;
    }
    // A std::string cannot be built from a null pointer, so null is stored as empty text.
    internalName = text ? text : "";
}

void CTechTree::SetDisplayName(const char* text) {
    if (RefuseWhenReadOnly("WARNING: SetDisplayName::Clear called for READ-ONLY tech tree - aborting",
                           "WARNING: CTechTree::SetDisplayName called for READ-ONLY tech tree - aborting")) {
        return;
    }
    displayName = text ? text : "";
}

// Keeps ids unique within the tree. Adding another entry with id 5 to 3, 5, 7 gives 3, 7, 5: the
// newcomer goes to the end, not into the old place. The entry's id must be set before the call.
void CTechTree::AddEntry(CTechTreeEntry* entry) {
    if (RefuseWhenReadOnly("WARNING: CTechTree::AddEntry called for READ-ONLY tech tree - aborting",
                           "WARNING: CTechTree::AddEntry called for READ-ONLY tech tree - aborting")) {
        return;
    }
    if (entry == nullptr) {
        return;
    }
    auto it =
        std::find_if(entries.begin(), entries.end(), [entry](CTechTreeEntry* other) { return other->id == entry->id; });
    if (it != entries.end()) {
        entries.erase(it);
    }
    entries.push_back(entry);
}

uint32_t CTechTree::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Text(internalName);
    out.Text(displayName);
    out.Value<int32_t>(static_cast<int32_t>(entries.size()));
    for (const CTechTreeEntry* entry : entries) {
        // Each entry writes its own block into the same buffer while the tree's block is open, so
        // the tree's length covers all of them.
        entry->Save(buffer);
    }
    return out.EndBlock(start);
}

// Entries already in the tree stay unless a loaded one has the same id. The names are read
// straight into the fields, without the read-only check that AddEntry makes.
bool CTechTree::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) {
    ImageReader in(data, length);
    in.Text(internalName);
    in.Text(displayName);
    // Each entry takes at least its 4-byte length.
    uint32_t count = 0;
    bool ok = in.ReadCount(count, 4);
    classGalaxy* galaxy = GetGalaxy();
    for (uint32_t i = 0; i < count && galaxy != nullptr; ++i) {
        const uint8_t* entryData = nullptr;
        uint32_t entryLength = 0;
        // The block carries its own length, so the next entry is found correctly even if this
        // one's Load reads less than the whole block.
        if (!in.ReadBlock(entryData, entryLength)) {
            DebugError("Tech tree %s: entry %u of its saved image is cut short.", internalName.c_str(), i);
            ok = false;
            break;
        }
        CTechTreeEntry* entry = galaxy->CreateTechTreeEntry("", 0, false);
        if (entry == nullptr) {
            break;
        }
        uint32_t entryConsumed = 0;
        // An entry cut short keeps the defaults of what it lacks.
        ok = entry->Load(entryData, entryLength, &entryConsumed, version) && ok;
        // Comes after the entry's Load because AddEntry compares ids, which are known only then.
        AddEntry(entry);
    }
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    // Failed also covers the two names, whose reads are not checked one by one above.
    return ok && !in.Failed();
}

void AddTechTreeIfMissing(CTechTree* tree, int32_t techId) {
    if (tree == nullptr || techId == -1) {
        return;
    }
    // Checked here as well as in AddEntry, so that no entry is created only to be refused.
    if (tree->readOnly) {
        os::DebugOutput("WARNING: AddToTechTreeIfMissing called for READ-ONLY tech tree - aborting");
        DebugMessage("WARNING: AddToTechTreeIfMissing called for READ-ONLY tech tree - aborting");
        return;
    }
    // An excluded entry counts as present, so this call does not bring an excluded technology
    // back.
    if (tree->FindEntryByID(techId, true) != nullptr) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    CTechTreeEntry* entry = galaxy != nullptr ? galaxy->CreateTechTreeEntry("", techId, true) : nullptr;
    if (entry == nullptr) {
        os::DebugOutput("OUT OF MEMORY in AddTechTreeIfMissing");
        DebugError("OUT OF MEMORY in AddTechTreeIfMissing");
        return;
    }
    tree->AddEntry(entry);
}
