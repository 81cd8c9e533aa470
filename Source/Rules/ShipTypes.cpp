// Ship designs: construction from definitions, components and their totals, and the queries.
#include "Rules/ShipTypes.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ComponentDef.h"
#include "Rules/RuleLookups.h"
#include "Rules/ShipDesignFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Builds ship designs from definitions and components, keeps their totals and answers questions
// about them. baseStats holds what the definition alone gives; currentStats starts as its copy and
// grows as ApplyComponent adds one component after another. Since many contributions cannot be
// subtracted again, a removal goes through RecalcStats, which starts over from baseStats. The
// order of the components matters, because a hull sets the capacity from which size modifiers are
// worked out. Components a civilization cannot use are parked, not dropped, so that a later
// RestrictToCivilization can bring them back.
struct AbilityText {
    const char* text;
    uint32_t flag;
};
// "Ability" texts and the flag each sets.
constexpr AbilityText kAbilityTexts[] = {
    {"Colonize", ShipAbility::Colonize},
    {"Trade", ShipAbility::Trade},
    {"Troops", ShipAbility::Troops},
    {"Stealth", ShipAbility::Stealth},
    {"DetectStealth", ShipAbility::DetectStealth},
    {"Survey", ShipAbility::Survey},
    {"ConstructStarbase", ShipAbility::ConstructStarbase},
    {"Attack", ShipAbility::Attack},
    {"Detonate", ShipAbility::Detonate},
    {"Bombard", ShipAbility::Bombard},
    {"Missile", ShipAbility::Missile},
    {"Vampire", ShipAbility::Vampire},
    {"Heal", ShipAbility::Heal},
    {"Wraith", ShipAbility::Wraith},
    {"AntiWraith", ShipAbility::AntiWraith},
    {"Starbase", ShipAbility::Starbase},
    {"ColonizeToxic", ShipAbility::ColonizeToxic},
    {"ColonizeHeavyGravity", ShipAbility::ColonizeHeavyGravity},
    {"ColonizeWaterWorld", ShipAbility::ColonizeWaterWorld},
    {"ColonizeBarren", ShipAbility::ColonizeBarren},
    {"SpaceTruck", ShipAbility::SpaceTruck},
    {"Spore", ShipAbility::Spore},
};
// Abilities that also mark the design for one alignment.
constexpr uint32_t kEvilOnlyFlags = ShipAbility::Vampire | ShipAbility::Wraith;
constexpr uint32_t kGoodOnlyFlags = ShipAbility::Heal | ShipAbility::AntiWraith;

