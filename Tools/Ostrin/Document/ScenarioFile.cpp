/*
 * Reads a scenario from INI text and writes one back. Reading gathers the keys into one case-blind
 * lookup and fills a ScenarioData that already holds the missing-key defaults, converting
 * version-1 names and scales on the way, so that the values in memory are always in the current
 * form. Writing first collects all values in ScenarioWrites and then lays them over the existing
 * text, so a refused value stops the save before the file is touched. The check for cut files
 * joins both halves: it builds the text a save would produce and compares its keys with those
 * read.
 */
#include "ScenarioFile.h"

#include "OneLineText.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/IniDocument.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {
// INFO texts are read with a 5000-byte buffer, the single-line values with a 260-byte one.
constexpr size_t kInfoTextChars = 4999;
constexpr size_t kShortValueChars = 259;
constexpr int32_t kCurrentVersion = 2;
// Version-1 files keep intelligence on an eight-step scale.
constexpr int32_t kOldIntelligence[8] = {0, 2, 3, 4, 5, 6, 8, 9};
// An index into kOldIntelligence, not a value of the new scale: entry 3 is 4, the same
// intelligence that a newer file without the key gets.
constexpr int32_t kOldIntelligenceDefault = 3;

// Folds ASCII letters only, so the result does not depend on the locale and bytes of other
// characters stay as they are.
std::string FoldScenarioName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// The file's keys looked up by section and key without regard to case: the first key of a name
// wins, as a search from the top of the file finds it.
class ScenarioKeys {
public:
    explicit ScenarioKeys(const os::IniDocument& document) {
        for (const os::IniSection& section : document.Sections()) {
            // The line feed marks where the section ends; without it section "AB" with key "C" and
            // section "A" with key "BC" would share one entry.
            const std::string folded = FoldScenarioName(section.name) + '\n';
            for (const std::string& entry : section.entries) {
                // Split at the first equals sign, so a value may contain more of them: "a=b=c" is
                // key "a" with value "b=c". Entries without one are no keys and are passed over.
                const size_t equals = entry.find('=');
                if (equals != std::string::npos) {
                    // emplace leaves an entry that is already there alone, which is what makes the
                    // first key win; an assignment through operator[] would let the last one win.
                    m_values.emplace(folded + FoldScenarioName(entry.substr(0, equals)), entry.substr(equals + 1));
                }
            }
        }
    }

    // Null means the key is missing, while a key with nothing after its equals sign gives a
    // pointer to an empty string. The pointer leads into m_values, which does not change after
    // construction, so it lives as long as this object.
    const std::string* Find(std::string_view section, std::string_view key) const {
        auto found = m_values.find(FoldScenarioName(section) + '\n' + FoldScenarioName(key));
        return found == m_values.end() ? nullptr : &found->second;
    }

    // An optional sign and the leading decimal digits (0 when there are none); the default when
    // the key is missing or empty.
    int32_t Int(std::string_view section, std::string_view key, int32_t defaultValue) const {
        const std::string* text = Find(section, key);
        if (text == nullptr || text->empty()) {
            return defaultValue;
        }
        // Only a missing or empty value takes the default. "12abc" reads as 12, while "abc" or a
        // lone "-" reads as 0 even when the default is something else.
        size_t i = 0;
        bool negative = false;
        if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) {
            negative = (*text)[i] == '-';
            ++i;
        }
        // Unsigned arithmetic wraps as the 32-bit value it stands for.
        uint32_t value = 0;
        // Digits beyond 32 bits wrap instead of being refused: "4294967297" reads as 1.
        for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i) {
            value = value * 10u + static_cast<uint32_t>((*text)[i] - '0');
        }
        return static_cast<int32_t>(negative ? 0u - value : value);
    }

    // A missing key gives an empty string, and a longer value keeps its first maxChars bytes.
    std::string Text(std::string_view section, std::string_view key, size_t maxChars) const {
        const std::string* text = Find(section, key);
        std::string value = text ? *text : std::string();
        if (value.size() > maxChars) {
            value.resize(maxChars);
        }
        return value;
    }

