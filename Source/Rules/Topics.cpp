// Conversation topics: reading topic files and finding phrases.
#include "Rules/Topics.h"

#include "Foundation/RuntimeRandom.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

namespace {
// Reads conversation topics into lists and finds the phrase that fits a topic name, a speaker, a
// listener and a morality band. LoadTopics walks each "Topic" element with a CTopicParser, which
// writes texts into the topic's slots; lookups run from FindConversationPhrase through
// FindTopicPhrase and FindTopic to the slot. Race names share one registry and are numbered in
// order of first appearance, so the numbers depend on the order in which files are read. The
// registry and the current band last from one load to the next until ResetTopicRaces.
struct RaceRegistry {
    std::map<std::string, int32_t> numbers;
    int32_t genericRace = 10;
    int32_t raceCount = 15;
};

RaceRegistry& Races() {
    static RaceRegistry registry;
    return registry;
}

bool IsNamed(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

int32_t RegisterRace(const std::string& name) {
    RaceRegistry& races = Races();
    auto it = races.numbers.find(name);
    if (it != races.numbers.end()) {
        return it->second;
    }
    // The next number is the count of names so far: the first name gets 0, the second 1. A name
    // seen before keeps its number, and letter case matters.
    int32_t number = static_cast<int32_t>(races.numbers.size());
    races.numbers.emplace(name, number);
    if (name == "Generic") {
        // Until a file names "Generic", the registry's default stands for the generic race. Slots
        // written before that moment used the default number.
        races.genericRace = number;
    }
    return number;
}

// The race of a "Speaker" or "Listener" element: its "Name" attribute, else the number given.
int32_t GetRaceIndex(pugi::xml_node element, int32_t number) {
    if (pugi::xml_attribute name = element.attribute("Name")) {
        return RegisterRace(name.value());
    }
    return number;
}

class CTopicParser : public pugi::xml_tree_walker {
public:
    CTopicParser(CTopic* topic, int32_t* band) : m_topic(topic), m_band(band) {}

    bool begin(pugi::xml_node& node) override {
        // With -1 a "Text" that comes before any "Speaker" or "Listener" lands in the generic
        // race's slot, because SlotIndex maps numbers outside the table there. Both values then
        // hold from phrase to phrase within the topic until another element changes them.
        m_speaker = -1;
        m_listener = -1;
        if (pugi::xml_attribute name = node.attribute("Name")) {
            m_topic->SetName(name.value());
        }
        return true;
    }

    bool for_each(pugi::xml_node& node) override {
        // An element without content is ignored together with its attributes, so <Speaker
        // Name="X"/> neither registers a race nor changes the speaker.
        if (node.type() != pugi::node_element || !node.first_child()) {
            return true;
        }
        if (IsNamed(node.name(), "Phrase")) {
            // The attribute is read when the walk enters the phrase, before its children, so it
            // already applies to the texts inside. A "Morality" child can still change the band
            // for the texts after it.
            if (pugi::xml_attribute morality = node.attribute("Morality")) {
                *m_band = std::atoi(morality.value());
            }
        }
        pugi::xml_node first = node.first_child();
        // Element nodes have an empty value in pugixml, so a container such as "Phrase" stops here
        // and only elements that start with text go on.
        if (*first.value() == '\0') {
            return true;
        }
        const char* text = first.value();
        if (IsNamed(node.name(), "Speaker")) {
            m_speaker = GetRaceIndex(node, std::atoi(text));
        } else if (IsNamed(node.name(), "Listener")) {
            m_listener = GetRaceIndex(node, std::atoi(text));
        } else if (IsNamed(node.name(), "Morality")) {
            *m_band = std::atoi(text);
        } else if (IsNamed(node.name(), "Text")) {
            // A text read under a band outside 0 to 2 is dropped. When two texts share a slot, the
            // later one replaces the earlier.
            if (*m_band >= 0 && *m_band <= 2) {
                if (CTopicPhrase* phrase = m_topic->PhraseSlot(m_speaker, m_listener, *m_band)) {
                    CTopicPhrase replacement;
                    replacement.SetText(text);
                    *phrase = replacement;
                }
            }
        }
        return true;
    }

private:
    CTopic* m_topic;
    int32_t* m_band;
    int32_t m_speaker = -1;
    int32_t m_listener = -1;
};

// The morality band a "Text" takes before any "Morality" is read; it then carries over from one
// phrase and topic to the next.
int32_t& CurrentBand() {
    static int32_t band = 1;
    return band;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Phrases and topics

void CTopicPhrase::SetText(const std::string& text) {
    m_text = text;
    m_tags.clear();
    // The search resumes one character after the opening bracket, not after the closing one, so
    // "[a[b]" gives the two tags "[a[b]" and "[b]". An opening bracket with no closing one after
    // it ends the search.
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        size_t close = text.find(']', open);
        if (close == std::string::npos) {
            break;
        }
        std::string tag = text.substr(open, close - open + 1);
        bool known = false;
        for (const std::string& seen : m_tags) {
            known = known || seen == tag;
        }
        if (!known) {
            m_tags.push_back(tag);
        }
    }
    m_alternatives.clear();
    if (text.find('#') != std::string::npos) {
        size_t start = 0;
        // "A##B#" gives "A" and "B". The comparison lets start equal the size after a trailing
        // "#"; the last piece is then empty and the loop ends. A text of nothing but "#" leaves no
        // alternatives, and GetRandomText returns it whole.
        while (start <= text.size()) {
            size_t hash = text.find('#', start);
            std::string piece = text.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
            if (!piece.empty()) {
                m_alternatives.push_back(piece);
            }
            if (hash == std::string::npos) {
                break;
            }
            start = hash + 1;
        }
    }
}

const char* CTopicPhrase::GetTextAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_alternatives.size()) {
        return nullptr;
    }
    return m_alternatives[static_cast<size_t>(index)].c_str();
}

