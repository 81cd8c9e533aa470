// Scenarios: the scenario file, its image in saved games and the lookups the new game, the
// victory check and the mission screen make.
#include "Saves/Scenario.h"

#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Platform/Os/IniDocument.h"
#include "Rules/Topics.h"
#include "Saves/DefinitionFile.h"

#include "Saves/ScenarioEvents.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {
// The position in this table is the slot number. The same names serve as keys in the TEAM, ACTIVE,
// MORALITY and INTELLIGENCE sections and as headings of the relation sections, so reordering them
// would attach the settings of existing files to other races.
constexpr const char* kSlotKeys[kScenarioSlots] = {"Veduza", "Dividez", "Vodadoda", "Zeriru",    "Zuzeza",
                                                   "Ruv",    "Vodo",    "Vorev",    "Redivo",    "Ravavuz",
                                                   "Zirude", "Zerar",   "Custom",   "KeshVarins"};
// Position of "KeshVarins" in kSlotKeys. Their settings are stored there too, unless the file has
// no "Zerar" key under ACTIVE; SlotOfKey makes the switch.
constexpr int32_t kKeshVarinKeySlot = 13;
// The slot that keeps the KeshVarins' settings in files without a "Zerar" slot.
constexpr int32_t kZerarSlot = 11;
// The ascension points that win when the file names no other number.
constexpr int32_t kDefaultAscensionPointsToWin = 1000;
// Files from this version on name technologies per race and agents per slot.
constexpr int32_t kFileVersion2 = 2;
// Saved games before this version keep no title, image, scene paths or conversation.
constexpr int32_t kVersionScenarioTexts = 48;
// Saved games before this version keep neither the KeshVarins' slot nor the ascension target: a
// scenario read from them has a new scenario's (13 and 1000).
constexpr int32_t kVersionScenarioTargets = 74;
// Texts of single fields keep at most this many characters.
constexpr size_t kShortTextChars = 259;
// Universe settings the file fills.
constexpr int32_t kUniverseShipSpeed = 3;
constexpr int32_t kUniverseMorale = 4;
constexpr int32_t kUniversePopulationGrowth = 5;
constexpr int32_t kUniverseShipCost = 7;
constexpr int32_t kUniverseTechRate = 8;
constexpr int32_t kUniverseInfluence = 9;
constexpr int32_t kUniverseStarbaseLimit = 28;
// Lists of a scenario image: each entry takes at least its count word.
constexpr uint32_t kMinEntryBytes = 4;

// Counterpart of ReadBlock, which expects the table's width in bytes ahead of the values. Changing
// the length of an array therefore changes the image, and ReadBlock refuses images written with
// the old length.
template <size_t N> void WriteBlock(ImageWriter& out, const std::array<int32_t, N>& values) {
    out.Table(values.data(), N);
}

// The width counts bytes, not values: a table of 14 settings must announce 56. The caller has to
// stop on false, because the reader then no longer stands at the start of the next field.
template <size_t N> bool ReadBlock(ImageReader& in, std::array<int32_t, N>& values) {
    // A block of another width than the table is refused rather than read into it.
    uint32_t width = 0;
    if (!in.UInt(width) || width != N * 4) {
        return false;
    }
    return in.ReadValues(values.data(), N, width);
}

// The count is read together with the least size an entry can have, before the list is sized from
// it. If a text fails midway, the list already has its full length and the entries not reached are
// empty.
bool ReadTexts(ImageReader& in, std::vector<std::string>& texts) {
    uint32_t count = 0;
    if (!in.ReadCount(count, kMinEntryBytes)) {
        return false;
    }
    texts.assign(count, {});
    for (std::string& text : texts) {
        if (!in.Text(text)) {
            return false;
        }
    }
    return true;
}

// Writes the count and then each text, the layout ReadTexts takes back. An empty list is just a
// count of 0.
void WriteTexts(ImageWriter& out, const std::vector<std::string>& texts) {
    out.Int(static_cast<int32_t>(texts.size()));
    for (const std::string& text : texts) {
        out.Text(text);
    }
}
} // namespace

// Gives the key under which a file names a slot. Only slot 0 depends on the version: "Human" in
// version 1 and "Veduza" from version 2 on. A slot outside the table gives an empty key instead of
// reading past its end.
const char* ScenarioSlotKey(int32_t slot, int32_t fileVersion) {
    if (slot < 0 || slot >= kScenarioSlots) {
        return "";
    }
    if (slot == 0 && fileVersion < kFileVersion2) {
        return "Human";
    }
    return kSlotKeys[slot];
}

