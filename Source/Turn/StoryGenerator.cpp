// Story events and the story history.
#include "Turn/StoryGenerator.h"

namespace {
template <class T> void InsertAt(std::vector<T>& list, const T& value, int32_t position) {
    if (position < 0 || static_cast<size_t>(position) >= list.size()) {
        list.push_back(value);
    } else {
        list.insert(list.begin() + position, value);
    }
}
} // namespace

CStoryEvent::CStoryEvent(int32_t storyId, int32_t turn, int32_t x, int32_t y)
    : m_storyId(storyId), m_turn(turn), m_x(x), m_y(y) {}

void CStoryEvent::AddPlayer(int32_t slot, int32_t position) {
    InsertAt(m_players, slot, position);
}

void CStoryEvent::AddNumber(int32_t value, int32_t position) {
    InsertAt(m_numbers, value, position);
}

void CStoryEvent::AddText(const std::string& text, int32_t position) {
    if (position > 0) {
        while (m_texts.size() + 1 < static_cast<size_t>(position)) {
            m_texts.emplace_back();
        }
    }
    m_texts.push_back(text);
}

void CStoryGenerator::AddEvent(CStoryEvent* event) {
    if (event != nullptr) {
        m_events.emplace_back(event);
    }
}

const CStoryEvent* CStoryGenerator::GetEvent(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_events.size()) {
        return nullptr;
    }
    return m_events[static_cast<size_t>(index)].get();
}