const std::string& CTopicPhrase::GetRandomText() const {
    if (m_alternatives.empty()) {
        return m_text;
    }
    // A random number is drawn only when there are alternatives, so a plain text does not advance
    // the generator. The unsigned conversion keeps the index from being negative.
    return m_alternatives[static_cast<size_t>(RuntimeRand()) % m_alternatives.size()];
}

const std::string& CTopicPhrase::GetRandomText(RuntimeRandom& generator) const {
    if (m_alternatives.empty()) {
        return m_text;
    }
    return m_alternatives[static_cast<size_t>(generator.Next()) % m_alternatives.size()];
}

// At least one race is kept, so the table is never of size zero.
CTopic::CTopic(int32_t raceCount) : m_raceCount(raceCount > 0 ? raceCount : 1) {}

int64_t CTopic::SlotIndex(int32_t speaker, int32_t listener, int32_t band) const {
    if (band < 0 || band > 2) {
        return -1;
    }
    uint32_t count = static_cast<uint32_t>(m_raceCount);
    uint32_t generic = static_cast<uint32_t>(Races().genericRace);
    // The conversion to unsigned turns a negative race into a huge number, so one comparison sends
    // both -1 and numbers past the table to the generic race.
    uint32_t s = static_cast<uint32_t>(speaker) < count ? static_cast<uint32_t>(speaker) : generic;
    uint32_t l = static_cast<uint32_t>(listener) < count ? static_cast<uint32_t>(listener) : generic;
    // A generic race registered beyond this topic's table has no slot here.
    if (s >= count || l >= count) {
        return -1;
    }
    // With 15 races, speaker 2, listener 3 and band 1 give (2 * 15 + 3) * 3 + 1 = 100. Files and
    // lookups must agree on this formula and on the race numbers.
    return (static_cast<int64_t>(s) * count + l) * 3 + band;
}

CTopicPhrase* CTopic::GetPhrase(int32_t speaker, int32_t listener, int32_t band) {
    const int64_t slot = SlotIndex(speaker, listener, band);
    const auto found = slot >= 0 ? m_phrases.find(slot) : m_phrases.end();
    return found != m_phrases.end() ? &found->second : nullptr;
}

