// The base rule lookups, which read the galaxy: its technologies and tech trees, the conversation
// topics, the custom race ability options and its mining base modules; race ids from the race
// names of the galaxy module.
#include "Rules/RuleLookups.h"

#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Rules/RaceDefinition.h"
#include "Rules/AbilityOptions.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Rules/Topics.h"

#include <cstring>

namespace {
// Positions in a technology's abilities array of the two values that Describe copies out.
constexpr int32_t kTradeAbility = 10;
constexpr int32_t kTradeRoutesAbility = 19;

// FindTechnology and GetTechnology both fill their result here, so a lookup by name and one by
// index report a technology alike.
void Describe(const classTech& tech, TechnologyInfo& info) {
    info.id = tech.id;
    info.name = tech.internalName;
    info.alignmentRequirement = tech.alignment;
    info.cost = tech.cost;
    info.disabled = tech.excluded != 0;
    info.tradeAbility = tech.abilities[kTradeAbility];
    info.tradeRoutesAbility = tech.abilities[kTradeRoutesAbility];
}
} // namespace

// A missing galaxy, a null name and an unknown name all give false. info is then left as it was,
// so test the result before reading it.
bool IRuleLookups::FindTechnology(const char* name, bool includeDisabled, TechnologyInfo& info) {
    classGalaxy* galaxy = GetGalaxy();
    const classTech* tech = galaxy && name ? galaxy->FindTech(name, includeDisabled) : nullptr;
    if (tech == nullptr) {
        return false;
    }
    Describe(*tech, info);
    return true;
}

// Takes the size of the whole list and does not look at the excluded flag.
int32_t IRuleLookups::GetTechnologyCount() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? static_cast<int32_t>(galaxy->techs.size()) : 0;
}

bool IRuleLookups::GetTechnology(int32_t index, TechnologyInfo& info) {
    classGalaxy* galaxy = GetGalaxy();
    const classTech* tech = galaxy ? galaxy->GetTech(index, true) : nullptr;
    if (tech == nullptr) {
        return false;
    }
    Describe(*tech, info);
    return true;
}

void IRuleLookups::ExcludeTechInAllGameTrees(const char* name) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name == nullptr) {
        return;
    }
    // The marks are set first and spread afterwards, because PropagateExclusion works from the
    // entries already excluded. Null trees are skipped in both passes.
    for (CTechTree* tree : galaxy->gameTechTrees) {
        if (CTechTreeEntry* entry = tree ? tree->FindEntryByName(name, true) : nullptr) {
            entry->excluded = 1;
        }
    }
    for (CTechTree* tree : galaxy->gameTechTrees) {
        if (tree != nullptr) {
            tree->PropagateExclusion();
        }
    }
}

int32_t IRuleLookups::GetDialogueTagNumber(const char* tag) {
    return RaceIndexOf(tag);
}

void IRuleLookups::ReloadConversationTopics(const std::string& path) {
    // Clearing comes first so that the topics of the new file replace the earlier ones instead of
    // joining them.
    ClearScenarioTopics();
    pugi::xml_document document;
    LoadXmlFile(document, path.c_str(), XmlParseOption::RuleFiles);
    LoadTopics(ScenarioTopics(), document);
}

bool IRuleLookups::IsAbilityLevelOffered(int32_t ability, int32_t level) {
    // The leading :: picks the free function. Without it the name would mean this method, which
    // would call itself without end.
    return ::IsAbilityLevelOffered(ability, level) != 0;
}

int32_t IRuleLookups::GetAbilityLevelCost(int32_t ability, int32_t level) {
    return ::GetAbilityLevelCost(ability, level);
}

int32_t IRuleLookups::GetDefaultRaceId(const char* raceName, int32_t civType) {
    const std::map<std::string, int32_t>& races = RaceNameTable();
    // A null name is swapped for an empty one only because a std::string cannot be built from
    // null; the second test then rejects whatever that lookup found.
    if (auto found = races.find(raceName ? raceName : ""); raceName != nullptr && found != races.end()) {
        return found->second;
    }
    if (civType == 4) {
        return 12;
    }
    classGalaxy* galaxy = GetGalaxy();
    // Each call that gets this far uses up an id: with nextCustomRaceId at 40 it returns 40 and
    // leaves 41, even if the same name is asked for again.
    return galaxy ? galaxy->nextCustomRaceId++ : 31;
}

CAsteroidFieldMiningBaseModule* IRuleLookups::FindMiningModule(const char* name) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->FindMiningModuleByName(name) : nullptr;
}