private:
    std::unordered_map<std::string, std::string> m_values;
};

// The list is optional throughout the readers; with a null pointer the note is dropped.
void NoteScenarioWarning(std::vector<std::string>* warnings, std::string text) {
    if (warnings) {
        warnings->push_back(std::move(text));
    }
}

// The key a slot is read under: version-1 files name slot 0 "Human".
std::string SlotReadKey(int32_t slot, int32_t version) {
    // ReadTeams also uses this key as the name of the slot's relation section, so a version-1 file
    // keeps those relations under [Human].
    return slot == 0 && version < kCurrentVersion ? "Human" : ScenarioRaceKey(slot);
}

void ReadInfo(const ScenarioKeys& keys, ScenarioInfo& info) {
    // The length limit is applied to the text as it stands in the file, before its line-break
    // marks are turned into real line breaks, so the converted text can be longer than the limit.
    auto text = [&](const char* key) { return OneLineTextFromFile(keys.Text("INFO", key, kInfoTextChars)); };
    info.Description = text("Description");
    info.Details = text("Details");
    info.Title = text("Title");
    info.Image = text("Image");
    info.VictoryText = text("Victory");
    info.DefeatText = text("Defeat");
    info.PlayerRace = keys.Int("INFO", "PlayerRace", 0);
    info.Conversation = text("Conversation");
    info.IntroMovie = text("IntroScenePath");
    info.VictoryMovie = text("VictoryScenePath");
    // The file has no on/off key for the movies and the conversation; a path that is present is
    // what switches each of them on.
    info.IntroOn = !info.IntroMovie.empty();
    info.VictoryMovieOn = !info.VictoryMovie.empty();
    info.ConversationOn = !info.Conversation.empty();
}

void ReadTeams(const ScenarioKeys& keys, int32_t version, ScenarioTeams& teams) {
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        const size_t slot = static_cast<size_t>(s);
        const std::string key = SlotReadKey(s, version);
        teams.Team[slot] = keys.Int("TEAM", key, 0);
        teams.Active[slot] = keys.Int("ACTIVE", key, 0) != 0;
        // Names are numbered from 1 and slots from 0: slot 2 reads "TeamName3", or "Name3" in a
        // version-1 file.
        const std::string nameKey = (version >= kCurrentVersion ? "TeamName" : "Name") + std::to_string(s + 1);
        teams.Names[slot] = keys.Text("TEAM", nameKey, kShortValueChars);
        for (int32_t t = 0; t < kScenarioRaceSlots; ++t) {
            // Each race has a section of its own with one key per other race. A missing key reads
            // as value 0, which is index 0, "Unknown"; WriteTeams converts the index back.
            teams.Relation[slot][static_cast<size_t>(t)] =
                RelationIndexOfValue(keys.Int(key, SlotReadKey(t, version), 0));
        }
    }
}

void ReadRaces(const ScenarioKeys& keys, int32_t version, ScenarioData& data, std::vector<std::string>* warnings) {
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        const size_t slot = static_cast<size_t>(s);
        const std::string key = SlotReadKey(s, version);
        data.Agents[slot] = keys.Int("AGENTS", ScenarioRaceKey(s), 0);
        // The default is the value already in data, so this relies on MissingKeyScenarioData
        // having filled the slots before the call.
        data.Morality[slot] = keys.Int("MORALITY", key, data.Morality[slot]);
        if (version >= kCurrentVersion) {
            data.Intelligence[slot] = keys.Int("INTELLIGENCE", key, data.Intelligence[slot]);
            continue;
        }
        // The default here belongs to the old scale, since the number still goes through the
        // table: a missing key gives 3 and so 4, "Normal", and an old 7 becomes 9, "Incredible".
        const int32_t old = keys.Int("INTELLIGENCE", key, kOldIntelligenceDefault);
        if (old >= 0 && old < 8) {
            data.Intelligence[slot] = kOldIntelligence[old];
        } else {
            // Such a number cannot index the table, so it is replaced by the default and the
            // replaced number is kept in the warning.
            NoteScenarioWarning(warnings, "INTELLIGENCE " + key + " = " + std::to_string(old) +
                                              " lies outside the old scale 0-7; it reads as the default.");
            data.Intelligence[slot] = kOldIntelligence[kOldIntelligenceDefault];
        }
    }
}

