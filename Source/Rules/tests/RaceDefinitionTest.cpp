/*
 * Runs race records and scenarios against fake civilizations and compares the fields they leave
 * behind. The race tests put key and value pairs into a property bucket, hand it to
 * ApplyRaceDefinition with a FakeCivilization, and read the civilization's race, its technology
 * sets and its recorded calls. The scenario tests place civilizations in the galaxy, then call
 * ApplyScenarioToGalaxy with a file path and, in most of them, a scenario object. Galaxy, log and
 * technology lookups are shared through the fixture, so styles, technologies and game options have
 * to be set up before the call that is to find them.
 */
#include "Rules/RaceDefinition.h"

#include "Foundation/StaticDefaults.h"
#include "Platform/Os/DebugOutput.h"
#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/ShipStyle.h"

#include <gtest/gtest.h>

namespace {

class RaceDefinitionFixture : public ShipRulesFixture {
protected:
    // Builds a style whose only property is its name and registers it with the galaxy. The
    // returned pointer lets a test check by identity which style a race received. Registration
    // order matters, because the last fallback takes the first entry of galaxy->shipStyles.
    CShipStyle* AddStyle(const char* name) {
        CPropertyBucket properties;
        properties.AddProperty("Name", name);
        auto* style = new CShipStyle();
        style->ReadProperties(properties);
        AddShipStyleToGalaxy(*galaxy, style);
        return style;
    }

    // Takes a list of pairs and not a map, so one key may occur several times, as "Tech" does in
    // the starting technology test. The pairs are added in the order in which they are written.
    static CPropertyBucket Race(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        CPropertyBucket bucket;
        for (const auto& [key, value] : pairs) {
            bucket.AddProperty(key, value);
        }
        return bucket;
    }
};

} // namespace

TEST_F(RaceDefinitionFixture, ANullRaceChangesNothing) {
    FakeCivilization civ;
    civ.race.displayName = "Kept";
    EXPECT_FALSE(ApplyRaceDefinition(civ, nullptr, true));
    EXPECT_EQ(civ.race.displayName, "Kept");
}

TEST_F(RaceDefinitionFixture, AbsentKeysTakeTheirDefaultsOrKeepTheCivilizationsValue) {
    // This is the only style, and its name matches neither a ShipStyle key nor the display name,
    // so the style search has to go through to its last fallback.
    AddStyle("First Style");
    FakeCivilization civ;
    // The old id shows which steps run before the id is replaced: portrait and logo still end in
    // 07, while raceID itself ends as 12.
    civ.race.raceID = 7;
    civ.race.displayName = "Old Name";
    civ.race.raceLeader = "Old Leader";
    civ.race.homeworld = "Old World";
    civ.race.assignedAbilities[3] = 5;
    // Ability3 and SPEED both concern index 3 but land in different arrays. Ability3 adds 10 to
    // the 5 already in assignedAbilities[3], giving 15, while SPEED puts 2 into
    // inherentAbilities[3].
    CPropertyBucket race = Race({{"CivType", "4"}, {"Ability3", "10"}, {"SPEED", "2"}, {"LeaderGender", "3"}});
    ASSERT_TRUE(ApplyRaceDefinition(civ, &race, false));
    const CivilizationRace& v = civ.race;
    EXPECT_EQ(v.displayName, "Old Name");
    EXPECT_EQ(v.name, "Old Name");
    EXPECT_EQ(v.raceLeader, "Old Leader");
    EXPECT_EQ(v.homeworld, "Old World");
    EXPECT_EQ(v.leaderGender, 0) << "a gender of 3 is ignored";
    EXPECT_EQ(v.raceID, 12) << "a major race without an id is the custom race";
    EXPECT_EQ(v.shortEmpireName, "Old Name");
    EXPECT_EQ(v.aiPersonality, 11);
    EXPECT_EQ(v.dialogueTag, "Generic");
    EXPECT_EQ(v.dialogueIndex, 1);
    EXPECT_EQ(v.superAbility, -1);
    EXPECT_EQ(v.aiAbilities, 50);
    EXPECT_EQ(v.financialResources, 100);
    EXPECT_EQ(v.portrait, "Gfx\\Race\\RaceImage07") << "the default portrait uses the race id before it changes";
    EXPECT_EQ(v.defaultTradePortrait, v.portrait);
    EXPECT_EQ(v.logo, "Gfx\\Race\\RaceLogo07");
    EXPECT_EQ(v.robotMovie, "NewsRobot_Alien");
    EXPECT_EQ(v.robotImage, "gfx\\Message_Alien");
    EXPECT_EQ(v.raceMusic, "Race00");
    EXPECT_EQ(v.alignmentScore, 50);
    EXPECT_EQ(v.techTreeName, "DefaultTechTree");
    EXPECT_EQ(v.assignedAbilities[3], 15) << "assigned abilities add to what the civilization has";
    EXPECT_EQ(v.inherentAbilities[3], 2);
    EXPECT_EQ(v.politicalPartyID, 7) << "the civilization's default party";
    // Reading the last recorded call also fixes the order: choosing the technology tree must stay
    // the final call that the civilization records.
    EXPECT_EQ(civ.calls.back(), "UseGalaxyTechTree DefaultTechTree");
    // The record has no ShipStyle, so the name tried is the display name plus " Style", here "Old
    // Name Style". That is not registered either, which leaves entry 0 of the galaxy's styles.
    EXPECT_EQ(v.shipStyle, galaxy->shipStyles[0]);
    EXPECT_TRUE(log.Contains("Trying default style name: 'Old Name Style'"));
    EXPECT_TRUE(log.Contains("Using first style we can find."));
}

