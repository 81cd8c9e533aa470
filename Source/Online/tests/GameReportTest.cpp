// The game report: its children in order, its seal, where it is filed, and the default high
// scores.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Online/GameReport.h"
#include "OnlineTestSupport.h"
#include "Rules/DataDigest.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {
// Turns known facts about a game into a report and checks the XML, the checksum that seals it and
// the file it is written to. Tests start from a fresh copy of the facts made here, change what
// they are about, and pass it to BuildGameReport for a document or to WriteGameReport for a filed
// text. ChildNames and Child then read the Game element back, and seals are recomputed from text
// gathered by hand or from the parsed report. The filing tests work in the fixture's temporary
// folder, and the last two cover gathering facts from a galaxy and writing the default high
// scores.
GameReportFacts FullFacts() {
    GameReportFacts facts = SampleReportFacts();
    facts.rankedOrTournament = false;
    facts.year = 2230;
    facts.galaxySize = 8;
    facts.difficulty = 6;
    facts.score = 1234;
    facts.endGameMode = 3;
    facts.dataChecksum = "rules-digest\n";
    facts.tournamentDataChecksum = "tournament-digest\n";
    GameReportCivilization& civ = facts.civilization.emplace();
    civ.raceId = 1;
    civ.raceName = "Dividez Empire";
    civ.raceLogo = "Gfx/Race/RaceLogo01.png";
    civ.leaderName = "Lord Kona";
    civ.interfaceColor = static_cast<int32_t>(0xFFF00000u);
    civ.knownTechs = {true, false, true, false, false};
    civ.abilityBonus[0] = 5;
    civ.abilityBonus[37] = -2;
    civ.alignment = 40;
    civ.totalPopulation = 950;
    facts.weeks = 2;
    facts.months = 7;
    facts.scenarioName = "EmberReach1";
    facts.cheater = 1;
    return facts;
}

std::vector<std::string> ChildNames(const pugi::xml_document& document) {
    std::vector<std::string> names;
    // A missing Larkmoor or Game element gives an empty pugixml node, so the result is then an
    // empty list and the comparison fails without a crash.
    for (pugi::xml_node child : document.child("Larkmoor").child("Game").children()) {
        names.push_back(child.name());
    }
    return names;
}

std::string Child(const pugi::xml_document& document, const char* name) {
    // Gives "" both for a missing element and for one without text, so a test that must tell the
    // two apart has to use ChildNames.
    return document.child("Larkmoor").child("Game").child(name).text().get();
}
} // namespace

