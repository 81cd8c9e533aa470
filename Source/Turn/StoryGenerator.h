// The story history of a game: story events (a code, the turn, a map position and lists of the
// civilizations, numbers and texts it tells of) kept in order by the story generator.
//
// This is the record side that map objects and the story event file reader fill; the story texts
// written from it belong with the turn engine.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class classStarShip;
struct BattleLogEntry;
class classShipTypes;

class CStoryEvent {
public:
    // x and y -1 for no position.
    CStoryEvent(int32_t storyId, int32_t turn, int32_t x, int32_t y);

    void SetTurn(int32_t turn) { m_turn = static_cast<int16_t>(turn); }
    void SetStoryID(int32_t id) { m_storyId = static_cast<int16_t>(id); }
    void SetMark(uint8_t mark) { m_mark = mark; }
    void SetPosition(int32_t x, int32_t y) {
        m_x = x;
        m_y = y;
    }
    // The player number is kept as a 16-bit value. Position -1 or 0 appends; a position inside the
    // list overwrites that entry; one at or past the end pads with zeros up to it first.
    void AddPlayer(int32_t player, int32_t position);
    void AddPlayerUnique(int32_t player, int32_t onlyIfAbsent);
    // Position -1 or 0 appends; a larger one first pads the list (empty texts, zeros) up to
    // position - 1 entries.
    void AddText(const std::string& text, int32_t position);
    void AddNumber(int32_t value, int32_t position);

    int32_t GetStoryId() const { return m_storyId; }
    int32_t GetTurn() const { return m_turn; }
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    // -1, -1 and an empty text for an index outside the list.
    int32_t GetPlayer(int32_t index) const;
    int32_t GetNumber(int32_t index) const;
    std::string GetText(int32_t index) const;
    int32_t GetPlayerCount() const { return static_cast<int32_t>(m_players.size()); }
    int32_t GetNumberCount() const { return static_cast<int32_t>(m_numbers.size()); }
    int32_t GetTextCount() const { return static_cast<int32_t>(m_texts.size()); }
    bool HasPlayer(int32_t player) const;
    const std::vector<int32_t>& GetPlayers() const { return m_players; }
    const std::vector<int32_t>& GetNumbers() const { return m_numbers; }
    const std::vector<std::string>& GetTexts() const { return m_texts; }

private:
    int16_t m_turn;
    int32_t m_x;
    int32_t m_y;
    int16_t m_storyId;
    uint8_t m_mark = 0;
    std::vector<int32_t> m_players;
    std::vector<std::string> m_texts;
    std::vector<int32_t> m_numbers;
};

// The story history. Events may be added from the computer-player thread while the main thread
// adds its own: adding takes a lock; reading, saving and the story texts run on the main thread
// while the workers are idle.
class CStoryGenerator {
public:
    // Keeps the event and owns it from then on; null is ignored.
    void AddEvent(CStoryEvent* event);
    // The status of the civilization in the slot under the story id (0, 122-124); nothing for an
    // empty slot.
    void LogCivilizationStatus(int32_t slot, int32_t storyId);
    // Story 1, once at the start of a game's first turn: the galaxy's size, technology rate and
    // difficulty, and the human player's slot, which tells the epic whose story it is.
    void LogGalaxyStatus();
    // Story 0 for every civilization (the extra civilization of slot 26 only on the first turn).
    void LogRaceStatus();
    // Story 120 for every civilization but slot 26's: its might, approval, treasury and control.
    void LogMiniRaceStatus();
    // Story 129 for every major civilization: its most and least populous colonies.
    void LogRankings();
    // A battle as it is presented (outcome 0 both destroyed, 1 the defender won, 2 the attacker
    // won; a planet name or none), classified by the two sides' ship counts, then the attacker's
    // combat records from the last to the first.
    void LogBattle(const classStarShip* attacker, const classStarShip* defender, int32_t outcome,
                   const char* planetName);
    // One combat record: a ship destroyed (story 83) or shot at (story 84).
    void LogShipDestroyedInBattle(const BattleLogEntry& record);
    void LogShipShotAtInBattle(const BattleLogEntry& record);
    // Story 40: a new warship design of the owner (a computer player's design update or the
    // player's design screen), with its names and sixteen figures.
    void LogWarshipDesigned(const classShipTypes& design, int32_t owner, int32_t turn);
    void Clear();
    int32_t GetEventCount() const { return static_cast<int32_t>(m_events.size()); }
    // The event at an index, or null.
    const CStoryEvent* GetEvent(int32_t index) const;
    const CStoryEvent* GetLastEvent() const;
    // The first event from start on (the last one backwards) of the story id whose first player
    // is the player (-1: any); limit 0 or more gives up after limit + 1 events.
    const CStoryEvent* FindEventForward(int32_t id, int32_t start, int32_t player, int32_t limit) const;
    const CStoryEvent* FindEventBackward(int32_t id, int32_t player) const;
    // The text (number) at the index of the first matching event whose text there is not empty
    // (of the first matching event); an empty text (0) when none.
    std::string FindStringForward(int32_t id, int32_t textIndex, int32_t start, int32_t player) const;
    std::string FindStringBackward(int32_t id, int32_t textIndex, int32_t player) const;
    int32_t FindLongForward(int32_t id, int32_t numberIndex, int32_t start, int32_t player) const;
    int32_t FindLongBackward(int32_t id, int32_t numberIndex, int32_t player) const;
    // The story event file: XML, one "Event" per event. False when it cannot be written.
    bool SaveEvents(const std::string& path) const;
    // The document SaveEvents writes.
    std::string FormatEvents() const;
    // The story log: every event's paragraph followed by two line feeds; the file is written only
    // when the text is not empty. False when nothing was written.
    std::string FormatStoryLog() const;
    bool WriteStoryLogFile(const std::string& path) const;
    // One event's paragraph (empty for a story id without a template).
    static std::string FormatStoryEntry(const CStoryEvent& event);
    // The end-of-game epic: a dated paragraph per notable event, kept for the summary screen.
    void BuildEpic(const std::string& name);
    const std::string& GetEpicText() const { return m_epic; }

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<CStoryEvent>> m_events;
    std::string m_epic;
};

// Writes the galaxy's story log under the user folder's "Story Logs" (nothing without a story).
void WriteStoryLog(const std::string& name);
