// The rules data loader over a small tree of install folders made by the tests: the base game,
// its first expansion, the game's own folder and a mod.
#include "Foundation/IniSettings.h"
#include "Rules/AnomalyType.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/StarbaseModule.h"
#include "Planets/PlanetImpDatabase.h"
#include "Platform/Os/Paths.h"
#include "Rules/DataDigest.h"
#include "Rules/DVIssue.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/RulesDigest.h"
#include "Rules/RulesLoader.h"
#include "Rules/StarType.h"
#include "Rules/TechTree.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

namespace {
// Builds small trees of rule files in a temporary folder, loads them with LoadGameData and checks
// what ends up in the galaxy, the log and the reload flags. A test writes its files and sets the
// hooks first and calls Load afterwards, because the files are read during that call. A second
// Load in the same test reads the definitions again when the mode moves to another group or
// g_reloadDefinitions is set. The family reader table and the reload flags are global, so the
// fixture restores them around a test.
std::string EventsFile(const std::string& name, const std::string& title = "Title") {
    return Xml("<Events><Event><InternalName>" + name + "</InternalName><Title>" + title +
               "</Title><EventType>1</EventType></Event></Events>");
}

// A tree of install folders: <root>/game is the working folder, <root>/base the base game (with
// its expansion below it) and <root>/mod the mod.
class LoaderFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        // This text becomes the mod name when a load runs without mods;
        // ModFoldersAddToTheBaseRecords compares against it after its ranked load.
        GameStrings().SetString("OptionsModsWnd", "DefaultModName", "Default Mod");
        game = folder.Path() + "/game";
        base = folder.Path() + "/base";
        mod = folder.Path() + "/mod";
        hooks.baseGamePath = base;
        hooks.modFolder = mod;
        // A baseline technology for the tests: Optics at cost 100. The translation test relies on
        // both the English name and this cost.
        WriteFile(game, "Data/English/TechTree.xml",
                  Xml(R"(<Technologies><Computing ID="Optics"><DisplayName>Optics</DisplayName><Cost>100</Cost>
                         </Computing></Technologies>)"));
        // The mod folder exists but stays empty, and modsEnabled is left alone here, so a test
        // that wants mods must add files and set the hook itself.
        std::filesystem::create_directories(mod);
        RuleFamilyReaders() = RulesFamilyReaders();
    }
    // Tests install readers that capture their local variables by reference. Those locals are gone
    // once the test body ends, so the table must be replaced here before anything can call it
    // again.
    void TearDown() override {
        RuleFamilyReaders() = RulesFamilyReaders();
        g_reloadDefinitions = false;
        g_reloadTexts = false;
        RulesFixture::TearDown();
    }

    // The guard lasts until Load returns. A test that resolves the game's relative paths
    // afterwards has to enter the folder again, as FleetFormationFilesOfEveryRoot does.
    void Load(int32_t mode) {
        WorkingFolder here(game);
        galaxy->LoadGameData(mode);
    }

    std::string game;
    std::string base;
    std::string mod;
};
} // namespace

// Events.xml lies in four places and exactly one copy may be read. Files that the game folder
// lacks are then looked for in the expansion and, last, in the mod.
TEST_F(LoaderFixture, TheGamesOwnFolderWinsOverTheInstallAndTheBaseOverTheMod) {
    WriteFile(base, "Data/Events.xml", EventsFile("FromBase"));
    WriteFile(base, "VornOriel/Data/English/Events.xml", EventsFile("FromExpansion"));
    WriteFile(base, "VornOriel/Data/Anomalies.xml",
              Xml("<Anomalies><Anomaly><InternalName>Rift</InternalName></Anomaly></Anomalies>"));
    WriteFile(game, "Data/English/Events.xml", EventsFile("FromGame"));
    WriteFile(mod, "Data/Events.xml", EventsFile("FromModCopy"));
    WriteFile(mod, "Data/InvTactics.xml",
              Xml("<InvTactics><InvTactic><InternalName>ModOnly</InternalName></InvTactic></InvTactics>"));
    // Starts at -1 so that a reader that was not called can be told apart from one called with
    // flag 0 or 1. The expected 1 marks a file that came from the mod folder.
    int32_t fromMod = -1;
    RuleFamilyReaders().customPlanets = [&fromMod](pugi::xml_document&, int32_t flag) { fromMod = flag; };
    WriteFile(mod, "Data/CustomPlanets.xml", Xml("<CUSTOMPLANETS/>"));
    hooks.modsEnabled = true;

    Load(kDataNormal);
    // Four event files with one event apiece still give a count of 1: the first folder that has
    // the file supplies it, and nothing is merged.
    EXPECT_EQ(galaxy->randomEventDefCount, 1);
    EXPECT_NE(galaxy->FindRandomEvent("FromGame"), nullptr);
    EXPECT_NE(galaxy->FindAnomalyTypeByName("Rift"), nullptr); // only the expansion has it
    EXPECT_NE(galaxy->FindInvasionTactic("ModOnly"), nullptr); // a name no base folder has
    EXPECT_EQ(fromMod, 1);
    EXPECT_EQ(galaxy->modsActive, 1);
    EXPECT_STREQ(galaxy->modFolder, mod.c_str());
}