TEST_F(RaceDefinitionFixture, LongTextsAreCutAndColoursRead) {
    FakeCivilization civ;
    // Forty characters exceed the limit of 31 for the display name and the home star. The portrait
    // path has its own limit: 300 characters are cut to 259.
    std::string longName(40, 'n');
    CPropertyBucket race = Race({{"DisplayName", longName.c_str()},
                                 {"Homestar", longName.c_str()},
                                 {"RaceColor", "-16776961"},
                                 {"CivType", "5"},
                                 {"RaceID", "14"},
                                 {"Portrait", std::string(300, 'p').c_str()}});
    ApplyRaceDefinition(civ, &race, false);
    EXPECT_EQ(civ.race.displayName.size(), 31u);
    EXPECT_EQ(civ.race.homestar.size(), 31u);
    EXPECT_EQ(civ.race.name, longName.substr(0, 31));
    EXPECT_EQ(civ.race.portrait.size(), 259u);
    // The colour text is a signed decimal number whose 32 bits are kept as they are: -16776961 +
    // 4294967296 = 4278190335, which is 0xff0000ff.
    EXPECT_EQ(civ.race.raceColor, 0xff0000ffu);
    EXPECT_EQ(civ.race.shadowColor, 0xff000000u) << "an absent colour is black";
    EXPECT_TRUE(log.Contains("WARNING: No suitable ship style was not found."));
}

TEST_F(RaceDefinitionFixture, ShipStyleFallsBackToTheDisplayNameStyle) {
    CShipStyle* named = AddStyle("Star Folk Style");
    AddStyle("Other Style");
    FakeCivilization civ;
    // The requested style does not exist yet, so the search goes on with "Star Folk" plus "
    // Style".
    CPropertyBucket race = Race({{"DisplayName", "Star Folk"}, {"ShipStyle", "Missing Style"}});
    ApplyRaceDefinition(civ, &race, false);
    EXPECT_EQ(civ.race.shipStyle, named);
    // Once the requested style is registered, the same record finds it. The exact name therefore
    // goes before the display name, and the search runs anew on each application and replaces the
    // style set earlier.
    CShipStyle* exact = AddStyle("Missing Style");
    ApplyRaceDefinition(civ, &race, false);
    EXPECT_EQ(civ.race.shipStyle, exact);
}

