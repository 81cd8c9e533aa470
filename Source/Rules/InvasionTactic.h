// Invasion tactics: the ways a planet can be invaded, with their texts and picture, the
// technology they need, their cost, a luck factor, a prerequisite, a bonus range and three
// penalty ranges.
#pragma once

#include <cstdint>
#include <string>

class CPropertyBucket;
class ICivilizationRules;
class MemBuffer;

class classInvasionTactic {
public:
    // Every field from a record (missing integers 0, missing texts empty).
    void ReadRecord(const CPropertyBucket& record);
    void SetDescription(const char* text);
    // What the tactic costs the civilization: nothing while it owns a working no-mercy invasion
    // centre (no agent on its tile), else the base cost; the base cost for no civilization.
    int32_t GetCost(ICivilizationRules* civ) const;

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    int32_t cost = 0;
    std::string internalName;
    std::string displayName;
    std::string description;
    std::string image;
    std::string techRequirement;
    int32_t savedValue = 0;
    int32_t luckFactor = 0;
    int32_t preRequirement = 0;
    int32_t preReqValue = 0;
    int32_t bonusType = 0;
    int32_t bonusValueMin = 0;
    int32_t bonusValueMax = 0;
    int32_t planetQualityPenaltyMin = 0;
    int32_t planetQualityPenaltyMax = 0;
    int32_t influencePenaltyMin = 0;
    int32_t influencePenaltyMax = 0;
    int32_t improvementPenaltyMin = 0;
    int32_t improvementPenaltyMax = 0;
};
