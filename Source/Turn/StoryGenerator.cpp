// Story events, the story history and its event file.
#include "Turn/StoryGenerator.h"

#include "Foundation/DebugLog.h"
#include "Rules/ShipTypes.h"
#include "Platform/Os/FileIo.h"

#include <algorithm>

namespace {
// Position -1 or 0 appends; a larger position pads with empty values up to position - 1 entries.
template <class T> void AppendPadded(std::vector<T>& list, const T& value, int32_t position) {
    // Positions count from 1 here: with two entries, position 5 pads to four and puts the value at
    // index 4. A list already that long is not overwritten; the value simply goes to the end.
    if (position > 0) {
        while (list.size() + 1 < static_cast<size_t>(position)) {
            list.emplace_back();
        }
    }
    list.push_back(value);
}

// Compares only the event's first player, which the loggers use for the civilization the event is
// mainly about; -1 accepts any event with the id.
bool Matches(const CStoryEvent& event, int32_t id, int32_t player) {
    return event.GetStoryId() == id && (player == -1 || event.GetPlayer(0) == player);
}

// Element text with the characters XML reserves written as references.
std::string Escaped(const std::string& text) {
    std::string out;
    // Working through the source once keeps the ampersand of a reference just written from being
    // escaped again. Quotes may stay as they are, since the result is used between tags and not in
    // attributes.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void Element(std::string& out, const char* name, const std::string& value) {
    out += "\t\t<";
    out += name;
    out += ">";
    out += Escaped(value);
    out += "</";
    out += name;
    out += ">\n";
}
} // namespace

// The turn and the story id are narrowed to 16 bits, so both must stay within 32767. Negative
// coordinates stand for an event without a place, and FormatEvents leaves them out.
CStoryEvent::CStoryEvent(int32_t storyId, int32_t turn, int32_t x, int32_t y)
    : m_turn(static_cast<int16_t>(turn)), m_x(x), m_y(y), m_storyId(static_cast<int16_t>(storyId)) {}

void CStoryEvent::AddPlayer(int32_t player, int32_t position) {
    const int32_t value = static_cast<int16_t>(player);
    // Unlike texts and numbers, a positive position is an index from 0 and overwrites what is
    // there. With one player, position 3 grows the list to four, with 0 in the gaps. Position 0
    // appends, so the first player cannot be replaced this way.
    if (position <= 0) {
        m_players.push_back(value);
        return;
    }
    if (static_cast<size_t>(position) >= m_players.size()) {
        m_players.resize(static_cast<size_t>(position) + 1, 0);
    }
    m_players[static_cast<size_t>(position)] = value;
}

void CStoryEvent::AddPlayerUnique(int32_t player, int32_t onlyIfAbsent) {
    // The cast matches the narrowed form in which AddPlayer stores the value. A zero flag adds the
    // player even when it is already there.
    if (onlyIfAbsent != 0 && HasPlayer(static_cast<int16_t>(player))) {
        return;
    }
    AddPlayer(player, -1);
}

void CStoryEvent::AddText(const std::string& text, int32_t position) {
    AppendPadded(m_texts, text, position);
}

void CStoryEvent::AddNumber(int32_t value, int32_t position) {
    AppendPadded(m_numbers, value, position);
}

// An index outside the list gives -1, which a caller cannot tell from a stored -1; GetNumber does
// the same, and GetText gives an empty text.
int32_t CStoryEvent::GetPlayer(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_players.size() ? m_players[static_cast<size_t>(index)] : -1;
}

int32_t CStoryEvent::GetNumber(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_numbers.size() ? m_numbers[static_cast<size_t>(index)] : -1;
}

std::string CStoryEvent::GetText(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_texts.size() ? m_texts[static_cast<size_t>(index)]
                                                                     : std::string();
}

bool CStoryEvent::HasPlayer(int32_t player) const {
    return std::find(m_players.begin(), m_players.end(), player) != m_players.end();
}

// ----------------------------------------------------------------------------------------------
void CStoryGenerator::AddEvent(CStoryEvent* event) {
    // Takes ownership of the event. The loggers fill it completely first, so that another thread
    // saving the story under the lock cannot meet a half-built one.
    if (event != nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.emplace_back(event);
    }
}

namespace {
// The epic finds designs by this id through a constant of its own, so the two must change
// together.
constexpr int32_t kStoryWarshipDesigned = 40;
} // namespace

// The names and sixteen figures; the attack per weapon line (beam, missile, mass driver) at N5-N7,
// where the end-of-game epic reads a design's weapon score.
void CStoryGenerator::LogWarshipDesigned(const classShipTypes& design, int32_t owner, int32_t turn) {
    const ShipDesignStats& stats = design.currentStats;
    auto* event = new CStoryEvent(kStoryWarshipDesigned, turn, -1, -1);
    event->AddPlayer(owner, -1);
    event->AddText(design.name, -1);
    event->AddText(design.displayName, -1);
    event->AddText(design.model, -1);
    event->AddText(design.description, -1);
    // Weapon classes as designs number them: 0 mass driver, 1 beam, 2 missile; defences 0 armor,
    // 1 shield, 2 point defence.
    const auto figure = [](float value) { return static_cast<int32_t>(value); };
    // The casts drop fractions, so an attack of 0.9 is stored as 0 and does not count as armed in
    // the epic. They also give the braced list the single element type it needs.
    for (int32_t value :
         {design.designId, design.designRole, stats.cost, stats.hitPoints, stats.speed, figure(design.GetAttack(1)),
          figure(design.GetAttack(2)), figure(design.GetAttack(0)), figure(design.GetDefense(1)),
          figure(design.GetDefense(2)), figure(design.GetDefense(0)), design.GetTotalRange(), stats.sensorRange,
          stats.usedSpace, stats.capacity, design.GetDominantWeaponClass()}) {
        event->AddNumber(value, -1);
    }
    AddEvent(event);
}

