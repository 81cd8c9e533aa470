// An asteroid field in a star system, which a civilization's space truck turns into a mining base.
#pragma once

#include "Galaxy/XRObject.h"

#include <array>
#include <cstdint>

class CAsteroidFieldMiningBase;
class CAsteroidFieldMiningBaseModule;
class ImageReader;
class ImageWriter;
class MemBuffer;
class classStar;
class classStarShip;

// Mining bonus kinds.
enum MiningKind : int32_t {
    kMiningNone = 0,
    kMiningResearch = 1,
    kMiningMorale = 2,
    kMiningPopulation = 3,
    kMiningIndustrial = 4,
};

// Images up to this version hold the work marks as a list of slots.
constexpr int32_t kLastVersionWithWorkSlotLists = 42;

class CAsteroidField : public XRObject {
public:
    // Draws the seed of its graphic from the runtime generator.
    CAsteroidField();
    // Leaves the asteroid field bucket.
    ~CAsteroidField() override;

    // Filed in the asteroid field bucket while it carries no mining base (and a mapper is set).
    void UpdateSector() override;

    classStar* GetStar() const;
    void SetStar(const classStar* star);
    int32_t GetStarId() const { return m_starId; }
    int32_t GetMiningKind() const { return m_miningKind; }
    void SetMiningKind(int32_t kind) { m_miningKind = kind; }
    int32_t GetMiningBaseId() const { return m_miningBaseId; }
    int32_t GetAsteroidCount() const { return m_asteroidCount; }
    void SetAsteroidCount(int32_t count) { m_asteroidCount = count; }
    int32_t GetSeed() const { return m_seed; }
    void SetSeed(int32_t seed) { m_seed = seed; }
    int32_t GetConstructionProgress() const { return m_constructionProgress; }
    void SetConstructionProgress(int32_t progress) { m_constructionProgress = progress; }
    void AdvanceConstruction() { ++m_constructionProgress; }
    // Slots 0-35; 0 (and nothing stored) outside.
    int32_t GetWorkMark(int32_t slot) const;
    void SetWorkMark(int32_t slot, int32_t mark);
    int32_t CanBeMinedBy(int32_t) const { return 1; }

    // About the base module of the field's mining kind.
    CAsteroidFieldMiningBaseModule* GetBaseModule() const;
    // Turns to complete minus the progress, at least 0; 0 without module.
    int32_t GetRemainingTurns() const;
    int32_t GetBaseCost() const;
    int32_t GetMiningBaseCost() const { return GetBaseCost(); }
    // The galaxy's id of the required technology; -1 without one.
    int32_t GetRequiredTechId() const;
    bool HasTechRequirement() const;

    // A space truck completed its work: a mining base of the field's kind for the owner; null
    // without a mining kind.
    CAsteroidFieldMiningBase* BuildMiningBase(int32_t owner);
    // The field carries no base any more and is filed again.
    void ReleaseMiningBase();
    // Every ship of another owner on the field's tile that is not destroyed stops its work on the
    // field (defined with the ships).
    void ReleaseForeignWorkers();
    void SetMiningBaseId(int32_t id) { m_miningBaseId = id; }
    // A space truck ordered to the field starts work; every ship's moves end here.
    void OnShipArrived(classStarShip* ship);

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    int32_t m_starId = -1;
    int32_t m_miningKind = kMiningNone;
    int32_t m_miningBaseId = -1;
    int32_t m_asteroidCount = 0;
    int32_t m_seed = 0;
    int32_t m_constructionProgress = 0;
    std::array<int32_t, kMaxCivs> m_workMarks{};
};

// Reads a table of per-civilization work marks: a count and that many values, or for images up
// to version 42 a list of slots that get mark 1; false when the image cannot hold the count.
bool ReadWorkMarks(ImageReader& in, int32_t version, std::array<int32_t, kMaxCivs>& marks);
void WriteWorkMarks(ImageWriter& out, const std::array<int32_t, kMaxCivs>& marks);
