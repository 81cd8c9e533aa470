// Mining base modules: the chain of upgrades a mining base on an asteroid field is built
// through, one per record of the mining base module rule file, chained in the galaxy's list.
#pragma once

#include "Foundation/QVLinkedList.h"

#include <cstdint>
#include <string>

class MemBuffer;

class CAsteroidFieldMiningBaseModule : public QVLinkedList {
public:
    CAsteroidFieldMiningBaseModule() = default;
    ~CAsteroidFieldMiningBaseModule() override = default;

    // Takes every value (null texts empty).
    void Set(const char* internal, const char* display, const char* next, int32_t turns, int32_t bonus,
             int32_t moduleCost, const char* techRequirementName, const char* descriptionText, const char* modelName,
             const char* thumbnailPath);
    void SetDisplayName(const char* text);
    void SetNextModule(const char* text);
    void SetTechRequirement(const char* text);
    int32_t GetBonus() const { return bonusValue; }
    int32_t GetCost() const { return cost; }
    const std::string& GetInternalName() const { return internalName; }
    const std::string& GetDisplayName() const { return displayName; }
    const std::string& GetNextModule() const { return nextModule; }
    const std::string& GetTechRequirement() const { return techRequirement; }
    const std::string& GetDescription() const { return description; }
    const std::string& GetModel() const { return model; }
    const std::string& GetThumbnail() const { return thumbnail; }

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    std::string internalName;
    std::string displayName;
    std::string nextModule;
    std::string techRequirement;
    std::string description;
    std::string model = "AsteroidFieldMiningBase0";
    std::string thumbnail;
    int32_t turnsToComplete = 0;
    int32_t bonusValue = 0;
    int32_t cost = 0;
};