void ReadUniverseAndRules(const ScenarioKeys& keys, int32_t version, ScenarioData& data) {
    for (int32_t i = 0; i < kScenarioUniverseSliders; ++i) {
        // The ship speed slider is the only one whose key differs in version-1 files.
        const char* key = i == kSliderShipSpeed && version < kCurrentVersion ? "Velocity" : ScenarioUniverseKey(i);
        data.Universe[static_cast<size_t>(i)] = keys.Int("UNIVERSE", key, 0);
    }
    ScenarioRules& rules = data.Rules;
    auto flag = [&](const char* key) { return keys.Int("RULES", key, 0) != 0; };
    rules.DisableMinor = flag("DisableMinor");
    rules.MinorColonize = flag("MinorColonize");
    rules.MinorInvade = flag("MinorInvade");
    rules.DisableRange = flag("DisableRange");
    rules.DisableEspionage = flag("DisableEspionage");
    rules.AllianceVictory = flag("AllianceVictory");
    rules.CulturalVictory = flag("CulturalVictory");
    rules.ResearchVictory = flag("ResearchVictory");
    rules.AITech = flag("AITech");
    rules.AscensionVictory = flag("AscensionVictory");
    // The default of -1 tells funds that were not given from funds of 0: "StartingFunds=0" sets
    // FundsGiven, while a missing key or a negative number clears it and leaves 0 in
    // StartingFunds.
    const int32_t funds = keys.Int("RULES", "StartingFunds", -1);
    rules.FundsGiven = funds >= 0;
    rules.StartingFunds = funds >= 0 ? funds : 0;
}

void ReadTechList(const ScenarioKeys& keys, const std::string& countKey, std::vector<ScenarioTech>& list,
                  std::vector<std::string>* warnings) {
    // The count stands under the list's own name and the entries under that name with a number
    // from 0: "Vodo_Starting" = 2 goes with "Vodo_Starting0" and "Vodo_Starting1".
    const int32_t count = keys.Int("TECHNOLOGY", countKey, 0);
    if (count > kMaxScenarioListEntries) {
        NoteScenarioWarning(warnings, "TECHNOLOGY " + countKey + " = " + std::to_string(count) + " is read as " +
                                          std::to_string(kMaxScenarioListEntries) + ".");
    }
    // The cap bounds the loop when a damaged count is huge: 20000 reads the first 10000 entries. A
    // negative count reads none.
    for (int32_t i = 0; i < std::min(count, kMaxScenarioListEntries); ++i) {
        std::string id = keys.Text("TECHNOLOGY", countKey + std::to_string(i), kShortValueChars);
        // Empty or missing entries are skipped, so the list can end up shorter than the count; a
        // save then writes the list's real size.
        if (!id.empty()) {
            list.push_back(ScenarioTech{std::move(id), {}});
        }
    }
}

void ReadTechs(const ScenarioKeys& keys, int32_t version, ScenarioData& data, std::vector<std::string>* warnings) {
    if (version >= kCurrentVersion) {
        for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
            ScenarioTechLists& lists = data.Techs[static_cast<size_t>(s)];
            ReadTechList(keys, std::string(ScenarioRaceKey(s)) + "_Starting", lists.Starting, warnings);
            ReadTechList(keys, std::string(ScenarioRaceKey(s)) + "_Restricted", lists.Restricted, warnings);
        }
        return;
    }
    // A version-1 file has a single pair of lists for all races; every slot gets its own copy,
    // which can then be edited separately.
    ScenarioTechLists shared;
    ReadTechList(keys, "Starting", shared.Starting, warnings);
    ReadTechList(keys, "Restricted", shared.Restricted, warnings);
    data.Techs.fill(shared);
}

