// Galactic resource types: what a space resource of the map is (its kind, texts, model and
// value), one per record of the resource type rule file, chained in the galaxy's list.
#pragma once

#include "Foundation/QVLinkedList.h"

#include <cstdint>
#include <string>

class CPropertyBucket;
class MemBuffer;

class classResourceType : public QVLinkedList {
public:
    classResourceType() = default;
    classResourceType(const char* name, int32_t typeId);
    ~classResourceType() override = default;

    // Fills the fields from a record (missing keys empty or 0); the id stays.
    void ReadDefinition(const CPropertyBucket& record);

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    int32_t type = 0;
    std::string description;
    std::string model;
    std::string internalName;
    std::string title;
    std::string image;
    int32_t value = 0;
    int32_t id = -1;
};
