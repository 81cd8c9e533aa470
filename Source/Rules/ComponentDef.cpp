// Component definitions, their XML walker, the registry with its queries and its saved image.
#include "Rules/ComponentDef.h"

#include "Foundation/SavedImage.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Core/ModelHooks.h"
#include "Platform/Os/Paths.h"
#include "Rules/CivilizationRules.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Turns component elements of XML files into named property buckets held in one registry, and
// answers queries on them. ComponentParser walks an element into a temporary definition, which is
// then copied into the registry or, for translation files, merged as texts. Frequently used
// numbers are cached beside the properties, so CacheValues has to run after the properties change.
// The registry can be saved and loaded as nested blocks. A separate index by technology name
// points into the registry, so it must be rebuilt with LinkComponentTechRequirements once the
// definitions are in place.
struct ClassName {
    const char* element;
    int32_t componentClass;
};
// The element names that give a definition its class; any other name gives class 0.
constexpr ClassName kClassNames[] = {
    {"Weapon", kComponentWeapon},
    {"Defense", kComponentDefense},
    {"Drive", kComponentDrive},
    {"Sensor", kComponentSensor},
    {"LifeSupport", kComponentLifeSupport},
    {"Hull", kComponentHull},
    {"Ship", kComponentShip},
    {"ShipTemplate", kComponentShipTemplate},
    {"Structure", kComponentStructure},
    {"Atlas", kComponentAtlas},
    {"Driver", kComponentDriver},
    {"Fortitude", kComponentFortitude},
};

// The comparison is case-sensitive. "Module" elements are read from files but have no row in the
// table, so they get kComponentOther.
int32_t ClassOfElement(const char* name) {
    for (const ClassName& entry : kClassNames) {
        if (std::strcmp(entry.element, name) == 0) {
            return entry.componentClass;
        }
    }
    return kComponentOther;
}

void AddAttributes(CPropertyBucket& bucket, const pugi::xml_node& node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        // Empty attributes are left out, so HasProperty does not report a key that carries no
        // value.
        if (*attribute.name() != '\0' && *attribute.value() != '\0') {
            bucket.AddProperty(attribute.name(), attribute.value());
        }
    }
}

// The coded letters of weapon and defence classes.
bool AddCodedClass(CPropertyBucket& bucket, const char* name, const char* text, int32_t componentClass) {
    struct Code {
        const char* text;
        int32_t value;
    };
    static constexpr Code kWeaponCodes[] = {{"G", 0}, {"B", 1}, {"M", 2}};
    static constexpr Code kDefenseCodes[] = {{"A", 0}, {"S", 1}, {"PD", 2}};
    // The codes apply to three cases: a weapon's Class and Behavior and a defence's Class. "Class"
    // on a drive, say, is left to the caller as plain text.
    const Code* codes = nullptr;
    if (componentClass == kComponentWeapon && (std::strcmp(name, "Class") == 0 || std::strcmp(name, "Behavior") == 0)) {
        codes = kWeaponCodes;
    } else if (componentClass == kComponentDefense && std::strcmp(name, "Class") == 0) {
        codes = kDefenseCodes;
    } else {
        // False tells the caller that nothing was added and that it must store the text itself;
        // true means the property is already in the bucket.
        return false;
    }
    // The bound of 3 is the length of both code tables; a code added to one needs this loop
    // changed as well. For a defence, "PD" is stored as 2.
    for (int32_t i = 0; i < 3; ++i) {
        if (std::strcmp(codes[i].text, text) == 0) {
            bucket.AddInt(name, codes[i].value);
            return true;
        }
    }
    // A text that matches no code, such as a number written directly, is stored as it stands and
    // still counts as handled.
    bucket.AddProperty(name, text);
    return true;
}