TEST(GameReport, TheChildrenInOrderAndTheSealOverThem) {
    pugi::xml_document document;
    BuildGameReport(FullFacts(), document);
    // Compares the whole list, so an added, missing or moved element fails here. The order matters
    // beyond looks: the seal is taken over the texts in document order.
    EXPECT_EQ(ChildNames(document), (std::vector<std::string>{"Version",
                                                              "Years",
                                                              "PlayerName",
                                                              "CharacterID",
                                                              "GalaxySize",
                                                              "GameID",
                                                              "Difficulty",
                                                              "Score",
                                                              "EndGameMode",
                                                              "DataChecksum",
                                                              "TournamentDataChecksum",
                                                              "Race",
                                                              "RaceLogo",
                                                              "RaceName",
                                                              "LeaderName",
                                                              "Weeks",
                                                              "Months",
                                                              "InterfaceColor",
                                                              "TechTree",
                                                              "AbilitiesBonus",
                                                              "Alignment",
                                                              "TotalPopulation",
                                                              "Campaign",
                                                              "CustomMap",
                                                              "Scenario",
                                                              "Cheater",
                                                              "FileCheckSum"}));
    EXPECT_STREQ(document.child("Larkmoor").child("Game").attribute("Name").value(), "Vekran2");
    // The game year 2230 is reported as 3, a count of years and not the calendar year.
    EXPECT_EQ(Child(document, "Years"), "3");
    // The color is written as a signed 32-bit number: 0xFFF00000 lies 0x100000, or 1048576, below
    // 2^32, which gives -1048576.
    EXPECT_EQ(Child(document, "InterfaceColor"), "-1048576");
    // Techs 0 and 2 of five are known. The bar after the 2 stays because tech 2 is not the last in
    // the list.
    EXPECT_EQ(Child(document, "TechTree"), "0|2|");
    std::string abilities = "5";
    // FullFacts sets only bonuses 0 and 37, so 36 zeros stand between the 5 and the -2. Unlike the
    // tech text, this list has a bar only between values.
    for (int i = 1; i < 37; ++i) {
        abilities += "|0";
    }
    abilities += "|-2";
    EXPECT_EQ(Child(document, "AbilitiesBonus"), abilities);
    // The sample game has neither campaign nor custom map; both elements are still written, with a
    // fixed word in place of a name, so they also count in the seal.
    EXPECT_EQ(Child(document, "Campaign"), "NoCampaign");
    EXPECT_EQ(Child(document, "CustomMap"), "NoCustomMap");
    EXPECT_EQ(Child(document, "Scenario"), "EmberReach1");
    EXPECT_EQ(document.child("Larkmoor").child("Game").child("PlayerName").first_child().type(), pugi::node_cdata);

    // The seal: every name=text and name=value piece but the data checksum's, run together.
    std::string gathered = "Name=Vekran2Version=Halvane 1.0Years=3PlayerName=Captain AnaCharacterID=11GalaxySize=8"
                           "GameID=20261213120000001Difficulty=6Score=1234EndGameMode=3"
                           "TournamentDataChecksum=tournament-digest\nRace=1RaceLogo=Gfx/Race/RaceLogo01.png"
                           "RaceName=Dividez EmpireLeaderName=Lord KonaWeeks=2Months=7InterfaceColor=-1048576"
                           "TechTree=0|2|AbilitiesBonus=" +
                           abilities +
                           "Alignment=40TotalPopulation=950Campaign=NoCampaignCustomMap=NoCustomMap"
                           "Scenario=EmberReach1Cheater=1";
    // The gathered text ends with Cheater=1: the seal's own element takes no part in it. The line
    // feed at the end of the tournament digest does, so trimming the texts would change the
    // result.
    EXPECT_EQ(Child(document, "FileCheckSum"), DataDigestText(gathered.data(), gathered.size()));
}

TEST(GameReport, RowsThatDependOnTheGame) {
    // Each row alters one aspect of the full facts and names elements that must then appear or be
    // gone. Their order is not checked here.
    struct Case {
        const char* name;
        void (*change)(GameReportFacts&);
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"no civilization",
         [](GameReportFacts& f) { f.civilization.reset(); },
         {"Campaign", "Cheater"},
         {"Race", "Weeks", "Months", "TechTree", "TotalPopulation"}},
        {"no tournament digest",
         [](GameReportFacts& f) { f.tournamentDataChecksum.clear(); },
         {"DataChecksum"},
         {"TournamentDataChecksum"}},
        {"ranked with a mod",
         [](GameReportFacts& f) {
             // FullFacts is an unranked game, so the flag has to be set. With it the mod stays out
             // of the report even though it is active and has both texts; the next row, the same
             // mod in an unranked game, shows both elements.
             f.rankedOrTournament = true;
             f.modActive = true;
             f.modName = "Bigger Fleets";
             f.modDescription = "More ships.";
         },
         {},
         {"ModName", "ModDescription"}},
        {"played normally with a mod",
         [](GameReportFacts& f) {
             f.modActive = true;
             f.modName = "Bigger Fleets";
             f.modDescription = "More ships.";
         },
         {"ModName", "ModDescription"},
         {}},
        {"a mod without a description",
         [](GameReportFacts& f) {
             // Only the name is set here. An empty description leaves its element out altogether,
             // and does not give an empty one.
             f.modActive = true;
             f.modName = "Bigger Fleets";
         },
         {"ModName"},
         {"ModDescription"}},
        {"no player name", [](GameReportFacts& f) { f.playerName.clear(); }, {"CharacterID"}, {"PlayerName"}},
    };
    for (const Case& c : cases) {
        // Starts anew for each row; with shared facts the changes would pile up, and the removed
        // civilization of the first row would be missing from all later ones.
        GameReportFacts facts = FullFacts();
        c.change(facts);
        pugi::xml_document document;
        BuildGameReport(facts, document);
        std::vector<std::string> names = ChildNames(document);
        // Whatever rows are dropped, the seal stays last, after everything it covers.
        EXPECT_EQ(names.back(), "FileCheckSum") << c.name;
        for (const std::string& name : c.present) {
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << c.name << ": " << name;
        }
        for (const std::string& name : c.absent) {
            EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << c.name << ": " << name;
        }
    }
}

