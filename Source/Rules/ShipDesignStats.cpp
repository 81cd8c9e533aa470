// The saved layouts of ShipDesignStats.
#include "Rules/ShipDesignStats.h"

#include "Foundation/MemBuffer.h"

#include <cstring>

const char* const kBattleRatingKeys[kBattleRatingCount] = {
    "AtlasAttackStrength",       "AtlasAttackInZOCStrength",  "AtlasFleetAttackFirstRoundStrength",
    "AtlasDefenseStrength",      "AtlasDefenseInZOCStrength", "AtlasFleetAttackStrength",
    "AtlasFleetDefenseStrength",
};

namespace {

// A little-endian reader over a copy of an image, so that every layout is read field by field.
class StatsReader {
public:
    StatsReader(const uint8_t* bytes, uint32_t size) : m_bytes(bytes), m_size(size) {}
    int32_t Int() { return static_cast<int32_t>(Word()); }
    uint32_t Word() {
        uint32_t value = 0;
        if (m_position + 4 <= m_size) {
            std::memcpy(&value, m_bytes + m_position, 4);
        }
        m_position += 4;
        return value;
    }
    float Float() {
        uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, 4);
        return value;
    }
    uint8_t Byte() {
        uint8_t value = m_position < m_size ? m_bytes[m_position] : 0;
        ++m_position;
        return value;
    }

private:
    const uint8_t* m_bytes;
    uint32_t m_size;
    uint32_t m_position = 0;
};

void ReadLeadingMembers(StatsReader& in, ShipDesignStats& stats) {
    stats.range = in.Int();
    stats.detonateRadius = in.Int();
    stats.reserved = in.Int();
    stats.hitPoints = in.Int();
    stats.speed = in.Int();
    stats.sensorRange = in.Int();
    stats.capacity = in.Int();
    stats.usedSpace = in.Int();
    stats.maintenance = in.Int();
    stats.cost = in.Int();
    stats.carryingCapacity = in.Int();
    for (int32_t& rating : stats.battleRatings) {
        rating = in.Int();
    }
    stats.driverStrength = in.Int();
}

void ReadTrailingMembers(StatsReader& in, ShipDesignStats& stats) {
    stats.abilityFlags = in.Word();
    stats.attack.x = in.Float();
    stats.attack.y = in.Float();
    stats.attack.z = in.Float();
    stats.defense.x = in.Float();
    stats.defense.y = in.Float();
    stats.defense.z = in.Float();
    stats.goodOnly = in.Byte();
    stats.evilOnly = in.Byte();
    stats.pad0 = in.Byte();
    stats.pad1 = in.Byte();
}

} // namespace

void WriteShipDesignStats(MemBuffer& buffer, const ShipDesignStats& stats) {
    for (int32_t value :
         {stats.range, stats.detonateRadius, stats.reserved, stats.hitPoints, stats.speed, stats.sensorRange,
          stats.capacity, stats.usedSpace, stats.maintenance, stats.cost, stats.carryingCapacity}) {
        buffer.WriteValue(value);
    }
    for (int32_t rating : stats.battleRatings) {
        buffer.WriteValue(rating);
    }
    buffer.WriteValue(stats.driverStrength);
    buffer.WriteValue(stats.fortitudeStrength);
    buffer.WriteValue(stats.abilityFlags);
    for (const CVec3* vector : {&stats.attack, &stats.defense}) {
        buffer.WriteValue(vector->x);
        buffer.WriteValue(vector->y);
        buffer.WriteValue(vector->z);
    }
    buffer.WriteValue(stats.goodOnly);
    buffer.WriteValue(stats.evilOnly);
    buffer.WriteValue(stats.pad0);
    buffer.WriteValue(stats.pad1);
}

bool ReadShipDesignStats(MemBuffer& buffer, uint32_t size, ShipDesignStats& stats) {
    const uint8_t* bytes = buffer.ReadBlock(size);
    if (bytes == nullptr) {
        stats = ShipDesignStats();
        return size == 0;
    }
    StatsReader in(bytes, size);
    ReadLeadingMembers(in, stats);
    stats.fortitudeStrength = in.Int();
    ReadTrailingMembers(in, stats);
    return true;
}

bool ConvertOldShipStats(MemBuffer& buffer, ShipDesignStats& stats) {
    const uint8_t* bytes = buffer.ReadBlock(kOldShipDesignStatsSize);
    if (bytes == nullptr) {
        return false;
    }
    StatsReader in(bytes, kOldShipDesignStatsSize);
    ReadLeadingMembers(in, stats);
    ReadTrailingMembers(in, stats);
    return true;
}

bool CompareShipStats(const ShipDesignStats& a, const ShipDesignStats& b) {
    return a.range == b.range && a.detonateRadius == b.detonateRadius && a.reserved == b.reserved &&
           a.hitPoints == b.hitPoints && a.speed == b.speed && a.sensorRange == b.sensorRange &&
           a.capacity == b.capacity && a.usedSpace == b.usedSpace && a.maintenance == b.maintenance &&
           a.cost == b.cost && a.carryingCapacity == b.carryingCapacity && a.abilityFlags == b.abilityFlags &&
           a.attack == b.attack && a.defense == b.defense && a.goodOnly == b.goodOnly && a.evilOnly == b.evilOnly;
}