// The names must match exactly; only these modules add to the carrying capacity in ApplyComponent.
bool IsCarrierModule(const char* name) {
    return name != nullptr && (std::strcmp(name, "ColonyModule") == 0 || std::strcmp(name, "TroopsModule") == 0 ||
                               std::strcmp(name, "AdvTroopsModule") == 0);
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Construction

classShipTypes::classShipTypes() {
    Reset();
    // Reset does not touch the role or the creation turn, so they are set here and survive a later
    // Reset.
    designRole = -1;
    classGalaxy* galaxy = GetGalaxy();
    creationTurn = galaxy ? galaxy->turn : 0;
}

classShipTypes::~classShipTypes() = default;

void classShipTypes::Reset() {
    components.clear();
    // Starts at 1, not 0, so that GetTotalRange grants one galaxy size bonus even to a design
    // without range components.
    rangeComponentCount = 1;
    logistics = 0;
    hidden = 0;
    deleted = 0;
    designId = -1;
    revision = 0;
    baseStats = ShipDesignStats();
    currentStats = ShipDesignStats();
    // Practically unlimited until a definition or a hull gives a real size. Only the base totals
    // get this value; the current ones take it over when they are next copied from the base.
    baseStats.capacity = std::numeric_limits<int32_t>::max();
    baseStats.range = 1;
    ICivilizationRules* player = CurrentPlayerCivilization();
    // The owner is remembered by the hash of its name rather than by a pointer, with -1 when there
    // is no player civilization.
    ownerKey = player ? static_cast<int32_t>(player->GetNameHash()) : -1;
    parkedComponents.clear();
    autoDesigned = 0;
    userDefined = 0;
    name.clear();
    displayName.clear();
    model.clear();
    description.clear();
}

void classShipTypes::SetDescription(const char* text) {
    // Null leaves the present description in place; only an empty text clears it.
    if (text == nullptr) {
        return;
    }
    size_t length = std::strlen(text);
    // One byte more than the text, for the terminator. Normalising can shorten the text, so the
    // string is cut at its first zero byte afterwards; otherwise it would carry trailing zeros.
    std::string normalised(length + 1, '\0');
    NormalizeTextWhitespace(text, normalised.data(), static_cast<int32_t>(length));
    normalised.resize(std::strlen(normalised.c_str()));
    description = normalised;
}

int32_t classShipTypes::InitFromDefinition(const CPropertyBucket& source) {
    // Without a name nothing is changed and the result is 1. Success is 0 here, the reverse of
    // AddComponent and RemoveComponent.
    if (!source.HasProperty("Name")) {
        return 1;
    }
    definition = source;
    displayName = definition.GetString("DisplayName", "**Unnamed Ship**");
    model = definition.GetString("Model", "**No Model**");
    SetDescription(definition.GetString("Description", "**No Description**"));
    userDefined = definition.GetInt("UserDefined", 0);
    fromMod = definition.GetInt("Mod", 0);
    // A design from a mod never counts as user defined, even when its definition claims both.
    if (fromMod != 0) {
        userDefined = 0;
    }
    baseStats.range = definition.GetInt("Range", 0);
    baseStats.detonateRadius = definition.GetInt("DetonateRadius", 0);
    baseStats.hitPoints = definition.GetInt("HitPoints", 0);
    baseStats.speed = definition.GetInt("Speed", 0);
    baseStats.sensorRange = definition.GetInt("SensorRange", 0);
    baseStats.capacity = definition.GetInt("MaxCapacity", 0);
    baseStats.maintenance = definition.GetInt("Maintenance", 0);
    // Goes into the base totals, so that the definition's own abilities come back with every
    // RecalcStats.
    ReadAbilityFlags(definition, baseStats);
    // The copy has to come before the next steps: ReadTechRequirements and AddComponent both write
    // to the current totals, and a later copy would wipe out their work.
    currentStats = baseStats;
    ReadTechRequirements(definition);

    std::vector<std::string> names;
    definition.GetAllValues("Component", names);
    for (const std::string& componentName : names) {
        CComponentDef* component = GetComponentDef(componentName.c_str());
        if (component == nullptr) {
            // The design is built without it, so that one bad name never loses the whole design.
            DebugError("Ship type %s names the component %s, which does not exist; it is left out.",
                       definition.GetString("Name", "Unknown"), componentName.c_str());
            continue;
        }
        AddComponent(component);
    }
    return 0;
}

// ------------------------------------------------------------------------------------------------
// Abilities and technologies

void classShipTypes::ReadAbilityFlags(const CPropertyBucket& bucket, ShipDesignStats& stats) {
    // Serves definitions and components alike; flags are only ever added, so the result is the
    // union of all sources.
    std::vector<std::string> abilities;
    bucket.GetAllValues("Ability", abilities);
    for (const std::string& ability : abilities) {
        // The two alignment words set no ability bit, only the mark.
        if (ability == "GoodOnly") {
            stats.goodOnly = 1;
            continue;
        }
        if (ability == "EvilOnly") {
            stats.evilOnly = 1;
            continue;
        }
        for (const AbilityText& entry : kAbilityTexts) {
            if (ability == entry.text) {
                stats.abilityFlags |= entry.flag;
                // Some abilities imply an alignment: "Vampire" sets its own bit and evilOnly as
                // well. Both marks can end up set when the sources disagree.
                if (entry.flag & kEvilOnlyFlags) {
                    stats.evilOnly = 1;
                }
                if (entry.flag & kGoodOnlyFlags) {
                    stats.goodOnly = 1;
                }
                break;
            }
        }
    }
    // Taken only while unset, because ApplyComponent has already added the strength of a driver
    // component. A driver of strength 3 on an empty design reaches 3 there, and this test keeps it
    // from becoming 6.
    if (stats.driverStrength < 1) {
        stats.driverStrength = bucket.GetInt("DriverStrength", 0);
    }
    // The ratings in the order the original reader visits them; each is taken only while unset.
    static constexpr int32_t kRatingOrder[kBattleRatingCount] = {2, 1, 0, 4, 3, 5, 6};
    for (int32_t index : kRatingOrder) {
        // The same guard as for the driver strength: an atlas component with a rating of 5 has
        // been added in ApplyComponent, and without the test it would count as 10.
        if (stats.battleRatings[index] < 1) {
            stats.battleRatings[index] += bucket.GetInt(kBattleRatingKeys[index], 0);
        }
    }
}

void classShipTypes::ReadTechRequirements(const CPropertyBucket& bucket) {
    std::vector<std::string> requirements;
    bucket.GetAllValues("Tech_Requirement", requirements);
    for (const std::string& requirement : requirements) {
        TechnologyInfo tech;
        if (RuleLookups().FindTechnology(requirement.c_str(), true, tech) && tech.id != -1) {
            // The alignment marks go to the current totals even when the bucket is the definition.
            // RecalcStats therefore has to read the definition's requirements again after it
            // copies the base totals.
            if (tech.alignmentRequirement == 2) {
                currentStats.goodOnly = 1;
            } else if (tech.alignmentRequirement == 1) {
                currentStats.evilOnly = 1;
            }
            // Several components often need the same technology, so each known id is listed once.
            if (std::find(requiredTechs.begin(), requiredTechs.end(), tech.id) == requiredTechs.end()) {
                requiredTechs.push_back(tech.id);
            }
            continue;
        }
        if (requirement == "ImpossibleTech") {
            // This name is a deliberate marker and not a missing technology, hence no error.
            // RestrictToCivilization refuses a design that carries the mark.
            impossible = 1;
        } else {
            DebugError("Unable to find required tech %s for %s.", requirement.c_str(),
                       bucket.GetString("Name", "Unknown"));
        }
        // An unresolved requirement leaves a -1 in the list, the marker included, so
        // RequiresTech(-1) tells whether there is one.
        requiredTechs.push_back(-1);
    }
}

// ------------------------------------------------------------------------------------------------
// Components and totals

ICivilizationRules* classShipTypes::OwnerCivilization() const {
    // ownerKey stores the hash as a signed number; the cast restores the unsigned value the lookup
    // takes.
    return FindCivilizationRulesByNameHash(static_cast<uint32_t>(ownerKey));
}

// ApplyComponent leaves the cost alone, so code that appends a component has to call both.
void classShipTypes::AddComponentCost(CComponentDef* component) {
    currentStats.cost += component->GetCostForCivilization(OwnerCivilization());
}

// Tests neither space nor technology; CanFitComponent and CanUseComponent answer those questions
// beforehand. Null is not added and gives 0.
int32_t classShipTypes::AddComponent(CComponentDef* component) {
    if (component == nullptr) {
        return 0;
    }
    components.push_back(component);
    AddComponentCost(component);
    ApplyComponent(component);
    return 1;
}

void classShipTypes::ApplyComponent(CComponentDef* component) {
    if (component == nullptr) {
        return;
    }
    ShipDesignStats& stats = currentStats;
    int32_t size = component->GetInt("Size", 0);
    // Counted for every class first; the hull case takes it back.
    stats.usedSpace += size;
    // A component with range counts twice over: its own range is added, and the raised count earns
    // one more galaxy size bonus in GetTotalRange. Zero or negative ranges do neither.
    auto addRange = [&](int32_t range) {
        if (range > 0) {
            stats.range += range;
            ++rangeComponentCount;
        }
    };
    switch (component->GetClass()) {
    case kComponentHull:
        // A hull gives room rather than taking it.
        stats.usedSpace -= size;
        // Capacity, hit points and logistics are assigned, while speed, range and sensor range are
        // added. A second hull thus replaces the first one's room, and a hull applied after a
        // fortitude component overwrites the hit points that one gave.
        stats.capacity = size;
        stats.hitPoints = component->GetInt("HP", 0);
        stats.speed += component->GetInt("Speed", 0);
        addRange(component->GetInt("Range", 0));
        stats.sensorRange += component->GetInt("SensorRange", 0);
        logistics = component->GetInt("Logistics", 0);
        break;
    case kComponentDrive:
        stats.speed += component->GetInt("Speed", 0);
        break;
    case kComponentSensor:
        stats.sensorRange += component->GetSensorRange();
        break;
    case kComponentLifeSupport:
        addRange(component->GetRange());
        break;
    case kComponentWeapon: {
        stats.abilityFlags |= ShipAbility::Attack;
        int32_t weaponClass = component->GetInt("Class", 0);
        // The range check is needed because the vector's index operator treats every index other
        // than 0 and 1 as the third value.
        if (weaponClass >= 0 && weaponClass <= 2) {
            stats.attack[weaponClass] += static_cast<float>(component->GetInt("Damage", 0));
        }
        break;
    }
    case kComponentDefense: {
        int32_t defenseClass = component->GetInt("Class", 0);
        if (defenseClass >= 0 && defenseClass <= 2) {
            stats.defense[defenseClass] += static_cast<float>(component->GetInt("Absorption", 0));
        }
        break;
    }
    case kComponentOther:
        // A carrier module that names no capacity of its own counts as 7500.
        if (IsCarrierModule(component->GetValue("Name"))) {
            stats.carryingCapacity += component->GetInt("MaxCapacity", 7500);
        }
        addRange(component->GetInt("Range", 0));
        break;
    case kComponentAtlas:
        for (int32_t i = 0; i < kBattleRatingCount; ++i) {
            int32_t value = component->GetInt(kBattleRatingKeys[i], 0);
            // Negative ratings are ignored rather than subtracted.
            if (value > 0) {
                stats.battleRatings[i] += value;
            }
        }
        break;
    case kComponentDriver:
        stats.driverStrength += component->GetInt("DriverStrength", 0);
        break;
    case kComponentFortitude: {
        int32_t fortitude = component->GetInt("FortitudeStrength", 0);
        // The hit points of several fortitude components add up, but the strength recorded is that
        // of the last one.
        stats.hitPoints += fortitude;
        stats.fortitudeStrength = fortitude;
        break;
    }
    default:
        break;
    }
    // Comes after the switch so that a hull's own modifier already sees the capacity it has just
    // set. Components applied before the hull were measured against the earlier capacity and are
    // not corrected here.
    stats.usedSpace += component->GetSizeModAmount(stats.capacity);
    // Has to follow the switch, since the guards in ReadAbilityFlags rely on the driver strength
    // and ratings having been added already.
    ReadAbilityFlags(*component, stats);
    ReadTechRequirements(*component);
}

int32_t classShipTypes::RemoveComponent(CComponentDef* component) {
    if (component == nullptr || component->GetName() == nullptr || !HasComponentNamed(component->GetName())) {
        return 0;
    }
    // A component of the same name is not enough; this very record must be in the list. If it is
    // listed more than once, only the first entry goes.
    auto found = std::find(components.begin(), components.end(), component);
    if (found == components.end()) {
        return 0;
    }
    components.erase(found);
    // Flags, alignment marks and the values a hull assigns cannot be taken back one by one, so the
    // totals are built anew.
    RecalcStats();
    return 1;
}

void classShipTypes::RecalcStats() {
    requiredTechs.clear();
    // Overwrites everything the components gave, including the alignment marks, which is why the
    // definition's requirements are read after it and not before.
    currentStats = baseStats;
    ReadTechRequirements(definition);
    // ApplyComponent counts these up or sets them outside the totals, so they need their own
    // return to the starting values from Reset.
    rangeComponentCount = 1;
    logistics = 0;
    ICivilizationRules* owner = OwnerCivilization();
    for (CComponentDef* component : components) {
        if (component != nullptr) {
            // The owner is looked up once for the whole list instead of once per component, as
            // AddComponentCost would do.
            currentStats.cost += component->GetCostForCivilization(owner);
        }
    }
    for (CComponentDef* component : components) {
        if (component != nullptr) {
            ApplyComponent(component);
        }
    }
}

void classShipTypes::RebuildComponents() {
    // The loop removes from and appends to the member list, so it has to walk a copy.
    std::vector<CComponentDef*> copy = components;
    for (CComponentDef* component : copy) {
        RemoveComponent(component);
        // Each component moves to the end in turn, which restores the order after a full pass: A B
        // C becomes B C A, then C A B, then A B C again.
        components.push_back(component);
        if (component != nullptr) {
            AddComponentCost(component);
            ApplyComponent(component);
        }
    }
}

void classShipTypes::StripToHullAndStructure() {
    auto strip = [](std::vector<CComponentDef*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](CComponentDef* c) {
                                      // Null entries are kept, along with hulls and structure
                                      // parts.
                                      return c != nullptr && c->GetClass() != kComponentHull &&
                                             c->GetClass() != kComponentStructure;
                                  }),
                   list.end());
    };
    strip(components);
    // Without this the next RestrictToCivilization would bring parked weapons and modules back
    // into the stripped design.
    strip(parkedComponents);
    RecalcStats();
}