TEST(GameReport, CampaignsCustomMapsAndCustomRaces) {
    GameReportFacts facts = FullFacts();
    facts.customMapName = "Twin Rings";
    pugi::xml_document document;
    BuildGameReport(facts, document);
    EXPECT_EQ(Child(document, "CustomMap"), "Twin Rings");

    // The custom map and scenario names from above are still set, so this shows that a campaign
    // game takes precedence: both elements get fixed texts in place of the names.
    facts.campaignGame = true;
    facts.campaignTitle = "Ember Reach Cup";
    // Builds into the document used before. Child reads the first match, so these checks hold only
    // if BuildGameReport replaces the old content and does not append a second report.
    BuildGameReport(facts, document);
    EXPECT_EQ(Child(document, "Campaign"), "Ember Reach Cup");
    EXPECT_EQ(Child(document, "CustomMap"), "Campaign_Map");
    EXPECT_EQ(Child(document, "Scenario"), "Campaign_Scenario");

    // A custom race is named in its Race element, and the name follows the race in the seal.
    facts.civilization->raceId = kCustomRaceId;
    facts.civilization->raceName = "Glass Choir";
    BuildGameReport(facts, document);
    EXPECT_STREQ(document.child("Larkmoor").child("Game").child("Race").attribute("name").value(), "Glass Choir");
    CEndGameXMLHashWalker walker("");
    document.traverse(walker);
    // The element's text comes first and its attribute after it, with nothing between the pieces:
    // "Race=12", then "name=Glass Choir", then the next element.
    EXPECT_NE(walker.GetText().find("Race=12name=Glass ChoirRaceLogo="), std::string::npos);
    // The walker went over the finished document, which already holds FileCheckSum. The two agree
    // only because the walker leaves that element out.
    EXPECT_EQ(walker.GetFileCheckSum(), Child(document, "FileCheckSum"));
}

// The text lists the indexes of the known techs. A bar follows each one except the last index of
// the list: in a list of five, tech 2 gives "2|" but tech 4 gives "4". No known tech, or no tech
// at all, gives an empty text.
TEST(GameReport, TechTreeText) {
    struct Case {
        std::vector<bool> known;
        const char* text;
    };
    const Case cases[] = {
        {{true, false, true, false, false}, "0|2|"},
        {{true, false, false, false, true}, "0|4"},
        {{false, false}, ""},
        {{}, ""},
        {{false, true}, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildTechTreeText(c.known), c.text);
    }
}

