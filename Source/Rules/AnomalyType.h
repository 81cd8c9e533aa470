// Anomaly types: the outcomes a ship can meet when it explores an anomaly, one per record of
// the anomaly rule file, held in the galaxy's table of anomaly types.
#pragma once

#include <cstdint>

class CPropertyBucket;
class MemBuffer;

struct AnomalyType {
    // Every field at its default (quantity 100, commonness 1, power 100, index -1).
    void Reset();
    // Fills the fields from a record; keys that are missing read as 0 or empty.
    void Read(const CPropertyBucket& record);
    // At most 255 characters are kept.
    void SetDescription(const char* text);
    void SetTitle(const char* text);

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    char image[260]{};
    char title[50]{};
    char description[256]{};
    char model[32]{};
    int32_t anomalyClass = 0;
    int32_t quantity = 100;
    int32_t type = 0;
    int32_t commonness = 1;
    float power = 100.0f;
    char internalName[50]{};
    int32_t index = -1;
};
