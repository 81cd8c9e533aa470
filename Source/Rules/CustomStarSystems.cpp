// Custom star systems: the records, their parsing from the "CustomPlanets" files and the registry.
#include "Rules/CustomStarSystems.h"

#include "Rules/RuleFiles.h"

#include <strings.h>

#include <map>

namespace {
// Names compared without regard to case (ASCII), as the files' authors write them.
struct NameLess {
    // Used as the map's ordering, so "Sol" and "SOL" are one key and the second reaches the entry
    // made by the first.
    bool operator()(const std::string& a, const std::string& b) const { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct Registry {
    // Owns the systems. Each sits behind its own pointer, so its address stays the same while the
    // map grows, which the raw pointers in byIndex rely on.
    std::map<std::string, std::unique_ptr<CCustomStarSystem>, NameLess> byName;
    // Added or replaced systems in that order; a replaced system appears again.
    std::vector<CCustomStarSystem*> byIndex;
};

Registry& Systems() {
    // Built on the first call and shared by all the functions below.
    static Registry registry;
    return registry;
}

std::string PropertyText(const CPropertyBucket& record, const char* name) {
    return record.GetString(name, "");
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A planet's or field's properties: the element's attributes and the texts of its own children.
void ReadRecord(pugi::xml_node element, CPropertyBucket& record) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        record.AddProperty(attribute.name(), attribute.value());
    }
    // Only direct child elements count, each giving its own text; anything nested deeper is not
    // read.
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element) {
            record.AddProperty(child.name(), child.child_value());
        }
    }
}

// Class 0 wins over any "PlanetType": class 0 with "Aquatic" is uninhabitable. Without a type, any
// other class is habitable by all.
int32_t CategoryOf(const CPropertyBucket& record, int32_t planetClass) {
    const char* type = record.GetValue("PlanetType");
    if (type == nullptr) {
        return planetClass != 0 ? CCustomPlanet::kHabitableByAll : CCustomPlanet::kUninhabitable;
    }
    if (planetClass == 0) {
        return CCustomPlanet::kUninhabitable;
    }
    static const std::pair<const char*, int32_t> kKinds[] = {
        {"HabitableByAll", CCustomPlanet::kHabitableByAll},
        {"HeavyGravity", CCustomPlanet::kHeavyGravity},
        {"Aquatic", CCustomPlanet::kAquatic},
        {"Toxic", CCustomPlanet::kToxic},
        {"Barren", CCustomPlanet::kBarren},
        {"Radioactive", CCustomPlanet::kRadioactive},
    };
    for (const auto& [name, kind] : kKinds) {
        // Compares the characters, not the pointers, and case matters here, unlike in system
        // names: "aquatic" falls through to the class rule below.
        if (std::string_view(type) == name) {
            return kind;
        }
    }
    // For a type not in the table the class decides: class 3 becomes toxic, class 4 habitable by
    // all.
    return planetClass < 4 ? CCustomPlanet::kToxic : CCustomPlanet::kHabitableByAll;
}

// Takes over a display name that is not empty, property and field alike.
void TakeDisplayName(CPropertyBucket& record, std::string& field, const std::string& other) {
    if (!other.empty()) {
        field = other;
        // The property must follow the field, because Apply reads the field back from it and would
        // otherwise bring the old name back.
        record.SetString("DisplayName", other);
    }
}
} // namespace

// Copies the properties into the plain fields, so it must run again after the bucket changes. The
// class is read before the category, which is derived from it.
void CCustomPlanet::Apply() {
    name = PropertyText(*this, "Name");
    displayName = PropertyText(*this, "DisplayName");
    texture = PropertyText(*this, "Texture");
    rawTerrain = PropertyText(*this, "RAWTerrain");
    terrainPalette = PropertyText(*this, "TerrainPalette");
    moon = PropertyText(*this, "Moon");
    rings = PropertyText(*this, "Rings");
    planetClass = GetInt("Class", 0);
    category = CategoryOf(*this, planetClass);
    flipHorizontal = GetInt("FlipTerrainHorz", 0) != 0;
    flipVertical = GetInt("FlipTerrainVert", 0) != 0;
    terrainTileOffset = GetInt("TerrainTileOffset", 0);
    percentOfStarSize = GetFloat("PercentOfStarSize", 0.0f);
    orbit = GetFloat("Orbit", 0.0f);
    innerRadius = GetFloat("InnerRadius", 0.0f);
    outerRadius = GetFloat("OuterRadius", 0.0f);
}

