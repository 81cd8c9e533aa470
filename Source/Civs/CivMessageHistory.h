// A civilization's message history: the kind, turn stamp, planet and text of every message it was
// told, oldest first. Only those four fields are read (the events page, the saved image), so the
// history keeps them alone, the texts packed one after another: a game of a thousand turns tells
// each civilization thousands of messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One kept message. The text points into the history and holds until the next message is added.
struct CivMessageRecord {
    int32_t type = 0;
    int32_t turn = -1;
    int32_t objectId = -1;
    const char* text = "";
};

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