TEST(GameReport, ExtraSkippedNamesComeFromAnIgnoreElement) {
    pugi::xml_document document;
    // The names are separated by a comma with a space on either side, so they must be trimmed
    // before they match Score and Notes. The Ignore text itself does not enter the seal either,
    // which leaves only the Game attribute and Kept.
    document.load_string("<Larkmoor><Game Name=\"Vekran2\"><Meta><Ignore>Score , Notes</Ignore></Meta>"
                         "<Score>5</Score><Notes>x</Notes><Kept>1</Kept></Game></Larkmoor>");
    std::string seal;
    ComputeReportChecksum(document, seal);
    std::string gathered = "Name=Vekran2Kept=1";
    EXPECT_EQ(seal, DataDigestText(gathered.data(), gathered.size()));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own and access to the
// temporary user folder.
class ReportFiling : public OnlineFixture {};

TEST_F(ReportFiling, RankedGamesUnderLarkmoorOthersUnderSandboxGames) {
    GameReportFacts facts = FullFacts();
    std::string text;
    ASSERT_TRUE(WriteGameReport(facts, text));
    EXPECT_EQ(TempFolder::ReadFile(folder.Path() + "/SandboxGames/20261213120000001.xml"), text);
    facts.rankedOrTournament = true;
    // The game id names the file, so the second report gets its own id to be told from the first.
    facts.gameId = "20261213120000002";
    ASSERT_TRUE(WriteGameReport(facts, text));
    EXPECT_EQ(TempFolder::ReadFile(folder.Path() + "/Larkmoor/20261213120000002.xml"), text);
    // The printed form: no declaration, tabs for nesting, one element a line.
    EXPECT_EQ(text.rfind("<Larkmoor>\n\t<Game Name=\"Vekran2\">\n\t\t<Version>Halvane 1.0</Version>\n", 0), 0u);
    // The player's name: its CDATA section on a line of its own inside its element.
    EXPECT_NE(text.find("\t\t<Years>3</Years>\n\t\t<PlayerName>\n\t\t\t<![CDATA[Captain Ana]]>\n\t\t</PlayerName>\n"
                        "\t\t<CharacterID>"),
              std::string::npos)
        << text;
    // The seal read back from the printed text is the one computed over it.
    pugi::xml_document read;
    // pugixml drops text nodes of white space alone by default, so the tabs and line feeds of the
    // printed form do not reach the seal, and the CDATA section is the first child of PlayerName
    // below.
    ASSERT_TRUE(read.load_string(text.c_str()));
    std::string seal;
    ComputeReportChecksum(read, seal);
    EXPECT_EQ(seal, read.child("Larkmoor").child("Game").child("FileCheckSum").text().get());
    EXPECT_STREQ(read.child("Larkmoor").child("Game").child("PlayerName").first_child().value(), "Captain Ana");
}

TEST_F(ReportFiling, TextsAreEscapedAndReadBackUnchanged) {
    GameReportFacts facts = FullFacts();
    // "]]>" would end a CDATA section early, so the name can be kept only by spreading it over
    // more than one section.
    facts.playerName = "Ana ]]> <b>&amp;";
    facts.civilization->leaderName = "Kona <the \"Bold\"> & Co";
    // Pasted in unescaped, this version would close its element and put a second Score ahead of
    // the real one.
    facts.version = "1.0 </Version><Score>99999</Score>";
    std::string text;
    ASSERT_TRUE(WriteGameReport(facts, text));
    pugi::xml_document read;
    ASSERT_TRUE(read.load_string(text.c_str()));
    pugi::xml_node game = read.child("Larkmoor").child("Game");
    std::string player;
    // Joins the values of all child nodes, because one name may have been split into several CDATA
    // sections; the first child alone could hold just a part.
    for (pugi::xml_node part : game.child("PlayerName").children()) {
        player += part.value();
    }
    EXPECT_EQ(player, facts.playerName);
    EXPECT_EQ(std::string(game.child("LeaderName").text().get()), facts.civilization->leaderName);
    EXPECT_EQ(std::string(game.child("Version").text().get()), facts.version);
    EXPECT_STREQ(game.child("Score").text().get(), "1234");
    // The score from the facts is the only one: the markup in the version stayed plain text.
    EXPECT_FALSE(game.child("Score").next_sibling("Score"));
}

TEST_F(ReportFiling, AGameIdThatIsNotAFileNameIsNeverUsedAsOne) {
    // A path that climbs out, a path into a subfolder, no name at all, and the parent folder
    // itself.
    for (const char* id : {"../../outside", "a/b", "", ".."}) {
        GameReportFacts facts = FullFacts();
        facts.gameId = id;
        std::string text;
        EXPECT_FALSE(WriteGameReport(facts, text)) << id;
        EXPECT_FALSE(text.empty()) << id; // the text is made all the same, for a post
    }
    // "../../outside" taken as it stands would have left the user folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()).parent_path() / "outside.xml"));
    // For "a/b" not even the subfolder may have been made.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/SandboxGames/a"));
}

TEST_F(ReportFiling, FactsGatheredFromTheGalaxy) {
    classGalaxy galaxy;
    galaxy.year = 2233;
    galaxy.week = 3;
    galaxy.month = 11;
    galaxy.sectorsAcross = 12;
    galaxy.endMode = 2;
    galaxy.techCount = 4;
    galaxy.invalidDataFlag = 1;
    galaxy.dataChecksumA = "a";
    galaxy.dataChecksumB = "b";
    std::strcpy(galaxy.createdVersion, "Halvane 1.0");
    std::strcpy(galaxy.gameTimestamp, "20261213000000009");
    std::strcpy(galaxy.customMapName, "None");
    galaxy.modsActive = 1;
    galaxy.modName = "Bigger Fleets";
    // The galaxy gets the address of this local object, not a copy, so it is taken out again at
    // the end of the test.
    classCivilization civ(0);
    civ.raceID = 3;
    civ.abilityTotals[2] = 7;
    galaxy.civs[0] = &civ;
    // The galaxy stores the displayed word for "no map", so gathering has to compare the name with
    // this string; without it the report would show a custom map called "None".
    GameStrings().SetString("GalaxyWnd", "None", "None");
    // This mode is what makes rankedOrTournament true below.
    modelHooks.gameMode = 2;
    int32_t oldPlayer = g_currentPlayer;
    // The current player picks the civilization to report: 0 selects the one placed in civs[0].
    g_currentPlayer = 0;

    GameReportFacts facts;
    GatherGameReportFacts(galaxy, facts);
    EXPECT_EQ(facts.version, "Halvane 1.0");
    EXPECT_EQ(facts.year, 2233);
    EXPECT_EQ(facts.weeks, 3);
    EXPECT_EQ(facts.months, 11);
    EXPECT_EQ(facts.galaxySize, 12);
    EXPECT_EQ(facts.gameId, "20261213000000009");
    EXPECT_EQ(facts.endGameMode, 2);
    // Comes from the galaxy's invalidDataFlag.
    EXPECT_EQ(facts.cheater, 1);
    EXPECT_EQ(facts.dataChecksum, "a");
    EXPECT_EQ(facts.tournamentDataChecksum, "b");
    EXPECT_EQ(facts.customMapName, ""); // "None" is no custom map
    EXPECT_TRUE(facts.rankedOrTournament);
    EXPECT_TRUE(facts.modActive);
    ASSERT_TRUE(facts.civilization.has_value());
    EXPECT_EQ(facts.civilization->raceId, 3);
    EXPECT_EQ(facts.civilization->abilityBonus[2], 7);
    // One entry for each of the galaxy's four techs, known or not, since the tech text is built
    // from positions in this list.
    EXPECT_EQ(facts.civilization->knownTechs.size(), 4u);

    std::strcpy(galaxy.customMapName, "Twin Rings");
    g_currentPlayer = kMaxCivs; // no human, and not a test game of computer players
    // Gathers into the facts already filled above, so the earlier civilization must be removed and
    // not just left alone.
    GatherGameReportFacts(galaxy, facts);
    EXPECT_EQ(facts.customMapName, "Twin Rings");
    EXPECT_FALSE(facts.civilization.has_value());

    // The player number is a global; left changed, it would carry over into later tests.
    g_currentPlayer = oldPlayer;
    // civ is declared after galaxy and so destroyed first; without this the galaxy would hold a
    // pointer to a dead object during its own destruction.
    galaxy.civs[0] = nullptr;
}

TEST_F(ReportFiling, TwelveDefaultHighScores) {
    std::string base = folder.Path() + "/base";
    // The return value is the number of files written, checked against the folder itself below.
    EXPECT_EQ(WriteDefaultHighScores(base), 12);
    std::string folderPath = base + "/VornOriel/Data/DefaultHighScores";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 12u);
    pugi::xml_document first;
    ASSERT_TRUE(first.load_file((folderPath + "/2007062214340878.xml").c_str()));
    // These files share the Larkmoor and Game nesting of a report, so ChildNames works on them,
    // but they have a shorter list in an order of its own and no seal.
    EXPECT_EQ(ChildNames(first),
              (std::vector<std::string>{"Score", "GalaxySize", "Difficulty", "Weeks", "Months", "Years", "Alignment",
                                        "GameID", "RaceName", "LeaderName", "RaceLogo", "InterfaceColor"}));
    EXPECT_EQ(Child(first, "RaceName"), "Redivo Empire");
    EXPECT_EQ(Child(first, "Score"), "1645");
    EXPECT_EQ(Child(first, "RaceLogo"), base + "Gfx/Race/RaceLogo08.png");
    // Signed form of 0xFFB900BF: 4652865 is what that color lacks to 2^32.
    EXPECT_EQ(Child(first, "InterfaceColor"), "-4652865");
    pugi::xml_document last;
    ASSERT_TRUE(last.load_file((folderPath + "/20070622144009609.xml").c_str()));
    EXPECT_EQ(Child(last, "LeaderName"), "Krindar i'Agohl");
    EXPECT_EQ(Child(last, "InterfaceColor"), "-7765388");
}