// These values hold only until a file or an image is read. LoadDefinition does not fall back on
// them: a race without a MORALITY key gets 0 there, not 5.
CScenario::CScenario() {
    m_victoryRules.fill(1);
    m_morality.fill(5);
    m_intelligence.fill(3);
}

CScenario::~CScenario() = default;

// Turns a slot's place in kSlotKeys into the place where its settings are stored. Only 13 can
// change: in a file without a "Zerar" key it becomes 11, and other slots map to themselves.
// m_keshVarinSlot must be settled before this is called.
int32_t CScenario::SlotOfKey(int32_t slot) const {
    return slot == kKeshVarinKeySlot ? m_keshVarinSlot : slot;
}

// Fills the scenario from a scenario file. Missing keys take the defaults given here, so the order
// of sections in the file does not matter, but the order of steps below does: the KeshVarins' slot
// has to be known before events and slots are read.
bool CScenario::LoadDefinition(const std::string& path) {
    m_filePath = path;
    std::strncpy(m_baseName, BaseNameOf(path).c_str(), sizeof(m_baseName) - 1);
    DefinitionFile file;
    file.Load(path);
    // A file without a version counts as version 1, and one with a higher number than 2 is read by
    // the rules of version 2.
    const int32_t fileVersion = std::min(file.GetInt("INFO", "Version", 1), kFileVersion2);
    // A player race outside the slots is refused for slot 0.
    m_playerRace = file.GetInt("INFO", "PlayerRace", 0);
    if (m_playerRace < 0 || m_playerRace >= kScenarioSlots) {
        DebugError("Scenario %s: PlayerRace %d is not a race slot; slot 0 plays.", path.c_str(), m_playerRace);
        m_playerRace = 0;
    }
    m_title = file.HasKey("INFO", "Title") ? ReplacePipesWithNewlines(file.GetText("INFO", "Title"))
                                           : MakeTitleFromFileName(m_baseName);
    m_image = ReplacePipesWithNewlines(file.GetText("INFO", "Image"));
    m_introScene = ReplacePipesWithNewlines(file.GetText("INFO", "IntroScenePath"));
    m_victoryScene = ReplacePipesWithNewlines(file.GetText("INFO", "VictoryScenePath"));
    m_conversation = ReplacePipesWithNewlines(file.GetText("INFO", "Conversation"));
    m_description = ReplacePipesWithNewlines(file.GetText("INFO", "Description"));
    m_victoryText = ReplacePipesWithNewlines(file.GetText("INFO", "Victory"));
    m_defeatText = ReplacePipesWithNewlines(file.GetText("INFO", "Defeat"));

    // Only the value 1 switches these flags on; 2 or -1 counts as off, just like a missing key.
    m_minorColonize = file.GetInt("RULES", "MinorColonize", 0) == 1;
    m_minorInvade = file.GetInt("RULES", "MinorInvade", 0) == 1;
    m_rangeDisabled = file.GetInt("RULES", "DisableRange", 0) == 1;
    m_minorRacesDisabled = file.GetInt("RULES", "DisableMinor", 0) == 1;
    m_espionageDisabled = file.GetInt("RULES", "DisableEspionage", 0) == 1;
    static constexpr const char* kVictoryKeys[kScenarioVictoryRules - 1] = {
        "CulturalVictory", "ResearchVictory", "AllianceVictory", "AITech", "AscensionVictory"};
    // These five rules are off unless the file names them, while Conquest below is on unless the
    // file turns it off. A file that names none of them ends with 0, 0, 0, 0, 0, 1.
    for (int32_t i = 0; i < kScenarioVictoryRules - 1; ++i) {
        m_victoryRules[static_cast<size_t>(i)] = file.GetInt("RULES", kVictoryKeys[i], 0);
    }
    m_victoryRules[5] = file.GetInt("RULES", "Conquest", 1);
    m_ascensionPointsToWin = file.GetInt("RULES", "AscensionPointsToWin", kDefaultAscensionPointsToWin);
    // Must come before ReadEvents and ReadSlots: the first compares each event's race with this
    // slot, the second stores the KeshVarins' settings and relations in it.
    if (!file.HasKey("ACTIVE", "Zerar")) {
        m_keshVarinSlot = kZerarSlot;
    }

    ReadEvents(file, fileVersion);
    ReadSlots(file, fileVersion);

    // Only the seven settings named here are written; the other entries of m_universe keep what
    // they held. Version 1 files call the ship speed "Velocity".
    m_universe[kUniverseTechRate] = file.GetInt("UNIVERSE", "TechRate", 0);
    m_universe[kUniversePopulationGrowth] = file.GetInt("UNIVERSE", "PopulationGrowth", 0);
    m_universe[kUniverseMorale] = file.GetInt("UNIVERSE", "Morale", 0);
    m_universe[kUniverseShipCost] = file.GetInt("UNIVERSE", "ShipCost", 0);
    m_universe[kUniverseStarbaseLimit] = file.GetInt("UNIVERSE", "StarbaseLimit", 0);
    m_universe[kUniverseInfluence] = file.GetInt("UNIVERSE", "Influence", 0);
    m_universe[kUniverseShipSpeed] =
        file.GetInt("UNIVERSE", fileVersion >= kFileVersion2 ? "ShipSpeed" : "Velocity", 0);

    m_startingTechs.clear();
    m_restrictedTechs.clear();
    // Version 2 names technologies per race (read when the scenario is applied); version 1
    // keeps two lists for every race.
    if (fileVersion < kFileVersion2) {
        for (auto [key, list] :
             {std::pair{"Starting", &m_startingTechs}, std::pair{"Restricted", &m_restrictedTechs}}) {
            // The plain key holds the count and the numbered keys the names, starting at 0:
            // "Starting" = 2 is followed by "Starting0" and "Starting1". The clamp turns a
            // negative count into 0 and keeps a huge one from running the loop for long.
            const int32_t count = std::clamp(file.GetInt("TECHNOLOGY", key, 0), 0, 10000);
            for (int32_t i = 0; i < count; ++i) {
                std::string name =
                    file.GetText("TECHNOLOGY", std::string(key) + std::to_string(i), {}, kShortTextChars);
                // A gap in the numbering is skipped, so the list can be shorter than the count and
                // a name's index need not match the number in its key.
                if (!name.empty()) {
                    list->push_back(name);
                }
            }
        }
    }
    return true;
}

