// Payment plans and payment agreements of a civilization. A plan (lease) buys an item over
// several turns: an initial payment, then a payment per turn for a number of turns. An agreement
// moves a signed amount per turn between two civilizations (tribute and the like). Both are
// nodes of the civilization's singly linked lists and share one saved image.
#pragma once

#include "Foundation/QVLinkedList.h"

#include <cstdint>
#include <string>

class ImageReader;
class MemBuffer;

// First save version whose plan images carry the item name.
constexpr int32_t kVersionLeaseName = 50;

class classLease : public QVLinkedList {
public:
    classLease() = default;

    // Appends the plan's image as one length-prefixed chunk.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image (the bytes after its length word); false when it is cut short.
    bool Load(const uint8_t* bytes, uint32_t count, int32_t version);

    std::string itemName;
    int32_t initialCost = 0;
    int32_t paymentPerTurn = 0;
    int32_t turnsLeft = 0;
};

class classPayment : public QVLinkedList {
public:
    classPayment() = default;

    // The plan's image with the amount in place of the initial cost, followed by the partner
    // (images written before the partner was kept end after the name: the partner is then -1).
    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* bytes, uint32_t count, int32_t version);

    // Signed credits per turn: positive received, negative paid.
    int32_t amount = 0;
    int32_t turnsLeft = 0;
    // The other civilization's slot; -1 when not known.
    int32_t partner = -1;
    // Carried in the image with the plans' layout.
    int32_t paymentPerTurn = 0;
    std::string itemName;
};
