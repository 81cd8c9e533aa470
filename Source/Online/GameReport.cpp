// Building, sealing, printing and filing the game report.
#include "Online/GameReport.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/XmlWriter.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Rules/DataDigest.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// Turns the state of a game into a sealed XML report and stores it as a file.
// GatherGameReportFacts copies what the galaxy knows into a GameReportFacts, the caller completes
// it, and WriteGameReport then builds the document, prints it and writes it. BuildGameReport adds
// the seal last, computed by a walker that gathers the document's text and leaves out a list of
// names. Printing goes through pugixml followed by a text pass that moves CDATA sections onto
// their own lines. The current and observed player globals decide whose civilization is reported.
constexpr int32_t kModeRanked = 2;
constexpr int32_t kModeTournament = 3;
// The slot number that means "no human player".
constexpr int32_t kNoHumanSlot = kMaxCivs;

// Lets pugixml print into a string. The printer may hand over its output in several chunks, so
// write appends rather than assigns. The string is held by reference and must outlive the writer.
class TextWriter : public pugi::xml_writer {
public:
    explicit TextWriter(std::string& text) : m_text(text) {}
    void write(const void* data, size_t size) override { m_text.append(static_cast<const char*>(data), size); }

private:
    std::string& m_text;
};

std::string TrimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // A text of blanks alone has no first character to keep, and calling substr with npos would
    // throw. Otherwise "  ab " gives first 2 and last 3, so the length is 3 - 2 + 1 = 2.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Splits at commas and then adds the fixed names. "A, B" gives "A" and "B"; an empty input adds
// nothing of its own, and a trailing comma adds one empty name, because start may equal the size,
// where substr still works.
DigestIgnoreList SkipListOf(const std::string& extraNames) {
    DigestIgnoreList names;
    size_t start = 0;
    while (!extraNames.empty() && start <= extraNames.size()) {
        size_t comma = extraNames.find(',', start);
        names.push_back(TrimBlanks(extraNames.substr(start, comma == std::string::npos ? comma : comma - start)));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // FileCheckSum has to be among the skipped names, so that a document gives the same digest
    // before and after its seal is added.
    for (const char* fixed : {"NoParse", "Ignore", "Translate", "DataChecksum", "FileCheckSum"}) {
        names.emplace_back(fixed);
    }
    return names;
}

// The first element of that name below the node, depth first.
pugi::xml_node FindElementBelow(pugi::xml_node node, const char* name) {
    // The search covers descendants and not the node itself, and gives an empty handle when
    // nothing matches, which tests as false.
    return node.find_node([name](pugi::xml_node candidate) {
        return candidate.type() == pugi::node_element && std::strcmp(candidate.name(), name) == 0;
    });
}

// Gives null when no slot applies or the slot holds no civilization. The observed player is used
// only when the current player is kNoHumanSlot in a computer test game; outside such a game
// kNoHumanSlot fails the range check below. The galaxy's own pointer is returned, so the caller
// must not delete it.
classCivilization* ReportCivilization(const classGalaxy& galaxy) {
    int32_t slot = g_currentPlayer;
    if (slot == kNoHumanSlot && g_computerTestGame) {
        slot = g_observedPlayer;
    }
    if (slot < 0 || slot >= kMaxCivs) {
        return nullptr;
    }
    return galaxy.civs[static_cast<size_t>(slot)];
}

void AddText(pugi::xml_node parent, const char* name, const std::string& text) {
    XmlAddElementText(parent, name, text.c_str());
}

// Each value is written, zeros included, because its position tells which ability it belongs to:
// 0, 25, 10 becomes "0|25|10".
std::string AbilityBonusText(const std::array<int32_t, kAbilityCount>& bonus) {
    std::string text;
    for (size_t i = 0; i < bonus.size(); ++i) {
        text += std::to_string(bonus[i]);
        if (i + 1 < bonus.size()) {
            text += '|';
        }
    }
    return text;
}

// The rows of the player's civilization, with the calendar among them.
void AddCivilizationRows(pugi::xml_node game, const GameReportFacts& facts, const GameReportCivilization& civ) {
    pugi::xml_node race = XmlAddElementInt(game, "Race", civ.raceId);
    if (civ.raceId == kCustomRaceId) {
        race.append_attribute("name").set_value(civ.raceName.c_str());
    }
    AddText(game, "RaceLogo", civ.raceLogo);
    AddText(game, "RaceName", civ.raceName);
    AddText(game, "LeaderName", civ.leaderName);
    // The calendar rows sit here, so a report without a civilization has Years but neither Weeks
    // nor Months.
    XmlAddElementInt(game, "Weeks", facts.weeks);
    XmlAddElementInt(game, "Months", facts.months);
    XmlAddElementInt(game, "InterfaceColor", civ.interfaceColor);
    AddText(game, "TechTree", BuildTechTreeText(civ.knownTechs));
    AddText(game, "AbilitiesBonus", AbilityBonusText(civ.abilityBonus));
    XmlAddElementInt(game, "Alignment", civ.alignment);
    XmlAddElementInt(game, "TotalPopulation", civ.totalPopulation);
}
} // namespace

