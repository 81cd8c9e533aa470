// What the galaxy's info cards and improvement indexes read of a planet improvement; the
// improvement class implements this view.
#pragma once

#include <cstdint>
#include <string>

class classPlanet;

class IImprovementRules {
public:
    virtual ~IImprovementRules() = default;

    virtual std::string GetInternalName() const = 0;
    // A text value of the improvement's record, or the default.
    virtual std::string GetText(const char* key, const char* defaultValue) const = 0;
    virtual int32_t GetIntValue(const char* key, int32_t defaultValue) const = 0;
    virtual int32_t GetMaintenance() const = 0;
    virtual int32_t GetCost() const = 0;
    // 2 galaxy-unique improvement, 3 trade good.
    virtual int32_t GetType() const = 0;
    virtual int32_t GetSpecialId() const = 0;
    // The "AbilityAmount" value, 0 for an improvement without an ability type.
    virtual int32_t GetAbilityAmount() const = 0;
    // Where it stands: the planet (null when none) and the tile.
    virtual classPlanet* GetPlanet() const = 0;
    virtual int32_t GetTileColumn() const = 0;
    virtual int32_t GetTileRow() const = 0;
};