// Builds the events from the sections EVENT0, EVENT1 and so on, up to the count in EVENT. The
// common fields are read for each event, then the switch reads those of its kind. List order
// matters later, because FindMetEvent returns the first event that is met.
void CScenario::ReadEvents(const DefinitionFile& file, int32_t fileVersion) {
    m_events.clear();
    const int32_t count = std::clamp(file.GetInt("EVENT", "count", 0), 0, 10000);
    for (int32_t i = 0; i < count; ++i) {
        const std::string section = "EVENT" + std::to_string(i);
        // The default -1 is no event type, so a missing section or a section without a type is
        // left out instead of passing for type 0.
        const int32_t kind = file.GetInt(section, "type", -1);
        std::unique_ptr<CXREvent> event = CreateScenarioEvent(kind);
        if (!event) {
            DebugError("Scenario %s: %s has no event type 0-7; it is left out.", m_filePath.c_str(), section.c_str());
            continue;
        }
        int32_t race = file.GetInt(section, "race", 0);
        // Events name the KeshVarin slot by the race id the game gives the KeshVarins.
        if (race == m_keshVarinSlot) {
            // Without a "Zerar" key the slot is 11, so race=11 is replaced here while race=13
            // stays 13. With the key it is the other way round.
            race = kKeshVarinRaceId;
        }
        event->race = race;
        event->outcome = file.GetInt(section, "outcome", 0);
        // Reads a short text of the current event: empty when the key is missing, cut at
        // kShortTextChars otherwise. The description below is read without that limit.
        auto text = [&](const char* key) { return file.GetText(section, key, {}, kShortTextChars); };
        switch (kind) {
        case kEventPlanetOwner:
            static_cast<CPlanetOwnerEvent&>(*event).planetName = text(fileVersion >= kFileVersion2 ? "planet" : "star");
            break;
        case kEventRelation: {
            auto& relation = static_cast<CDiploRelationEvent&>(*event);
            relation.relationLevel = file.GetInt(section, "relation", 0);
            relation.comparison = file.GetInt(section, "op", 0);
            break;
        }
        case kEventAgents: {
            auto& agents = static_cast<CAgentNumEvent&>(*event);
            agents.agentCount = file.GetInt(section, "agents", 0);
            agents.planetName = text("planet");
            break;
        }
        // This kind and the next share one class and differ only in the keys their position is
        // read from: a sector here, a tile there.
        case kEventShipInSector:
            static_cast<CShipLocationEvent&>(*event).column = file.GetInt(section, "sectorX", 0);
            static_cast<CShipLocationEvent&>(*event).row = file.GetInt(section, "sectorY", 0);
            break;
        case kEventShipOnTile:
            static_cast<CShipLocationEvent&>(*event).column = file.GetInt(section, "tileX", 0);
            static_cast<CShipLocationEvent&>(*event).row = file.GetInt(section, "tileY", 0);
            break;
        case kEventTeamEliminated: {
            auto& team = static_cast<CTeamElimEvent&>(*event);
            team.teamNumber = file.GetInt(section, "teamNum", 0);
            // The event is handed this scenario in addition to its own fields. Load does the same
            // after reading an image, so a new way of creating these events has to do it as well.
            team.SetScenario(this);
            break;
        }
        case kEventStarDestroyed:
            static_cast<CStarElimEvent&>(*event).planetName = text("planet");
            break;
        // Kinds without a case have only the common fields: race, outcome and description.
        default:
            break;
        }
        event->description = file.GetText(section, "description");
        m_events.push_back(std::move(event));
    }
}