int32_t classShipTypes::RestrictToCivilization(ICivilizationRules* civ) {
    // An impossible design is left exactly as it is, with no component moved.
    if (impossible) {
        return 0;
    }
    // Parked components rejoin before the test, so each call judges the full set and a part
    // refused for one civilization can return for another. They join at the end, so the order of
    // the list can change.
    if (!parkedComponents.empty()) {
        components.insert(components.end(), parkedComponents.begin(), parkedComponents.end());
        parkedComponents.clear();
    }
    std::vector<CComponentDef*> usable;
    for (CComponentDef* component : components) {
        // With no civilization, or one without a technology tree, every component fails this test
        // and the design ends up with an empty list.
        if (CanUseComponent(component, civ)) {
            usable.push_back(component);
        } else {
            parkedComponents.push_back(component);
        }
    }
    components = std::move(usable);
    // Takes the contributions of the parked components out of the totals.
    RecalcStats();
    return 1;
}

void classShipTypes::UpdateCost() {
    ICivilizationRules* owner = OwnerCivilization();
    // An unknown owner leaves the last cost standing, whereas RecalcStats still asks each
    // component for its cost with a null owner.
    if (owner == nullptr) {
        return;
    }
    int32_t cost = 0;
    for (CComponentDef* component : components) {
        if (component != nullptr) {
            cost += component->GetCostForCivilization(owner);
        }
    }
    currentStats.cost = cost;
}