void ReadEvents(const ScenarioKeys& keys, int32_t version, ScenarioData& data, std::vector<std::string>* warnings) {
    const int32_t count = keys.Int("EVENT", "count", 0);
    if (count > kMaxScenarioListEntries) {
        NoteScenarioWarning(warnings, "EVENT count = " + std::to_string(count) + " is read as " +
                                          std::to_string(kMaxScenarioListEntries) + ".");
    }
    for (int32_t i = 0; i < std::min(count, kMaxScenarioListEntries); ++i) {
        const std::string section = "EVENT" + std::to_string(i);
        const int32_t kind = keys.Int(section, "type", -1);
        // Tested before the range of the type, because a missing section also gives kind -1 and
        // would otherwise be reported as a wrong type. Either key is enough for the section to
        // count as present.
        if (keys.Find(section, "type") == nullptr && keys.Find(section, "description") == nullptr) {
            NoteScenarioWarning(warnings, "[" + section + "] is missing, though [EVENT] count is " +
                                              std::to_string(count) + "; the file may be cut short.");
            continue;
        }
        // kind selects the case below and the record that is built, so an unknown one is dropped
        // here. The events after it move up, and a save numbers them anew.
        if (kind < 0 || kind >= kWinLoseKindCount) {
            NoteScenarioWarning(warnings,
                                section + " has no event type 0-7 (" + std::to_string(kind) + "); it is left out.");
            continue;
        }
        CWinLoseEvent event(kind);
        // A number the section does not have reads as 0.
        auto number = [&](const char* key) { return keys.Int(section, key, 0); };
        event.Race = number("race");
        event.Outcome = number("outcome");
        switch (kind) {
        case kWinLosePlanetOwnership:
            event.Planet = keys.Text(section, version >= kCurrentVersion ? "planet" : "star", kShortValueChars);
            break;
        case kWinLoseRelations:
            event.Relation = number("relation");
            event.Comparison = number("op");
            break;
        case kWinLoseAgents:
            // "agents" holds 1 .. 4; the record keeps the index.
            event.AgentIndex = static_cast<int32_t>(static_cast<int64_t>(number("agents")) - 1);
            event.Planet = keys.Text(section, "planet", kShortValueChars);
            break;
        case kWinLoseShipSector:
            event.X = number("sectorX");
            event.Y = number("sectorY");
            break;
        case kWinLoseTeamElimination:
            // This kind is about a team, not a race, so the value read above is replaced;
            // WriteRest writes no race for it either. Star elimination below does the same.
            event.Race = -1;
            event.Team = number("teamNum");
            break;
        case kWinLoseStarElimination:
            event.Race = -1;
            event.Planet = keys.Text(section, "planet", kShortValueChars);
            break;
        case kWinLoseShipTile:
            event.X = number("tileX");
            event.Y = number("tileY");
            break;
        default:
            break;
        }
        event.Description = keys.Text(section, "description", kShortValueChars);
        data.Events.push_back(std::move(event));
    }
}

// Fills the defaults first, since several readers leave them in place for missing keys, and reads
// the version before the parts whose key names or scales depend on it.
ScenarioData ReadScenarioDocument(const os::IniDocument& document, std::vector<std::string>* warnings) {
    const ScenarioKeys keys(document);
    ScenarioData data = MissingKeyScenarioData();
    // A file without a version counts as version 1. Numbers above 2 are read like version 2,
    // because the readers only ask whether the version is below or at least kCurrentVersion.
    const int32_t version = keys.Int("INFO", "Version", 1);
    ReadInfo(keys, data.Info);
    ReadTeams(keys, version, data.Teams);
    ReadRaces(keys, version, data, warnings);
    ReadUniverseAndRules(keys, version, data);
    ReadTechs(keys, version, data, warnings);
    ReadEvents(keys, version, data, warnings);
    return data;
}

