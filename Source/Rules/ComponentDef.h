// Ship component definitions: every weapon, defence, drive, hull, module, predefined ship design
// and ship template is one CComponentDef, a property bucket read from one XML element plus a few
// values cached from it. All of them live in one process-wide registry keyed by name.
#pragma once

#include "Foundation/PropertyBucket.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MemBuffer;
class ICivilizationRules;
class classShipTypes;

// Component classes, decided by the XML element a definition came from.
enum ComponentClass : int32_t {
    kComponentOther = 0,
    kComponentWeapon = 1,
    kComponentDefense = 2,
    kComponentDrive = 3,
    kComponentSensor = 4,
    kComponentLifeSupport = 5,
    kComponentHull = 6,
    kComponentShip = 7,
    kComponentShipTemplate = 8,
    kComponentStructure = 9,
    kComponentAtlas = 10,
    kComponentDriver = 11,
    kComponentFortitude = 12,
};

class CComponentDef : public CPropertyBucket {
public:
    CComponentDef();
    CComponentDef(const CComponentDef& other);
    CComponentDef& operator=(const CComponentDef& other);
    ~CComponentDef() override;

    // Empties the bucket and drops the user link.
    void Clear() override;
    // Refreshes the cached values from the properties.
    virtual void CacheValues();

    // "Model", or empty.
    std::string GetModel() const;
    // "Thumbnail", else "Model", else empty.
    std::string GetThumbnailName() const;
    // capacity x SizeMod / 100 when the definition has a SizeMod, else 0.
    int32_t GetSizeModAmount(int32_t hullCapacity) const;
    float GetCostPerSpeed() const;
    float GetCostPerStrength() const;
    float GetStrengthPerSize() const;
    float GetCostPerRange() const;
    // The alternative cost when the civilization owns the galaxy-unique improvement or trade good
    // the prerequisite names ("GA:name" or "TG:name"); the plain cost otherwise.
    int32_t GetCostForCivilization(const ICivilizationRules* civ) const;
    // "FlavorText<index>", else "FlavorText0" for a non-zero index, else "Description".
    void GetFlavorText(uint32_t index, std::string& text) const;
    // Takes the other definition's non-empty DisplayName and Description; cached values stay.
    void MergeTexts(const CComponentDef& other);

    // Appends the definition's chunk (its pairs); answers the chunk's content length.
    int32_t Save(MemBuffer& buffer) const;
    // Replaces the pairs by those of a saved chunk body; cached values are not refreshed.
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);

    const char* GetName() const { return m_name; }
    int32_t GetClass() const { return m_componentClass; }
    int32_t GetSize() const { return m_size; }
    int32_t GetSizeMod() const { return m_sizeMod; }
    int32_t GetCost() const { return m_cost; }
    int32_t GetStrength() const { return m_strength; }
    int32_t GetSpeed() const { return m_speed; }
    int32_t GetHitPoints() const { return m_hitPoints; }
    int32_t GetRange() const { return m_range; }
    int32_t GetSensorRange() const { return m_sensorRange; }
    int32_t GetFortitudeStrength() const { return m_fortitudeStrength; }
    int32_t GetWeaponClass() const { return m_weaponClass; }
    int32_t GetBehavior() const { return m_behavior; }
    int32_t GetDefenseClass() const { return m_defenseClass; }
    int32_t GetAltCost() const { return m_altCost; }
    const std::string& GetAltCostPrereq() const { return m_altCostPrereq; }
    int32_t GetApplyCivLogo() const { return m_applyCivLogo; }

    // An untyped pointer the design screens attach (not owned, not saved).
    void* GetUserLink() const { return m_userLink; }
    void SetUserLink(void* link) { m_userLink = link; }

    // The design a class-7 component stands for (RegisterDesignAsComponent); not owned, not
    // copied, not saved.
    classShipTypes* linkedDesign = nullptr;

private:
    const char* m_name = nullptr;
    int32_t m_componentClass = 0;
    int32_t m_size = 0;
    int32_t m_sizeMod = 0;
    int32_t m_cost = 0;
    int32_t m_strength = 0;
    int32_t m_speed = 0;
    int32_t m_hitPoints = 0;
    int32_t m_range = 0;
    int32_t m_sensorRange = 0;
    int32_t m_fortitudeStrength = 0;
    int32_t m_weaponClass = 3;
    int32_t m_behavior = 3;
    int32_t m_defenseClass = 3;
    int32_t m_altCost = 0;
    std::string m_altCostPrereq;
    int32_t m_applyCivLogo = 0;
    void* m_userLink = nullptr;
};

// Fills a definition from one element of a component or ship file.
class ComponentParser : public pugi::xml_tree_walker {
public:
    explicit ComponentParser(CComponentDef* target, bool fromMod = false) : m_target(target), m_fromMod(fromMod) {}

    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;
    bool end(pugi::xml_node& node) override;

    int32_t GetComponentClass() const { return m_componentClass; }

private:
    CComponentDef* m_target;
    int32_t m_componentClass = 0;
    bool m_fromMod;
};

// The process-wide registry. Its order is the names' byte order.
using ComponentRegistry = std::map<std::string, CComponentDef, std::less<>>;
ComponentRegistry& GetComponentRegistry();

CComponentDef* FindComponentDef(const char* name);
CComponentDef* GetComponentDef(const char* name);
CComponentDef* GetOrAddComponentDef(const char* name);
// Files the bucket under its "Name" ("Unknown" when it has none).
void RegisterComponentDef(const CPropertyBucket& bucket);
void RemoveComponentDef(const CComponentDef* def);
// The first definition whose "Model" equals the text without regard to case.
CComponentDef* FindComponentDefByModel(const char* model);
// Appends the definitions of the class to the list, then sorts the whole list by name.
int32_t GetComponentsOfClass(int32_t componentClass, std::vector<CComponentDef*>& list);
int32_t GetAllComponents(std::vector<CComponentDef*>& list, bool sort);
int32_t GetSpaceTruckComponents(std::vector<CComponentDef*>& list);
bool CompareComponentNames(const CComponentDef* a, const CComponentDef* b);
// Empties the registry (the design screens drop their caches first).
void ClearComponentDefs();
// Empties the registry without telling the design screens.
void FreeComponentDefs();
int32_t SaveComponentDefs(MemBuffer& buffer);
bool LoadComponentDefs(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);

// Reads every element of the name under the root into the registry; with textsOnly, only the
// display texts of definitions already registered are taken.
void ReadComponentElements(const char* elementName, pugi::xml_node root, ComponentRegistry& registry, bool fromMod,
                           bool textsOnly);

// Readers of the rules loader; each answers 0.
int32_t ReadComponentFile(pugi::xml_node root, bool fromMod);
int32_t ReadShipDefinitionFile(pugi::xml_node root, bool fromMod);
int32_t ReadShipTemplateFile(pugi::xml_node root, bool fromMod);
int32_t ReadComponentTextsFile(pugi::xml_node root, bool fromMod);

// The technology-name index: one entry per "Tech_Requirement" value of every definition.
using ComponentTechIndex = std::multimap<std::string, CComponentDef*, std::less<>>;
// Rebuilds the index from the registry.
void LinkComponentTechRequirements();
// The definitions a technology unlocks.
std::pair<ComponentTechIndex::const_iterator, ComponentTechIndex::const_iterator>
GetComponentsForTech(const char* techName);