int32_t classShipTypes::CanUseComponent(CComponentDef* component, const ICivilizationRules* civ) const {
    if (civ == nullptr || !civ->HasTechTree()) {
        return 0;
    }
    // Null entries count as usable, so RestrictToCivilization leaves them in the list instead of
    // parking them.
    if (component == nullptr) {
        return 1;
    }
    std::vector<std::string> requirements;
    component->GetAllValues("Tech_Requirement", requirements);
    for (const std::string& requirement : requirements) {
        // A requirement rules the component out only when the civilization's tree lacks it, it is
        // not the impossible marker and the component is not of the class kComponentOther. One
        // such requirement is enough.
        if (civ->FindTreeTechId(requirement.c_str()) == -1 && requirement != "ImpossibleTech" &&
            component->GetInt("ComponentClass", -1) != kComponentOther) {
            return 0;
        }
    }
    return 1;
}

int32_t classShipTypes::CanFitComponent(CComponentDef* component, int32_t civSlot) const {
    if (component == nullptr) {
        return 0;
    }
    // Added up in 64 bits so that large sizes cannot overflow. With 80 used, a size of 10 and a
    // modifier of 5, the need is 95, and a capacity of exactly 95 still fits. The modifier works
    // from the hull's plain capacity, while the limit below includes the civilization's bonus.
    int64_t needed = static_cast<int64_t>(component->GetInt("Size", 0)) +
                     component->GetSizeModAmount(currentStats.capacity) + currentStats.usedSpace;
    return GetCapacity(civSlot) >= needed ? 1 : 0;
}