// Overwrites the fields it knows and leaves the others as they were. Call it before filling in the
// civilization's names, logo and score-screen values, since it replaces the whole civilization
// record.
void GatherGameReportFacts(const classGalaxy& galaxy, GameReportFacts& facts) {
    facts.version = galaxy.createdVersion;
    facts.year = galaxy.year;
    facts.galaxySize = galaxy.sectorsAcross;
    facts.gameId = galaxy.gameTimestamp;
    facts.endGameMode = galaxy.endMode;
    facts.dataChecksum = galaxy.dataChecksumA;
    facts.tournamentDataChecksum = galaxy.dataChecksumB;
    facts.weeks = galaxy.week;
    facts.months = galaxy.month;
    facts.campaignGame = galaxy.campaign != nullptr;
    facts.cheater = galaxy.invalidDataFlag;
    int32_t mode = GameFolders().GetGameMode();
    facts.rankedOrTournament = mode == kModeRanked || mode == kModeTournament;
    facts.modActive = galaxy.modsActive != 0;
    facts.modName = galaxy.modName;
    facts.modDescription = galaxy.modDescription;

    // A custom map counts when its name is neither empty nor the setup screen's "None".
    facts.customMapName.clear();
    // The "None" entry comes from the string table, so the comparison follows the loaded texts. If
    // the lookup gives null, any non-empty map name counts.
    const char* none = GameStrings().GetString("GalaxyWnd", "None", true, false);
    if (galaxy.customMapName[0] != '\0' && (none == nullptr || std::strcmp(galaxy.customMapName, none) != 0)) {
        facts.customMapName = galaxy.customMapName;
    }

    // Clears a civilization left from an earlier call, so that a game without one does not report
    // the old one.
    facts.civilization.reset();
    if (classCivilization* civ = ReportCivilization(galaxy)) {
        GameReportCivilization& report = facts.civilization.emplace();
        report.raceId = civ->raceID;
        // Marks no technology as known but fixes the table's length, which BuildTechTreeText needs
        // for its separators. The max guards the cast: a negative count would turn into a huge
        // size.
        report.knownTechs.assign(static_cast<size_t>(std::max(galaxy.techCount, 0)), false);
        for (size_t i = 0; i < report.abilityBonus.size(); ++i) {
            report.abilityBonus[i] = civ->GetAbilityBonus(static_cast<int32_t>(i));
        }
    }
}

// The separator depends on the table's last index, not on the last known technology. In a table of
// three, knowing 0 and 2 gives "0|2", while knowing 0 and 1 gives "0|1|".
std::string BuildTechTreeText(const std::vector<bool>& knownTechs) {
    std::string text;
    for (size_t i = 0; i < knownTechs.size(); ++i) {
        if (!knownTechs[i]) {
            continue;
        }
        text += std::to_string(i);
        if (i + 1 < knownTechs.size()) {
            text += '|';
        }
    }
    return text;
}

