// One message of a civilization's message list: its texts and picture, its kind, who or what it
// is about, where on the map, how long it has been shown and its turn stamp. The message list
// reuses records whose in-use flag is clear; the message history keeps what is read of past messages.
#pragma once

#include "Core/Limits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One kept message. The text points into the history and holds until the next message is added.
struct CivMessageRecord {
    int32_t type = 0;
    int32_t turn = -1;
    int32_t objectId = -1;
    const char* text = "";
};

// A civilization's message history: the kind, turn stamp, planet and text of every message it was
// told, oldest first. Only those four fields are read (the events page, the saved image), so the
// history keeps them alone, the texts packed one after another: a game of a thousand turns tells
// each civilization thousands of messages.
class CivMessageHistory {
public:
    // Keeps a message; a text longer than a message's text field is cut as the field cuts it.
    void Add(int32_t type, int32_t turn, int32_t objectId, std::string_view text);
    void Clear();
    size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    // The message at index (0 is the oldest); none past the end.
    std::optional<CivMessageRecord> At(size_t index) const;
    CivMessageRecord operator[](size_t index) const { return Record(m_entries[index]); }
    CivMessageRecord Back() const { return Record(m_entries.back()); }

private:
    struct Entry {
        int32_t type;
        int32_t turn;
        int32_t objectId;
        uint32_t textOffset;
    };
    CivMessageRecord Record(const Entry& entry) const {
        return {entry.type, entry.turn, entry.objectId, m_texts.data() + entry.textOffset};
    }

    std::vector<Entry> m_entries;
    // Every text followed by its zero byte.
    std::string m_texts;
};