int32_t classShipTypes::GetSpaceAfterComponent(CComponentDef* component) const {
    if (component == nullptr) {
        return currentStats.usedSpace;
    }
    // The same sum ApplyComponent makes for a component that is not a hull. Null gives the space
    // used now.
    return currentStats.usedSpace + component->GetInt("Size", 0) + component->GetSizeModAmount(currentStats.capacity);
}

int32_t classShipTypes::HasComponentNamed(const char* text) const {
    if (text == nullptr) {
        return 0;
    }
    for (CComponentDef* component : components) {
        const char* componentName = component ? component->GetValue("Name") : nullptr;
        if (componentName != nullptr && std::strcmp(componentName, text) == 0) {
            return 1;
        }
    }
    return 0;
}

void classShipTypes::GetComponentsOfClass(std::vector<CComponentDef*>& list, int32_t componentClass) const {
    // Earlier contents of the caller's list are dropped; the matches keep the order of the design.
    list.clear();
    for (CComponentDef* component : components) {
        if (component != nullptr && component->GetClass() == componentClass) {
            list.push_back(component);
        }
    }
}

namespace {
// Looks at every component that carries the key, whatever its class. The comparison is strict, so
// the first of equal components wins, and the result is null when all values are 0.
CComponentDef* StrongestBy(const std::vector<CComponentDef*>& components, const char* key) {
    CComponentDef* strongest = nullptr;
    uint32_t best = 0;
    for (CComponentDef* component : components) {
        if (component == nullptr) {
            continue;
        }
        uint32_t value = static_cast<uint32_t>(component->GetInt(key, 0));
        if (value > best) {
            best = value;
            strongest = component;
        }
    }
    return strongest;
}
} // namespace