TEST_F(RaceDefinitionFixture, StartingTechnologiesAreResearchedInANewGameAndOnlyKnownOtherwise) {
    int32_t optics = lookups.AddTech("Optics");
    int32_t masers = lookups.AddTech("Masers");
    // The four Tech entries cover different outcomes. Optics is enabled and in the civilization's
    // tree, Masers is registered but not in the tree, Banned is in the tree but disabled, and
    // Nothing is not registered at all. Of these, Optics alone is given.
    int32_t banned = lookups.AddTech("Banned");
    lookups.techs[banned].disabled = true;
    FakeCivilization civ;
    civ.race.displayName = "Star Folk";
    civ.treeTechs = {{"Optics", optics}, {"Banned", banned}};
    CPropertyBucket race = Race({{"Tech", "Optics"},
                                 {"Tech", "Masers"},
                                 {"Tech", "Banned"},
                                 {"Tech", "Nothing"},
                                 {"TechTree", "Folk_TechTree"}});
    std::vector<std::string> output;
    // The sink holds a reference to the local vector, so it is taken out again right after the
    // call; left in place, it would write to a vector that no longer exists once the test ends.
    os::SetDebugOutputSink([&](std::string_view text) { output.emplace_back(text); });
    ApplyRaceDefinition(civ, &race, true);
    os::SetDebugOutputSink({});
    EXPECT_EQ(civ.researched, (std::set<int32_t>{optics}));
    EXPECT_EQ(civ.known.count(masers), 0u);
    EXPECT_EQ(civ.calls.back(), "SetTechTree Folk_TechTree");
    // One message is expected for four entries: Masers is reported, while the disabled and the
    // unregistered technology are passed over without debug output.
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], "Starting tech Masers could not be given to Star Folk because it was not found in their tech "
                         "tree (Folk_TechTree).\n");
    EXPECT_TRUE(log.Contains("Debug Error:  Starting tech Masers could not be given"));

    // The last argument tells a new game from other uses. With false, the starting technology goes
    // into the known set and nothing is researched.
    FakeCivilization loaded;
    loaded.treeTechs = {{"Optics", optics}};
    ApplyRaceDefinition(loaded, &race, false);
    EXPECT_TRUE(loaded.researched.empty());
    EXPECT_EQ(loaded.known, (std::set<int32_t>{optics}));

    // A civilization without any tree gets a different reason in the log than one whose tree
    // merely lacks the technology.
    FakeCivilization treeless;
    treeless.hasTree = false;
    ApplyRaceDefinition(treeless, &race, true);
    EXPECT_TRUE(log.Contains("because the civ has no tech tree"));
}

TEST_F(RaceDefinitionFixture, SuperAbilitiesGrantTheirTechnologiesInANewGame) {
    int32_t barren = lookups.AddTech("BarrenWorldColonization");
    int32_t toxic = lookups.AddTech("ToxicAtmosphereReductor");
    int32_t aquatic = lookups.AddTech("AquaticWorldColonization");
    int32_t germs = lookups.AddTech("GermWarfare");
    int32_t spores = lookups.AddTech("SporeWeapons");
    int32_t spies = lookups.AddTech("Counter Espionage");
    int32_t trade = lookups.AddTech("Trade");
    int32_t routes = lookups.AddTech("Routes");
    lookups.techs[trade].tradeAbility = 1;
    lookups.techs[routes].tradeRoutesAbility = 2;
    // The galaxy refers to its special technologies by position, so the ids returned by AddTech
    // are stored here before any super ability is applied.
    galaxy->specialTechIds[9] = barren;
    galaxy->specialTechIds[8] = toxic;
    galaxy->specialTechIds[7] = aquatic;
    // Option 3 switches super abilities on. The end of the test sets it back to 0 and expects the
    // same "5" record to give nothing.
    galaxy->gameOptions[3] = 1;
    struct Case {
        const char* superAbility;
        std::set<int32_t> researched;
        int32_t agents;
        int32_t range;
    };
    // Each row gives the super ability, the technologies researched, the agents gained and the
    // value added at assigned ability 22. Row "8" gives no technology but 20 in that ability, row
    // "11" gives a technology and one agent, and row "4" gives nothing.
    const Case cases[] = {
        {"5", {barren}, 0, 0},        {"6", {trade}, 0, 0},  {"8", {}, 0, 20}, {"9", {toxic, aquatic}, 0, 0},
        {"10", {germs, toxic}, 0, 0}, {"11", {spies}, 1, 0}, {"4", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.superAbility);
        // A fresh civilization for each row keeps technologies and agents of one row from counting
        // in the next.
        FakeCivilization civ;
        // Routes has a trade routes ability but is disallowed for this civilization, and row "6"
        // accordingly expects Trade alone.
        civ.disallowed = {routes};
        CPropertyBucket race = Race({{"SuperAbility", c.superAbility}});
        ApplyRaceDefinition(civ, &race, true);
        EXPECT_EQ(civ.researched, c.researched);
        EXPECT_EQ(civ.agents, c.agents);
        EXPECT_EQ(civ.race.assignedAbilities[22], c.range);
        if (std::string(c.superAbility) == "10") {
            EXPECT_TRUE(civ.TreeHasTech(spores)) << "spore weapons join the tree unresearched";
        }
    }
    galaxy->gameOptions[3] = 0;
    FakeCivilization off;
    CPropertyBucket race = Race({{"SuperAbility", "5"}});
    ApplyRaceDefinition(off, &race, true);
    EXPECT_TRUE(off.researched.empty()) << "super abilities only with the game option";
}

