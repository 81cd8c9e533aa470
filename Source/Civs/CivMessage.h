// One message of a civilization's message list: its texts and picture, its kind, who or what it
// is about, where on the map, how long it has been shown and its turn stamp. The message list
// reuses records whose in-use flag is clear; the message history keeps turn-stamped copies.
#pragma once

#include "Core/Limits.h"

#include <cstdint>

class MemBuffer;

// Message kinds the civilization code names.
enum CivMessageType : int32_t {
    kMessageImprovementBuilt = 1,
    kMessageShipBuilt = 2,
    kMessageCivDestroyed = 5,
    kMessageTechResearched = 7,
    kMessageSurrendered = 20,
    kMessageAgentAvailable = 21,
    kMessagePlanetLost = 23,
    kMessageFirstContact = 29,
    kMessageDefault = 40,
};

// First save version whose message images carry the important flag.
constexpr int32_t kVersionMessageImportant = 59;

class classCivMessage {
public:
    classCivMessage() = default;

    // Copies what a posted, kept, handed-on or loaded message carries: not the subject, the age
    // or the reserved bytes.
    void Assign(const classCivMessage& other);
    // Copies everything but the reserved bytes (a whole civilization record is copied).
    void CopyFrom(const classCivMessage& other);
    // Whether a message of that kind is marked important.
    static bool IsImportantType(int32_t type);

    void SetText(const char* value);
    void SetPicture(const char* value);
    void SetExtra(const char* value);
    void SetSubject(const char* value);

    // Appends the message's image as one length-prefixed chunk; answers its length.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image (the bytes after its length word). A text length over the field's 260 bytes
    // or an image cut short is refused (false).
    bool Load(const uint8_t* bytes, uint32_t count, int32_t version);

    char text[kMessageTextBytes]{};
    char picture[kMessageTextBytes]{};
    char extra[kMessageTextBytes]{};
    char subject[kMessageTextBytes]{};
    int32_t type = kMessageDefault;
    int32_t sender = -1;
    int32_t inUse = 0;
    int32_t objectId = -1;
    int32_t objectKind = 0;
    float positionX = -1.0f;
    float positionY = -1.0f;
    int32_t link = 0;
    uint8_t reserved[12]{};
    int32_t age = 0;
    int32_t turn = -1;
    int32_t important = 0;
    // Posted since the interface's last turn-start news pass (not saved: a loaded game starts with
    // nothing new).
    int32_t isNew = 0;
    // Shown to the player once: no longer among the new messages.
    void MarkSeen() { isNew = 0; }
};