CComponentDef* classShipTypes::GetStrongestWeapon() const {
    return StrongestBy(components, "Damage");
}

CComponentDef* classShipTypes::GetStrongestDefense() const {
    return StrongestBy(components, "Absorption");
}

// ------------------------------------------------------------------------------------------------
// Queries

int32_t classShipTypes::MatchesName(const char* text) const {
    if (text == nullptr) {
        return 0;
    }
    return (name == text || displayName == text) ? 1 : 0;
}

int32_t classShipTypes::GetTotalRange() const {
    // With two range components the count is 3; a bonus of 2 and a summed range of 10 then give 3
    // * 2 + 10 = 16.
    return rangeComponentCount * g_galaxySizeBonus + currentStats.range;
}

float classShipTypes::GetAttack(int32_t weaponClass) const {
    // -1 asks for the sum of the three classes; other values outside 0 to 2 give zero.
    if (weaponClass == -1) {
        return currentStats.attack.Sum();
    }
    return weaponClass >= 0 && weaponClass <= 2 ? currentStats.attack[weaponClass] : 0.0f;
}

float classShipTypes::GetDefense(int32_t defenseClass) const {
    if (defenseClass == -1) {
        return currentStats.defense.Sum();
    }
    return defenseClass >= 0 && defenseClass <= 2 ? currentStats.defense[defenseClass] : 0.0f;
}

// The results are codes of their own and not indexes into the attack vector: 0 for beam, 1 for
// missile, 2 for mass driver and 4 for no weapons. Ties go to beam first and then to missile, so
// an attack of (3, 5, 5) gives 0 and (5, 2, 5) gives 1.
int32_t classShipTypes::GetDominantWeaponClass() const {
    float massDriver = currentStats.attack.x;
    float beam = currentStats.attack.y;
    float missile = currentStats.attack.z;
    // The sum is cut to a whole number, so a total of 0.9 still counts as unarmed.
    if (static_cast<int32_t>(massDriver + beam + missile) == 0) {
        return 4;
    }
    if (beam >= missile && beam >= massDriver) {
        return 0;
    }
    if (missile >= beam && missile >= massDriver) {
        return 1;
    }
    if (massDriver >= beam && massDriver >= missile) {
        return 2;
    }
    return 0;
}

