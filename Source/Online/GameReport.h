// The game report: a small XML document ("Larkmoor", then "Game") that records who played, how
// the game went and with which rules, sealed by a digest of its own contents. It is posted to
// the ranking service and kept in the user's game folder, where the high-score screen finds it.
#pragma once

#include "Core/Limits.h"
#include "Rules/RulesDigest.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The first year of the calendar; the report counts years from it.
constexpr int32_t kReportFirstYear = 2227;
// The race id of a custom race, whose report names the race.
constexpr int32_t kCustomRaceId = 12;

// The facts of the player's civilization.
class classGalaxy;

struct GameReportCivilization {
    int32_t raceId = 0;
    std::string raceName;
    std::string raceLogo;
    std::string leaderName;
    // A packed 32-bit colour, written as a signed number.
    int32_t interfaceColor = 0;
    // Per technology index of the galaxy's technology table: whether the civilization knows it.
    std::vector<bool> knownTechs;
    std::array<int32_t, kAbilityCount> abilityBonus{};
    int32_t alignment = 0;
    int32_t totalPopulation = 0;
};

// What a report tells, gathered before it is written.
struct GameReportFacts {
    std::string version;
    int32_t year = kReportFirstYear;
    std::string playerName;
    int32_t characterId = 0;
    int32_t galaxySize = 0;
    std::string gameId;
    int32_t difficulty = 0;
    int32_t score = 0;
    int32_t endGameMode = 0;
    std::string dataChecksum;
    std::string tournamentDataChecksum;
    // Absent when the player has no civilization.
    std::optional<GameReportCivilization> civilization;
    int32_t weeks = 0;
    int32_t months = 0;
    bool campaignGame = false;
    std::string campaignTitle;
    // The custom map's name when one is in use, else empty.
    std::string customMapName;
    // The scenario's base name when the game has one, else empty.
    std::string scenarioName;
    int32_t cheater = 0;
    // A ranked or tournament game: posted online, filed under "Larkmoor", never with a mod.
    bool rankedOrTournament = false;
    bool modActive = false;
    std::string modName;
    std::string modDescription;
};

// Fills what the galaxy and the game mode hold: the version, calendar, galaxy size, game id, end
// mode, data digests, custom map, integrity flag, mod, the kind of game, and the player's
// civilization (the human player's slot, or the observed slot of a game without a human) with its
// race and ability bonuses. The caller adds what lives elsewhere: the player's online name and
// character, the difficulty and score, the campaign title and scenario name, and the
// civilization's names, logo, colour, technologies, alignment and population.
void GatherGameReportFacts(const classGalaxy& galaxy, GameReportFacts& facts);

// "TechTree": the index of each known technology in ascending order, each followed by "|"
// unless it is the table's last index.
std::string BuildTechTreeText(const std::vector<bool>& knownTechs);

// The report document of the facts, sealed with its "FileCheckSum" as the last child of "Game".
void BuildGameReport(const GameReportFacts& facts, pugi::xml_document& document);
// The document printed as the report file holds it: no declaration, one node per line, tabs for
// nesting, texts escaped as XML requires.
std::string GameReportText(const pugi::xml_document& document);

// Builds the report, puts its text into outText and writes it to "<user folder>/Larkmoor/<game
// id>.xml" for a ranked or tournament game, else "<user folder>/SandboxGames/<game id>.xml".
// The text is filled even when the file cannot be written (false then, with a logged error; a
// game id that is not a plain file name is never used as one).
bool WriteGameReport(const GameReportFacts& facts, std::string& outText);

// The seal of a report: the digest text of the "name=text" and "name=value" pieces of its
// elements and attributes, the skipped names left out.
void ComputeReportChecksum(const pugi::xml_document& document, std::string& outText);

// The skip list of a report walker, held apart so it is made before the walker that reads it.
struct EndGameSkipList {
    DigestIgnoreList names;
};

// The report's hash walker: the data digest walker with the extra names, "NoParse", "Ignore",
// "Translate", "DataChecksum" and "FileCheckSum" skipped; it also notes the text of a
// "FileCheckSum" element it meets.
class CEndGameXMLHashWalker : private EndGameSkipList, public CDataHashWalker {
public:
    // extraNames: comma-separated, each trimmed of surrounding blanks.
    explicit CEndGameXMLHashWalker(const std::string& extraNames);
    bool for_each(pugi::xml_node& node) override;
    const std::string& GetFileCheckSum() const { return m_fileCheckSum; }

private:
    std::string m_fileCheckSum;
};

// The twelve default high-score reports, written into "<base game folder>/VornOriel/Data/
// DefaultHighScores/<game id>.xml"; answers how many files were written.
int32_t WriteDefaultHighScores(const std::string& baseGamePath);