TEST_F(RaceDefinitionFixture, DefaultLooksFollowTheRaceId) {
    // The style is registered first because the look of race 1 includes a ship style that has to
    // be present in the galaxy to be assigned.
    CShipStyle* dividez = AddStyle("Dividez Empire Style");
    FakeCivilization civ;
    civ.race.raceID = 1;
    ApplyDefaultRaceLook(civ);
    EXPECT_EQ(civ.race.raceColor, 0xffff0000u);
    EXPECT_EQ(civ.race.interfaceColor, 0xffff0000u);
    EXPECT_EQ(civ.race.undefendedStarColor, 0xffc04040u);
    EXPECT_EQ(civ.race.defendedStarColor, 0xffff8080u);
    EXPECT_EQ(civ.race.engineColor, 0xffffff00u);
    EXPECT_EQ(civ.race.shipStyle, dividez);
    const DefaultRaceLook* zero = GetDefaultRaceLook(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->shadowColor, 0xff000529u);
    EXPECT_EQ(zero->baseColor, 0xfff1fbdcu);
    EXPECT_EQ(zero->trimColor, 0xff004080u);
    EXPECT_EQ(GetDefaultRaceLook(3)->moduleStyle, 1);
    // Valid indexes run from 0 to kMaxCivs - 1; the first one past the end answers null, so
    // callers have to check before they use the look.
    EXPECT_EQ(GetDefaultRaceLook(kMaxCivs), nullptr);
    EXPECT_STREQ(GetDefaultShipStyleName(23), "KeshVarins Style");
    EXPECT_STREQ(GetDefaultShipStyleName(35), "Vuz Adadevovur Style");
}

// ------------------------------------------------------------------------------------------------
// Scenarios

namespace {

class ScenarioFixture : public RaceDefinitionFixture {
protected:
    // Major civilizations of race slots 0-2 in civilization slots 0-2.
    void PlaceMajors() {
        for (int32_t slot = 0; slot < 3; ++slot) {
            FakeCivilization& civ = PlaceCivilization(slot);
            civ.race.raceID = slot;
            galaxy->raceSlot[slot] = slot;
            // A treasury of 1 differs from the funds these tests expect, so an amount that was
            // never applied shows up.
            civ.treasury = 1;
        }
    }
    // The galaxy's slots have another pointer type, so this cast holds only for slots that
    // PlaceCivilization has filled with a FakeCivilization.
    FakeCivilization& Civ(int32_t slot) { return *reinterpret_cast<FakeCivilization*>(galaxy->civs[slot]); }
};

} // namespace

