// What the ship, race and style rules look up in the other rule families: technologies, tech
// trees, conversation tags, custom race ability options, mining base modules and race ids. The
// base lookups read the galaxy's definitions; tests install their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAsteroidFieldMiningBaseModule;

// What the rules read of one technology.
struct TechnologyInfo {
    int32_t id = -1;
    std::string name;
    // 1 evil only, 2 good only; 0 and 3 neither.
    int32_t alignmentRequirement = 0;
    // Base research cost.
    int32_t cost = 0;
    bool disabled = false;
    int32_t tradeAbility = 0;
    int32_t tradeRoutesAbility = 0;
};

class IRuleLookups {
public:
    virtual ~IRuleLookups() = default;

    // The first technology of that name; a disabled one only with includeDisabled.
    virtual bool FindTechnology(const char* name, bool includeDisabled, TechnologyInfo& info);
    // The galaxy's technologies in id order.
    virtual int32_t GetTechnologyCount();
    virtual bool GetTechnology(int32_t index, TechnologyInfo& info);
    // Marks the technology excluded in every tech tree of the game and lets the trees propagate it.
    virtual void ExcludeTechInAllGameTrees(const char* name);

    // The number of a conversation dialogue tag.
    virtual int32_t GetDialogueTagNumber(const char* tag);
    // Empties the conversation topics and reads the file into them.
    virtual void ReloadConversationTopics(const std::string& path);

    // Custom race options: 1 when the level is 0 or an option of that ability has that bonus.
    virtual bool IsAbilityLevelOffered(int32_t ability, int32_t level);
    // 0 for level 0, the cost of the first option with that bonus, -1 when none.
    virtual int32_t GetAbilityLevelCost(int32_t ability, int32_t level);

    // The race id of a race configuration that names none: the id of the race of that name,
    // else 12 for a major race, else the galaxy's next custom race id (which then grows).
    virtual int32_t GetDefaultRaceId(const char* raceName, int32_t civType);

    virtual CAsteroidFieldMiningBaseModule* FindMiningModule(const char* name);
};

// The services record's lookups, or the base ones.
IRuleLookups& RuleLookups();