void CCustomPlanet::Clear() {
    CPropertyBucket::Clear();
    // With the bucket empty, this resets the fields to their defaults: empty texts, zero numbers
    // and, through class 0, the uninhabitable category.
    Apply();
}

// Only the display name is taken over; terrain, orbit and the other values stay as they are.
void CCustomPlanet::Merge(const CCustomPlanet& other) {
    TakeDisplayName(*this, displayName, other.displayName);
}

void CCustomAsteroidField::Apply() {
    name = PropertyText(*this, "Name");
    displayName = PropertyText(*this, "DisplayName");
    size = GetInt("Size", 0);
}

void CCustomAsteroidField::Clear() {
    CPropertyBucket::Clear();
    Apply();
}

void CCustomAsteroidField::Merge(const CCustomAsteroidField& other) {
    TakeDisplayName(*this, displayName, other.displayName);
}

// Planets and fields are held by unique pointers, which cannot be copied, so the assignment below
// does the deep copy.
CCustomStarSystem::CCustomStarSystem(const CCustomStarSystem& other) : CPropertyBucket(other) {
    *this = other;
}

CCustomStarSystem& CCustomStarSystem::operator=(const CCustomStarSystem& other) {
    // Needed because the lists are cleared before they are refilled: assigning a system to itself
    // would destroy the planets it is about to copy.
    if (this == &other) {
        return *this;
    }
    CPropertyBucket::operator=(other);
    name = other.name;
    displayName = other.displayName;
    planets.clear();
    fields.clear();
    for (const auto& planet : other.planets) {
        // Each planet is duplicated, so the two systems share nothing. Pointers to this system's
        // former planets are invalid from here on.
        planets.push_back(std::make_unique<CCustomPlanet>(*planet));
    }
    for (const auto& field : other.fields) {
        fields.push_back(std::make_unique<CCustomAsteroidField>(*field));
    }
    return *this;
}

// Refreshes the system's own names, then those of its planets and fields, so one call brings the
// whole tree in line with its properties.
void CCustomStarSystem::Apply() {
    name = PropertyText(*this, "Name");
    displayName = PropertyText(*this, "DisplayName");
    for (const auto& planet : planets) {
        planet->Apply();
    }
    for (const auto& field : fields) {
        field->Apply();
    }
}

void CCustomStarSystem::Clear() {
    CPropertyBucket::Clear();
    planets.clear();
    fields.clear();
    Apply();
}

// Planets and fields are paired by position, not by name, so the other system must list them in
// the same order. With three planets here and two there, the first two are renamed and the third
// keeps its name.
void CCustomStarSystem::Merge(const CCustomStarSystem& other) {
    TakeDisplayName(*this, displayName, other.displayName);
    for (size_t i = 0; i < planets.size() && i < other.planets.size(); ++i) {
        planets[i]->Merge(*other.planets[i]);
    }
    for (size_t i = 0; i < fields.size() && i < other.fields.size(); ++i) {
        fields[i]->Merge(*other.fields[i]);
    }
}

// The system keeps ownership of the planet; an index outside the list gives null.
const CCustomPlanet* CCustomStarSystem::GetPlanet(int32_t index) const {
    return index >= 0 && index < GetPlanetCount() ? planets[static_cast<size_t>(index)].get() : nullptr;
}

const CCustomAsteroidField* CCustomStarSystem::GetAsteroidField(int32_t index) const {
    return index >= 0 && index < GetAsteroidFieldCount() ? fields[static_cast<size_t>(index)].get() : nullptr;
}

// Sorts the element's children by name into planets, asteroid fields and plain properties of the
// system itself.
CCustomStarSystem ParseCustomStarSystem(pugi::xml_node element) {
    CCustomStarSystem system;
    for (pugi::xml_attribute attribute : element.attributes()) {
        system.AddProperty(attribute.name(), attribute.value());
    }
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string_view childName = child.name();
        // Matches part of the name, so "Planet" and "Planet2" both count. This test comes first,
        // so a name containing both words makes a planet.
        if (Contains(childName, "Planet")) {
            auto planet = std::make_unique<CCustomPlanet>();
            ReadRecord(child, *planet);
            system.planets.push_back(std::move(planet));
        } else if (Contains(childName, "AsteroidField")) {
            auto field = std::make_unique<CCustomAsteroidField>();
            ReadRecord(child, *field);
            system.fields.push_back(std::move(field));
        } else if (*child.child_value() != '\0') {
            // A child with text becomes a property of the system, and so do its attributes. A
            // child without text is skipped together with its attributes.
            system.AddProperty(childName, child.child_value());
            for (pugi::xml_attribute attribute : child.attributes()) {
                system.AddProperty(attribute.name(), attribute.value());
            }
        }
    }
    // Must follow the loops: it fills the name that the registry uses as key, and the fields of
    // the planets collected above.
    system.Apply();
    return system;
}