TEST_F(ScenarioFixture, StartingFundsComeFromTheRulesSection) {
    PlaceMajors();
    FakeCivilization& kesh = PlaceCivilization(23);
    kesh.race.raceID = 23;
    kesh.treasury = 9000;
    struct Case {
        const char* ini;
        int32_t funds;
        int32_t keshTreasury;
    };
    // The civilizations are kept from one row to the next, so the order matters. A missing figure
    // and -1 both give the majors 3000 and leave race 23 at 9000; a stated figure goes to all
    // four, which is why 12000 comes last.
    const Case cases[] = {
        {"[INFO]\nName=Test\n", 3000, 9000},
        {"[RULES]\nStartingFunds=-1\n", 3000, 9000},
        {"[RULES]\nStartingFunds=12000\n", 12000, 12000},
    };
    FakeScenario scenario;
    for (const Case& c : cases) {
        folder.Write("Scenario.xr2scenario", c.ini);
        EXPECT_EQ(
            ApplyScenarioToGalaxy(folder.File("Scenario.xr2scenario").c_str(), FakeModelLink::AsScenario(&scenario)),
            1);
        for (int32_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(Civ(slot).treasury, c.funds) << c.ini;
        }
        EXPECT_EQ(kesh.treasury, c.keshTreasury) << c.ini;
    }
    EXPECT_TRUE(scenario.prepared);
    EXPECT_EQ(kesh.race.moduleStyle, 5);
    EXPECT_EQ(kesh.race.baseColor, 0xffc80000u);
    EXPECT_EQ(kesh.race.engineColor, 0xfffff600u);
}