void BuildGameReport(const GameReportFacts& facts, pugi::xml_document& document) {
    // Drops whatever the caller's document held, so one document can be reused for several
    // reports.
    document.reset();
    pugi::xml_node game = document.append_child("Larkmoor").append_child("Game");
    game.append_attribute("Name").set_value("Vekran2");

    AddText(game, "Version", facts.version);
    // Years count from zero: 2227 is written as 0 and 2229 as 2.
    XmlAddElementInt(game, "Years", facts.year - kReportFirstYear);
    // CDATA keeps characters such as "<" and "&" in the name unescaped; GameReportText later gives
    // the section its own line.
    XmlAddElementText(game, "PlayerName", facts.playerName.c_str(), pugi::node_cdata);
    XmlAddElementInt(game, "CharacterID", facts.characterId);
    XmlAddElementInt(game, "GalaxySize", facts.galaxySize);
    AddText(game, "GameID", facts.gameId);
    XmlAddElementInt(game, "Difficulty", facts.difficulty);
    XmlAddElementInt(game, "Score", facts.score);
    XmlAddElementInt(game, "EndGameMode", facts.endGameMode);
    AddText(game, "DataChecksum", facts.dataChecksum);
    AddText(game, "TournamentDataChecksum", facts.tournamentDataChecksum);
    if (facts.civilization) {
        AddCivilizationRows(game, facts, *facts.civilization);
    }
    // A campaign game takes precedence in this and the next two rows: its map and scenario get
    // fixed words even if the facts carry names for them.
    AddText(game, "Campaign", facts.campaignGame ? facts.campaignTitle : std::string("NoCampaign"));
    AddText(game, "CustomMap",
            facts.campaignGame ? std::string("Campaign_Map")
                               : (facts.customMapName.empty() ? std::string("NoCustomMap") : facts.customMapName));
    AddText(game, "Scenario",
            facts.campaignGame ? std::string("Campaign_Scenario")
                               : (facts.scenarioName.empty() ? std::string("NoScenario") : facts.scenarioName));
    XmlAddElementInt(game, "Cheater", facts.cheater);
    // A ranked or tournament game leaves the mod rows out even when modActive is set.
    if (!facts.rankedOrTournament && facts.modActive) {
        AddText(game, "ModName", facts.modName);
        AddText(game, "ModDescription", facts.modDescription);
    }

    std::string seal;
    // The digest is taken once all other rows are in place; a row added after this call would not
    // be covered by the seal.
    ComputeReportChecksum(document, seal);
    AddText(game, "FileCheckSum", seal);
}

namespace {
// The elements whose content is only CDATA sections, in document order, with their nesting depth.
void CollectCdataElements(pugi::xml_node node, int32_t depth, std::vector<std::pair<std::string, int32_t>>& found) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // Starts false for an element without children, which the loop below would otherwise leave
        // marked as CDATA only.
        bool onlyCdata = static_cast<bool>(child.first_child());
        for (pugi::xml_node part : child.children()) {
            onlyCdata = onlyCdata && part.type() == pugi::node_cdata;
        }
        if (onlyCdata) {
            // Depth equals the number of tabs the printer puts before the tag: Larkmoor is 0, Game
            // 1 and PlayerName 2.
            found.emplace_back(child.name(), depth);
        } else {
            CollectCdataElements(child, depth + 1, found);
        }
    }
}

