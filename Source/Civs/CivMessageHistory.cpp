// The packed message history.
#include "Civs/CivMessageHistory.h"

#include "Core/Limits.h"

#include <algorithm>

// Packs past messages into one string: Add cuts a text at its first zero byte or after 259
// characters and notes its offset before appending, and At rebuilds a record from that offset.
void CivMessageHistory::Add(int32_t type, int32_t turn, int32_t objectId, std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), static_cast<size_t>(kMessageTextBytes - 1)));
    m_entries.push_back({type, turn, objectId, static_cast<uint32_t>(m_texts.size())});
    m_texts.append(text);
    m_texts.push_back('\0');
}

void CivMessageHistory::Clear() {
    m_entries = {};
    m_texts = {};
}

std::optional<CivMessageRecord> CivMessageHistory::At(size_t index) const {
    if (index >= m_entries.size()) {
        return std::nullopt;
    }
    return Record(m_entries[index]);
}
