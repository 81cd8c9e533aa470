// High-score entries: the texts of a finished game's record.
#include "Core/GameTexts.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/StringTable.h"
#include "LogCapture.h"
#include "Saves/HighScoreType.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <gtest/gtest.h>

namespace {
// Gives each test a fresh entry, with the model test begun and the English string tables loaded,
// because the expected texts are looked up there.
class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    }
    void TearDown() override { EndModelTest(); }
    TempFolder folder;
    LogCapture log;
    // Must stay declared after folder: members are initialized in declaration order, and this one
    // takes the folder's path.
    RecordingModelHooks hooks{folder.Path()};
    CHighScoreType entry;
};
} // namespace

TEST_F(HighScoreTest, ARecordBecomesTheTextsOfItsLine) {
    CPropertyBucket record;
    record.AddProperty("Score", "4321");
    // 6 matches no standard sector count, so it is read as a size index and gives "Immense".
    record.AddProperty("GalaxySize", "6");
    record.AddProperty("Weeks", "1");
    record.AddProperty("Months", "2");
    record.AddProperty("Years", "0");
    record.AddProperty("Difficulty", "15");
    record.AddProperty("GameID", "20070622153012");
    entry.ReadFromBucket(record);
    EXPECT_EQ(entry.rankText, "1");
    EXPECT_EQ(entry.score, 4321);
    EXPECT_EQ(entry.scoreText, "4321");
    EXPECT_EQ(entry.galaxySizeText, "Immense");
    // Years first, each part singular or plural by its own number.
    EXPECT_EQ(entry.gameLengthText, "0 years 2 months 1 week");
    EXPECT_EQ(entry.difficultyText, "Relentless");
    // The date comes from the first eight digits of the GameID, 20070622, rearranged as
    // month/day/year; the remaining digits don't show.
    EXPECT_EQ(entry.dateText, "06/22/2007");
    // The record names no race, leader or logo, so these three fall back to defaults.
    EXPECT_EQ(entry.raceName, "Custom Race");
    EXPECT_EQ(entry.leaderName, "Default Leader");
    EXPECT_EQ(entry.raceLogo, "gfx/race/RaceLogo_default.png");
    SetHighScoreRankText(entry, 3);
    EXPECT_EQ(entry.rankText, "3");

    // Seven digits are one short of a full date. The entry is reused, so the empty result also
    // shows that the earlier date doesn't linger.
    CPropertyBucket shortId;
    shortId.AddProperty("GameID", "2007062");
    entry.ReadFromBucket(shortId);
    EXPECT_EQ(entry.dateText, "");
}

TEST_F(HighScoreTest, AlignmentBands) {
    struct Case {
        int32_t alignment;
        const char* text;
    };
    // Each pair sits on both sides of a band's edge: 25 to 40 is Evil, 41 to 59 Neutral and 60 to
    // 75 Good, both ends included.
    for (const Case& c : {Case{24, "Demonic"}, Case{25, "Evil"}, Case{40, "Evil"}, Case{41, "Neutral"},
                          Case{59, "Neutral"}, Case{60, "Good"}, Case{75, "Good"}, Case{76, "Saintly"}}) {
        entry.SetAlignmentText(c.alignment);
        EXPECT_EQ(entry.alignmentText, c.text) << c.alignment;
    }
}

TEST_F(HighScoreTest, ALengthTextThatIsNoFormatIsShownPlain) {
    // A translation whose text asks for a string where a number comes is not handed to printf.
    const std::string table = "[TABLEALIAS HighScoresWnd]\n[GameLengthWeekPlural] %s weeks\n[TABLEEND]\n";
    // Parsed on top of the tables loaded in SetUp, so only the plural week text changes and the
    // year and month texts still come from the files.
    GameStrings().Parse(table.c_str(), static_cast<uint32_t>(table.size()));
    // The arguments run weeks, months, years, the reverse of the displayed order. Three weeks
    // selects the plural text replaced above.
    entry.SetGameLengthText(3, 1, 1);
    EXPECT_EQ(entry.gameLengthText, "1 year 1 month %s weeks");
}

TEST_F(HighScoreTest, TheStoredGalaxySizeIsTheGalaxysSectorsAcross) {
    // Reports and the shipped scores keep the sectors across; files that kept a size index stay
    // readable where no standard count has the value.
    struct Case {
        int32_t stored;
        const char* text;
    };
    // Sector counts are matched first, so 3 and 5 are sectors across. 0 and 6 match none and are
    // taken as indexes; 10 fits neither and is spelled out as "10 x 10", while a negative size
    // gives an empty text.
    for (const Case& c :
         {Case{3, "Tiny"}, Case{5, "Medium"}, Case{8, "Large"}, Case{12, "Huge"}, Case{18, "Gigantic"},
          Case{22, "Immense"}, Case{0, "Tiny"}, Case{6, "Immense"}, Case{10, "10 x 10"}, Case{-1, ""}}) {
        CPropertyBucket record;
        record.AddProperty("GalaxySize", std::to_string(c.stored).c_str());
        entry.ReadFromBucket(record);
        EXPECT_EQ(entry.galaxySizeText, c.text) << c.stored;
    }
    // Checked after the loop so that it covers every case, including 10 and -1, which must not
    // cause a failed string lookup.
    EXPECT_FALSE(log.Contains("String Not Found")) << log.Text();
}