// Reads the settings of each slot and the relations between slots. The teams come first and in a
// loop of their own, because the relations of a pair need the team of both sides.
void CScenario::ReadSlots(const DefinitionFile& file, int32_t fileVersion) {
    m_teams.clear();
    m_teamNames.clear();
    for (int32_t slot = 0; slot < kScenarioSlots; ++slot) {
        m_teams.push_back(file.GetInt("TEAM", ScenarioSlotKey(slot, fileVersion), 0));
        // Team names are numbered from 1 while slots start at 0: slot 0 reads "TeamName1" in
        // version 2 and "Name1" in version 1.
        const std::string key = (fileVersion >= kFileVersion2 ? "TeamName" : "Name") + std::to_string(slot + 1);
        m_teamNames.push_back(file.GetText("TEAM", key, {}, kShortTextChars));
    }
    // The ascending order matters when the KeshVarins are stored in slot 11. Key slot 11 first
    // writes the defaults of the missing "Zerar" key there, then key slot 13 overwrites them with
    // the KeshVarins' values.
    for (int32_t slot = 0; slot < kScenarioSlots; ++slot) {
        const char* key = ScenarioSlotKey(slot, fileVersion);
        const size_t stored = static_cast<size_t>(SlotOfKey(slot));
        m_active[stored] = file.GetInt("ACTIVE", key, 0);
        m_morality[stored] = file.GetInt("MORALITY", key, 0);
        m_intelligence[stored] = file.GetInt("INTELLIGENCE", key, 0);
    }
    for (int32_t row = 0; row < kScenarioSlots; ++row) {
        for (int32_t column = 0; column < kScenarioSlots; ++column) {
            if (row == column) {
                continue;
            }
            // Each value is written to both halves of the table, so relations are symmetric and
            // the row read last decides. For slots 2 and 5, row 2 sets both cells from its
            // section, then row 5 replaces both with the value under its own heading.
            int32_t value = file.GetInt(ScenarioSlotKey(row, fileVersion), ScenarioSlotKey(column, fileVersion), 0);
            const int32_t team = m_teams[static_cast<size_t>(row)];
            // Team 0 means no team, so two slots with 0 are not allies. Slots that share another
            // number get kTeamRelation, whatever their sections say. The teams are looked up by
            // key slot, before SlotOfKey is applied.
            if (team != 0 && team == m_teams[static_cast<size_t>(column)]) {
                value = kTeamRelation;
            }
            const size_t r = static_cast<size_t>(SlotOfKey(row));
            const size_t c = static_cast<size_t>(SlotOfKey(column));
            m_relations[r][c] = value;
            m_relations[c][r] = value;
        }
    }
}