ComponentTechIndex& TechIndex() {
    static ComponentTechIndex index;
    return index;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// CComponentDef

CComponentDef::CComponentDef() = default;

// The cached values are rebuilt and not copied because the cached name points into a definition's
// own properties; a copied pointer would refer to the other object's storage.
CComponentDef::CComponentDef(const CComponentDef& other) : CPropertyBucket(other), m_userLink(other.m_userLink) {
    CacheValues();
}

CComponentDef& CComponentDef::operator=(const CComponentDef& other) {
    if (this != &other) {
        m_userLink = other.m_userLink;
        CPropertyBucket::operator=(other);
    }
    // The old name pointer belonged to the properties just replaced, so the cache has to be
    // refreshed after the base assignment and not before it.
    CacheValues();
    return *this;
}

CComponentDef::~CComponentDef() = default;

void CComponentDef::Clear() {
    CPropertyBucket::Clear();
    m_userLink = nullptr;
}

// Derives the cached fields from the properties. What counts as strength depends on the class:
// Damage for a weapon, Absorption for a defence, Strength for the rest.
void CComponentDef::CacheValues() {
    m_name = GetValue("Name");
    m_componentClass = GetInt("ComponentClass", 0);
    m_size = GetInt("Size", 0);
    m_cost = GetInt("Cost", 0);
    m_sizeMod = GetInt("SizeMod", 0);
    m_speed = GetInt("Speed", 0);
    m_hitPoints = GetInt("HP", 0);
    m_range = GetInt("Range", 0);
    m_sensorRange = GetInt("SensorRange", 0);
    m_fortitudeStrength = GetInt("FortitudeStrength", 0);
    m_applyCivLogo = GetInt("ApplyCivLogo", 0);
    if (HasProperty("AltCost")) {
        m_altCost = GetInt("AltCost", 0);
        m_altCostPrereq = GetString("AltCostPrereq", "");
    } else {
        // Without an alternative cost the two costs are equal, which makes GetCostForCivilization
        // take its early exit with the normal cost.
        m_altCost = m_cost;
    }
    if (m_componentClass == kComponentWeapon) {
        m_strength = GetInt("Damage", 0);
        // The default 3 lies outside the coded classes 0 to 2, so a weapon without a Class is not
        // mistaken for one of them. Defences below use the same default.
        m_weaponClass = GetInt("Class", 3);
        m_behavior = GetInt("Behavior", 1);
    } else if (m_componentClass == kComponentDefense) {
        m_strength = GetInt("Absorption", 0);
        m_defenseClass = GetInt("Class", 3);
    } else {
        m_strength = GetInt("Strength", 0);
    }
}

std::string CComponentDef::GetModel() const {
    return GetString("Model", "");
}

std::string CComponentDef::GetThumbnailName() const {
    const char* thumbnail = GetValue("Thumbnail");
    // A definition without its own thumbnail is shown by its model name; with neither, the result
    // is empty.
    if (thumbnail == nullptr) {
        thumbnail = GetValue("Model");
    }
    return thumbnail ? thumbnail : "";
}

// SizeMod is a percentage of the hull's capacity, with the fraction dropped: capacity 250 at 10
// gives 25, and capacity 33 at 10 gives 3.
int32_t CComponentDef::GetSizeModAmount(int32_t hullCapacity) const {
    if (!HasProperty("SizeMod")) {
        return 0;
    }
    // Widened so that a large capacity cannot overflow; the result is what 32 bits would give.
    int64_t amount = static_cast<int64_t>(hullCapacity) * GetInt("SizeMod", 0) / 100;
    return static_cast<int32_t>(amount);
}

// In this ratio and the three after it both sides are made float before dividing, so a cost of 5
// at speed 2 gives 2.5 and not 2.
float CComponentDef::GetCostPerSpeed() const {
    return static_cast<float>(m_cost) / static_cast<float>(m_speed);
}
float CComponentDef::GetCostPerStrength() const {
    return static_cast<float>(m_cost) / static_cast<float>(m_strength);
}
float CComponentDef::GetStrengthPerSize() const {
    return static_cast<float>(m_strength) / static_cast<float>(m_size);
}
float CComponentDef::GetCostPerRange() const {
    return static_cast<float>(m_cost) / static_cast<float>(m_range);
}

int32_t CComponentDef::GetCostForCivilization(const ICivilizationRules* civ) const {
    // The alternative cost matters only when it is lower than the normal one. With cost 50 and
    // alternative 60, the answer is 50 whatever the civilization owns.
    if (civ == nullptr || m_altCost >= m_cost || m_altCostPrereq.empty()) {
        return m_cost;
    }
    size_t colon = m_altCostPrereq.find(':');
    if (colon == std::string::npos) {
        return m_cost;
    }
    // The requirement has the form prefix:name, where GA asks for a galactic achievement and TG
    // for a trade good. With cost 50, alternative 30 and "TG:Spice", an owner of Spice pays 30 and
    // others pay 50. The prefix ignores case; an unknown one gives the normal cost.
    std::string prefix = m_altCostPrereq.substr(0, colon);
    std::string name = m_altCostPrereq.substr(colon + 1);
    if (os::EqualNoCase(prefix, "GA") && civ->OwnsGalacticAchievement(name.c_str())) {
        return m_altCost;
    }
    if (os::EqualNoCase(prefix, "TG") && civ->OwnsTradeGood(name.c_str())) {
        return m_altCost;
    }
    return m_cost;
}

// Falls back in steps: the text with the asked number, then number 0, then the description, and an
// empty text when that is missing too.
void CComponentDef::GetFlavorText(uint32_t index, std::string& text) const {
    std::string key = "FlavorText" + std::to_string(index);
    if (const char* value = GetValue(key)) {
        text = value;
        return;
    }
    if (index != 0) {
        if (const char* value = GetValue("FlavorText0")) {
            text = value;
            return;
        }
    }
    text = GetString("Description", "");
}

void CComponentDef::MergeTexts(const CComponentDef& other) {
    for (const char* key : {"DisplayName", "Description"}) {
        const char* value = other.GetValue(key);
        // An empty translation is ignored, so the text already present survives.
        if (value != nullptr && *value != '\0') {
            SetString(key, value);
        }
    }
}

// Writes a block holding the pair count and then name and value for each property. The cached
// fields are left out because they can be derived again from the properties.
int32_t CComponentDef::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value(static_cast<int32_t>(GetCount()));
    for (const auto& [name, value] : GetProperties()) {
        out.Text(name);
        out.Text(value);
    }
    return static_cast<int32_t>(out.EndBlock(start));
}