int32_t classShipTypes::GetCapacity(int32_t civSlot) const {
    ICivilizationRules* civ = CivilizationAt(civSlot);
    // An unfilled slot has no capacity, so CanFitComponent refuses anything that needs space.
    if (civ == nullptr) {
        return 0;
    }
    // Brings the ability up to date before it is read on the next line.
    civ->RecalcAbility(29);
    int64_t ability = civ->GetAbilityBonus(29);
    // Signed arithmetic: a miniaturisation below -100 leaves no room instead of wrapping to a huge one.
    int64_t value = (ability + 100) * static_cast<int64_t>(currentStats.capacity) / 100;
    value = std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max());
    // Civilizations other than the current player's get 30 percent more room when their
    // intelligence is above 95: 75 becomes 97, the fraction being cut off. The limit keeps the
    // conversion to 32 bits in range.
    if (civSlot != g_currentPlayer && civ->GetIntelligence() > 95) {
        double scaled = static_cast<double>(value) * 1.3;
        return static_cast<int32_t>(std::min<double>(scaled, std::numeric_limits<int32_t>::max()));
    }
    return static_cast<int32_t>(value);
}

int32_t classShipTypes::GetMaintenance() const {
    const uint32_t flags = currentStats.abilityFlags;
    bool armed = GetAttack(-1) > 0.0f || (flags & ShipAbility::ConstructStarbase);
    // Armed designs and starbase constructors pay 4 percent of their cost on top of the fixed
    // maintenance; starbases themselves do not. A cost of 210 with a maintenance of 3 gives 8.4 +
    // 3, cut to 11.
    if (armed && !(flags & ShipAbility::Starbase)) {
        return static_cast<int32_t>(static_cast<float>(currentStats.cost) * 0.04 + currentStats.maintenance);
    }
    return currentStats.maintenance;
}

