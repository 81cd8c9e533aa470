// A ship design (or ship template): a hull and a list of components with the totals derived
// from them, names, model, owner and bookkeeping flags. Designs sit in one of the galaxy's two
// intrusive lists; ships point to their design and read its current stats.
#pragma once

#include "Foundation/PropertyBucket.h"
#include "Foundation/QVLinkedList.h"
#include "Rules/ShipDesignStats.h"

#include <cstdint>
#include <string>
#include <vector>

class CComponentDef;
class ICivilizationRules;
class MemBuffer;

// The version word of ship type images and of design files.
constexpr int32_t kShipDesignImageVersion = 26;

class classShipTypes : public QVLinkedList {
public:
    classShipTypes();
    ~classShipTypes() override;
    classShipTypes(const classShipTypes&) = delete;
    classShipTypes& operator=(const classShipTypes&) = delete;

    // --- construction and set-up
    void Reset();
    // Builds the design from a "Ship" or "ShipTemplate" definition; 1 when it has no "Name".
    int32_t InitFromDefinition(const CPropertyBucket& definition);
    // Null keeps the description; text is stored with its white space normalised.
    void SetDescription(const char* text);
    void SetAutoDesigned(int32_t value) { autoDesigned = value; }

    // --- components and totals
    int32_t AddComponent(CComponentDef* component);
    void ApplyComponent(CComponentDef* component);
    int32_t RemoveComponent(CComponentDef* component);
    void RecalcStats();
    void RebuildComponents();
    void StripToHullAndStructure();
    int32_t RestrictToCivilization(ICivilizationRules* civ);
    void UpdateCost();
    int32_t CanUseComponent(CComponentDef* component, const ICivilizationRules* civ) const;
    int32_t CanFitComponent(CComponentDef* component, int32_t civSlot) const;
    int32_t GetSpaceAfterComponent(CComponentDef* component) const;
    int32_t HasComponentNamed(const char* name) const;
    const std::vector<CComponentDef*>& GetComponents() const { return components; }
    void GetComponentsOfClass(std::vector<CComponentDef*>& list, int32_t componentClass) const;
    CComponentDef* GetStrongestWeapon() const;
    CComponentDef* GetStrongestDefense() const;

    // --- queries
    const std::string& GetName() const { return name; }
    int32_t MatchesName(const char* text) const;
    // The range of the components plus the galaxy size bonus for each range-giving component.
    int32_t GetTotalRange() const;
    float GetAttack(int32_t weaponClass) const;
    float GetDefense(int32_t defenseClass) const;
    int32_t GetDominantWeaponClass() const;
    int32_t GetCapacity(int32_t civSlot) const;
    int32_t GetMaintenance() const;
    int32_t GetUpgradeCost(const classShipTypes& target) const;
    int32_t GetHullSizeClass() const;
    int32_t IsAvailableTo(const ICivilizationRules& civ) const;
    int32_t HaveSameStats(const classShipTypes& other) const;
    int32_t RequiresTech(int32_t techId) const;
    int32_t GetOwnerIndex() const;
    int32_t IsImpossible() const { return impossible; }
    int32_t IsAutoDesigned() const { return autoDesigned; }
    int32_t IsFromMod() const { return fromMod; }
    int32_t GetCreationTurn() const { return creationTurn; }
    int32_t GetIdleMark() const { return idlePasses; }
    void MarkIdle() { ++idlePasses; }
    int32_t GetAtlasAttackStrength() const { return currentStats.battleRatings[0]; }
    int32_t GetAtlasAttackInZOCStrength() const { return currentStats.battleRatings[1]; }
    int32_t GetAtlasFleetAttackFirstRoundStrength() const { return currentStats.battleRatings[2]; }
    int32_t GetAtlasDefenseInZOCStrength() const { return currentStats.battleRatings[4]; }
    int32_t GetAtlasFleetAttackStrength() const { return currentStats.battleRatings[5]; }
    int32_t GetAtlasFleetDefenseStrength() const { return currentStats.battleRatings[6]; }

    // --- saved image
    // Appends the design's chunk; answers the chunk's content length.
    int32_t Save(MemBuffer& buffer) const;
    // Reads an image saved by the given saved-game version (0: a stand-alone image). False for an
    // image of another version word or one cut short.
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);

    // --- design files (written when the player saves a design or template)
    int32_t WriteDesignFile(int32_t asTemplate) const;
    // "./Gfx/Thumbnails/<prefix>_<model>R<number>.png" ("_T_" for a template).
    void GetThumbnailPath(const char* prefix, int32_t number, std::string& path) const;

    // Reads the "Ability" values of a bucket into the stats: flags, alignment bytes, driver
    // strength and battle ratings.
    static void ReadAbilityFlags(const CPropertyBucket& bucket, ShipDesignStats& stats);
    void ReadTechRequirements(const CPropertyBucket& bucket);

    // The design's display name and description, empty until set (never null; valid until the
    // field changes).
    const char* GetDisplayName() const { return displayName.c_str(); }
    const char* GetDescription() const { return description.c_str(); }

    // Members, in the order the design keeps them.
    CPropertyBucket definition;
    ShipDesignStats baseStats;
    ShipDesignStats currentStats;
    int32_t revision = 0;
    int32_t designId = -1;
    std::string name;
    std::string displayName;
    std::string description;
    std::string model;
    std::vector<int32_t> requiredTechs;
    int32_t userDefined = 0;
    int32_t hidden = 0;
    // Obsolete for its owner: no longer offered (the shipyard's Obsolete, a replaced design).
    void MarkObsolete() { hidden = 1; }
    int32_t deleted = 0;
    int32_t impossible = 0;
    int32_t ownerKey = -1;
    int32_t logistics = 0;
    int32_t rangeComponentCount = 1;
    std::vector<CComponentDef*> components;
    std::vector<CComponentDef*> parkedComponents;
    int32_t autoDesigned = 0;
    int32_t fromMod = 0;
    int32_t isTemplate = 0;
    int32_t creationTurn = 0;
    int32_t designRole = -1;
    int32_t reserved = 0;
    int32_t idlePasses = 0;
    // 1 on a design an event made for its ships (event warships, mega events): the start-of-turn
    // clean-up retires it once no ship or build uses it, whoever owns it. Kept in memory only: the
    // saved image has no place for it, so a loaded game treats such a design as any other.
    int32_t eventFlag = 0;
    // The component the design was entered as (RegisterDesignAsComponent), or null.
    CComponentDef* designComponent = nullptr;
    // The component made of the design is going away: the design lets go of it.
    void ForgetDesignComponent(const CComponentDef* component) {
        if (designComponent == component) {
            designComponent = nullptr;
        }
    }

private:
    ICivilizationRules* OwnerCivilization() const;
    void AddComponentCost(CComponentDef* component);
};

// Makes the design and its ship or template definition point to each other: the build lists show a
// definition through its design. Null does nothing.
void LinkDesignToComponent(classShipTypes* design, CComponentDef* component);

// Lookups over a galaxy list of designs or templates (name compared exactly).
// Minimum revision 0: the first match, hidden ones only when asked (templates also skip deleted
// ones then). Above 0: the first match of at least that revision, else the last match.
classShipTypes* FindShipTypeInList(QVLinkedList* head, const char* name, bool includeHidden, int32_t minRevision,
                                   bool templates);