// The printer writes an element's CDATA inline; the report puts it on a line of its own, one level
// deeper, with the closing tag on the next line. A CDATA section never holds "]]>" (the printer
// splits it), so the first "]]></name>" after the opening tag closes the element.
void PutCdataOnItsOwnLine(const pugi::xml_document& document, std::string& text) {
    std::vector<std::pair<std::string, int32_t>> elements;
    CollectCdataElements(document, 0, elements);
    // The elements come in document order, so each search resumes after the previous element and
    // cannot match it again.
    size_t from = 0;
    for (const auto& [name, depth] : elements) {
        const std::string indent(static_cast<size_t>(depth), '\t');
        const std::string open = indent + "<" + name + "><![CDATA[";
        size_t at = text.find(open, from);
        // A match must start its line. The pattern for depth 1 also occurs inside a line indented
        // by two tabs, where it would pick a deeper element of the same name.
        while (at != std::string::npos && at != 0 && text[at - 1] != '\n') {
            at = text.find(open, at + 1);
        }
        // A tag printed with attributes does not match the pattern, so its CDATA stays inline.
        if (at == std::string::npos) {
            continue;
        }
        const size_t cdata = at + open.size() - 9; // the "<![CDATA[" itself
        const std::string close = "]]></" + name + ">";
        const size_t end = text.find(close, cdata);
        if (end == std::string::npos) {
            continue;
        }
        const size_t closeTag = end + 3;
        // The later position is changed first; inserting at cdata first would shift closeTag.
        text.insert(closeTag, "\n" + indent);
        text.insert(cdata, "\n" + indent + "\t");
        // The two insertions add indent + 1 and indent + 2 characters. At depth 2 that is 3 + 4 =
        // 7, which puts from at the moved closing tag.
        from = closeTag + 2 * (indent.size() + 1) + 1;
    }
}
} // namespace

std::string GameReportText(const pugi::xml_document& document) {
    std::string text;
    TextWriter writer(text);
    document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // Works on the finished text and leaves the document alone, so the layout has no influence on
    // the seal.
    PutCdataOnItsOwnLine(document, text);
    return text;
}

bool WriteGameReport(const GameReportFacts& facts, std::string& outText) {
    pugi::xml_document document;
    BuildGameReport(facts, document);
    outText = GameReportText(document);

    // The id becomes part of the path below, so it is checked before any folder is made. outText
    // is already filled by then.
    if (!IsValidFileName(facts.gameId.c_str())) {
        DebugError("WriteGameReport: the game id \"%s\" is not a file name; the report file was not written.",
                   facts.gameId.c_str());
        return false;
    }
    std::string folder = GameFolders().GetUserGameFolder() + (facts.rankedOrTournament ? "/Larkmoor" : "/SandboxGames");
    os::CreateFolders(folder);
    std::string path = folder + "/" + facts.gameId + ".xml";
    if (!os::WriteFileAtomically(path, outText)) {
        DebugError("WriteGameReport: could not write %s.", path.c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

CEndGameXMLHashWalker::CEndGameXMLHashWalker(const std::string& extraNames)
    : EndGameSkipList{SkipListOf(extraNames)}, CDataHashWalker(&names) {}

// Notes the seal before handing the node to the base walker, whose answer decides whether pugixml
// goes on with the traversal. If several such elements occur, the last one with content wins.
bool CEndGameXMLHashWalker::for_each(pugi::xml_node& node) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "FileCheckSum") == 0 && node.first_child()) {
        m_fileCheckSum = node.first_child().value();
    }
    return CDataHashWalker::for_each(node);
}

void ComputeReportChecksum(const pugi::xml_document& document, std::string& outText) {
    std::string extraNames;
    pugi::xml_node root = document.document_element();
    // A report can extend its own skip list through the first Ignore element in it.
    // BuildGameReport writes none, so its reports use just the fixed names.
    if (pugi::xml_node ignore = FindElementBelow(root, "Ignore"); ignore && ignore.first_child()) {
        extraNames = ignore.first_child().value();
    }
    CEndGameXMLHashWalker walker(extraNames);
    // pugixml declares traverse as non-const, hence the cast on a document taken by const
    // reference.
    const_cast<pugi::xml_document&>(document).traverse(walker);
    const std::string& gathered = walker.GetText();
    outText = DataDigestText(gathered.data(), gathered.size());
}
