// Davudi Vizuzid issues: a question put to the galactic council, with up to six answers and the
// values that say what a decision changes, for whom, how likely the issue comes up and how long
// a decision holds.
#pragma once

#include <array>
#include <cstdint>

class CPropertyBucket;
class MemBuffer;

constexpr int32_t kDVIssueOptions = 6;

class classDVIssue {
public:
    // Every field but the internal name from a record (missing ones empty or 0).
    void ReadRecord(const CPropertyBucket& record);
    void SetQuestion(const char* text);
    // Index 0-5; others do nothing.
    void SetOption(int32_t index, const char* text);

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    char internalName[260]{};
    char question[5000]{};
    char subQuestion[260]{};
    char options[kDVIssueOptions][260]{};
    int32_t attribute = 0;
    int32_t appliesTo = 0;
    std::array<int32_t, kDVIssueOptions> optionValues{};
    std::array<int32_t, 4> values{};
    int32_t howAIWouldVote = 0;
    int32_t prereq = 0;
    int32_t probability = 0;
    int32_t yearsInEffect = 0;
    std::array<int32_t, 4> questionStrings{};
};