// Lays the texts of another file over a loaded scenario. Only keys present there replace anything,
// and rules, slots and event conditions stay as they are. Without a path or a readable file the
// scenario is unchanged.
void CScenario::LoadTexts(const char* path) {
    DefinitionFile file;
    if (path == nullptr || !file.Load(path)) {
        return;
    }
    const int32_t fileVersion = std::min(file.GetInt("INFO", "Version", 1), kFileVersion2);
    auto replace = [&](const char* key, std::string& text) {
        if (file.HasKey("INFO", key)) {
            text = ReplacePipesWithNewlines(file.GetText("INFO", key));
        }
    };
    replace("Title", m_title);
    replace("Description", m_description);
    replace("Victory", m_victoryText);
    replace("Defeat", m_defeatText);
    // Limited to the events this scenario holds, so a text file that lists more of them cannot
    // index past the end of m_events.
    const int32_t count = std::clamp(file.GetInt("EVENT", "count", 0), 0, GetEventCount());
    for (int32_t i = 0; i < count; ++i) {
        const std::string section = "EVENT" + std::to_string(i);
        if (file.HasKey(section, "description")) {
            m_events[static_cast<size_t>(i)]->description = file.GetText(section, "description");
        }
    }
    for (size_t i = 0; i < m_teamNames.size(); ++i) {
        const std::string key = (fileVersion >= kFileVersion2 ? "TeamName" : "Name") + std::to_string(i + 1);
        if (file.HasKey("TEAM", key)) {
            m_teamNames[i] = file.GetText("TEAM", key, {}, kShortTextChars);
        }
    }
}

// Writes the scenario into one block of a saved game. Load reads the fields in exactly this order
// and without names, so a new field belongs at the end and needs its own version check there, as
// the last two have.
uint32_t CScenario::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    const uint32_t baseLength = static_cast<uint32_t>(std::strlen(m_baseName));
    out.UInt(baseLength);
    out.Bytes(m_baseName, baseLength);
    out.Text(m_filePath);
    out.Int(m_playerRace);
    out.Int(GetEventCount());
    for (const auto& event : m_events) {
        // The kind goes first because Load needs it to create the right class before that class
        // can read its own fields.
        out.Int(event->kind);
        event->SaveFields(out);
        out.Text(event->description);
    }
    for (const std::string* text : {&m_title, &m_image, &m_introScene, &m_victoryScene, &m_conversation, &m_description,
                                    &m_victoryText, &m_defeatText}) {
        out.Text(*text);
    }
    // Invade comes before colonize here and in Load, the reverse of the order in LoadDefinition.
    // Swapping them on one side only would exchange the two rules without any error.
    out.Byte(m_minorInvade);
    out.Byte(m_minorColonize);
    out.Int(static_cast<int32_t>(m_teams.size()));
    for (int32_t team : m_teams) {
        out.Int(team);
    }
    WriteTexts(out, m_teamNames);
    WriteTexts(out, m_startingTechs);
    WriteTexts(out, m_restrictedTechs);
    WriteBlock(out, m_universe);
    // The rows lie one after another in memory, so the whole table is written in one go from its
    // first cell. With 14 slots that is 196 values, or 784 bytes, and Load insists on that width.
    out.Table(m_relations.front().data(), kScenarioSlots * kScenarioSlots);
    WriteBlock(out, m_victoryRules);
    WriteBlock(out, m_active);
    WriteBlock(out, m_morality);
    WriteBlock(out, m_intelligence);
    out.Byte(m_rangeDisabled);
    out.Byte(m_minorRacesDisabled);
    out.Byte(m_espionageDisabled);
    // Both come from the file: without them a loaded game would show its ascension progress against
    // another target and take the KeshVarins' events and relations for another race's.
    out.Int(m_keshVarinSlot);
    out.Int(m_ascensionPointsToWin);
    return out.EndBlock(start);
}