// In an INI file a line break ends the value, and the rest of the text would be read as a line of
// its own, perhaps as another key.
bool HoldsScenarioLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// The writes of a save, in the file's order.
class ScenarioWrites {
public:
    void Add(std::string_view section, std::string_view key, std::string value) {
        if (HoldsScenarioLineBreak(value)) {
            // The flag stays set and collecting goes on, so the Write functions need no error
            // path; BuildScenarioText asks Refused once at the end.
            m_refused = true;
        }
        m_writes.push_back(os::IniWrite{std::string(section), std::string(key), std::move(value)});
    }
    void Add(std::string_view section, std::string_view key, int32_t value) {
        Add(section, key, std::to_string(value));
    }
    // Writes 1 or 0. Pass text values as std::string: a bare string literal converts to bool
    // before it converts to std::string, so it would end up here and be written as 1.
    void Add(std::string_view section, std::string_view key, bool value) { Add(section, key, value ? 1 : 0); }

    const std::vector<os::IniWrite>& Writes() const { return m_writes; }
    bool Refused() const { return m_refused; }

private:
    std::vector<os::IniWrite> m_writes;
    bool m_refused = false;
};

void WriteInfo(const ScenarioInfo& info, ScenarioWrites& out) {
    // The current version whatever the file was read as, which fits because the readers have
    // already converted older values. Saving a version-1 scenario therefore upgrades it.
    out.Add("INFO", "Version", kCurrentVersion);
    // The texts go through OneLineTextToFile because a raw line break in any of them would make
    // ScenarioWrites refuse the whole save.
    out.Add("INFO", "Description", OneLineTextToFile(info.Description));
    out.Add("INFO", "Details", OneLineTextToFile(info.Details));
    out.Add("INFO", "Title", OneLineTextToFile(info.Title));
    out.Add("INFO", "Image", OneLineTextToFile(info.Image));
    out.Add("INFO", "Victory", OneLineTextToFile(info.VictoryText));
    out.Add("INFO", "Defeat", OneLineTextToFile(info.DefeatText));
    out.Add("INFO", "PlayerRace", info.PlayerRace);
    out.Add("INFO", "Conversation", OneLineTextToFile(info.Conversation));
    out.Add("INFO", "IntroScenePath", OneLineTextToFile(info.IntroMovie));
    out.Add("INFO", "VictoryScenePath", OneLineTextToFile(info.VictoryMovie));
}

void WriteTeams(const ScenarioTeams& teams, ScenarioWrites& out) {
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        const size_t slot = static_cast<size_t>(s);
        const char* key = ScenarioRaceKey(s);
        out.Add("TEAM", key, teams.Team[slot]);
        out.Add("ACTIVE", key, teams.Active[slot]);
        out.Add("TEAM", "TeamName" + std::to_string(s + 1), teams.Names[slot]);
        for (int32_t t = 0; t < kScenarioRaceSlots; ++t) {
            // Teams holds list indexes, so they are turned back into file values here: "Ally" is
            // 10 in memory and 9 in the file.
            out.Add(key, ScenarioRaceKey(t), RelationValueOfIndex(teams.Relation[slot][static_cast<size_t>(t)]));
        }
    }
}

