// What the galaxy's info cards and improvement indexes read of a ship or fleet and of a planet
// improvement. The ship and improvement classes implement these views.
#pragma once

#include <cstdint>
#include <string>

class classPlanet;
class classShipTypes;

class IShipRules {
public:
    virtual ~IShipRules() = default;

    virtual const std::string& GetName() const = 0;
    // The ship's own ability flag word (design flags plus docking, fleet and monster).
    virtual uint32_t GetAbilityFlags() const = 0;
    // The ship's design, or null.
    virtual classShipTypes* GetDesign() const = 0;
    virtual bool IsFleet() const = 0;
    virtual bool IsStarbase() const = 0;
    virtual int32_t GetCost() = 0;
    virtual int32_t GetMaintenance() = 0;
    // -1 gives the sum of the three classes.
    virtual int32_t GetAttack(int32_t weaponClass) = 0;
    virtual int32_t GetDefense(int32_t defenseClass) = 0;
    virtual int32_t CalcMaxHitPoints() = 0;
    // The moves for this turn.
    virtual int32_t GetTotalMoves() = 0;
    // The range in tiles.
    virtual int32_t GetSpeed() = 0;
    virtual int32_t GetSensorRange() = 0;
};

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