// Creates the slot when it is missing, unlike GetPhrase. The pointer stays valid while more slots
// are added, since an unordered_map does not move its elements.
CTopicPhrase* CTopic::PhraseSlot(int32_t speaker, int32_t listener, int32_t band) {
    const int64_t slot = SlotIndex(speaker, listener, band);
    return slot >= 0 ? &m_phrases[slot] : nullptr;
}

bool CTopic::NameEquals(const std::string& text) const {
    return strcasecmp(m_name.c_str(), text.c_str()) == 0;
}

TopicList& GameTopics() {
    static TopicList topics;
    return topics;
}

TopicList& ScenarioTopics() {
    static TopicList topics;
    return topics;
}

void ClearGameTopics() {
    // Destroys the topics, so pointers from FindTopic and the phrase lookups into this list must
    // not be used afterwards.
    GameTopics().clear();
}

void ClearScenarioTopics() {
    ScenarioTopics().clear();
}

void LoadTopics(TopicList& list, pugi::xml_node document, int32_t source) {
    RaceRegistry& races = Races();
    pugi::xml_node maxRaces = document.find_node([](pugi::xml_node node) {
        return node.type() == pugi::node_element && IsNamed(node.name(), "MaxNumRacesInFile");
    });
    if (maxRaces && maxRaces.first_child() && *maxRaces.first_child().value() != '\0') {
        int32_t count = std::atoi(maxRaces.first_child().value());
        // The count only grows: from 15, a file saying 12 changes nothing and one saying 20 raises
        // it. This has to come before the topics are made, because each takes its table size from
        // it; topics made earlier keep theirs.
        if (count >= races.raceCount) {
            races.raceCount = count;
        }
    }
    pugi::xml_node topics = document.find_node(
        [](pugi::xml_node node) { return node.type() == pugi::node_element && IsNamed(node.name(), "Topics"); });
    std::vector<pugi::xml_node> elements;
    if (topics) {
        topics.find_node([&elements](pugi::xml_node node) {
            if (node.type() == pugi::node_element && IsNamed(node.name(), "Topic")) {
                elements.push_back(node);
            }
            // Answering false each time makes find_node visit the whole subtree, so every "Topic"
            // is collected at whatever depth it sits.
            return false;
        });
    }
    for (pugi::xml_node element : elements) {
        auto topic = std::make_unique<CTopic>(races.raceCount);
        topic->source = source;
        CTopicParser parser(topic.get(), &CurrentBand());
        if (!element.traverse(parser)) {
            continue;
        }
        // The name is known only after the walk, so a dropped duplicate has still registered its
        // race names and may have changed the current band.
        bool known = false;
        for (const auto& other : list) {
            known = known || other->NameEquals(topic->GetName());
        }
        if (!known) {
            list.push_back(std::move(topic));
        }
    }
}

CTopic* FindTopic(const char* name, bool gameOnly) {
    if (name == nullptr) {
        return nullptr;
    }
    if (!gameOnly) {
        for (const auto& topic : ScenarioTopics()) {
            // The comparison here is exact, while LoadTopics ignores letter case when it looks for
            // duplicates. A topic stored as "Greeting" is not found as "greeting".
            if (topic->GetName() == name) {
                return topic.get();
            }
        }
    }
    for (const auto& topic : GameTopics()) {
        if (topic->GetName() == name) {
            return topic.get();
        }
    }
    return nullptr;
}

