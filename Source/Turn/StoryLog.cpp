// The story log: one paragraph per story event, each the "StoryLogs" template of its story id
// formatted with the event's values in the order the template expects them.
#include "Turn/StoryGenerator.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/FileIo.h"

#include <sstream>
#include <vector>

namespace {
// One table row turns an inclusive range of story ids into a template key and an argument list.
// FormatStoryEntry looks the row up, ArgumentList reads the event's values in the order the row
// names them, and the template is filled from those by position. A row therefore has to change
// together with its template: moving, adding or dropping a word shifts every value after it.
struct StoryLogRule {
    int32_t first;
    int32_t last;
    // The template keys of the ids first..last in order (one key for all when there is one).
    std::vector<const char*> keys;
    // The arguments: Turn, X, Y, P<i>, N<i>, T<i>, "N0-N7" ranges.
    const char* arguments;
};

// The table is built on the first call and shared by later ones. It need not cover every id: 29,
// 30, 53 and 122 to 124, for example, have no row and give an empty paragraph. A row with several
// keys needs exactly one per id of its range, because the key is picked by the id's distance from
// first.
const std::vector<StoryLogRule>& Rules() {
    static const std::vector<StoryLogRule> rules = {
        {0, 0, {"Data_RaceStatus"}, "Turn P0 T1 T0 T2 T3 T4 X Y N0-N7"},
        {1, 1, {"Data_GalaxyStatus"}, "N0 N0 N1 N2 N3"},
        {2, 2, {"Data_ShipRenamed"}, "Turn N0 X Y P0 T0"},
        {3, 3, {"Data_PlanetRenamed"}, "Turn N0 X Y P0 T0"},
        {4, 4, {"EthicalAllignmentChosen"}, "Turn P0 N3 N0 N2 N1"},
        {7, 7, {"DVLawTimedOut"}, "Turn T0 N0"},
        {8, 8, {"RaceLeftTheDV"}, "Turn P0"},
        {9, 9, {"RandomEvent"}, "Turn T0 P0 N0 N1"},
        {10, 10, {"RandomEventOnPlanet"}, "Turn T0 P0 T1 X Y N0 N1"},
        {11, 11, {"TreasuryDropsBelowZero"}, "Turn P0 N0 N1"},
        {12, 12, {"TreasuryOutOfDebt"}, "Turn P0 N0 N1"},
        {13, 13, {"BalancedBudget"}, "Turn P0 N0 N1 N6 N2 N7 N3 N8 N4 N9 N5 N10"},
        {14, 14, {"ChangedGovernment"}, "Turn P0 N0 N1"},
        {15, 16, {"ElectionSuceeded", "ElectionFailed"}, "Turn P0 T0 N0 T1 N1 T2 N2"},
        {17, 18, {"WarVotePassed", "WarVoteRejected"}, "Turn P0 P1 T2 T0 T1 X Y"},
        {19, 19, {"MoraleMightBelowFifty"}, "Turn P0 N0 N1 N2"},
        {20, 20, {"FirstContact"}, "Turn P0 P1 X Y N0"},
        {21, 24, {"RelationsRaised", "RelationsLowered", "StartedAlliance", "BrokeAlliance"}, "Turn P0 P1 N1 N0"},
        {25,
         28,
         {"AcceptedGift", "RejectedGift", "HelpUsPleaAccepted", "HelpUsPleaRejected"},
         "Turn P1 P0 N0 N1 N2 N3 N4 N5"},
        {31, 32, {"AcceptAlliedWar", "RejectAlliedWar"}, "Turn P0 P2 P1"},
        {33, 33, {"NoticedShipBuildup"}, "Turn P0 N1 P1 N2 N0 X Y"},
        {34, 35, {"NoticedCultureStarbase", "NoticedMilitaryStarbase"}, "Turn P0 P1 N0 T0 N1 X Y"},
        {36,
         39,
         {"CultureStarbaseStarted", "EconomyStarbaseStarted", "MilitaryStarbaseStarted", "MiningStarbaseStarted"},
         "Turn P0 T0 X Y P1 N1 N0 N2"},
        {40, 40, {"WarshipDesigned"}, "Turn P0 T0 T1 N0-N7 T2 N8 N9 N10 T3 N11-N15"},
        {41,
         46,
         {"ColonyShipBuilt", "TransportBuilt", "ConstructorBuilt", "FreighterBuilt", "AttackShipBuilt",
          "GenericShipBuilt"},
         "Turn T0 T1 X Y P0 N0-N9"},
        {47, 47, {"WarStarted"}, "Turn P0 P1 N0-N7"},
        {48,
         50,
         {"PlanetInvasionFailed", "PlanetInvasionSuceeded", "PlanetInvasionTied"},
         "Turn P0 T0 X Y N4 P1 N2 N3 N0 N1 T1 T2"},
        {51, 51, {"TradedForPeace"}, "Turn P1 P0 N0 N1 N2 N3 N4 N5"},
        {52, 52, {"AcceptedTradeForPeace"}, "Turn P0 P1"},
        {54, 54, {"RaceSurrendered"}, "Turn P0 P1 N0-N4"},
        {55, 55, {"RaceDestroyed"}, "Turn P0 N0"},
        {83, 83, {"ShipDestroyedInBattle"}, "P1 T1 N1 T2 P0 T0 N0"},
        {84, 84, {"ShipShotAtInBattle"}, "P1 T1 N2 T2 N1 P0 T0 N0 T3 N3 N4"},
        {85, 85, {"PlanetDefenseless"}, "Turn T0 P0 X Y T1 T2 P1"},
        {86, 86, {"PlanetColonized"}, "Turn T1 T2 P0 X Y N0 T0 N1 T3"},
        {87,
         89,
         {"PlanetBuiltWonder", "PlanetBuiltTradeGood", "PlanetBuiltSuperProject"},
         "Turn T2 P0 X Y T0 T1 N0 N1 N2"},
        {90, 90, {"CultureFlipDanger"}, "Turn T0 P0 N0 X Y P1"},
        {91, 91, {"PlanetRevolts"}, "Turn T0 N0 X Y P1 N1 P0 N2 N3"},
        {92, 92, {"TradeRouteStarted"}, "Turn P0 T0 T1 T2 P1 N0 N1 N2"},
        {93, 93, {"TradeRouteShipDestroyed"}, "Turn P0 T0 X Y"},
        {94, 94, {"TradeRouteEndedTooRisky"}, "Turn P0 P1 T0 T1 N0 N1 N2"},
        {95, 95, {"AnomalyFound"}, "Turn P0 T1 T0 X Y P1 N0 N1 N2"},
        {96, 97, {"WeaponTechResearched", "HullSizeTechResearched"}, "Turn P0 T0 N0 T1"},
        {98,
         105,
         {"EconomicBoomBegins", "EconomicBoomEnds", "RecessionBegins", "RecessionEnds", "CultureBoomBegins",
          "CultureBoomEnds", "CultureBacklashBegins", "CultureBacklashEnds"},
         "Turn"},
        {106,
         111,
         {"CultureVictory", "MilitaryVictory", "TechnologyVictory", "AllianceVictory", "MilitaryDefeat",
          "TechnologyDefeat"},
         "Turn P0"},
        {112, 113, {"AcceptedTributeDemand", "RejectedTributeDemand"}, "Turn P1 P0 N0 N1 N2 N3 N4 N5"},
        {116, 117, {"WeaponUnlocked", "DefenseUnlocked"}, "P0 T1 T0 N0 N1 N2 N3"},
        {118, 119, {"PurchasedShip", "PurchasedImprovement"}, "Turn T1 T2 P0 T0 X Y N0"},
        {120, 120, {"Data_MiniRaceStatus"}, "Turn P0 N0 N1 N2 N3"},
        {121, 121, {"ShipLeveledUp"}, "Turn T0 N0 P0 X Y N1"},
        {125, 125, {"PlayerComeback"}, "Turn P0"},
        {126, 126, {"PlayerCloseToCulturalVictory"}, "Turn P0"},
        {127, 127, {"ShipChangedOwners"}, "Turn T0 N0 P1 P0 X Y P2"},
        {128, 128, {"ShipChangedOwners"}, "Turn T0 N2 P0 X Y N0 N1"},
    };
    return rules;
}

// The event's values named by the argument list; texts stay alive in the event.
class ArgumentList {
public:
    // Splits the names at white space and resolves them at once, so values stand in the order
    // written and anything added later by the caller follows them. The event is held by reference
    // and must outlive the list.
    ArgumentList(const CStoryEvent& event, const char* names) : m_event(event) {
        std::istringstream words(names);
        for (std::string word; words >> word;) {
            Add(word);
        }
    }
    void AddText(std::string text) {
        // The argument holds only a pointer and a length, so the list has to own the text. Each
        // string gets its own allocation because a growing vector moves its elements, and a short
        // string kept inside a moved element would leave the earlier pointer dangling.
        m_texts.push_back(std::make_unique<std::string>(std::move(text)));
        m_args.push_back(FormatArg::Text(m_texts.back()->c_str(), m_texts.back()->size()));
    }
    void AddNumber(int32_t value) { m_args.push_back(FormatArg::Signed(value)); }
    std::string Format(const char* key) const {
        std::string text;
        FormatStringArgs(text, GameString("StoryLogs", key), m_args.data(), m_args.size());
        return text;
    }

private:
    // Turn, X and Y are matched as whole words first; what remains is read as one letter followed
    // by an index or a range of indexes.
    void Add(const std::string& word) {
        if (word == "Turn") {
            return AddNumber(m_event.GetTurn());
        }
        if (word == "X") {
            return AddNumber(m_event.GetX());
        }
        if (word == "Y") {
            return AddNumber(m_event.GetY());
        }
        const size_t dash = word.find('-');
        // atoi stops at the dash, so "N11-N15" gives first 11; the dash is at position 3, and
        // skipping it and the second letter reads last 15. The letter after the dash is never
        // looked at. A single index such as "P2" gives first and last 2, so the loop runs once.
        const int32_t first = std::atoi(word.c_str() + 1);
        const int32_t last = dash == std::string::npos ? first : std::atoi(word.c_str() + dash + 2);
        // An index the event does not have still adds an argument, -1 or an empty text, which
        // keeps the later values in their template positions.
        for (int32_t i = first; i <= last; ++i) {
            switch (word[0]) {
            case 'P':
                AddNumber(m_event.GetPlayer(i));
                break;
            case 'N':
                AddNumber(m_event.GetNumber(i));
                break;
            // Any letter other than P and N is taken as a text.
            default:
                AddText(m_event.GetText(i));
            }
        }
    }