int32_t classShipTypes::GetUpgradeCost(const classShipTypes& target) const {
    int64_t difference = static_cast<int64_t>(target.currentStats.cost) - currentStats.cost;
    // A tenth of the target's cost plus the price difference, where a cheaper target counts as a
    // difference of 25. Going from 100 to 200 gives 20 + 100 = 120.
    int64_t amount =
        static_cast<int64_t>(target.currentStats.cost * 0.1 + static_cast<double>(difference < 0 ? 25 : difference));
    const uint32_t mine = currentStats.abilityFlags;
    const uint32_t theirs = target.currentStats.abilityFlags;
    // The surcharges apply only to abilities the present design lacks. Gaining troops adds a full
    // 1.0 and so doubles the price of an otherwise plain upgrade.
    double factor = (theirs & ShipAbility::ConstructStarbase) && !(mine & ShipAbility::ConstructStarbase) ? 1.1 : 1.0;
    if ((theirs & ShipAbility::Troops) && !(mine & ShipAbility::Troops)) {
        factor += 1.0;
    }
    if ((theirs & ShipAbility::Trade) && !(mine & ShipAbility::Trade)) {
        factor += 0.1;
    }
    for (int32_t weaponClass : {1, 2, 0}) {
        // A class adds a tenth when its strength more than doubles; exactly double does not count,
        // but any step up from zero does.
        if (GetAttack(weaponClass) * 2 < target.GetAttack(weaponClass)) {
            factor += 0.1;
        }
    }
    for (int32_t defenseClass : {1, 2, 0}) {
        if (GetDefense(defenseClass) * 2 < target.GetDefense(defenseClass)) {
            factor += 0.1;
        }
    }
    double scaled = static_cast<double>(static_cast<float>(amount)) * factor;
    scaled = std::clamp<double>(scaled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    uint32_t asUnsigned = static_cast<uint32_t>(static_cast<int32_t>(scaled));
    // Six tenths of the scaled amount are charged: the 120 from above cost 72 at a factor of 1.0
    // and 144 when troops are gained.
    double result = asUnsigned * 0.6;
    return static_cast<int32_t>(std::min<double>(result, std::numeric_limits<int32_t>::max()));
}

int32_t classShipTypes::GetHullSizeClass() const {
    struct SizeWord {
        const char* text;
        int32_t sizeClass;
    };
    // The words are searched in the model name with their exact case. The class numbers do not
    // follow the order of the table: "Cargo" is 6 and "Gigantic" is 5.
    static constexpr SizeWord kSizeWords[] = {{"Tiny", 0}, {"Small", 1}, {"Medium", 2},  {"Large", 3},
                                              {"Huge", 4}, {"Cargo", 6}, {"Gigantic", 5}};
    // All components are searched, not just hulls, so the first one whose model holds a size word
    // decides. When none does, the result is 7.
    for (CComponentDef* component : components) {
        if (component == nullptr) {
            continue;
        }
        std::string componentModel = component->GetModel();
        for (const SizeWord& word : kSizeWords) {
            if (componentModel.find(word.text) != std::string::npos) {
                return word.sizeClass;
            }
        }
    }
    return 7;
}

int32_t classShipTypes::IsAvailableTo(const ICivilizationRules& civ) const {
    // The hash is cast to a signed number because ownerKey is stored that way; comparing it
    // unconverted would mix signs.
    if (static_cast<int32_t>(civ.GetNameHash()) != ownerKey) {
        return 0;
    }
    const char* prefix = GetShipStylePrefix(civ);
    // A style without a prefix makes the design unavailable, as does a missing configuration file
    // for that prefix.
    return prefix != nullptr && ShipConfigExists(this, prefix) ? 1 : 0;
}

int32_t classShipTypes::HaveSameStats(const classShipTypes& other) const {
    // Only the other design's hidden mark is tested, so swapping the two designs can change the
    // answer.
    if (other.hidden) {
        return 0;
    }
    return CompareShipStats(currentStats, other.currentStats) ? 1 : 0;
}

int32_t classShipTypes::RequiresTech(int32_t techId) const {
    return std::find(requiredTechs.begin(), requiredTechs.end(), techId) != requiredTechs.end() ? 1 : 0;
}

int32_t classShipTypes::GetOwnerIndex() const {
    ICivilizationRules* owner = OwnerCivilization();
    return owner ? owner->GetSlot() : -1;
}

void LinkDesignToComponent(classShipTypes* design, CComponentDef* component) {
    if (design == nullptr || component == nullptr) {
        return;
    }
    // Both ends are set together, so the link can be followed from the design as well as from the
    // component.
    design->designComponent = component;
    component->linkedDesign = design;
}

// ------------------------------------------------------------------------------------------------
// List lookups

classShipTypes* FindShipTypeInList(QVLinkedList* head, const char* name, bool includeHidden, int32_t minRevision,
                                   bool templates) {
    // An empty name finds nothing, which is how an unfilled slot of a ship style resolves to null.
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    classShipTypes* lastMatch = nullptr;
    for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        // The cast is unchecked, so the list may hold nothing but ship designs.
        auto* design = static_cast<classShipTypes*>(node);
        if (design->name != name) {
            continue;
        }
        if (minRevision <= 0) {
            // Without a wanted revision the first visible match is returned. Deleted records are
            // skipped only in template searches, and includeHidden lets hidden and deleted ones
            // through alike.
            bool skipped = (design->hidden || (templates && design->deleted)) && !includeHidden;
            if (!skipped) {
                return design;
            }
            continue;
        }
        // With a wanted revision the hidden and deleted marks play no part. The first match that
        // is new enough wins; failing that, the last older one is returned. Revisions 1 and 2 in
        // that order give 2 when 3 is asked for.
        if (design->revision >= minRevision) {
            return design;
        }
        lastMatch = design;
    }
    return lastMatch;
}