// Reads what Save wrote, with the saved game's version deciding which fields to expect. On failure
// it returns false and the fields read so far keep their new values, so the scenario is then a
// mixture and not the previous one.
bool CScenario::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    ImageReader in(data, size);
    // Every way out after this point goes through here, so the caller learns the position reached
    // on failure as well as on success.
    auto finish = [&](bool ok) {
        if (consumed != nullptr) {
            *consumed = in.Position();
        }
        if (!ok) {
            DebugError("Scenario image: cut short or damaged.");
        }
        return ok;
    };
    // The image holds the name without a terminator. Clearing the field first and refusing lengths
    // that fill it leaves at least one zero byte after the name.
    std::memset(m_baseName, 0, sizeof(m_baseName));
    // The base name fits its field or is refused.
    uint32_t baseLength = 0;
    if (!in.UInt(baseLength) || baseLength >= sizeof(m_baseName) || !in.Bytes(m_baseName, baseLength)) {
        return finish(false);
    }
    uint32_t eventCount = 0;
    if (!in.Text(m_filePath) || !in.Int(m_playerRace) || !in.ReadCount(eventCount, kMinEntryBytes)) {
        return finish(false);
    }
    m_events.clear();
    for (uint32_t i = 0; i < eventCount; ++i) {
        int32_t kind = -1;
        if (!in.Int(kind)) {
            return finish(false);
        }
        std::unique_ptr<CXREvent> event = CreateScenarioEvent(kind);
        // An unknown kind has no known length: nothing after it can be found.
        if (!event || !event->LoadFields(in) || !in.Text(event->description)) {
            return finish(false);
        }
        if (kind == kEventTeamEliminated) {
            static_cast<CTeamElimEvent&>(*event).SetScenario(this);
        }
        m_events.push_back(std::move(event));
    }
    // Older saved games keep no title, image, scene paths or conversation.
    if (version >= kVersionScenarioTexts) {
        for (std::string* text : {&m_title, &m_image, &m_introScene, &m_victoryScene, &m_conversation}) {
            if (!in.Text(*text)) {
                return finish(false);
            }
        }
    }
    uint32_t teamCount = 0;
    // From here on a failure is carried in ok: each later read is joined with &&, so nothing more
    // is taken from the image after the first one that fails.
    bool ok = in.Text(m_description) && in.Text(m_victoryText) && in.Text(m_defeatText) && in.Byte(m_minorInvade) &&
              in.Byte(m_minorColonize) && in.ReadCount(teamCount, 4);
    m_teams.assign(ok ? teamCount : 0, 0);
    for (int32_t& team : m_teams) {
        ok = ok && in.Int(team);
    }
    ok = ok && ReadTexts(in, m_teamNames) && ReadTexts(in, m_startingTechs) && ReadTexts(in, m_restrictedTechs) &&
         ReadBlock(in, m_universe);
    uint32_t width = 0;
    ok = ok && in.UInt(width) && width == kScenarioSlots * kScenarioSlots * 4 &&
         in.ReadValues(m_relations.front().data(), kScenarioSlots * kScenarioSlots, width);
    ok = ok && ReadBlock(in, m_victoryRules) && ReadBlock(in, m_active) && ReadBlock(in, m_morality) &&
         ReadBlock(in, m_intelligence) && in.Byte(m_rangeDisabled) && in.Byte(m_minorRacesDisabled) &&
         in.Byte(m_espionageDisabled);
    // Set before the version check, so that images older than version 74 get these values and not
    // those of a scenario this object held before.
    m_keshVarinSlot = kKeshVarinKeySlot;
    m_ascensionPointsToWin = kDefaultAscensionPointsToWin;
    if (ok && version >= kVersionScenarioTargets) {
        ok = in.Int(m_keshVarinSlot) && in.Int(m_ascensionPointsToWin);
        // Only the two slots a file can give the KeshVarins are taken.
        if (m_keshVarinSlot != kKeshVarinKeySlot && m_keshVarinSlot != kZerarSlot) {
            m_keshVarinSlot = kKeshVarinKeySlot;
        }
    }
    // The same rule as for a scenario file: a race outside the slots becomes slot 0, which keeps
    // the player's race usable as an index.
    if (m_playerRace < 0 || m_playerRace >= kScenarioSlots) {
        m_playerRace = 0;
    }
    return finish(ok);
}

// Like the getters below, answers 0 for an index outside the table, so a caller cannot tell a bad
// index from a rule that is off.
int32_t CScenario::GetVictoryRule(int32_t index) {
    return index >= 0 && index < kScenarioVictoryRules ? m_victoryRules[static_cast<size_t>(index)] : 0;
}

bool CScenario::IsRaceActive(int32_t slot) {
    return slot >= 0 && slot < kScenarioSlots && m_active[static_cast<size_t>(slot)] != 0;
}

