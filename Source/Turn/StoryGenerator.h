// The story history of a game: story events (a code, the turn, a map position and lists of the
// civilizations, numbers and texts it tells of) kept in order by the story generator.
//
// This is the record side that map objects and the story event file reader fill; the story texts
// written from it belong with the turn engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CStoryEvent {
public:
    // x and y -1 for no position.
    CStoryEvent(int32_t storyId, int32_t turn, int32_t x, int32_t y);

    // The second argument is the position in the list; -1 appends.
    void AddPlayer(int32_t slot, int32_t position);
    void AddNumber(int32_t value, int32_t position);
    // Appends; with a position above 0, first fills the list with empty texts up to position - 1
    // entries when it is shorter.
    void AddText(const std::string& text, int32_t position);
    void SetPosition(int32_t x, int32_t y) {
        m_x = x;
        m_y = y;
    }

    int32_t GetStoryId() const { return m_storyId; }
    int32_t GetTurn() const { return m_turn; }
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    const std::vector<int32_t>& GetPlayers() const { return m_players; }
    const std::vector<int32_t>& GetNumbers() const { return m_numbers; }
    const std::vector<std::string>& GetTexts() const { return m_texts; }

private:
    int32_t m_storyId;
    int32_t m_turn;
    int32_t m_x;
    int32_t m_y;
    std::vector<int32_t> m_players;
    std::vector<int32_t> m_numbers;
    std::vector<std::string> m_texts;
};

class CStoryGenerator {
public:
    // Keeps the event and owns it from then on; null is ignored.
    void AddEvent(CStoryEvent* event);
    void Clear() { m_events.clear(); }
    int32_t GetEventCount() const { return static_cast<int32_t>(m_events.size()); }
    // The event at an index, or null.
    const CStoryEvent* GetEvent(int32_t index) const;

private:
    std::vector<std::unique_ptr<CStoryEvent>> m_events;
};
