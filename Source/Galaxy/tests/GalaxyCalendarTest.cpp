// The calendar, the galaxy size with its star and planet counts, and the star names file.
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Fills the global string table with the twelve month names that the date tests read. The length
// passed is one less than the array size, so that the terminating zero is not parsed as text.
void LoadMonthNames() {
    static const char kMonths[] = "[TABLEALIAS Months]\n[Jan]\nJanuary\n[Feb]\nFebruary\n[Mar]\nMarch\n[Apr]\nApril\n"
                                  "[May]\nMay\n[Jun]\nJune\n[Jul]\nJuly\n[Aug]\nAugust\n[Sep]\nSeptember\n[Oct]\n"
                                  "October\n[Nov]\nNovember\n[Dec]\nDecember\n";
    GameStrings().Parse(kMonths, sizeof kMonths - 1);
}
} // namespace

TEST_F(MapTest, WeekDatesOfTheFirstYears) {
    LoadMonthNames();
    // A year has 48 weeks, four to a month, and the week number counts from 0. Week 47 is the last
    // week of month 12: its day is 3 x 7 + 1 = 22, and week 48 starts the next year. One-digit
    // days are padded with a space to two places.
    const std::pair<int32_t, const char*> cases[] = {
        {0, " 1 January 2227"}, {3, "22 January 2227"}, {47, "22 December 2227"}, {48, " 1 January 2228"}};
    for (auto [week, text] : cases) {
        std::string date;
        galaxy->FormatWeekDate(week, date);
        EXPECT_EQ(date, text) << week;
    }
    EXPECT_STREQ(galaxy->GetMonthName(12), "December");
    EXPECT_EQ(galaxy->GetMonthName(13), nullptr);
    // Month 0 stands for the galaxy's current month, while a number past 12 gives null.
    galaxy->month = 3;
    EXPECT_STREQ(galaxy->GetMonthName(0), "March");
}

TEST_F(MapTest, WeeklyStepsMoveTheDateAfterTheFirstTurn) {
    galaxy->week = 1;
    galaxy->month = 1;
    galaxy->year = 2227;
    galaxy->turn = 0;
    // The first step leaves week, month, year and turn as they were; the date and the turn number
    // start to move with the second. Week 2 then begins on day (2 - 1) x 7 + 1 = 8.
    galaxy->AdvanceWeek();
    EXPECT_EQ(std::make_tuple(galaxy->week, galaxy->month, galaxy->year, galaxy->turn), std::make_tuple(1, 1, 2227, 0));
    galaxy->AdvanceWeek();
    EXPECT_EQ(std::make_tuple(galaxy->week, galaxy->month, galaxy->turn), std::make_tuple(2, 1, 1));
    EXPECT_EQ(galaxy->GetDayOfMonth(), 8);

    // Week 4 of month 12 carries through both limits at once: the week and the month go back to 1
    // and the year rises.
    galaxy->week = 4;
    galaxy->month = 12;
    galaxy->AdvanceWeek();
    EXPECT_EQ(std::make_tuple(galaxy->week, galaxy->month, galaxy->year), std::make_tuple(1, 1, 2228));
    // Three calls of AdvanceWeek give three report builds, so the step that leaves the date alone
    // builds its reports too.
    EXPECT_EQ(hooks.CallsNamed("BuildTurnReports").size(), 3u);
}

TEST_F(MapTest, StarCountsAtTheExtremesOfGalaxySize) {
    struct Case {
        int32_t frequency, sectors, uncapped, stars;
    };
    // The uncapped count is kept apart from the final one. The smallest galaxy computes 4 stars
    // but is raised to 13, the largest computes 522 but is cut to 320, and 42 lies between the
    // limits and passes unchanged.
    for (const Case& c : {Case{0, 3, 4, 13}, Case{4, 22, 522, 320}, Case{1, 8, 42, 42}}) {
        galaxy->starFrequency = c.frequency;
        galaxy->sectorsAcross = c.sectors;
        galaxy->CalcStarCount();
        EXPECT_EQ(galaxy->starCountUncapped, c.uncapped) << c.sectors;
        EXPECT_EQ(galaxy->starCount, c.stars) << c.sectors;
    }
    EXPECT_TRUE(log.Contains("Star Frequency: 4  Max Num Stars: 320"));

    struct PlanetCase {
        int32_t frequency, stars, planets;
    };
    // The last case works out at 2.4 planets a star. The other two end at 5000 and 4999, the top
    // of the range tested here.
    for (const PlanetCase& c : {PlanetCase{24, 250, 5000}, PlanetCase{0, 6252, 4999}, PlanetCase{2, 100, 240}}) {
        galaxy->planetFrequency = c.frequency;
        galaxy->starCount = c.stars;
        galaxy->CalcPlanetCount();
        EXPECT_EQ(galaxy->planetCount, c.planets) << c.stars;
    }
}