bool CComponentDef::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t /*version*/) {
    // Only the base part is cleared, so the user link survives a load.
    CPropertyBucket::Clear();
    ImageReader in(data, size);
    // A damaged count stops at the end of the block: each pair takes at least its two text
    // counts, so the loop ends with the bytes.
    const uint32_t count = in.ReadUInt();
    for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
        std::string name;
        std::string value;
        in.Text(name);
        in.Text(value);
        if (in.Failed()) {
            break;
        }
        AddProperty(name, value);
    }
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    // What was read before a cut is kept, and the definition stands.
    return true;
}

// ------------------------------------------------------------------------------------------------
// ComponentParser

bool ComponentParser::begin(pugi::xml_node& node) {
    // The class has to be known before the children are walked, since for_each needs it to decode
    // their Class and Behavior texts.
    m_componentClass = ClassOfElement(node.name());
    m_target->AddInt("ComponentClass", m_componentClass);
    AddAttributes(*m_target, node);
    return true;
}

bool ComponentParser::for_each(pugi::xml_node& node) {
    // Elements with no child are passed over together with their attributes. True is returned so
    // that the walk goes on to the next node.
    if (node.type() != pugi::node_element || !node.first_child()) {
        return true;
    }
    // When the first child is itself an element its value is empty, so no property is added for
    // the outer one, though its attributes are. Nested elements are visited in turn, and their
    // values land in the same flat bucket.
    const char* text = node.first_child().value();
    if (text != nullptr && *text != '\0') {
        if (!AddCodedClass(*m_target, node.name(), text, m_componentClass)) {
            m_target->AddProperty(node.name(), text);
        }
    }
    AddAttributes(*m_target, node);
    return true;
}

bool ComponentParser::end(pugi::xml_node&) {
    m_target->SetInt("Mod", m_fromMod ? 1 : 0);
    // Caching waits until the whole element has been walked, because a cost or size may come from
    // a child at the very end. ReadComponentElements relies on it when it asks for the name right
    // after the traversal.
    m_target->CacheValues();
    return true;
}

// ------------------------------------------------------------------------------------------------
// The registry

ComponentRegistry& GetComponentRegistry() {
    static ComponentRegistry registry;
    return registry;
}

CComponentDef* FindComponentDef(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    ComponentRegistry& registry = GetComponentRegistry();
    auto found = registry.find(std::string_view(name));
    return found == registry.end() ? nullptr : &found->second;
}

// Gives the same answer as FindComponentDef: null for an unknown name, with nothing added.
CComponentDef* GetComponentDef(const char* name) {
    return FindComponentDef(name);
}

CComponentDef* GetOrAddComponentDef(const char* name) {
    std::string key = name ? name : "";
    // An existing entry is returned untouched; a new one starts as an empty definition whose
    // properties the caller must fill. A null name shares the entry with the empty key.
    auto [position, inserted] = GetComponentRegistry().try_emplace(key);
    return &position->second;
}

void RegisterComponentDef(const CPropertyBucket& bucket) {
    // A bucket without a name is registered under "Unknown", so a second nameless bucket replaces
    // the first.
    CComponentDef* def = GetOrAddComponentDef(bucket.GetString("Name", "Unknown"));
    CComponentDef source;
    // Assigning through the base class copies just the properties; the cached fields of source
    // stay unset until the final assignment rebuilds them in the registered definition.
    static_cast<CPropertyBucket&>(source) = bucket;
    // Assignment copies the user link too, so the registered definition's link is carried over
    // first; without this, registering a name again would clear it.
    source.SetUserLink(def->GetUserLink());
    *def = source;
}