    const CStoryEvent& m_event;
    std::vector<std::unique_ptr<std::string>> m_texts;
    std::vector<FormatArg> m_args;
};

// Joins the numbers first to last, both included, with commas between them; the result is empty
// when last is below first.
std::string JoinNumbers(const CStoryEvent& event, int32_t first, int32_t last) {
    std::string list;
    for (int32_t i = first; i <= last; ++i) {
        list += (i > first ? ", " : "") + std::to_string(event.GetNumber(i));
    }
    return list;
}

// Reads a counted list inside the event's numbers: the count stands at countIndex and that many
// entries follow it. A count of 1 uses the ship template with the single entry, any other count
// the fleet template with the count and the joined entries. A count of 0 gives an empty list.
std::string ShipOrFleetText(const CStoryEvent& event, int32_t countIndex, const char* shipKey, const char* fleetKey) {
    const int32_t count = event.GetNumber(countIndex);
    if (count == 1) {
        return FormatText(GameString("StoryLogs", shipKey), event.GetNumber(countIndex + 1));
    }
    return FormatText(GameString("StoryLogs", fleetKey), count,
                      JoinNumbers(event, countIndex + 1, countIndex + count).c_str());
}

std::string BattleEntry(const CStoryEvent& event) {
    static const char* const kPrefixes[] = {
        "ShipDuelBattle_",      "SmallShipBattle_",           "MediumShipBattle_",
        "LargeShipBattle_",     "LoneDefenderOnFleetBattle_", "LoneAttackerOnFleetBattle_",
        "AttackerOutnumbered_", "DefenderOutnumbered_",       "StarbaseBattle_"};
    static const char* const kOutcomes[] = {"BothDied", "DefWin", "AttWin"};
    // Ids 56 to 82 are nine kinds of battle with three outcomes each, so the order of both tables
    // is fixed by the ids. Id 61 gives offset 5: 5 / 3 = 1 picks "SmallShipBattle_" and 5 % 3 = 2
    // picks "AttWin". Callers must keep the id in this range, since the offset is not checked
    // here.
    const int32_t offset = event.GetStoryId() - 56;
    const std::string key = std::string(kPrefixes[offset / 3]) + kOutcomes[offset % 3];
    const std::string planet = event.GetText(0).empty()
                                   ? std::string(GameString("StoryLogs", "NoPlanetBeginDefended"))
                                   : FormatText(GameString("StoryLogs", "PlanetBeingDefended"), event.GetText(0));
    const std::string attacker = ShipOrFleetText(event, 1, "AttackersShip", "AttackersFleet");
    // The defender's list starts right after the attacker's, whose count is number 1. With 3
    // attackers their entries are numbers 2 to 4, and the defender's count is number 3 + 2 = 5.
    const std::string defender = ShipOrFleetText(event, event.GetNumber(1) + 2, "DefendersShip", "DefendersFleet");
    // The three composed texts must be added after the event's own values, in this order: planet,
    // attacker, defender.
    ArgumentList args(event, "Turn P0 P1 X Y N0");
    args.AddText(planet);
    args.AddText(attacker);
    args.AddText(defender);
    return args.Format(key.c_str());
}

std::string VoteEntry(const CStoryEvent& event) {
    const char* key = event.GetStoryId() == 5 ? "DVLawPassed" : "DVLawRejected";
    std::string votes = "\n";
    // Player 0 and numbers 0 and 1 belong to the head paragraph, so the votes start at player 1
    // and their numbers run one index ahead: player 1 goes with number 2, player 2 with number 3.
    for (int32_t i = 1; i < event.GetPlayerCount(); ++i) {
        votes += FormatText(GameString("StoryLogs", "DVLawRaceVote"), event.GetPlayer(i), event.GetNumber(i + 1));
        votes += "\n";
    }
    // The line feed here and the one votes begins with leave an empty line between the head
    // paragraph and the vote lines.
    return ArgumentList(event, "Turn T0 N0 P0 N1").Format(key) + "\n" + votes;
}

std::string FleetEntry(const CStoryEvent& event) {
    std::string members;
    // Number 2 is the member count and the members follow from number 3: a count of 2 reads
    // numbers 3 and 4. A count of 0, or -1 for a missing number, reads none. Every member is
    // followed by a comma and a space, the last one too.
    for (int32_t k = 3; k <= event.GetNumber(2) + 2; ++k) {
        members += std::to_string(event.GetNumber(k)) + ", ";
    }
    ArgumentList args(event, "Turn P0 X Y P1 N1 N0 N2");
    args.AddText(members);
    return args.Format(event.GetStoryId() == 114 ? "FleetFormed" : "FleetDisbanded");
}
} // namespace