// Tries the exact slot of the scenario's topic first, then that of the game's topic, and last the
// game topic's generic pair in the same band. A slot without text counts as missing. The
// scenario's generic pair is not tried here.
CTopicPhrase* FindTopicPhrase(const char* name, int32_t speaker, int32_t listener, int32_t band) {
    if (CTopic* topic = FindTopic(name, false)) {
        CTopicPhrase* phrase = topic->GetPhrase(speaker, listener, band);
        if (phrase != nullptr && phrase->HasText()) {
            return phrase;
        }
    }
    CTopic* game = FindTopic(name, true);
    if (game == nullptr) {
        return nullptr;
    }
    CTopicPhrase* phrase = game->GetPhrase(speaker, listener, band);
    if (phrase != nullptr && phrase->HasText()) {
        return phrase;
    }
    int32_t generic = Races().genericRace;
    phrase = game->GetPhrase(generic, generic, band);
    return (phrase != nullptr && phrase->HasText()) ? phrase : nullptr;
}

CTopicPhrase* FindConversationPhrase(const char* name, int32_t speaker, int32_t listener, int32_t morality) {
    // Integer division gives band 2 for morality 0 to 39, 1 for 40 to 79 and 0 for 80 to 119;
    // morality 100 gives 2 - 2 = 0. From 120 on the band is negative and has no slot, so only the
    // tries in band 1 can succeed.
    int32_t band = 2 - morality / 40;
    int32_t generic = Races().genericRace;
    struct Try {
        int32_t speaker;
        int32_t listener;
        int32_t band;
        bool skipInBandOne;
    };
    // Each row goes through FindTopicPhrase, whose last resort is the game topic's generic pair in
    // that row's band. Such a phrase therefore answers before the later rows are reached.
    const Try tries[] = {
        {speaker, listener, band, false}, {speaker, listener, 1, true},     {speaker, generic, band, false},
        {speaker, generic, 1, true},      {generic, listener, band, false}, {generic, listener, 1, true},
        {generic, generic, band, false},  {generic, generic, 1, false},
    };
    for (const Try& attempt : tries) {
        // When the speaker's own band is 1, these rows would repeat the row just before them.
        if (attempt.skipInBandOne && band == 1) {
            continue;
        }
        if (CTopicPhrase* phrase = FindTopicPhrase(name, attempt.speaker, attempt.listener, attempt.band)) {
            return phrase;
        }
    }
    return nullptr;
}

int32_t RaceIndexOf(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    auto it = Races().numbers.find(name);
    return it == Races().numbers.end() ? -1 : it->second;
}

int32_t GenericRaceIndex() {
    return Races().genericRace;
}

int32_t TopicRaceCount() {
    return Races().raceCount;
}

void ResetTopicRaces() {
    // Brings back the default race numbers and count. Topics still in the lists keep slots
    // computed from the old numbers.
    Races() = RaceRegistry();
    CurrentBand() = 1;
}

bool ReplaceAllInString(std::string& text, const char* search, const char* replacement) {
    // An empty search text would match at every position and never finish, so it is refused.
    if (search == nullptr || replacement == nullptr || text.empty() || *search == '\0') {
        return false;
    }
    size_t searchLength = std::strlen(search);
    size_t replacementLength = std::strlen(replacement);
    bool replaced = false;
    // Searching on after the inserted text keeps a replacement that contains the search text from
    // looping: "x" replaced by "xy" turns "xx" into "xyxy".
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacementLength)) {
        text.replace(at, searchLength, replacement);
        replaced = true;
    }
    return replaced;
}

std::string ReplaceTagsInOnePass(const std::string& text,
                                 const std::vector<std::pair<std::string, std::string>>& fills) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const std::pair<std::string, std::string>* match = nullptr;
        // Only positions holding "[" are compared, so a placeholder that starts with another
        // character never matches. With [A] filled by "[B]" and [B] by "x", the text "[A] [B]"
        // becomes "[B] x".
        if (text[at] == '[') {
            for (const auto& fill : fills) {
                if (!fill.first.empty() && text.compare(at, fill.first.size(), fill.first) == 0) {
                    match = &fill;
                    break;
                }
            }
        }
        if (match != nullptr) {
            out += match->second;
            at += match->first.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

bool ReplaceNumberInString(std::string& text, const char* search, int32_t number) {
    std::string digits = std::to_string(number);
    return ReplaceAllInString(text, search, digits.c_str());
}