TEST_F(MapTest, GalaxySizesAndTheirRefusals) {
    const int32_t bonuses[7] = {1, 2, 3, 6, 10, 13, 14};
    for (int32_t index = 0; index < 7; ++index) {
        ASSERT_EQ(galaxy->SetGalaxySize(index, 0), 0);
        EXPECT_EQ(galaxy->sectorsAcross, kStandardGalaxySizes[index]);
        EXPECT_EQ(g_galaxySizeBonus, bonuses[index]) << index;
        // The mapper is resized in place and never replaced, so pointers to it stay valid across a
        // change of size.
        EXPECT_EQ(GetGlobalSectorMapper(), mapper);
    }
    // These values belong to index 6, the last size the loop set: 22 sectors of 15 tiles make 330
    // tiles, at 100 world units each 33000, and 22 x 22 gives 484 sectors.
    EXPECT_EQ(galaxy->tilesAcross, 330);
    EXPECT_EQ(galaxy->worldSize, 33000);
    EXPECT_EQ(mapper->GetTilesAcross(), 330);
    EXPECT_EQ(mapper->GetSensorGrid().GetTilesAcross(), 330);
    EXPECT_EQ(galaxy->GetRangeLimit(), 30);
    EXPECT_EQ(galaxy->GetSectorCount(), 484);
    EXPECT_EQ(classGalaxy::GetTileDistanceAtOffset(3, 4), 5);

    // A refused size returns 1 and leaves the former 22 sectors in place. The value 7 is one past
    // the last index and is refused with either second argument.
    for (auto [size, inSectors] : {std::pair{7, 0}, std::pair{7, 1}, std::pair{-1, 0}}) {
        EXPECT_EQ(galaxy->SetGalaxySize(size, inSectors), 1) << size;
        EXPECT_EQ(galaxy->sectorsAcross, 22);
    }
    EXPECT_TRUE(log.Contains("Debug Error:  Invalid galaxy size passed to classGalaxy::SetGalaxySize"));
}

TEST_F(MapTest, StarNamesFileFillsAtMostATableOfTerminatedNames) {
    // The first line is a heading and takes no slot in the table. Names lose the blanks around
    // them, empty lines and comment lines are skipped, and a note after a name is cut off, but the
    // slashes inside the http name are kept.
    std::string text = "Star names of the default galaxy\n";
    text += "  Vrokrass   \n\n// a comment line\nBuvoss // a note after the name\nhttp://not-a-comment\n";
    text += std::string(300, 'Q') + "\n";
    // Slots 0 to 3 are taken by the names above, so Star0 lands in slot 4 and Star995 in slot 999.
    // The names after it have to be dropped without writing past the table.
    for (int i = 0; i < 1200; ++i) {
        text += "Star" + std::to_string(i) + "\n";
    }
    folder.Write("stars.txt", text);
    ASSERT_EQ(galaxy->ReadStarNames(folder.File("stars.txt").c_str()), 0);
    EXPECT_STREQ(galaxy->starNames[0].data(), "Vrokrass");
    EXPECT_STREQ(galaxy->starNames[1].data(), "Buvoss");
    EXPECT_STREQ(galaxy->starNames[2].data(), "http://not-a-comment");
    // 255 bytes hold 254 characters and the terminator.
    EXPECT_EQ(std::string(galaxy->starNames[3].data()), std::string(254, 'Q'));
    EXPECT_STREQ(galaxy->starNames[999].data(), "Star995");
    EXPECT_TRUE(log.Contains("Reading Star Names... Done"));

    // A file that cannot be opened returns 1 and leaves the names read earlier untouched.
    EXPECT_EQ(galaxy->ReadStarNames(folder.File("missing.txt").c_str()), 1);
    EXPECT_STREQ(galaxy->starNames[0].data(), "Vrokrass");
}
