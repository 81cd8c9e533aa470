// The saved layouts of ShipDesignStats.
#include "Rules/ShipDesignStats.h"

#include "Foundation/ImageFields.h"

#include <cstring>

// Converts the totals of a design to and from their saved byte image and compares two sets of
// totals. The writer and both readers walk the same field tables in the same order, so moving an
// entry changes the saved layout for all of them. The fortitude strength stands between the tables
// because the older image is the same sequence without those four bytes. Each reader first takes
// the whole block from the caller's reader and parses it through a reader of its own, so a damaged
// or odd-sized block cannot pull in bytes that follow it.
const char* const kBattleRatingKeys[kBattleRatingCount] = {
    "AtlasAttackStrength",       "AtlasAttackInZOCStrength",  "AtlasFleetAttackFirstRoundStrength",
    "AtlasDefenseStrength",      "AtlasDefenseInZOCStrength", "AtlasFleetAttackStrength",
    "AtlasFleetDefenseStrength",
};

namespace {

// The members before the fortitude strength, which images of the older layout lack.
constexpr ImageField<ShipDesignStats> kLeadingFields[] = {
    Field<&ShipDesignStats::range>(),
    Field<&ShipDesignStats::detonateRadius>(),
    Field<&ShipDesignStats::reserved>(),
    Field<&ShipDesignStats::hitPoints>(),
    Field<&ShipDesignStats::speed>(),
    Field<&ShipDesignStats::sensorRange>(),
    Field<&ShipDesignStats::capacity>(),
    Field<&ShipDesignStats::usedSpace>(),
    Field<&ShipDesignStats::maintenance>(),
    Field<&ShipDesignStats::cost>(),
    Field<&ShipDesignStats::carryingCapacity>(),
    Field<&ShipDesignStats::battleRatings>(),
    Field<&ShipDesignStats::driverStrength>(),
};
// A table of one entry, because the two vectors come next in the image and go through WriteVector
// and ReadVector.
constexpr ImageField<ShipDesignStats> kStatsFlagFields[] = {
    Field<&ShipDesignStats::abilityFlags>(),
};
// The pad bytes are saved too, so that these four bytes fill the last of the 28 four-byte values:
// 19 leading ones, fortitude, flags, six floats and this one make 112 bytes.
constexpr ImageField<ShipDesignStats> kAlignmentFields[] = {
    Field<&ShipDesignStats::goodOnly>(),
    Field<&ShipDesignStats::evilOnly>(),
    Field<&ShipDesignStats::pad0>(),
    Field<&ShipDesignStats::pad1>(),
};

void WriteVector(ImageWriter& out, const CVec3& vector) {
    out.Float(vector.x);
    out.Float(vector.y);
    out.Float(vector.z);
}

void ReadVector(ImageReader& in, CVec3& vector) {
    vector.x = in.ReadFloat();
    vector.y = in.ReadFloat();
    vector.z = in.ReadFloat();
}

// The members after the fortitude strength. A block shorter than the layout leaves the rest zero.
void ReadTrailingMembers(ImageReader& in, ShipDesignStats& stats) {
    ReadFields(in, stats, kStatsFlagFields, 0);
    ReadVector(in, stats.attack);
    ReadVector(in, stats.defense);
    ReadFields(in, stats, kAlignmentFields, 0);
}

} // namespace

void WriteShipDesignStats(ImageWriter& out, const ShipDesignStats& stats) {
    WriteFields(out, stats, kLeadingFields);
    // Must stay between the leading fields and the flags, where ReadShipDesignStats expects it.
    out.Int(stats.fortitudeStrength);
    WriteFields(out, stats, kStatsFlagFields);
    WriteVector(out, stats.attack);
    WriteVector(out, stats.defense);
    WriteFields(out, stats, kAlignmentFields);
}

bool ReadShipDesignStats(ImageReader& in, uint32_t size, ShipDesignStats& stats) {
    const uint8_t* bytes = nullptr;
    // A size of zero is a valid empty image and gives default totals with success; a size beyond
    // the remaining input gives default totals and failure.
    if (size == 0 || !in.Take(bytes, size)) {
        stats = ShipDesignStats();
        return size == 0;
    }
    ImageReader block(bytes, size);
    // The leading fields take 19 * 4 = 76 bytes. An image of 80 bytes therefore ends after the
    // fortitude strength, and the flags, vectors and alignment bytes come out as zero.
    ReadFields(block, stats, kLeadingFields, 0);
    stats.fortitudeStrength = block.ReadInt();
    ReadTrailingMembers(block, stats);
    return true;
}

bool ConvertOldShipStats(ImageReader& in, ShipDesignStats& stats) {
    const uint8_t* bytes = nullptr;
    // Unlike ReadShipDesignStats, a failure here leaves the caller's totals untouched.
    if (!in.Take(bytes, kOldShipDesignStatsSize)) {
        return false;
    }
    ImageReader block(bytes, kOldShipDesignStatsSize);
    ReadFields(block, stats, kLeadingFields, 0);
    // Follows the leading fields directly: 76 bytes, then 4 of flags, 24 of vectors and 4 of
    // alignment and padding make the 108 of the older layout.
    ReadTrailingMembers(block, stats);
    return true;
}

bool CompareShipStats(const ShipDesignStats& a, const ShipDesignStats& b) {
    // The battle ratings, driver strength and fortitude strength take no part, so designs that
    // differ only in those count as equal. The floats are compared exactly.
    return a.range == b.range && a.detonateRadius == b.detonateRadius && a.reserved == b.reserved &&
           a.hitPoints == b.hitPoints && a.speed == b.speed && a.sensorRange == b.sensorRange &&
           a.capacity == b.capacity && a.usedSpace == b.usedSpace && a.maintenance == b.maintenance &&
           a.cost == b.cost && a.carryingCapacity == b.carryingCapacity && a.abilityFlags == b.abilityFlags &&
           a.attack == b.attack && a.defense == b.defense && a.goodOnly == b.goodOnly && a.evilOnly == b.evilOnly;
}
