// The player's edits of a race record, as the race page and the race designer make them: names cut
// at their limits, the portrait's trade files, the colours the sector and stars take, the identity
// cleared.
#include "Rules/CivilizationRules.h"

#include <gtest/gtest.h>

#include <string>

// The short name is touched only when the second argument asks for it, while the display name and
// the internal name are set together.
TEST(CivilizationRace, NamesAreCutAtTheirLimitAndTheShortNameFollowsOnRequest) {
    CivilizationRace race;
    race.shortEmpireName = "Old";
    // The expected text is built from kShortTextLimit, so the test follows a changed limit up to
    // 40; above that nothing would be cut and the comparison would fail.
    const std::string longName(40, 'Z');
    race.SetEmpireName(longName, false);
    EXPECT_EQ(race.displayName, std::string(CivilizationRace::kShortTextLimit, 'Z'));
    EXPECT_EQ(race.name, race.displayName);
    EXPECT_EQ(race.shortEmpireName, "Old");
    race.SetEmpireName("Zeriru", true);
    EXPECT_EQ(race.shortEmpireName, "Zeriru");

    // This setter changes one of the two names only, so from here on displayName and name differ:
    // the name keeps "Zeriru" from the call before.
    race.SetDisplayName("Zeriru Empire");
    EXPECT_EQ(race.displayName, "Zeriru Empire");
    EXPECT_EQ(race.name, "Zeriru");
    race.SetLeaderName(longName);
    EXPECT_EQ(race.raceLeader.size(), CivilizationRace::kShortTextLimit);

    // The first argument fills both displayName and name; the others go to the short name, the
    // leader and the homeworld in that order.
    race.SetIdentity("Vorev Legion", "Vorev", "Tal", "Vorev Prime");
    EXPECT_EQ(race.displayName, "Vorev Legion");
    EXPECT_EQ(race.name, "Vorev Legion");
    EXPECT_EQ(race.shortEmpireName, "Vorev");
    EXPECT_EQ(race.raceLeader, "Tal");
    EXPECT_EQ(race.homeworld, "Vorev Prime");

    race.homestar = "Vorev";
    // A value other than the default makes the reset visible. The check below compares with a
    // fresh record, so it holds no copy of the default.
    race.politicalPartyID = 3;
    race.ClearIdentity();
    EXPECT_TRUE(race.displayName.empty());
    EXPECT_TRUE(race.name.empty());
    EXPECT_TRUE(race.raceLeader.empty());
    EXPECT_TRUE(race.homeworld.empty());
    EXPECT_TRUE(race.homestar.empty());
    // Clearing spares the short name, which still holds what SetIdentity gave it.
    EXPECT_EQ(race.shortEmpireName, "Vorev");
    EXPECT_EQ(race.politicalPartyID, CivilizationRace{}.politicalPartyID);
}

// The trade portrait keeps folder and extension and gets "_Trade" before the extension, while the
// movies drop the folder and end in ".bik". The case "gfx.old\\face" has its only dot in the
// folder, and that dot must not be taken for the start of an extension.
TEST(CivilizationRace, APortraitNamesItsTradeFilesAfterItsStem) {
    struct Case {
        const char* path;
        bool withTradeFiles;
        const char* tradePortrait;
        const char* tradeMovie;
    };
    for (const Case& c :
         {Case{"gfx\\race\\race_zeriru.png", true, "gfx\\race\\race_zeriru_Trade.png", "race_zeriru_neutral.bik"},
          Case{"face", true, "face_Trade", "face_neutral.bik"},
          Case{"gfx.old\\face", true, "gfx.old\\face_Trade", "face_neutral.bik"},
          Case{"gfx\\race\\race_custom.png", false, "", ""}}) {
        // A new record for each case, so that a name left by an earlier case cannot satisfy a
        // check.
        CivilizationRace race;
        race.SetPortrait(c.path, c.withTradeFiles);
        EXPECT_EQ(race.portrait, c.path);
        EXPECT_EQ(race.defaultTradePortrait, c.tradePortrait) << c.path;
        EXPECT_EQ(race.defaultTradeMovie, c.tradeMovie) << c.path;
    }
    CivilizationRace race;
    race.SetPortrait("gfx\\race\\race_zeriru.png", true);
    EXPECT_EQ(race.friendlyTradeMovie, "race_zeriru_happy.bik");
    EXPECT_EQ(race.unfriendlyTradeMovie, "race_zeriru_angry.bik");
    EXPECT_EQ(race.davudiVizuzidMovie, "race_zeriru_Small.bik");
}

TEST(CivilizationRace, ColoursPersonalityAndDescription) {
    CivilizationRace race;
    race.SetColours(1, 2, 3, 4, 5);
    EXPECT_EQ(race.baseColor, 1u);
    EXPECT_EQ(race.trimColor, 2u);
    EXPECT_EQ(race.engineColor, 3u);
    EXPECT_EQ(race.raceColor, 4u);
    EXPECT_EQ(race.interfaceColor, 5u);
    // Three colours are derived: the sector takes the race colour (4), and both kinds of star take
    // the interface colour (5).
    EXPECT_EQ(race.sectorColor, 4u);
    EXPECT_EQ(race.undefendedStarColor, 5u);
    EXPECT_EQ(race.defendedStarColor, 5u);
    // Changing the interface colour alone does not reach the stars, which keep the 5 from
    // SetColours.
    race.SetInterfaceColour(9);
    EXPECT_EQ(race.interfaceColor, 9u);
    EXPECT_EQ(race.defendedStarColor, 5u);

    race.SetBehaviour(3, "Zealot", 70, 20, 40);
    race.SetAiStrength(60, 120);
    EXPECT_EQ(race.aiPersonality, 3);
    EXPECT_EQ(race.dialogueTag, "Zealot");
    EXPECT_EQ(race.aggression, 70);
    EXPECT_EQ(race.alignmentScore, 20);
    EXPECT_EQ(race.cpuUsage, 40);
    EXPECT_EQ(race.aiAbilities, 60);
    EXPECT_EQ(race.financialResources, 120);

    // The second argument is kept beside the text and tells a text written by hand (0) from a
    // generated one (1).
    race.SetRaceDescription("Written by hand.", 0);
    EXPECT_EQ(race.description, "Written by hand.");
    EXPECT_EQ(race.generatedDescription, 0);
    race.SetRaceDescription("Made from the personality.", 1);
    EXPECT_EQ(race.generatedDescription, 1);
}
