// Political party types: a party a civilization can adopt, with its texts and picture, the party
// it opposes, a bonus and a penalty for each of the 38 abilities, an id and a colour.
#pragma once

#include "Core/Limits.h"
#include "Foundation/QVLinkedList.h"

#include <array>
#include <cstdint>
#include <string>

class CPropertyBucket;
class MemBuffer;

constexpr int32_t kPartyAbilityCount = kAbilityCount;

class classPoliticalPartyType : public QVLinkedList {
public:
    classPoliticalPartyType() = default;
    ~classPoliticalPartyType() override = default;

    // Reads every field but the internal name from a record; the ability lists only add pairs.
    void ReadRecord(const CPropertyBucket& record);
    void SetBonus(int32_t index, int32_t value);
    void SetPenalty(int32_t index, int32_t value);
    // 0 for an index of 38 or more.
    int32_t GetBonus(int32_t index) const;
    int32_t GetPenalty(int32_t index) const;
    // 0xFF followed by the red, green and blue bytes (each component taken modulo 256).
    uint32_t GetColor() const;
    void SetDescription(const char* text);

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    char internalName[50]{};
    char displayName[50]{};
    char description[999]{};
    char opposingParty[50]{};
    char model[260]{};
    std::array<int32_t, kPartyAbilityCount> bonus{};
    std::array<int32_t, kPartyAbilityCount> penalty{};
    int32_t id = -1;
    int32_t opposingId = -1;
    int32_t colorRed = 0;
    int32_t colorGreen = 0;
    int32_t colorBlue = 0;
};

// The picture of a party's logo: its model's plain last name inside the government pictures
// folder; empty without a party, without a model or when the name is not a plain file name.
std::string PoliticalPartyLogoPicture(const classPoliticalPartyType* party);

// Reads an ability list ("3:10, 5:-5") into the table: pairs of an index below 38 and a value.
void ParsePartyAbilityList(const char* text, std::array<int32_t, kPartyAbilityCount>& table);
