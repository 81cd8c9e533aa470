// Conversation topics and phrases: a phrase depends on who speaks, to whom and the speaker's
// morality band, with fall-backs to a generic race, so that a topic can be written once and
// refined for particular races. The game's flavour-text and conversation files fill the game
// topic list; a scenario's own file fills the scenario list, which is searched first.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class RuntimeRandom;

class CTopicPhrase {
public:
    // Stores the text, its bracketed tags (in order of first appearance) and, when it holds "#",
    // the non-empty pieces between them as alternatives.
    void SetText(const std::string& text);
    bool HasText() const { return !m_text.empty(); }
    const std::string& GetText() const { return m_text; }
    const std::vector<std::string>& GetTags() const { return m_tags; }
    int32_t GetTextCount() const { return static_cast<int32_t>(m_alternatives.size()); }
    // The alternative, or null outside the list.
    const char* GetTextAt(int32_t index) const;
    // The text itself without alternatives, else a random alternative.
    const std::string& GetRandomText() const;
    // The same from a generator of the caller's: screens draw from the interface's own, never from
    // the game's stream.
    const std::string& GetRandomText(RuntimeRandom& generator) const;

private:
    std::string m_text;
    std::vector<std::string> m_tags;
    std::vector<std::string> m_alternatives;
};

class CTopic {
public:
    explicit CTopic(int32_t raceCount);
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int32_t GetRaceCount() const { return m_raceCount; }
    // The phrase in the slot of (speaker, listener, band), null while the slot is empty; races
    // outside the table stand for the generic race.
    CTopicPhrase* GetPhrase(int32_t speaker, int32_t listener, int32_t band);
    // The slot's phrase, made empty when the slot has none yet; null outside the table.
    CTopicPhrase* PhraseSlot(int32_t speaker, int32_t listener, int32_t band);
    // The name equals the text without regard to case.
    bool NameEquals(const std::string& text) const;

    // Which game file the topic came from (the flavour texts, the setup texts or the
    // conversations), so that reading one of them again replaces only its own topics.
    int32_t source = 0;

private:
    // The index of the slot in the table (speaker, then listener, then band), or -1 outside it.
    int64_t SlotIndex(int32_t speaker, int32_t listener, int32_t band) const;

    std::string m_name;
    int32_t m_raceCount;
    // Only the slots a file wrote: a topic is written for a few of the table's race pairs, and
    // the whole table of every topic read at a game's start cost megabytes of empty phrases.
    std::unordered_map<int64_t, CTopicPhrase> m_phrases;
};

using TopicList = std::vector<std::unique_ptr<CTopic>>;
TopicList& GameTopics();
TopicList& ScenarioTopics();

// Reads every topic of the first "Topics" element into the list (a topic whose name is already
// there, in any letter case, is dropped). Topics get the given source.
void LoadTopics(TopicList& list, pugi::xml_node document, int32_t source = 0);
void ClearGameTopics();
void ClearScenarioTopics();
// Without gameOnly the scenario topics are searched first.
CTopic* FindTopic(const char* name, bool gameOnly);
CTopicPhrase* FindTopicPhrase(const char* name, int32_t speaker, int32_t listener, int32_t band);
// The phrase for a speaker's morality (0-119), trying the race pairs and bands from the most
// particular to the most generic.
CTopicPhrase* FindConversationPhrase(const char* name, int32_t speaker, int32_t listener, int32_t morality);

// The registered number of a race name, -1 when never seen.
int32_t RaceIndexOf(const char* name);
int32_t GenericRaceIndex();
int32_t TopicRaceCount();
// Forgets the race names and the race count (a new program run starts with none).
void ResetTopicRaces();

// Replaces every occurrence, continuing after each replacement; true when one was replaced.
bool ReplaceAllInString(std::string& text, const char* search, const char* replacement);
bool ReplaceNumberInString(std::string& text, const char* search, int32_t number);
// Replaces every placeholder of the list in one pass from left to right (the first listed one
// that matches at a position wins); replaced text is never searched again, so a placeholder
// inside a name a player typed stays as it is.
std::string ReplaceTagsInOnePass(const std::string& text,
                                 const std::vector<std::pair<std::string, std::string>>& fills);