void RemoveComponentDef(const CComponentDef* def) {
    if (def == nullptr || def->GetName() == nullptr) {
        return;
    }
    // The name points into the definition that is about to go: copy it first.
    std::string name = def->GetName();
    GetComponentRegistry().erase(name);
}

// Scans the registry and returns the first definition in its order whose model matches. Case is
// ignored here, unlike in the class names.
CComponentDef* FindComponentDefByModel(const char* model) {
    if (model == nullptr) {
        return nullptr;
    }
    for (auto& [name, def] : GetComponentRegistry()) {
        const char* value = def.GetValue("Model");
        if (value != nullptr && os::EqualNoCase(value, model)) {
            return &def;
        }
    }
    return nullptr;
}

bool CompareComponentNames(const CComponentDef* a, const CComponentDef* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Names are compared by character value, so capital letters sort before small ones.
    std::string_view nameA = a->GetString("Name", "");
    std::string_view nameB = b->GetString("Name", "");
    return nameA < nameB;
}

int32_t GetComponentsOfClass(int32_t componentClass, std::vector<CComponentDef*>& list) {
    for (auto& [name, def] : GetComponentRegistry()) {
        // The default -1 keeps a definition that has no ComponentClass out of a search for class
        // 0.
        if (def.GetInt("ComponentClass", -1) == componentClass) {
            list.push_back(&def);
        }
    }
    // Matches are added to whatever the list already held; the sort and the returned count cover
    // the whole list, so pass an empty one to get a single class.
    std::stable_sort(list.begin(), list.end(), CompareComponentNames);
    return static_cast<int32_t>(list.size());
}

int32_t GetAllComponents(std::vector<CComponentDef*>& list, bool sort) {
    ComponentRegistry& registry = GetComponentRegistry();
    // The returned count is that of the registry, not of the list, which may have had entries
    // beforehand.
    int32_t count = static_cast<int32_t>(registry.size());
    if (count < 1) {
        return count;
    }
    list.reserve(registry.size());
    for (auto& [name, def] : registry) {
        list.push_back(&def);
    }
    if (sort) {
        std::stable_sort(list.begin(), list.end(), CompareComponentNames);
    }
    return count;
}

int32_t GetSpaceTruckComponents(std::vector<CComponentDef*>& list) {
    for (auto& [name, def] : GetComponentRegistry()) {
        // The ability must match exactly, including case. The matches stay in registry order, as
        // there is no sort here.
        if (std::strcmp(def.GetString("Ability", ""), "SpaceTruck") == 0) {
            list.push_back(&def);
        }
    }
    return static_cast<int32_t>(list.size());
}

void ClearComponentDefs() {
    // Interface caches are told to let go while the definitions still exist.
    InterfaceHooks().DropComponentDefCaches();
    FreeComponentDefs();
}

void FreeComponentDefs() {
    // The index holds pointers to registry entries, so it is emptied before they are destroyed.
    TechIndex().clear();
    GetComponentRegistry().clear();
}

// Each entry is its registry key followed by the definition's own block, whose leading length lets
// the loader step over a body without understanding it.
int32_t SaveComponentDefs(MemBuffer& buffer) {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    ComponentRegistry& registry = GetComponentRegistry();
    out.Value(static_cast<int32_t>(registry.size()));
    for (const auto& [name, def] : registry) {
        out.Text(name);
        def.Save(buffer);
    }
    return static_cast<int32_t>(out.EndBlock(start));
}

bool LoadComponentDefs(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    // This empties the technology index as well, and loading does not refill it;
    // LinkComponentTechRequirements has to run before GetComponentsForTech can find something.
    ClearComponentDefs();
    ComponentRegistry& registry = GetComponentRegistry();
    ImageReader in(data, size);
    // Each definition takes at least its key's count and its length, so a damaged count ends
    // with the bytes.
    const uint32_t count = in.ReadUInt();
    for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
        std::string key;
        in.Text(key);
        uint32_t length = in.ReadUInt();
        if (length == 0 || in.Failed()) {
            // A definition of length 0 has no body to read, so the entry is dropped and the next
            // one is tried. After a failed read the loop condition ends the loop.
            continue;
        }
        const uint8_t* body = nullptr;
        if (!in.Take(body, length)) {
            DebugError("Component definition %s is cut short in the saved image.", key.c_str());
            break;
        }
        CComponentDef loaded;
        loaded.Load(body, length, nullptr, version);
        // Load fills the properties alone; the copy made here runs CacheValues through the copy
        // constructor. If a key occurs twice, the first definition is kept.
        registry.try_emplace(key, loaded);
    }
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    // The definitions read before a damaged one are kept.
    return true;
}

