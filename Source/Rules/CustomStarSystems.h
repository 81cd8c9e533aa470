// Custom star systems: predefined star systems with named planets (textures, terrain, moons, rings,
// orbits and planet class) and asteroid fields, read from the "CustomPlanets" rule files into one
// process-wide registry. Galaxy creation gives them to home stars; the custom map reader asks
// whether a homeworld's star is one of them.
//
// Each record is a property bucket that keeps every property read for it, plus the fields Apply
// derives from them. The registry is ordered by name without regard to case and also keeps the
// systems in the order they were added (a replaced system is listed again), so the n-th system
// added is the default home system of race ID n.
#pragma once

#include "Foundation/PropertyBucket.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCustomPlanet : public CPropertyBucket {
public:
    // Planet categories: 0 none, then the six kinds a "PlanetType" names.
    enum Category : int32_t {
        kUninhabitable = 0,
        kHabitableByAll = 1,
        kHeavyGravity = 2,
        kAquatic = 3,
        kToxic = 4,
        kBarren = 5,
        kRadioactive = 6,
    };

    // Derives the fields from the properties (absent texts empty, numbers 0).
    virtual void Apply();
    // Clears the properties, then the fields.
    void Clear() override;
    // Takes over the other's display name when it has one.
    virtual void Merge(const CCustomPlanet& other);

    std::string name;
    std::string displayName;
    std::string texture;
    std::string rawTerrain;
    std::string terrainPalette;
    std::string moon;
    std::string rings;
    int32_t planetClass = 0;
    int32_t category = kUninhabitable;
    bool flipHorizontal = false;
    bool flipVertical = false;
    int32_t terrainTileOffset = 0;
    float percentOfStarSize = 0.0f;
    float orbit = 0.0f;
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
};

class CCustomAsteroidField : public CPropertyBucket {
public:
    virtual void Apply();
    void Clear() override;
    virtual void Merge(const CCustomAsteroidField& other);

    std::string name;
    std::string displayName;
    int32_t size = 0;
};

class CCustomStarSystem : public CPropertyBucket {
public:
    CCustomStarSystem() = default;
    // A deep copy: properties, planets and fields.
    CCustomStarSystem(const CCustomStarSystem& other);
    CCustomStarSystem& operator=(const CCustomStarSystem& other);

    // Applies the system and each of its planets and fields.
    virtual void Apply();
    // Clears the properties and deletes the planets and fields.
    void Clear() override;
    // The other's display name when it has one; planet i and field i merge the other's i-th where
    // the other has one.
    virtual void Merge(const CCustomStarSystem& other);

    int32_t GetPlanetCount() const { return static_cast<int32_t>(planets.size()); }
    // Null outside the list.
    const CCustomPlanet* GetPlanet(int32_t index) const;
    int32_t GetAsteroidFieldCount() const { return static_cast<int32_t>(fields.size()); }
    const CCustomAsteroidField* GetAsteroidField(int32_t index) const;
    // Null when the system has no display name.
    const char* GetDisplayName() const { return displayName.empty() ? nullptr : displayName.c_str(); }

    std::string name;
    std::string displayName;
    std::vector<std::unique_ptr<CCustomPlanet>> planets;
    std::vector<std::unique_ptr<CCustomAsteroidField>> fields;
};

// Reads a system element: its attributes and texted children are system properties, children
// whose names contain "Planet" (else "AsteroidField") are planets (fields) made of their own
// attributes and child texts. The result is applied.
CCustomStarSystem ParseCustomStarSystem(pugi::xml_node element);

// The load callback of files that add systems: every system element of the root (one with a
// "NoParse" attribute skipped) is registered under its name, or rebuilds the system of that name;
// either way it is appended to the index list. Answers 0.
int32_t AddCustomStarSystems(pugi::xml_node root);
// The load callback of override files: registered systems take the display names of the root's
// systems of their names; other names are ignored. Answers 0.
int32_t OverrideCustomStarSystemNames(pugi::xml_node root);
// The registered system of that name (any case), or null.
const CCustomStarSystem* FindCustomStarSystem(std::string_view name);
// The first system in name order with a planet of that name (any case); null for an empty name.
const CCustomStarSystem* FindCustomStarSystemOfPlanet(std::string_view planetName);
// The index list's entry, or null.
const CCustomStarSystem* GetCustomStarSystem(int32_t index);
int32_t GetCustomStarSystemCount();
// Deletes every system and empties the registry (the rule definitions' clear and the model reset).
void ClearCustomStarSystems();

// The rules loader's readers of the family: a file that adds systems (base or mod, from its
// "CUSTOMPLANETS" element) and a translation file that only renames them.
void ReadCustomPlanetsDocument(pugi::xml_document& document, int32_t fromMod);
void ReadCustomPlanetsTranslation(pugi::xml_node root);