// The set and order of the keys written also matter to NoteCutScenarioText, which takes a file
// whose keys are just the start of this order for a cut one. A key added at the very end can make
// whole files from before the change look cut short.
void WriteRest(const ScenarioData& data, ScenarioWrites& out) {
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        out.Add("AGENTS", ScenarioRaceKey(s), data.Agents[static_cast<size_t>(s)]);
    }
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        out.Add("MORALITY", ScenarioRaceKey(s), data.Morality[static_cast<size_t>(s)]);
        out.Add("INTELLIGENCE", ScenarioRaceKey(s), data.Intelligence[static_cast<size_t>(s)]);
    }
    for (int32_t i = 0; i < kScenarioUniverseSliders; ++i) {
        out.Add("UNIVERSE", ScenarioUniverseKey(i), data.Universe[static_cast<size_t>(i)]);
    }
    const ScenarioRules& rules = data.Rules;
    out.Add("RULES", "DisableMinor", rules.DisableMinor);
    out.Add("RULES", "MinorColonize", rules.MinorColonize);
    out.Add("RULES", "MinorInvade", rules.MinorInvade);
    out.Add("RULES", "DisableRange", rules.DisableRange);
    out.Add("RULES", "DisableEspionage", rules.DisableEspionage);
    // -1 stands for funds that were not given, and ReadUniverseAndRules turns any negative number
    // back into that state.
    out.Add("RULES", "StartingFunds", rules.FundsGiven ? rules.StartingFunds : -1);
    out.Add("RULES", "AllianceVictory", rules.AllianceVictory);
    out.Add("RULES", "CulturalVictory", rules.CulturalVictory);
    out.Add("RULES", "ResearchVictory", rules.ResearchVictory);
    out.Add("RULES", "AITech", rules.AITech);
    out.Add("RULES", "AscensionVictory", rules.AscensionVictory);
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        const ScenarioTechLists& lists = data.Techs[static_cast<size_t>(s)];
        // The pairs hold pointers, so neither list is copied.
        for (auto [suffix, list] :
             {std::pair{"_Starting", &lists.Starting}, std::pair{"_Restricted", &lists.Restricted}}) {
            const std::string key = ScenarioRaceKey(s) + std::string(suffix);
            // The count comes from the list itself and goes ahead of its entries, in the layout
            // ReadTechList expects.
            out.Add("TECHNOLOGY", key, static_cast<int32_t>(list->size()));
            for (size_t i = 0; i < list->size(); ++i) {
                out.Add("TECHNOLOGY", key + std::to_string(i), (*list)[i].ID);
            }
        }
    }
    // ReadEvents goes no further than this count, so an EVENT section with a higher number in the
    // existing text is not read.
    out.Add("EVENT", "count", static_cast<int32_t>(data.Events.size()));
    for (size_t i = 0; i < data.Events.size(); ++i) {
        const CWinLoseEvent& event = data.Events[i];
        const std::string section = "EVENT" + std::to_string(i);
        out.Add(section, "type", event.Kind);
        // The keys of each kind match what ReadEvents takes for it, so a change in one switch
        // needs the same change in the other.
        switch (event.Kind) {
        case kWinLosePlanetOwnership:
            out.Add(section, "race", event.Race);
            out.Add(section, "planet", event.Planet);
            out.Add(section, "outcome", event.Outcome);
            break;
        case kWinLoseRaceElimination:
            out.Add(section, "race", event.Race);
            out.Add(section, "outcome", event.Outcome);
            break;
        case kWinLoseRelations:
            out.Add(section, "race", event.Race);
            out.Add(section, "outcome", event.Outcome);
            out.Add(section, "relation", event.Relation);
            out.Add(section, "op", event.Comparison);
            break;
        case kWinLoseAgents:
            out.Add(section, "race", event.Race);
            out.Add(section, "outcome", event.Outcome);
            // Widened before 1 is added so that the largest index cannot overflow: 2147483647 is
            // written as 2147483648, which Int wraps and ReadEvents turns back into the same
            // index.
            out.Add(section, "agents", std::to_string(static_cast<int64_t>(event.AgentIndex) + 1));
            out.Add(section, "planet", event.Planet);
            break;
        case kWinLoseShipSector:
        case kWinLoseShipTile: {
            // Both kinds keep their position in X and Y; only the key names tell sectors from
            // tiles.
            const bool sector = event.Kind == kWinLoseShipSector;
            out.Add(section, "race", event.Race);
            out.Add(section, "outcome", event.Outcome);
            out.Add(section, sector ? "sectorX" : "tileX", event.X);
            out.Add(section, sector ? "sectorY" : "tileY", event.Y);
            break;
        }
        case kWinLoseTeamElimination:
            out.Add(section, "teamNum", event.Team);
            out.Add(section, "outcome", event.Outcome);
            break;
        case kWinLoseStarElimination:
            out.Add(section, "planet", event.Planet);
            out.Add(section, "outcome", event.Outcome);
            break;
        default:
            break;
        }
        out.Add(section, "description", event.Description);
    }
}
} // namespace

