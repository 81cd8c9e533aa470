// The totals of a ship design (its 28 four-byte values) and the three-float vector that carries
// attack and defence per class, with their saved layouts.
#pragma once

#include <array>
#include <cstdint>

class ImageReader;
class ImageWriter;

struct CVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVec3() = default;
    CVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    CVec3 Assign(const CVec3& other) {
        *this = other;
        return *this;
    }
    CVec3 Fill(float value) {
        x = y = z = value;
        return *this;
    }
    CVec3 Add(const CVec3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    CVec3 Add(float value) {
        x += value;
        y += value;
        z += value;
        return *this;
    }
    CVec3 Subtract(float value) {
        x -= value;
        y -= value;
        z -= value;
        return *this;
    }
    CVec3 Divide(float value) {
        x /= value;
        y /= value;
        z /= value;
        return *this;
    }
    CVec3 DividedBy(float value) const { return CVec3(x / value, y / value, z / value); }

    float& operator[](int32_t index) { return index == 0 ? x : (index == 1 ? y : z); }
    float operator[](int32_t index) const { return index == 0 ? x : (index == 1 ? y : z); }
    float Sum() const { return x + y + z; }
    bool operator==(const CVec3& other) const { return x == other.x && y == other.y && z == other.z; }
};

// Battle rating keys, in the order the stats keep them.
constexpr int32_t kBattleRatingCount = 7;
extern const char* const kBattleRatingKeys[kBattleRatingCount];

struct ShipDesignStats {
    int32_t range = 0;
    int32_t detonateRadius = 0;
    int32_t reserved = 0;
    int32_t hitPoints = 0;
    int32_t speed = 0;
    int32_t sensorRange = 0;
    // The hull's size; a definition's "MaxCapacity" until a hull is added.
    int32_t capacity = 0;
    int32_t usedSpace = 0;
    int32_t maintenance = 0;
    int32_t cost = 0;
    // What colony and troop modules carry.
    int32_t carryingCapacity = 0;
    // AtlasAttackStrength, AtlasAttackInZOCStrength, AtlasFleetAttackFirstRoundStrength,
    // AtlasDefenseStrength, AtlasDefenseInZOCStrength, AtlasFleetAttackStrength, AtlasFleetDefenseStrength.
    std::array<int32_t, kBattleRatingCount> battleRatings{};
    int32_t driverStrength = 0;
    int32_t fortitudeStrength = 0;
    uint32_t abilityFlags = 0;
    // Per weapon class: mass driver, beam, missile.
    CVec3 attack;
    // Per defence class: armour, shield, point defence.
    CVec3 defense;
    uint8_t goodOnly = 0;
    uint8_t evilOnly = 0;
    uint8_t pad0 = 0;
    uint8_t pad1 = 0;
};

// The image sizes: the current layout, and the older one without the fortitude strength.
constexpr uint32_t kShipDesignStatsSize = 112;
constexpr uint32_t kOldShipDesignStatsSize = 108;

// Writes the 112-byte image field by field.
void WriteShipDesignStats(ImageWriter& out, const ShipDesignStats& stats);
// Reads an image of the current layout of the given size: shorter images leave the missing
// tail at zero, longer ones are read past. False when the image runs out.
bool ReadShipDesignStats(ImageReader& in, uint32_t size, ShipDesignStats& stats);
// Reads a 108-byte image of the older layout into place; the fortitude strength keeps its value.
bool ConvertOldShipStats(ImageReader& in, ShipDesignStats& stats);

// Members 0-10, the ability flags, the six floats and the two alignment bytes are equal.
bool CompareShipStats(const ShipDesignStats& a, const ShipDesignStats& b);

// Ability flag bits of designs (and of ships, which add docking, fleet and monster).
namespace ShipAbility {
constexpr uint32_t Colonize = 0x1;
constexpr uint32_t Trade = 0x2;
constexpr uint32_t Troops = 0x4;
constexpr uint32_t Stealth = 0x8;
constexpr uint32_t DetectStealth = 0x10;
constexpr uint32_t Survey = 0x20;
constexpr uint32_t ConstructStarbase = 0x40;
constexpr uint32_t Docking = 0x80;
constexpr uint32_t Attack = 0x100;
constexpr uint32_t Detonate = 0x200;
constexpr uint32_t Bombard = 0x400;
constexpr uint32_t Missile = 0x800;
constexpr uint32_t Vampire = 0x1000;
constexpr uint32_t Heal = 0x2000;
constexpr uint32_t Wraith = 0x4000;
constexpr uint32_t AntiWraith = 0x8000;
constexpr uint32_t Starbase = 0x10000;
constexpr uint32_t Fleet = 0x20000;
constexpr uint32_t Monster = 0x40000;
constexpr uint32_t ColonizeToxic = 0x80000;
constexpr uint32_t ColonizeHeavyGravity = 0x100000;
constexpr uint32_t ColonizeWaterWorld = 0x200000;
constexpr uint32_t ColonizeBarren = 0x400000;
constexpr uint32_t SpaceTruck = 0x1000000;
constexpr uint32_t Spore = 0x2000000;
} // namespace ShipAbility