namespace {
template <class Each> void ForEachSystemElement(pugi::xml_node root, Each each) {
    for (pugi::xml_node element : root.children()) {
        // The mere presence of "NoParse" skips the element, whatever its value.
        if (element.type() == pugi::node_element && !element.attribute("NoParse")) {
            each(element);
        }
    }
}
} // namespace

// Registers each system, or overwrites the one of the same name in place, so pointers to a
// registered system survive a reload although those to its planets do not.
int32_t AddCustomStarSystems(pugi::xml_node root) {
    Registry& registry = Systems();
    ForEachSystemElement(root, [&registry](pugi::xml_node element) {
        CCustomStarSystem parsed = ParseCustomStarSystem(element);
        auto found = registry.byName.find(parsed.name);
        if (found == registry.byName.end()) {
            // The map key keeps the spelling of the first registration, even when a later
            // replacement gives the system's name in another case.
            found = registry.byName.emplace(parsed.name, std::make_unique<CCustomStarSystem>(parsed)).first;
        } else {
            *found->second = parsed;
            found->second->Apply();
        }
        // Loading A, B and then A again gives three entries; indexes 0 and 2 are the same object
        // and both show the newer contents.
        registry.byIndex.push_back(found->second.get());
    });
    return 0;
}

// Changes display names only. A system that is not registered is ignored, so the systems must be
// loaded before their translation.
int32_t OverrideCustomStarSystemNames(pugi::xml_node root) {
    Registry& registry = Systems();
    ForEachSystemElement(root, [&registry](pugi::xml_node element) {
        const CCustomStarSystem parsed = ParseCustomStarSystem(element);
        auto found = registry.byName.find(parsed.name);
        if (found != registry.byName.end()) {
            found->second->Merge(parsed);
        }
    });
    return 0;
}

const CCustomStarSystem* FindCustomStarSystem(std::string_view name) {
    const Registry& registry = Systems();
    // The map's comparison takes std::string, hence the temporary copy of the name.
    auto found = registry.byName.find(std::string(name));
    return found == registry.byName.end() ? nullptr : found->second.get();
}

const CCustomStarSystem* FindCustomStarSystemOfPlanet(std::string_view planetName) {
    // Without this, an empty name would match the first planet that has no name.
    if (planetName.empty()) {
        return nullptr;
    }
    const std::string wanted(planetName);
    // Goes through the systems in name order, not load order, so when two have a planet of that
    // name the alphabetically first one is returned.
    for (const auto& [name, system] : Systems().byName) {
        for (const auto& planet : system->planets) {
            if (::strcasecmp(planet->name.c_str(), wanted.c_str()) == 0) {
                return system.get();
            }
        }
    }
    return nullptr;
}

const CCustomStarSystem* GetCustomStarSystem(int32_t index) {
    const Registry& registry = Systems();
    return index >= 0 && static_cast<size_t>(index) < registry.byIndex.size()
               ? registry.byIndex[static_cast<size_t>(index)]
               : nullptr;
}

int32_t GetCustomStarSystemCount() {
    // Counts registrations, so it can exceed the number of distinct systems; it is the upper bound
    // for GetCustomStarSystem.
    return static_cast<int32_t>(Systems().byIndex.size());
}

// Both containers must be emptied together, as byIndex points into what byName owns. Every system
// pointer handed out earlier becomes invalid.
void ClearCustomStarSystems() {
    Registry& registry = Systems();
    registry.byIndex.clear();
    registry.byName.clear();
}

void ReadCustomPlanetsDocument(pugi::xml_document& document, int32_t fromMod) {
    (void)fromMod;
    // A document without this element leaves the registry unchanged and reports nothing.
    if (pugi::xml_node root = FindFirstElement(document, "CUSTOMPLANETS")) {
        AddCustomStarSystems(root);
    }
}

void ReadCustomPlanetsTranslation(pugi::xml_node root) {
    if (pugi::xml_node systems = FindFirstElement(root, "CUSTOMPLANETS")) {
        OverrideCustomStarSystemNames(systems);
    }
}