// Unlike a same-named file directly under the mod's Data, files in its family subfolders are read
// on top of the base records, whatever their file name.
TEST_F(LoaderFixture, ModFoldersAddToTheBaseRecords) {
    WriteFile(game, "Data/English/Events.xml", EventsFile("Flood", "Base Flood"));
    WriteFile(mod, "Data/Events/more.xml",
              Xml("<Events><Event><InternalName>Flood</InternalName><Title>Mod Flood</Title></Event>"
                  "<Event><InternalName>Quake</InternalName></Event></Events>"));
    WriteFile(mod, "Data/Techs/extra.xml", Xml(R"(<Technologies><Weapons ID="Lasers"/></Technologies>)"));
    WriteFile(
        mod, "Data/TechTrees/Mod_TechTree.xml",
        Xml(R"(<TechTrees><TechTree InternalName="Mod_TechTree"><Computing ID="Optics"/></TechTree></TechTrees>)"));
    WriteFile(mod, "ModDescription.xml",
              Xml(R"(<XR2Mods><Mod Name="Big Mod"><Description>Everything bigger.</Description></Mod></XR2Mods>)"));
    hooks.modsEnabled = true;
    Load(kDataNormal);

    // One base event plus two mod events makes 2, not 3, because the mod's Flood takes over the
    // existing record and Quake alone is new.
    EXPECT_EQ(galaxy->randomEventDefCount, 2);
    const classRandomEvent* flood = galaxy->FindRandomEvent("Flood");
    EXPECT_EQ(flood->title, "Mod Flood");
    // EventsFile wrote EventType 1 and the mod's Flood has no such element, so the field falls
    // back to 0 instead of keeping the base value.
    EXPECT_EQ(flood->eventType, 0); // a mod record replaces every field
    EXPECT_NE(galaxy->FindTech("Lasers", false), nullptr);
    EXPECT_NE(galaxy->FindTechTreeDef("Mod_TechTree"), nullptr);
    EXPECT_EQ(galaxy->modName, "Big Mod");
    EXPECT_EQ(galaxy->modDescription, "Everything bigger.");

    // The same mod in a ranked game: not searched at all.
    Load(kDataRankedOnline);
    // The modsEnabled hook is still true here; the ranked mode by itself turns the mod off. Going
    // from normal to ranked also forces a full load, which is why Quake disappears without the
    // reload flag.
    EXPECT_EQ(galaxy->modsActive, 0);
    EXPECT_EQ(galaxy->FindRandomEvent("Quake"), nullptr);
    EXPECT_EQ(galaxy->modName, "Default Mod");
    EXPECT_TRUE(g_reloadTexts); // the game start reads the texts again without the mod
}