namespace {
// A key of a scenario text, in the text's order.
struct ScenarioEntry {
    std::string section;
    std::string key;
};

// Unlike ScenarioKeys this keeps the order and any repeated keys, since the comparison for cut
// files works by position.
std::vector<ScenarioEntry> ScenarioEntries(const os::IniDocument& document) {
    std::vector<ScenarioEntry> entries;
    for (const os::IniSection& section : document.Sections()) {
        for (const std::string& entry : section.entries) {
            const size_t equals = entry.find('=');
            if (equals != std::string::npos) {
                entries.push_back({section.name, entry.substr(0, equals)});
            }
        }
    }
    return entries;
}

bool SameScenarioEntry(const ScenarioEntry& a, const ScenarioEntry& b) {
    return FoldScenarioName(a.section) == FoldScenarioName(b.section) &&
           FoldScenarioName(a.key) == FoldScenarioName(b.key);
}

// "[RULES] lacks A, B and 3 more; [TECHNOLOGY] and [EVENT] are missing": the keys an editor's
// file of these values would hold after the ones read.
std::string DescribeMissingScenarioParts(const std::vector<ScenarioEntry>& missing, const std::string& lastSection) {
    constexpr size_t kNamedKeys = 4;
    std::vector<std::string> keys;
    std::vector<std::string> sections;
    for (const ScenarioEntry& entry : missing) {
        // Keys are named one by one only for the section the file stops in; of the later sections
        // just the names are given.
        if (FoldScenarioName(entry.section) == FoldScenarioName(lastSection)) {
            keys.push_back(entry.key);
        } else if (sections.empty() || FoldScenarioName(sections.back()) != FoldScenarioName(entry.section)) {
            sections.push_back(entry.section);
        }
    }
    auto list = [](const std::vector<std::string>& names, size_t shown, const char* open, const char* close) {
        std::string text;
        const size_t named = std::min(names.size(), shown);
        for (size_t i = 0; i < named; ++i) {
            // The word "and" goes before the last name only when all names are shown: three names
            // give "A, B and C", while seven with four shown give "A, B, C, D and 3 more".
            text += (i == 0 ? "" : (i + 1 == named && named == names.size() ? " and " : ", "));
            text += open + names[i] + close;
        }
        if (names.size() > named) {
            text += " and " + std::to_string(names.size() - named) + " more";
        }
        return text;
    };
    std::string text;
    if (!keys.empty()) {
        text = "[" + lastSection + "] lacks " + list(keys, kNamedKeys, "", "");
    }
    if (!sections.empty()) {
        constexpr size_t kNamedSections = 6;
        text += (text.empty() ? "" : "; ") + list(sections, kNamedSections, "[", "]") +
                (sections.size() == 1 ? " is missing" : " are missing");
    }
    return text;
}

// A file the editor wrote holds every section and key of its values in a fixed order; one whose
// keys are the start of that order, and no more, was cut short (at a line end, so that it still
// reads as a whole INI file). The keys it lacks read as their defaults; the warning names them.
void NoteCutScenarioText(const os::IniDocument& document, const ScenarioData& data,
                         std::vector<std::string>* warnings) {
    std::string whole;
    // The expected text is built from the values just read and on an empty base, so it holds the
    // editor's own keys and nothing else. Without a list to warn in, the work is skipped.
    if (warnings == nullptr || !BuildScenarioText({}, data, whole)) {
        return;
    }
    os::IniDocument written;
    written.Parse(whole);
    const std::vector<ScenarioEntry> expected = ScenarioEntries(written);
    const std::vector<ScenarioEntry> present = ScenarioEntries(document);
    const std::vector<std::string> sections = document.SectionNames();
    // A file of the INFO heading alone was cut right after it.
    const bool headingOnly = present.empty() && sections.size() == 1 && FoldScenarioName(sections[0]) == "info";
    // Only keys are compared, so changed values do not matter, but an added, removed or moved key
    // within the part that is present means no warning. The size test must come before std::equal,
    // which steps through expected for as many entries as present has.
    if ((present.empty() && !headingOnly) || present.size() >= expected.size() ||
        !std::equal(present.begin(), present.end(), expected.begin(), SameScenarioEntry)) {
        return;
    }
    // The entries match up to the size of present, so what is missing is the tail: with 120 keys
    // read of 300 expected, the last 180.
    const std::vector<ScenarioEntry> missing(expected.begin() + static_cast<std::ptrdiff_t>(present.size()),
                                             expected.end());
    // With the heading alone present is empty and back() must not be called, so the name comes
    // from the section list.
    const std::string lastSection = headingOnly ? sections[0] : present.back().section;
    const std::string after =
        headingOnly ? "its [" + lastSection + "] heading" : "[" + lastSection + "] " + present.back().key;
    NoteScenarioWarning(warnings, "The file ends early, as if cut short after " + after + ": " +
                                      DescribeMissingScenarioParts(missing, lastSection) +
                                      ". What it lacks reads as the defaults; a save writes the scenario whole.");
}
} // namespace