// Expects storage slots, not key slots: the KeshVarins' row is 13 or 11, depending on the file.
int32_t CScenario::GetRelation(int32_t row, int32_t column) {
    if (row < 0 || row >= kScenarioSlots || column < 0 || column >= kScenarioSlots) {
        return 0;
    }
    return m_relations[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int32_t CScenario::GetUniverseSetting(int32_t index) const {
    return index >= 0 && index < kScenarioUniverseSettings ? m_universe[static_cast<size_t>(index)] : 0;
}

int32_t CScenario::GetIntelligence(int32_t slot) const {
    return slot >= 0 && slot < kScenarioSlots ? m_intelligence[static_cast<size_t>(slot)] : 0;
}

int32_t CScenario::GetMorality(int32_t slot) const {
    return slot >= 0 && slot < kScenarioSlots ? m_morality[static_cast<size_t>(slot)] : 0;
}

// Checked against the list's own length and not kScenarioSlots, because an image brings its own
// count of teams.
int32_t CScenario::GetTeam(int32_t slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < m_teams.size() ? m_teams[static_cast<size_t>(slot)] : 0;
}

// Null past the end lets a caller count up until the list is exhausted. The pointer leads into the
// list and is no longer valid once a scenario is loaded into this object again. Files of version 2
// leave both technology lists empty.
const std::string* CScenario::GetStartingTech(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_startingTechs.size()
               ? &m_startingTechs[static_cast<size_t>(index)]
               : nullptr;
}

const std::string* CScenario::GetRestrictedTech(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_restrictedTechs.size()
               ? &m_restrictedTechs[static_cast<size_t>(index)]
               : nullptr;
}

// The scenario keeps ownership of the event; the pointer lasts until the events are read again.
CXREvent* CScenario::GetEvent(int32_t index) const {
    return index >= 0 && index < GetEventCount() ? m_events[static_cast<size_t>(index)].get() : nullptr;
}

const std::string& CScenario::GetTeamName(int32_t index) const {
    // Static, because the function returns a reference and a local string would be gone by the
    // time the caller reads it.
    static const std::string kNone;
    return index >= 0 && static_cast<size_t>(index) < m_teamNames.size() ? m_teamNames[static_cast<size_t>(index)]
                                                                         : kNone;
}

// Checks the events in list order and stops at the first one met, so when two are met at once the
// earlier one decides the outcome. Finding one also clears the scenario topics, which makes this
// more than a plain query.
CXREvent* CScenario::FindMetEvent(classGalaxy& galaxy) {
    for (const auto& event : m_events) {
        if (event != nullptr && event->Check(galaxy)) {
            ClearScenarioTopics();
            return event.get();
        }
    }
    return nullptr;
}

void CScenario::PrepareKind5Events() {
    // The team lists are built on the first check, when the civilizations exist.
    for (const auto& event : m_events) {
        if (event->kind == kEventTeamEliminated) {
            static_cast<CTeamElimEvent&>(*event).listBuilt = false;
        }
    }
}

// Turns a file name into a title by raising the first letter and putting a space before each later
// capital: "firstContact" becomes "First Contact", and "ABC" becomes "A B C". A name that does not
// start with a letter gets no spaces, so "3Rings" stays as it is.
std::string MakeTitleFromFileName(const std::string& baseName) {
    std::string title;
    // The casts to unsigned char here and below are needed because the character functions are
    // undefined for negative values, which a plain char can hold for letters outside ASCII.
    const bool startsWithLetter = !baseName.empty() && std::isalpha(static_cast<unsigned char>(baseName[0]));
    for (size_t i = 0; i < baseName.size(); ++i) {
        const char c = baseName[i];
        if (i == 0) {
            title += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else {
            if (startsWithLetter && std::isupper(static_cast<unsigned char>(c))) {
                title += ' ';
            }
            title += c;
        }
    }
    return title;
}

namespace {
// Compares without regard to case. The sizes are compared first, since std::equal takes its length
// from the first text alone and would read past a shorter second one.
bool SameScenarioName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The sections of a scenario file the editor wrote, in its order; the events' sections follow.
std::vector<std::string> EditorScenarioSections() {
    // With the 14 slot keys this makes 24 names, so "EVENT" is at index 23 and the section of the
    // first event is expected at index 24.
    std::vector<std::string> order = {"INFO", "TEAM", "ACTIVE"};
    order.insert(order.end(), std::begin(kSlotKeys), std::end(kSlotKeys));
    for (const char* section : {"AGENTS", "MORALITY", "INTELLIGENCE", "UNIVERSE", "RULES", "TECHNOLOGY", "EVENT"}) {
        order.emplace_back(section);
    }
    return order;
}
} // namespace

// Names the section at which a file written by the editor breaks off, or returns an empty text if
// it is complete. A file that departs from the editor's order also gives an empty text: sections
// may be missing there for other reasons than a cut.
std::string ScenarioFileCutBefore(std::string_view text) {
    os::IniDocument document;
    document.Parse(text);
    const std::vector<std::string> sections = document.SectionNames();
    // The editor writes "Version" 2 first; a file of the INFO heading alone was cut right after it.
    const std::vector<std::string> info = document.SectionEntries("INFO");
    const bool headingOnly = sections.size() == 1 && info.empty();
    const std::string* version = document.FindValue("INFO", "Version");
    // The entry is compared up to its equals sign; an entry without one is compared whole, because
    // substr accepts the position find reports when it finds nothing.
    const bool editorsStart =
        !info.empty() && SameScenarioName(info.front().substr(0, info.front().find('=')), "Version");
    if (sections.empty() || !SameScenarioName(sections[0], "INFO") ||
        !(headingOnly || (editorsStart && version != nullptr && std::atoi(version->c_str()) >= kFileVersion2))) {
        return {};
    }
    const std::vector<std::string> order = EditorScenarioSections();
    for (size_t i = 0; i < order.size(); ++i) {
        // The file ended while its sections still matched. With only INFO and TEAM present, the
        // loop gets to index 2 and reports "ACTIVE"; with the INFO heading alone it reports
        // "TEAM".
        if (i == sections.size()) {
            return order[i];
        }
        if (!SameScenarioName(sections[i], order[i])) {
            return {};
        }
    }
    // Then the count of events and each event's section, its description last.
    const std::string* count = document.FindValue("EVENT", "count");
    // The heading was written but its count was not, so the cut lies inside EVENT itself.
    if (count == nullptr) {
        return "EVENT";
    }
    const int32_t events = std::clamp(std::atoi(count->c_str()), 0, 10000);
    for (int32_t i = 0; i < events; ++i) {
        const std::string section = "EVENT" + std::to_string(i);
        const size_t at = order.size() + static_cast<size_t>(i);
        if (at < sections.size() && !SameScenarioName(sections[at], section)) {
            return {};
        }
        // Either the section is absent or it lacks the description the editor writes last; in both
        // cases the file stops at this event. For count = 3 with only EVENT0 and EVENT1 complete,
        // the answer is "EVENT2".
        if (at >= sections.size() || document.FindValue(section, "description") == nullptr) {
            return section;
        }
    }
    return {};
}

// Returns the name of the first fault found, or an empty text if there is none. Reading the file
// comes first, then the form of its text, and only a well-formed text is examined for a cut.
// missingSection may be null and is set only together with "ScenarioFileCut".
std::string ScenarioFileFault(const std::string& path, std::string* missingSection) {
    std::string text;
    if (std::string fault = ReadSetupFileText(path, text); !fault.empty()) {
        return fault;
    }
    switch (os::IniDocument::CheckText(text, "INFO")) {
    case os::IniTextFault::None:
        if (std::string cut = ScenarioFileCutBefore(text); !cut.empty()) {
            if (missingSection != nullptr) {
                *missingSection = cut;
            }
            return "ScenarioFileCut";
        }
        return {};
    case os::IniTextFault::Empty:
        return "SetupFileEmpty";
    case os::IniTextFault::NoSection:
        return "ScenarioFileNoInfo";
    default:
        return "ScenarioFileDamaged";
    }
}

// Gets the title by the same rule as LoadDefinition, but without building a scenario and its
// events.
std::string ReadScenarioTitle(const std::string& path) {
    DefinitionFile file;
    file.Load(path);
    if (!file.HasKey("INFO", "Title")) {
        return MakeTitleFromFileName(BaseNameOf(path));
    }
    return ReplacePipesWithNewlines(file.GetText("INFO", "Title"));
}

std::string ReadScenarioDetails(const std::string& path) {
    DefinitionFile file;
    file.Load(path);
    return ReplacePipesWithNewlines(file.GetText("INFO", "Details"));
}

// Returns copies in event order. A planet named by two events appears twice.
std::vector<std::string> CScenario::GetStarTargetPlanets() {
    std::vector<std::string> names;
    for (const std::unique_ptr<CXREvent>& event : m_events) {
        if (event != nullptr && event->GetKind() == kEventStarDestroyed) {
            names.push_back(static_cast<const CStarElimEvent&>(*event).planetName);
        }
    }
    return names;
}

// Reduces the met event to its kind and outcome, so the caller needs no event class. When nothing
// is met, both are left untouched. Because it goes through FindMetEvent, a hit clears the scenario
// topics here too.
bool CScenario::FindMetCondition(classGalaxy& galaxy, int32_t& kind, int32_t& outcome) {
    const CXREvent* event = FindMetEvent(galaxy);
    if (event == nullptr) {
        return false;
    }
    kind = event->GetKind();
    outcome = event->GetOutcome();
    return true;
}