// ------------------------------------------------------------------------------------------------
// Readers

namespace {
// Searches depth first and goes on inside elements that match, so components are found at whatever
// depth a file groups them, in document order.
void CollectElements(pugi::xml_node node, const char* elementName, std::vector<pugi::xml_node>& found) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(child.name(), elementName) == 0) {
            found.push_back(child);
        }
        CollectElements(child, elementName, found);
    }
}

int32_t ReadElements(pugi::xml_node root, bool fromMod, bool textsOnly, std::initializer_list<const char*> names) {
    // The file is searched once per element name, so the order of the names decides which
    // definition stays when two element kinds share a component name: the later one.
    for (const char* name : names) {
        ReadComponentElements(name, root, GetComponentRegistry(), fromMod, textsOnly);
    }
    return 0;
}
} // namespace

void ReadComponentElements(const char* elementName, pugi::xml_node root, ComponentRegistry& registry, bool fromMod,
                           bool textsOnly) {
    std::vector<pugi::xml_node> elements;
    CollectElements(root, elementName, elements);
    for (pugi::xml_node element : elements) {
        // The element is read into a temporary first, because its name, and so its place in the
        // registry, is known only after the walk.
        CComponentDef walked;
        ComponentParser parser(&walked, fromMod);
        element.traverse(parser);
        const char* name = walked.GetName();
        // A nameless element cannot be keyed and is skipped.
        if (name == nullptr) {
            continue;
        }
        auto found = registry.find(std::string_view(name));
        // Translation files can alter components already known but cannot add new ones; an unknown
        // name is ignored.
        if (textsOnly) {
            if (found != registry.end()) {
                found->second.MergeTexts(walked);
            }
            continue;
        }
        if (walked.GetClass() == kComponentHull && walked.GetSize() <= 0) {
            // Kept, so that designs naming it still load; it simply has no room for components.
            DebugError("Hull %s has no room for components (Size %d).", name, walked.GetSize());
        }
        if (found == registry.end()) {
            found = registry.try_emplace(name).first;
        }
        // The whole definition is replaced, not merged: a mod's component that leaves out Cost
        // gets 0, not the earlier file's value.
        found->second = walked;
    }
}

int32_t ReadComponentFile(pugi::xml_node root, bool fromMod) {
    return ReadElements(root, fromMod, false,
                        {"Weapon", "Defense", "Drive", "Sensor", "LifeSupport", "Hull", "Ship", "Module", "Atlas",
                         "Driver", "Fortitude", "Structure", "ShipTemplate"});
}

int32_t ReadShipDefinitionFile(pugi::xml_node root, bool fromMod) {
    return ReadElements(root, fromMod, false, {"Ship"});
}

int32_t ReadShipTemplateFile(pugi::xml_node root, bool fromMod) {
    return ReadElements(root, fromMod, false, {"ShipTemplate"});
}

// Reads in text mode, so DisplayName and Description are the two values that can change; the
// component file must have been read beforehand for the names to be found.
int32_t ReadComponentTextsFile(pugi::xml_node root, bool /*fromMod*/) {
    return ReadElements(root, false, true,
                        {"Weapon", "Defense", "Drive", "Sensor", "LifeSupport", "Hull", "Ship", "ShipTemplate",
                         "Module", "Atlas", "Driver", "Fortitude", "Structure"});
}

// ------------------------------------------------------------------------------------------------
// The technology-name index

void LinkComponentTechRequirements() {
    ComponentTechIndex& index = TechIndex();
    // Starting from empty lets this run again after the registry changes, without doubled entries
    // or pointers from an earlier build.
    index.clear();
    std::vector<std::string> requirements;
    for (auto& [name, def] : GetComponentRegistry()) {
        def.GetAllValues("Tech_Requirement", requirements);
        for (const std::string& tech : requirements) {
            // One technology can be listed with several components, and a component with several
            // requirements appears under each of them.
            index.emplace(tech, &def);
        }
    }
}

std::pair<ComponentTechIndex::const_iterator, ComponentTechIndex::const_iterator>
GetComponentsForTech(const char* techName) {
    const ComponentTechIndex& index = TechIndex();
    if (techName == nullptr) {
        // Two end iterators form an empty range, the same shape an unknown technology gives, so a
        // caller's loop needs no special case.
        return {index.end(), index.end()};
    }
    return index.equal_range(std::string_view(techName));
}