TEST_F(LoaderFixture, TranslationPassesReadTheLanguageFolder) {
    hooks.language = "German";
    // The cost of 1 is a deliberate mismatch: the record must keep the English 100, which shows
    // that the pass takes the text and leaves the numbers.
    WriteFile(game, "Data/German/TechTree.xml",
              Xml(R"(<Technologies><Computing ID="Optics"><DisplayName>Optik</DisplayName><Cost>1</Cost>
                     </Computing></Technologies>)"));
    WriteFile(game, "Data/English/Events.xml", EventsFile("Flood", "Flood"));
    WriteFile(game, "Data/German/Events.xml",
              Xml("<Events><Event><InternalName>Flood</InternalName><Title>Flut</Title>"
                  "<GoodOption></GoodOption></Event></Events>"));
    WriteFile(game, "Data/English/TechTrees/T.xml",
              Xml(R"(<TechTrees><TechTree InternalName="T"><DisplayName>Tree</DisplayName></TechTree></TechTrees>)"));
    // The English tree sits in the TechTrees subfolder, but its translation is found directly in
    // the language folder under the same file name.
    WriteFile(game, "Data/German/T.xml",
              Xml(R"(<TechTrees><TechTree InternalName="T"><DisplayName>Baum</DisplayName></TechTree></TechTrees>)"));
    WriteFile(game, "Data/English/PoliticalParties.xml",
              Xml("<PoliticalParties><Party><InternalName>Unity</InternalName><DisplayName>Unity Party</DisplayName>"
                  "</Party></PoliticalParties>"));
    // InternalName holds the English display name "Unity Party" here, not "Unity", so the match
    // has to go through the display name.
    WriteFile(game, "Data/German/PoliticalParties.xml",
              Xml("<PoliticalParties><Party><InternalName>Unity Party</InternalName><DisplayName>Einheit"
                  "</DisplayName></Party></PoliticalParties>"));
    Load(kDataNormal);

    const classTech* optics = galaxy->FindTech("Optics", false);
    EXPECT_EQ(optics->displayName, "Optik");
    EXPECT_EQ(optics->cost, 100);
    EXPECT_EQ(galaxy->FindRandomEvent("Flood")->title, "Flut");
    EXPECT_EQ(galaxy->FindTechTreeDef("T")->GetDisplayName(), "Baum");
    EXPECT_STREQ(galaxy->FindPoliticalPartyByName("Unity")->displayName, "Einheit"); // found by display name

    // In English no translation pass runs.
    hooks.language = "English";
    // Normal after normal would keep the loaded definitions, and "Optik" with them. The flag
    // forces the fresh read that the English check needs.
    g_reloadDefinitions = true;
    Load(kDataNormal);
    EXPECT_EQ(galaxy->FindTech("Optics", false)->displayName, "Optics");
}

// Modes form two groups, normal with mission and ranked with tournament. Moving inside a group
// keeps the definitions unless the reload flag is set; crossing groups, or starting with nothing
// loaded, reads them again.
TEST_F(LoaderFixture, ModeChangesThatKeepTheDefinitions) {
    struct Case {
        int32_t loaded;
        int32_t requested;
        bool reloadFlag;
        bool loads;
    };
    const Case cases[] = {
        {kDataNothingLoaded, kDataNormal, false, true},
        {kDataNormal, kDataNormal, false, false},
        {kDataNormal, kDataNormal, true, true},
        {kDataNormal, kDataMission, false, false},
        {kDataMission, kDataNormal, false, false},
        {kDataRankedOnline, kDataTournament, false, false},
        {kDataTournament, kDataRankedOnline, false, false},
        {kDataTournament, kDataRankedOnline, true, true},
        {kDataNormal, kDataRankedOnline, false, true},
        {kDataMission, kDataTournament, false, true},
        {kDataRankedOnline, kDataNormal, false, true},
    };
    for (const Case& c : cases) {
        // The previous mode is set directly instead of being loaded, so a row depends on its own
        // values and not on the rows before it.
        galaxy->loadedDataType = c.loaded;
        g_reloadDefinitions = c.reloadFlag;
        // A marker no digest check leaves in place, so any other value after the load proves that
        // the check ran.
        galaxy->dataChecksumB = "stale";
        size_t clearsBefore = log.Lines().size();
        Load(c.requested);
        // The log keeps growing over all rows, so the text search is true from the first row on.
        // The scan from clearsBefore decides whether this row's load cleared the definitions.
        bool loaded = log.Text().find("Clear data definitions.", 0) != std::string::npos &&
                      log.Lines().size() > clearsBefore && [&] {
                          auto lines = log.Lines();
                          for (size_t i = clearsBefore; i < lines.size(); ++i) {
                              if (lines[i] == "Debug Message:  Clear data definitions.") {
                                  return true;
                              }
                          }
                          return false;
                      }();
        EXPECT_EQ(loaded, c.loads) << c.loaded << " -> " << c.requested;
        // A skipped load leaves the old type standing: mission requested over normal data still
        // reports normal.
        EXPECT_EQ(galaxy->loadedDataType, c.loads ? c.requested : c.loaded);
        // A load that was forced by the flag must also reset it, otherwise the next request would
        // load again.
        EXPECT_FALSE(g_reloadDefinitions && c.loads);
        // Entering a tournament from a ranked game checks the tournament files even without a load.
        bool checked = galaxy->dataChecksumB != "stale";
        EXPECT_EQ(checked, (c.loaded == kDataRankedOnline && c.requested == kDataTournament) || c.loads)
            << c.loaded << " -> " << c.requested;
    }
}

// Terrain pictures, colour schemes and star names outlive a change of mode, even one that reads
// all the definitions again.
TEST_F(LoaderFixture, TerrainAndStarNamesOnlyOnTheFirstLoad) {
    std::vector<std::string> calls;
    RulesFamilyReaders& readers = RuleFamilyReaders();
    readers.terrainPictureFolder = [&calls](const std::string& folder) { calls.push_back("terrain " + folder); };
    // No TerrainColorSchemes.xml is written in this test, yet the reader is expected once, ahead
    // of the picture folders.
    readers.terrainColorSchemes = [&calls](pugi::xml_document&, int32_t) { calls.push_back("schemes"); };
    WriteFile(game, "Data/English/stars.txt", "// star names\nTrysul\nDaivrel\n");
    Load(kDataNormal);
    EXPECT_EQ(calls, (std::vector<std::string>{"schemes", "terrain gfx/Terrain", "terrain " + base + "/gfx/Terrain",
                                               "terrain " + base + "\\VornOriel/gfx/Terrain"}));
    // Index 1 is the second name, so the comment line at the top of stars.txt takes no place in
    // the list.
    EXPECT_STREQ(galaxy->starNames[1].data(), "Daivrel");

    calls.clear();
    WriteFile(game, "Data/English/stars.txt", "// star names\nSkozox\n");
    // Normal to ranked is a full load, so the empty call list and the old first name show that
    // these parts were skipped on purpose, not that the whole load was.
    Load(kDataRankedOnline);
    EXPECT_TRUE(calls.empty());
    EXPECT_STREQ(galaxy->starNames[0].data(), "Trysul");
}

TEST_F(LoaderFixture, FamiliesAreReadInTheirOrder) {
    // Every base file is unreadable, so the log lists them in the order they are parsed.
    const char* const families[] = {"TechTree",
                                    "CustomPlanets",
                                    "PlanetImprovements",
                                    "TerrainColorSchemes",
                                    "AbilityBonuses",
                                    "PlanetDescriptions",
                                    "Anomalies",
                                    "Events",
                                    "DVIssues",
                                    "ResourceTypes",
                                    "InvTactics",
                                    "PoliticalParties",
                                    "StarTypes",
                                    "StarbaseModules",
                                    "AsteroidFieldMiningBaseModules"};
    for (const char* family : families) {
        WriteFile(game, std::string("Data/English/") + family + ".xml", "<" + std::string(family) + "> not closed");
    }
    // Tech tree files have their own subfolder; this one shows where they fall in the order,
    // between TechTree.xml and CustomPlanets.xml.
    WriteFile(game, "Data/English/TechTrees/T.xml", "<TechTrees");
    Load(kDataNormal);

    std::vector<std::string> order;
    for (const std::string& line : ErrorLines(log)) {
        size_t at = line.find("Rule file ");
        size_t end = line.find(" could not be read");
        if (at != std::string::npos && end != std::string::npos) {
            // "Rule file " is 10 characters long, so the path starts at + 10 and ends before "
            // could not be read". The part after the last slash of either kind is kept, so
            // Data/English/Events.xml gives Events.xml.
            std::string path = line.substr(at + 10, end - at - 10);
            order.push_back(path.substr(path.find_last_of("\\/") + 1));
        }
    }
    std::vector<std::string> expected;
    expected.emplace_back("TechTree.xml");
    expected.emplace_back("T.xml");
    // Starts at 1 because TechTree.xml is already in the list, followed by T.xml, which has no
    // entry in families.
    for (size_t i = 1; i < std::size(families); ++i) {
        expected.push_back(std::string(families[i]) + ".xml");
    }
    EXPECT_EQ(order, expected);
    // The loader went on after every unreadable file: the root technology and the default tree exist.
    EXPECT_EQ(galaxy->techCount, 1);
    EXPECT_NE(galaxy->FindTechTreeDef("DefaultTechTree"), nullptr);
}

// The distinct names C00, C01 and C02 give 3. C01 lies in both folders and counts once, and
// Other.png does not count.
TEST_F(LoaderFixture, PlanetPicturesAreCountedOnce) {
    for (const char* name : {"C00.png", "C01.png"}) {
        WriteFile(game, std::string("Gfx/Planets/") + name, "png");
    }
    WriteFile(base, "Gfx/Planets/C01.png", "png");
    WriteFile(base, "Gfx/Planets/C02.png", "png");
    WriteFile(game, "Gfx/Planets/Other.png", "png");
    Load(kDataNormal);
    EXPECT_EQ(galaxy->planetPictureCount, 3);
}

TEST_F(LoaderFixture, AMissionNamesItsLoad) {
    hooks.missionName = "Second Dawn";
    // Data from the ranked group make the mission request cross groups, so it is a real load and
    // not a skipped one.
    galaxy->loadedDataType = kDataRankedOnline;
    Load(kDataMission);
    EXPECT_EQ(galaxy->missionName, "Second Dawn");
    // The hook still returns "Second Dawn", so the empty name comes from the mode of the load.
    Load(kDataRankedOnline);
    EXPECT_EQ(galaxy->missionName, "");
}

TEST_F(LoaderFixture, OnlineLoadsDigestTheRuleFiles) {
    // The online modes read their rules from LarkmoorData, not from the Data folder the fixture
    // fills.
    WriteFile(game, "LarkmoorData/English/TechTree.xml",
              Xml(R"(<Technologies><Computing ID="Optics"><Cost>100</Cost></Computing></Technologies>)"));
    WriteFile(game, "LarkmoorData/English/Events.xml", EventsFile("Flood"));
    Load(kDataRankedOnline);
    // The digests of the two files (and of the ability file, which is missing) joined and digested.
    EXPECT_EQ(galaxy->dataChecksumA.size(), 45u);
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
    EXPECT_EQ(hooks.CallsNamed("ShowCheaterMessage").size(), 1u);

    // The expected digest is the program's own: naming this rule set's digest in the preferences
    // does not make it valid.
    hooks.Preferences().SetString("Larkmoor", "RulesDigest", galaxy->dataChecksumA.substr(0, 44));
    // Ranked after ranked would keep the definitions. The flag brings the second load, and with it
    // the second check and message.
    g_reloadDefinitions = true;
    Load(kDataRankedOnline);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
    EXPECT_EQ(hooks.CallsNamed("ShowCheaterMessage").size(), 2u);
    // The loaded data stay marked, for this game and the next.
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
    // Clearing the settings between games does not unload the rules, so the mark has to survive
    // it.
    galaxy->ClearGalaxySettings();
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
}

TEST_F(LoaderFixture, RecordTranslationsTakeOnlyTheirNonEmptyTexts) {
    hooks.language = "German";
    // Writes the same file name into the English and the German folder, so the translation pass
    // finds a partner for the base file.
    auto both = [&](const std::string& file, const std::string& english, const std::string& german) {
        WriteFile(game, "Data/English/" + file, Xml(english));
        WriteFile(game, "Data/German/" + file, Xml(german));
    };
    // The German title is empty, so "Rift" stays, while the description is replaced by "Tief.".
    // The tactics below test the reverse, a name with an empty description.
    both("Anomalies.xml",
         "<Anomalies><Anomaly><InternalName>Rift</InternalName><Title>Rift</Title><Description>Deep."
         "</Description></Anomaly></Anomalies>",
         "<Anomalies><Anomaly><InternalName>Rift</InternalName><Title></Title><Description>Tief.</Description>"
         "</Anomaly></Anomalies>");
    // Options are numbered from 1 in the file and from 0 in the record, so Option03 lands in
    // options[2]. The question and Option01 are absent from the German file and keep their English
    // text.
    both("DVIssues.xml",
         "<DVIssues><DVIssue><InternalName>Vote</InternalName><Question>Q?</Question><Option01>Yes</Option01>"
         "<Option03>Maybe</Option03></DVIssue></DVIssues>",
         "<DVIssues><DVIssue><InternalName>Vote</InternalName><Option03>Vielleicht</Option03>"
         "<Option07>Never read</Option07></DVIssue></DVIssues>");
    both("InvTactics.xml",
         "<InvTactics><InvTactic><InternalName>Storm</InternalName><DisplayName>Storm</DisplayName>"
         "<Description>Fast.</Description></InvTactic></InvTactics>",
         "<InvTactics><InvTactic><InternalName>Storm</InternalName><DisplayName>Sturm</DisplayName>"
         "<Description></Description></InvTactic></InvTactics>");
    both("AsteroidFieldMiningBaseModules.xml",
         "<AsteroidFieldMiningBaseModules><M><InternalName>R0</InternalName><DisplayName>Outpost</DisplayName>"
         "</M></AsteroidFieldMiningBaseModules>",
         "<AsteroidFieldMiningBaseModules><M><InternalName>R0</InternalName><DisplayName>Posten</DisplayName>"
         "</M></AsteroidFieldMiningBaseModules>");
    both("StarbaseModules.xml",
         "<StarbaseModules><S><InternalName>Yard</InternalName><Name>Yard</Name></S></StarbaseModules>",
         "<StarbaseModules><S><InternalName>Yard</InternalName><Name>" + std::string(150, 'W') +
             "</Name></S></StarbaseModules>");
    Load(kDataNormal);

    const AnomalyType* rift = galaxy->FindAnomalyTypeByName("Rift");
    EXPECT_STREQ(rift->title, "Rift");
    EXPECT_STREQ(rift->description, "Tief.");
    const classDVIssue* vote = galaxy->FindDVIssueByName("Vote");
    EXPECT_STREQ(vote->options[0], "Yes");
    EXPECT_STREQ(vote->options[2], "Vielleicht");
    EXPECT_STREQ(vote->question, "Q?");
    const classInvasionTactic* storm = galaxy->FindInvasionTactic("Storm");
    EXPECT_EQ(storm->displayName, "Sturm");
    EXPECT_EQ(storm->description, "Fast.");
    EXPECT_EQ(galaxy->FindMiningModuleByName("R0")->GetDisplayName(), "Posten");
    // The 150 letters are cut to the 99 that the name field holds, so an overlong translation is
    // shortened and not rejected.
    EXPECT_EQ(galaxy->FindStarbaseModuleByName("Yard")->szName, std::string(99, 'W'));
}

TEST_F(LoaderFixture, FleetFormationFilesOfEveryRoot) {
    WriteFile(base, "Data/FleetFormations/Wedge.fleet", "base");
    WriteFile(game, "Data/FleetFormations/Wedge.fleet", "game");
    WriteFile(game, "Data/FleetFormations/Line.fleet", "game");
    WriteFile(mod, "Data/FleetFormations/Ring.fleet", "mod");
    hooks.modsEnabled = true;
    Load(kDataNormal);
    std::vector<std::string> found;
    WorkingFolder here(game); // the game's own paths are relative to it
    // Names come back in upper case without the extension. Reading the contents shows which root's
    // copy won, which the name WEDGE alone could not.
    for (const FileRegistry::Entry& entry : FleetFormationFiles()) {
        found.push_back(entry.name + " " + TempFolder::ReadFile(os::ResolvePath(entry.path)));
    }
    // The game's own copy replaces the base game's; the mod's come after.
    EXPECT_EQ(found, (std::vector<std::string>{"LINE game", "WEDGE game", "RING mod"}));
}