// Votes, battles and fleets are handled before the table because their events carry lists of
// varying length, which a row's fixed argument words cannot express. Other ids take the first row
// whose range holds them.
std::string CStoryGenerator::FormatStoryEntry(const CStoryEvent& event) {
    const int32_t id = event.GetStoryId();
    if (id == 5 || id == 6) {
        return VoteEntry(event);
    }
    if (id >= 56 && id <= 82) {
        return BattleEntry(event);
    }
    if (id == 114 || id == 115) {
        return FleetEntry(event);
    }
    for (const StoryLogRule& rule : Rules()) {
        if (id >= rule.first && id <= rule.last) {
            // In a row with several keys the id's distance from first is the index: id 23 in the
            // row 21 to 24 gives keys[2], "StartedAlliance".
            const char* key = rule.keys.size() == 1 ? rule.keys[0] : rule.keys[static_cast<size_t>(id - rule.first)];
            return ArgumentList(event, rule.arguments).Format(key);
        }
    }
    return {};
}

// Walks the events in stored order without taking m_lock, so it must not run while another thread
// may add events.
std::string CStoryGenerator::FormatStoryLog() const {
    std::string text;
    for (const auto& event : m_events) {
        if (event != nullptr) {
            text += FormatStoryEntry(*event);
            // The line feeds are added even when the event's paragraph is empty, so the log is
            // empty only when there are no events at all.
            text += "\n\n";
        }
    }
    return text;
}

bool CStoryGenerator::WriteStoryLogFile(const std::string& path) const {
    const std::string text = FormatStoryLog();
    // An empty log stops before the write, so a file already at the path stays as it was.
    return !text.empty() && os::WriteFileAtomically(path, text);
}

// Does nothing without a galaxy or a story generator, or when the name is not a valid file name.
// The result of the write is dropped, so a caller does not learn whether a log was written.
void WriteStoryLog(const std::string& name) {
    const classGalaxy* galaxy = GetGalaxy();
    // The name comes from a save's name: it must name a file inside the story folder.
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr || !IsValidFileName(name.c_str())) {
        return;
    }
    galaxy->storyGenerator->WriteStoryLogFile(GameFolders().GetUserGameFolder() + "\\Story Logs\\" + name +
                                              ".storylog");
}