void CStoryGenerator::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Destroys the events, so pointers handed out earlier by GetEvent or the Find methods are no
    // longer valid.
    m_events.clear();
}

// The generator keeps ownership of the event returned; an index out of range gives null.
const CStoryEvent* CStoryGenerator::GetEvent(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_events.size()) {
        return nullptr;
    }
    return m_events[static_cast<size_t>(index)].get();
}

const CStoryEvent* CStoryGenerator::GetLastEvent() const {
    return m_events.empty() ? nullptr : m_events.back().get();
}

// Returns the oldest match from the start index on; a negative start means 0. A negative limit
// searches to the end. Otherwise up to limit + 1 events are looked at, matching or not: 0 looks at
// one, 500 at 501.
const CStoryEvent* CStoryGenerator::FindEventForward(int32_t id, int32_t start, int32_t player, int32_t limit) const {
    int32_t examined = 0;
    for (int32_t i = std::max(start, 0); i < GetEventCount(); ++i) {
        if (limit >= 0 && examined++ > limit) {
            break;
        }
        if (Matches(*m_events[static_cast<size_t>(i)], id, player)) {
            return m_events[static_cast<size_t>(i)].get();
        }
    }
    return nullptr;
}

// Walks from the newest event back, so it returns the latest match.
const CStoryEvent* CStoryGenerator::FindEventBackward(int32_t id, int32_t player) const {
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it) {
        if (Matches(**it, id, player)) {
            return it->get();
        }
    }
    return nullptr;
}

std::string CStoryGenerator::FindStringForward(int32_t id, int32_t textIndex, int32_t start, int32_t player) const {
    for (int32_t i = std::max(start, 0); i < GetEventCount(); ++i) {
        const CStoryEvent& event = *m_events[static_cast<size_t>(i)];
        // A matching event whose text is empty or absent is passed over and the search goes on,
        // whereas the number lookups settle for the first matching event.
        if (Matches(event, id, player) && !event.GetText(textIndex).empty()) {
            return event.GetText(textIndex);
        }
    }
    return {};
}

std::string CStoryGenerator::FindStringBackward(int32_t id, int32_t textIndex, int32_t player) const {
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it) {
        if (Matches(**it, id, player) && !(*it)->GetText(textIndex).empty()) {
            return (*it)->GetText(textIndex);
        }
    }
    return {};
}

int32_t CStoryGenerator::FindLongForward(int32_t id, int32_t numberIndex, int32_t start, int32_t player) const {
    const CStoryEvent* event = FindEventForward(id, start, player, -1);
    // No matching event gives 0, but a match without that number gives -1 from GetNumber.
    return event != nullptr ? event->GetNumber(numberIndex) : 0;
}

int32_t CStoryGenerator::FindLongBackward(int32_t id, int32_t numberIndex, int32_t player) const {
    const CStoryEvent* event = FindEventBackward(id, player);
    return event != nullptr ? event->GetNumber(numberIndex) : 0;
}

// Writes the events in story order. Players, texts and numbers are repeated elements told apart
// only by their order, so values of -1 are written as well.
std::string CStoryGenerator::FormatEvents() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n";
    if (m_events.empty()) {
        return out + "<Events/>\n";
    }
    out += "<Events>\n";
    for (const auto& event : m_events) {
        out += "\t<Event>\n";
        Element(out, "StoryID", std::to_string(event->GetStoryId()));
        Element(out, "Turn", std::to_string(event->GetTurn()));
        // A negative coordinate means no place, and its element is left out.
        if (event->GetX() >= 0) {
            Element(out, "XPos", std::to_string(event->GetX()));
        }
        if (event->GetY() >= 0) {
            Element(out, "YPos", std::to_string(event->GetY()));
        }
        for (int32_t player : event->GetPlayers()) {
            Element(out, "PlayerID", std::to_string(player));
        }
        // An empty text is written too: leaving it out would move every later text down one
        // place when the file is read back.
        for (const std::string& text : event->GetTexts()) {
            Element(out, "StringVal", text);
        }
        for (int32_t number : event->GetNumbers()) {
            Element(out, "LongVal", std::to_string(number));
        }
        out += "\t</Event>\n";
    }
    return out + "</Events>\n";
}

bool CStoryGenerator::SaveEvents(const std::string& path) const {
    // Held until the file is written, so AddEvent and Clear cannot change the list meanwhile.
    // FormatEvents must not take this lock itself: a std::mutex cannot be locked twice by one
    // thread.
    std::lock_guard<std::mutex> lock(m_lock);
    DebugMessage("Saving story events.");
    return os::WriteFileAtomically(path, FormatEvents());
}