ScenarioData ReadScenarioText(std::string_view text, std::vector<std::string>* warnings) {
    os::IniDocument document;
    document.Parse(text);
    ScenarioData data = ReadScenarioDocument(document, warnings);
    // Runs last because it needs the finished data, so its note follows the warnings about single
    // values.
    NoteCutScenarioText(document, data, warnings);
    return data;
}

ScenarioData ReadScenarioFile(const std::string& path, std::vector<std::string>* warnings) {
    os::IniDocument document;
    document.Load(path);
    ScenarioData data = ReadScenarioDocument(document, warnings);
    NoteCutScenarioText(document, data, warnings);
    return data;
}

bool BuildScenarioText(std::string_view existing, const ScenarioData& data, std::string& text) {
    ScenarioWrites writes;
    WriteInfo(data.Info, writes);
    WriteTeams(data.Teams, writes);
    WriteRest(data, writes);
    // Checked before anything is assigned to text, so a refusal leaves the caller's string
    // unchanged.
    if (writes.Refused()) {
        return false;
    }
    os::IniDocument document;
    document.Parse(existing);
    // The technologies are written whole: entries of a longer list must not survive.
    document.RemoveSection("TECHNOLOGY");
    // Laid over the parsed text after the old technologies are gone, so keys the editor does not
    // write stay in the file while its own are updated.
    document.SetValues(writes.Writes());
    text = document.ToText();
    return true;
}

bool WriteScenarioFile(const std::string& path, const ScenarioData& data) {
    std::string existing;
    // The path as the resolver finds it: a file there under another letter case keeps its other keys.
    if (os::FileExists(path) && !os::ReadWholeFile(path, existing)) {
        // Going on without the old text would lose the keys the editor does not know, so a file
        // that is there but cannot be read fails the save. When there is no file, existing stays
        // empty and the new one holds only the editor's keys.
        return false;
    }
    std::string text;
    if (!BuildScenarioText(existing, data, text)) {
        return false;
    }
    // Replaces the file in one step, so a failed write does not leave a half-written scenario in
    // place of the old one.
    return os::WriteFileAtomically(path, text);
}