TEST_F(ScenarioFixture, RulesRelationsAndUniverseValuesShapeTheGalaxy) {
    PlaceMajors();
    FakeScenario scenario;
    scenario.disableRange = true;
    scenario.disableMinor = true;
    // Pairs of a universe value's index and its setting. For 3 and 7 the bonus is the distance
    // from 50, with the sign turned for 7: a setting of 60 gives +10 at index 3 and -10 at index
    // 7. Index 8 does not become a bonus here but sets the technology rate, 80 giving 4.
    scenario.universe = {{7, 60}, {3, 60}, {8, 80}};
    scenario.victoryRules = {1, 0, 1, 0, 0, 1};
    // A scenario relation of -1 in both directions ends as relation 1 with a score of 100. For the
    // pair 0 and 2 only one direction is given, and the later direction decides the result.
    scenario.relations[{0, 1}] = -1;
    scenario.relations[{1, 0}] = -1;
    scenario.relations[{0, 2}] = 9;
    folder.Write("S.xr2scenario", "[RULES]\n");
    ApplyScenarioToGalaxy(folder.File("S.xr2scenario").c_str(), FakeModelLink::AsScenario(&scenario));
    EXPECT_EQ(galaxy->disableRangeRules, 1);
    // The scenario states that minor races are disabled while the galaxy stores whether they are
    // enabled, so the flag is turned round on the way.
    EXPECT_EQ(galaxy->minorRacesEnabled, 0);
    EXPECT_EQ(galaxy->disableEspionage, 0);
    EXPECT_EQ(galaxy->abilityBonus[7], -10);
    EXPECT_EQ(galaxy->abilityBonus[3], 10);
    EXPECT_EQ(galaxy->abilityBonus[5], 0);
    EXPECT_EQ(galaxy->techRate, 4);
    EXPECT_EQ(galaxy->firstEventData, (std::array<int32_t, 6>{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(Civ(0).relations[1], 1);
    EXPECT_FLOAT_EQ(Civ(1).relationScores[0], 100.0f);
    EXPECT_EQ(Civ(2).relations[0], 5) << "the pair (2, 0) is set after (0, 2)";
    EXPECT_EQ(lookups.conversationPath, "./Data/English/Conversations.xml");
}

TEST_F(ScenarioFixture, ListedTechnologiesAreGivenOrExcludedPerRace) {
    PlaceMajors();
    Civ(0).treeTechs = {{"Optics", 4}, {"Masers", 5}};
    Civ(1).treeTechs = {{"Optics", 4}};
    FakeScenario scenario;
    // Race 1 is left out on purpose although it has Optics in its tree and a list of its own in
    // the file, so only the missing entry here can keep the technology from it.
    scenario.activeRaces = {0, 2};
    // The plain key holds the number of entries, and the entries follow as the same key numbered
    // from 0. Unknown is in no tree and is skipped without stopping the rest of the list.
    folder.Write("S.xr2scenario", "[INFO]\nVersion=2\n[TECHNOLOGY]\nVeduza_Starting=2\nVeduza_Starting0=Optics\n"
                                  "Veduza_Starting1=Unknown\nVeduza_Restricted=1\nVeduza_Restricted0=Masers\n"
                                  "Dividez_Starting=1\nDividez_Starting0=Optics\n");
    ApplyScenarioToGalaxy(folder.File("S.xr2scenario").c_str(), FakeModelLink::AsScenario(&scenario));
    EXPECT_EQ(Civ(0).researched, (std::set<int32_t>{4}));
    EXPECT_EQ(Civ(0).excluded, (std::set<int32_t>{5}));
    EXPECT_TRUE(Civ(1).researched.empty()) << "race 1 takes no part in the scenario";
}

TEST_F(ScenarioFixture, VersionOneScenariosGiveTheirTechnologiesToEveryone) {
    PlaceMajors();
    // The civilizations have no tree entries here, so a version 1 technology is found through the
    // general lookup. The names come from the scenario object, not from the file.
    int32_t optics = lookups.AddTech("Optics");
    FakeScenario scenario;
    scenario.startingTechs = {"Optics", "Unknown"};
    scenario.restrictedTechs = {"Masers"};
    folder.Write("S.xr2scenario", "[INFO]\nVersion=1\n");
    ApplyScenarioToGalaxy(folder.File("S.xr2scenario").c_str(), FakeModelLink::AsScenario(&scenario));
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Civ(slot).researched, (std::set<int32_t>{optics}));
    }
    // Restricted technologies are excluded by name for the whole game in one step; Masers is not
    // registered in this test and is still passed on.
    EXPECT_EQ(lookups.excludedEverywhere, (std::vector<std::string>{"Masers"}));
}

TEST_F(ScenarioFixture, AScenarioReadFromItsFileAndAnUnreadableOne) {
    PlaceMajors();
    link.loadedScenario = std::make_unique<FakeScenario>();
    link.loadedScenario->disableEspionage = true;
    folder.Write("S.xr2scenario", "[RULES]\nStartingFunds=500\n");
    // With no scenario handed in, the one for this file is obtained through the link, and the
    // galaxy then points to that object.
    ApplyScenarioToGalaxy(folder.File("S.xr2scenario").c_str(), nullptr);
    EXPECT_EQ(galaxy->disableEspionage, 1);
    EXPECT_FALSE(link.loadedScenario->prepared) << "only a scenario handed in is prepared";
    EXPECT_EQ(galaxy->scenario, FakeModelLink::AsScenario(link.loadedScenario.get()));

    // With nothing left to load, the call reports the failure and carries on with what it can take
    // from the file itself.
    link.loadedScenario.reset();
    ApplyScenarioToGalaxy(folder.File("S.xr2scenario").c_str(), nullptr);
    EXPECT_TRUE(log.Contains("could not be read; only its funds and technologies are applied."));
    EXPECT_EQ(Civ(0).treasury, 500);
}

TEST_F(ScenarioFixture, TranslatedGamesReadTheScenarioTextsFromTheLanguageFolder) {
    hooks.language = "Deutsch";
    FakeScenario scenario;
    // No file is written here, since only the path matters: the English part of the folder is
    // replaced by the current language.
    ApplyScenarioToGalaxy("./Data/English/Scenarios/S.xr2scenario", FakeModelLink::AsScenario(&scenario));
    EXPECT_EQ(scenario.textsPath, "./Data/Deutsch/Scenarios/S.xr2scenario");
}
