// Random events: a situation offered to a player with a good, a neutral and an evil answer, each
// naming an attribute, a value and a population change, with an event type and a morality weight.
#pragma once

#include <cstdint>
#include <string>

class CPropertyBucket;
class MemBuffer;

class classRandomEvent {
public:
    // Every field but the internal name from a record (missing ones empty or 0).
    void ReadRecord(const CPropertyBucket& record);
    void SetDescription(const char* text);
    void SetGoodOption(const char* text);
    void SetNeutralOption(const char* text);
    void SetEvilOption(const char* text);

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    std::string internalName;
    std::string title;
    std::string description;
    std::string goodOption;
    std::string neutralOption;
    std::string evilOption;
    std::string image;
    int32_t goodAttribute = 0;
    int32_t neutralAttribute = 0;
    int32_t evilAttribute = 0;
    int32_t goodValue = 0;
    int32_t neutralValue = 0;
    int32_t evilValue = 0;
    int32_t goodPopChange = 0;
    int32_t neutralPopChange = 0;
    int32_t evilPopChange = 0;
    int32_t eventType = 0;
    int32_t moralityWeight = 0;
};

// A text read from a data file made ready for display (escapes, runs of blanks).
std::string CleanDataText(const char* text);
