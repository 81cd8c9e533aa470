// Registration of the rule definitions read from the rule files, and the lookups of the
// definition tables and lists.
#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Rules/AnomalyType.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ResourceType.h"
#include "Rules/DVIssue.h"
#include "Foundation/SavedImage.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/RuleFiles.h"
#include "Rules/StarType.h"
#include "Rules/Tech.h"
#include "Rules/StarbaseModule.h"

#include <cstring>
#include <functional>
#include <string>

namespace {
// Turns the records of the rule files into definitions held by the galaxy, and finds them again by
// name, by id or by chance. A Register method takes the record's internal name, finds or creates
// the definition and has it filled from the record, so a name that is already known updates its
// definition instead of adding another. Some families live in linked lists without a limit, others
// in fixed tables whose count marks the used part; a full table logs the refusal and returns null.
// LinkOpposingParties has to run after all parties are registered, since a party may name one that
// is read later.
bool IsEmpty(const char* name) {
    return name == nullptr || *name == '\0';
}

// The record's "InternalName"; a record without one is logged with where it came from.
const char* RecordName(const CPropertyBucket& record, const char* family) {
    const char* name = record.GetValue("InternalName");
    if (name == nullptr) {
        std::string source = CurrentRuleSource();
        DebugError("%s record without an InternalName is skipped (%s)", family, source.c_str());
    }
    return name;
}

void LogTableFull(const char* family, int32_t limit, const char* name) {
    std::string source = CurrentRuleSource();
    // A null name is replaced because passing null for %s is undefined.
    DebugError("The table of %s holds %d entries; %s is not added (%s)", family, limit, name ? name : "",
               source.c_str());
}

// Returns the first match in list order. The list itself carries no type, so the caller must name
// the T that its nodes really are; the cast does not check it.
template <class T> T* FindInList(QVLinkedList* head, const std::function<bool(const T&)>& match) {
    for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        T* item = static_cast<T*>(node);
        if (match(*item)) {
            return item;
        }
    }
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Record callbacks

void classGalaxy::RegisterPoliticalParty(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Political party");
    // A null name skips the lookup and leaves party null, so a record without a name ends here
    // after RecordName has logged it. The other callbacks use the same pattern.
    if (classPoliticalPartyType* party = name ? FindOrCreatePoliticalParty(name) : nullptr) {
        party->ReadRecord(record);
    }
}

void classGalaxy::RegisterAnomalyType(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Anomaly");
    if (AnomalyType* type = name ? FindOrCreateAnomalyType(name) : nullptr) {
        // Kept across Read so that nothing in the record can change it: GetAnomalyType finds a
        // type by this number.
        int32_t index = type->index;
        type->Read(record);
        type->index = index;
    }
}

void classGalaxy::RegisterStarbaseModule(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Starbase module");
    if (classStarbaseModule* module = name ? FindOrCreateStarbaseModule(name) : nullptr) {
        module->ReadFromBucket(record);
    }
}

void classGalaxy::RegisterDVIssue(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Davudi Vizuzid issue");
    // Null means either no name or a full table, and both have been logged by then.
    if (classDVIssue* issue = name ? FindOrCreateDVIssue(name) : nullptr) {
        issue->ReadRecord(record);
    }
}

void classGalaxy::RegisterResourceType(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Resource type");
    // The ID matters here only for a new name, where it goes to the constructor; a known type is
    // returned whatever ID is passed. Records without an ID use 0, and FindResourceType returns
    // the first type in the list with the id it is given.
    if (classResourceType* type = name ? FindOrAddResourceType(name, record.GetInt("ID", 0)) : nullptr) {
        type->ReadDefinition(record);
    }
}

// Unlike the other callbacks, reads the fields itself and passes them one by one to
// AddMiningModule, with a default for each field that is missing.
void classGalaxy::RegisterMiningModule(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Mining base module");
    if (name == nullptr) {
        return;
    }
    // A Thumbnail of "Base1" becomes "./gfx/thumbnails/Base1.png". The path is held in a local so
    // that the c_str pointer below stays valid during the call.
    std::string thumbnail = std::string("./gfx/thumbnails/") + record.GetString("Thumbnail", "") + ".png";
    AddMiningModule(name, record.GetString("DisplayName", ""), record.GetString("NextModule", ""),
                    record.GetInt("TurnsToComplete", 0), record.GetInt("BonusValue", 0), record.GetInt("Cost", 0),
                    record.GetString("TechRequirement", ""), record.GetString("Description", ""),
                    record.GetString("Model", "AsteroidFieldMiningBase0"), thumbnail.c_str());
}

void classGalaxy::RegisterRandomEvent(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Random event");
    if (classRandomEvent* event = name ? FindOrAddRandomEvent(name) : nullptr) {
        event->ReadRecord(record);
    }
}

void classGalaxy::RegisterInvasionTactic(const CPropertyBucket& record) {
    const char* name = RecordName(record, "Invasion tactic");
    if (classInvasionTactic* tactic = name ? FindOrAddInvasionTactic(name) : nullptr) {
        tactic->ReadRecord(record);
    }
}

// ---------------------------------------------------------------------------------------------
// Find or create

classPoliticalPartyType* classGalaxy::FindOrCreatePoliticalParty(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    // This lookup accepts display names as well, so a new internal name must also differ from the
    // display names of the parties already there.
    if (classPoliticalPartyType* party = FindPoliticalPartyByName(name)) {
        return party;
    }
    auto* party = new classPoliticalPartyType();
    CopyTextField(party->internalName, name);
    // The count before the increment is the id, so ids run from 0 in the order of creation.
    party->id = politicalPartyCount++;
    party->AddToList(politicalParties);
    return party;
}

// The name is looked up before the limit is checked, so a known type can still be updated when the
// table is full; only new names are refused.
AnomalyType* classGalaxy::FindOrCreateAnomalyType(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (AnomalyType* type = FindAnomalyTypeByName(name)) {
        return type;
    }
    if (anomalyTypeCount >= kMaxAnomalyTypes) {
        LogTableFull("anomaly types", kMaxAnomalyTypes, name);
        return nullptr;
    }
    auto* type = new AnomalyType();
    // Comes before the name and index are set, so that it cannot wipe them.
    type->Reset();
    CopyTextField(type->internalName, name);
    // The index equals the slot: the third type gets index 2 and goes into slot 2.
    type->index = anomalyTypeCount;
    anomalyTypes[static_cast<size_t>(anomalyTypeCount)] = type;
    ++anomalyTypeCount;
    return type;
}

classStarbaseModule* classGalaxy::FindOrCreateStarbaseModule(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (classStarbaseModule* module = FindStarbaseModuleByName(name)) {
        return module;
    }
    auto* module = new classStarbaseModule(name);
    // Numbered from 0 in order of creation; FindStarbaseModule searches for this number.
    module->nID = starbaseModuleCount;
    module->AddToList(starbaseModules);
    ++starbaseModuleCount;
    return module;
}

classDVIssue* classGalaxy::FindOrCreateDVIssue(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (classDVIssue* issue = FindDVIssueByName(name)) {
        return issue;
    }
    // Checked before anything is allocated, so a refusal leaves nothing to free. It also keeps the
    // write below inside the table.
    if (upIssueCount >= kMaxDVIssues) {
        LogTableFull("Davudi Vizuzid issues", kMaxDVIssues, name);
        return nullptr;
    }
    auto* issue = new classDVIssue();
    CopyTextField(issue->internalName, name);
    upIssues[static_cast<size_t>(upIssueCount)] = issue;
    ++upIssueCount;
    return issue;
}

// The returned event stays in the table, and the caller fills it through that pointer. A new one
// carries only its name until then.
classRandomEvent* classGalaxy::FindOrAddRandomEvent(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (classRandomEvent* event = FindRandomEvent(name)) {
        return event;
    }
    if (randomEventDefCount >= kMaxRandomEventDefs) {
        LogTableFull("random events", kMaxRandomEventDefs, name);
        return nullptr;
    }
    auto* event = new classRandomEvent();
    event->internalName = name;
    randomEventDefs[static_cast<size_t>(randomEventDefCount)] = event;
    ++randomEventDefCount;
    return event;
}

classInvasionTactic* classGalaxy::FindOrAddInvasionTactic(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (classInvasionTactic* tactic = FindInvasionTactic(name)) {
        return tactic;
    }
    // Guards the slot written below, which is the one just past the last used entry.
    if (invasionTacticCount >= kMaxInvasionTactics) {
        LogTableFull("invasion tactics", kMaxInvasionTactics, name);
        return nullptr;
    }
    auto* tactic = new classInvasionTactic();
    tactic->internalName = name;
    invasionTactics[static_cast<size_t>(invasionTacticCount)] = tactic;
    ++invasionTacticCount;
    return tactic;
}

// typeId is used only when a type is created; for a known name the existing type comes back with
// the id it has. There is no limit to check, because resource types are kept in a list.
classResourceType* classGalaxy::FindOrAddResourceType(const char* name, int32_t typeId) {
    if (name == nullptr) {
        return nullptr;
    }
    if (classResourceType* type = FindResourceTypeByName(name)) {
        return type;
    }
    auto* type = new classResourceType(name, typeId);
    type->AddToList(resourceTypes);
    return type;
}

// Creates a module or overwrites the one with the same internal name. The existing object is
// reused, so pointers to it stay valid after a mod redefines it.
CAsteroidFieldMiningBaseModule* classGalaxy::AddMiningModule(const char* internalName, const char* displayName,
                                                             const char* nextModule, int32_t turnsToComplete,
                                                             int32_t bonusValue, int32_t cost,
                                                             const char* techRequirement, const char* description,
                                                             const char* model, const char* thumbnail) {
    CAsteroidFieldMiningBaseModule* module = FindMiningModuleByName(internalName);
    bool isNew = module == nullptr;
    if (isNew) {
        module = new CAsteroidFieldMiningBaseModule();
    }
    // Runs for new and known modules alike, and before a new one is linked, so the list never
    // holds a module without its values.
    module->Set(internalName, displayName, nextModule, turnsToComplete, bonusValue, cost, techRequirement, description,
                model, thumbnail);
    // A module read again (a mod redefining it) keeps its place and is counted once.
    if (isNew) {
        module->AddToList(miningModules);
        ++miningModuleCount;
    }
    return module;
}

// ---------------------------------------------------------------------------------------------
// Lookups

classPoliticalPartyType* classGalaxy::FindPoliticalPartyByName(const char* name) const {
    // Without this an empty name would match a party whose display name is empty.
    // LinkOpposingParties relies on it for parties that name no opponent.
    if (IsEmpty(name)) {
        return nullptr;
    }
    return FindInList<classPoliticalPartyType>(politicalParties, [name](const classPoliticalPartyType& party) {
        return std::strcmp(party.internalName, name) == 0 || std::strcmp(party.displayName, name) == 0;
    });
}

classPoliticalPartyType* classGalaxy::FindPoliticalParty(int32_t id) const {
    return FindInList<classPoliticalPartyType>(politicalParties,
                                               [id](const classPoliticalPartyType& party) { return party.id == id; });
}

// Turns the opposing party's name into its id. Each party is linked from its own text only, so
// naming an opponent does not set the opponent's link back. Where no party has the name,
// opposingId stays as it was.
void classGalaxy::LinkOpposingParties() {
    for (QVLinkedList* node = politicalParties; node != nullptr; node = node->GetNext()) {
        auto* party = static_cast<classPoliticalPartyType*>(node);
        if (const classPoliticalPartyType* opposing = FindPoliticalPartyByName(party->opposingParty)) {
            party->opposingId = opposing->id;
        }
    }
}

classStarbaseModule* classGalaxy::FindStarbaseModuleByName(const char* name) const {
    if (IsEmpty(name)) {
        return nullptr;
    }
    return FindInList<classStarbaseModule>(
        starbaseModules, [name](const classStarbaseModule& module) { return module.szInternalName == name; });
}

classStarbaseModule* classGalaxy::FindStarbaseModule(int32_t id) const {
    return FindInList<classStarbaseModule>(starbaseModules,
                                           [id](const classStarbaseModule& module) { return module.nID == id; });
}

CAsteroidFieldMiningBaseModule* classGalaxy::FindMiningModuleByName(const char* name) const {
    if (IsEmpty(name)) {
        return nullptr;
    }
    return FindInList<CAsteroidFieldMiningBaseModule>(
        miningModules, [name](const CAsteroidFieldMiningBaseModule& module) { return module.internalName == name; });
}

// Compares the stored index instead of using id as a position, so a negative or unknown id simply
// finds nothing. The second bound keeps the loop inside the table even if the count were larger.
AnomalyType* classGalaxy::GetAnomalyType(int32_t id) const {
    for (int32_t i = 0; i < anomalyTypeCount && i < kMaxAnomalyTypes; ++i) {
        AnomalyType* type = anomalyTypes[static_cast<size_t>(i)];
        if (type != nullptr && type->index == id) {
            return type;
        }
    }
    return nullptr;
}

// The comparison is case-sensitive and looks at the internal name only.
AnomalyType* classGalaxy::FindAnomalyTypeByName(const char* name) const {
    if (IsEmpty(name)) {
        return nullptr;
    }
    for (int32_t i = 0; i < anomalyTypeCount && i < kMaxAnomalyTypes; ++i) {
        AnomalyType* type = anomalyTypes[static_cast<size_t>(i)];
        if (type != nullptr && std::strcmp(type->internalName, name) == 0) {
            return type;
        }
    }
    return nullptr;
}

// Every slot has the same chance, whatever the type's commonness; DrawAnomalyTypeByRarity is the
// one that weighs it. The check above the draw avoids a modulo by zero.
AnomalyType* classGalaxy::PickRandomAnomalyType() const {
    if (anomalyTypeCount <= 0) {
        return nullptr;
    }
    return anomalyTypes[static_cast<size_t>(RuntimeRand() % anomalyTypeCount)];
}

classDVIssue* classGalaxy::FindDVIssueByName(const char* name) const {
    if (IsEmpty(name)) {
        return nullptr;
    }
    for (int32_t i = 0; i < upIssueCount && i < kMaxDVIssues; ++i) {
        classDVIssue* issue = upIssues[static_cast<size_t>(i)];
        if (issue != nullptr && std::strcmp(issue->internalName, name) == 0) {
            return issue;
        }
    }
    return nullptr;
}

// Here the argument is the position in the table, which follows the order in which the issues were
// first registered.
classDVIssue* classGalaxy::GetDVIssue(int32_t index) const {
    if (index < 0 || index >= upIssueCount || index >= kMaxDVIssues) {
        return nullptr;
    }
    return upIssues[static_cast<size_t>(index)];
}

// Draws one issue evenly, then may replace it with "NeutralZones". With 10 issues, that one among
// them and its law not in force, its chance is 1/20 + 19/20 * 1/10, or 14.5 percent, instead of
// 10.
classDVIssue* classGalaxy::PickDVIssue() const {
    if (upIssueCount <= 0) {
        return nullptr;
    }
    classDVIssue* chosen = upIssues[static_cast<size_t>(RuntimeRand() % upIssueCount)];
    classDVIssue* neutralZones = FindDVIssueByName("NeutralZones");
    // The second draw comes last, so it is made only if the issue exists and the law is not in
    // force. The number of random values used therefore varies from call to call.
    if (neutralZones != nullptr && !IsLawInForce(this, kLawNeutralGround) && RuntimeRand() % 20 == 1) {
        chosen = neutralZones;
    }
    return chosen;
}

classRandomEvent* classGalaxy::FindRandomEvent(const char* name) const {
    if (IsEmpty(name)) {
        return nullptr;
    }
    for (int32_t i = 0; i < randomEventDefCount && i < kMaxRandomEventDefs; ++i) {
        classRandomEvent* event = randomEventDefs[static_cast<size_t>(i)];
        if (event != nullptr && event->internalName == name) {
            return event;
        }
    }
    return nullptr;
}

// Returns null if no event has the kind; otherwise each event of that kind is equally likely.
classRandomEvent* classGalaxy::PickRandomEvent(int32_t kind) const {
    // The draws repeat until one is of the kind, so there must be one to find.
    bool kindExists = false;
    for (int32_t i = 0; i < randomEventDefCount && i < kMaxRandomEventDefs; ++i) {
        const classRandomEvent* event = randomEventDefs[static_cast<size_t>(i)];
        kindExists = kindExists || (event != nullptr && event->eventType == kind);
    }
    if (!kindExists) {
        return nullptr;
    }
    // Draws from the whole table and throws away what does not fit. With 3 fitting events among 30
    // this takes about 10 draws on average.
    for (;;) {
        classRandomEvent* event = randomEventDefs[static_cast<size_t>(RuntimeRand() % randomEventDefCount)];
        if (event != nullptr && event->eventType == kind) {
            return event;
        }
    }
}

classInvasionTactic* classGalaxy::FindInvasionTactic(const char* name) const {
    if (IsEmpty(name)) {
        return nullptr;
    }
    for (int32_t i = 0; i < invasionTacticCount && i < kMaxInvasionTactics; ++i) {
        classInvasionTactic* tactic = invasionTactics[static_cast<size_t>(i)];
        if (tactic != nullptr && tactic->internalName == name) {
            return tactic;
        }
    }
    return nullptr;
}

// Ids come from the rule files and are not positions, so the list has to be searched.
classResourceType* classGalaxy::FindResourceType(int32_t id) const {
    return FindInList<classResourceType>(resourceTypes, [id](const classResourceType& type) { return type.id == id; });
}

classResourceType* classGalaxy::FindResourceTypeByName(const char* name) const {
    if (IsEmpty(name)) {
        return nullptr;
    }
    return FindInList<classResourceType>(resourceTypes,
                                         [name](const classResourceType& type) { return type.internalName == name; });
}

// Here the id is the position in starTypes, unlike the ids of the list families, so no search is
// needed. The sign is tested first because the cast would turn a negative id into a huge number.
classStarType* classGalaxy::FindStarType(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= starTypes.size()) {
        return nullptr;
    }
    return starTypes[static_cast<size_t>(id)];
}

