// Starbase module definitions: the kinds of module a starbase can fit, read from the starbase
// module rule files into the galaxy's module list (module id = position in the list). Only the
// definition is here; the starbase record that fits modules belongs with the ships.
#pragma once

#include "Foundation/QVLinkedList.h"
#include "Rules/Tech.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPropertyBucket;
class ICivilizationRules;
class MemBuffer;

constexpr int32_t kStarbaseModuleTechSlots = 10;

class classStarbaseModule : public QVLinkedList {
public:
    classStarbaseModule();
    explicit classStarbaseModule(const char* internalName);
    ~classStarbaseModule() override = default;

    // A new module: texts empty, numbers and vectors zero, no ability, id -1.
    void Init();
    // Reads a record of the rule file (keys of a later record with the same name accumulate as
    // the format says).
    void ReadFromBucket(const CPropertyBucket& record);

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    // The id in slot 0-9; 0 (empty) for other indexes.
    int32_t GetTechRequirement(int32_t index) const;
    // Stores the id in the first empty slot and answers the slot; 10 when all are set.
    int32_t AddTechRequirementID(int32_t techId);
    // The technology's id when the galaxy knows it, else a pending reference resolved after all
    // modules are read.
    void SetTechRequirementByName(const char* name);
    void SetModuleRequirement(int32_t moduleId) { nModuleRequirement = moduleId; }
    int32_t GetModuleRequirement() const { return nModuleRequirement; }
    void SetModuleRequirementByName(const char* name);
    void SetAbilityByName(const char* name);
    bool RequiresTech(int32_t techId) const;
    // Whether the civilization knows and may use every technology the module requires (false
    // without a tech tree).
    bool IsAvailableTo(ICivilizationRules& civ) const;
    // What fitting the module costs the civilization: nothing for an evil one (its alignment as
    // set, an undecided one is not read from its score), else `nCost`.
    int32_t GetModuleCost(const ICivilizationRules* civ) const;

    std::string szName;         // at most 100 characters from the rule file
    std::string szInternalName; // at most 999 characters
    std::string szDescription;  // at most 999 characters
    std::string szModel;        // at most 99 characters
    std::string szReserved;
    int32_t nAbility = -1;
    std::string szAbility; // at most 100 characters
    int32_t nModuleSize = 0;
    int32_t nModuleType = 0;
    int32_t nID = -1;
    int32_t nCost = 0;
    std::array<float, 3> vecAttack{};  // mass driver, beam, missile
    std::array<float, 3> vecDefense{}; // armour, shields, point defence
    std::array<int32_t, kStarbaseModuleTechSlots> anTechRequirements{};
    int32_t nModuleRequirement = 0;
    std::array<int32_t, 38> reserved{};
    int32_t nAbilityValue = 0;
};

// The code of a starbase ability name (any letter case), -1 when unknown.
int32_t FindStarbaseAbility(const char* name);
// The module type of a "Type" text.
int32_t StarbaseModuleTypeOf(const char* text);

// A module reference by name still to be resolved once every module is read.
struct PendingModuleReference {
    int32_t moduleId = -1;
    std::string name;
};
// The references queued while starbase modules are read (technologies as classUnknownTech
// records: owner = the module's id); the loader resolves and empties both lists.
std::vector<classUnknownTech>& PendingStarbaseTechs();
std::vector<PendingModuleReference>& PendingStarbaseModules();
// Empties both pending lists (the model reset).
void ClearPendingStarbaseReferences();
