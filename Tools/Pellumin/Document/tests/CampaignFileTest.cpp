// The campaign file and the campaign editor's document: the written bytes, what a save keeps of
// the old file, the mission links, the in-place commit, and the game's reader on the result.
#include "CampaignFile.h"
#include "PelluminDoc.h"

#include "KilledWrites.h"
#include "LogCapture.h"
#include "Saves/Campaign.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Stands in for the prompt that Save is given: it collects each warning as "caption: text" so that
// a test can check what was reported, and answers No to a question.
class RecordingCampaignPrompt : public IEditorPrompt {
public:
    void Warn(const std::string& text, const std::string& caption) override {
        warnings.push_back(caption + ": " + text);
    }
    PromptAnswer Ask(const std::string&, const std::string&, bool) override { return PromptAnswer::No; }
    std::vector<std::string> warnings;
};

class CampaignFileTest : public ::testing::Test {
protected:
    // TearDown ends the model test before gtest destroys the fixture's members, so the hooks
    // passed here live through the whole test.
    void SetUp() override { BeginModelTest(hooks.AsServices()); }
    void TearDown() override { EndModelTest(); }

    // A new campaign with one filled mission, as the editor holds it after typing.
    CPelluminDoc OneMission() {
        CPelluminDoc doc;
        doc.NewDocument();
        doc.Campaign().Title = "First Steps";
        doc.Campaign().Prologue = "One\r\nTwo\r\nThree";
        doc.Campaign().Image = "gfx\\Loading\\steps.png";
        // This first commit on row 0 appends the entry row; the next two do not, as row 0 is no
        // longer the last. The commits also set the modified flag, and Lose is left empty.
        EXPECT_TRUE(doc.CommitCell(0, MissionColumn::Scenario, "Maps\\Landing.xr2scenario"));
        EXPECT_TRUE(doc.CommitCell(0, MissionColumn::Map, "Landing.xr2map"));
        EXPECT_TRUE(doc.CommitCell(0, MissionColumn::Win, "-1"));
        return doc;
    }

    // Declared before hooks, which takes the folder's path when it is built; members are built in
    // this order.
    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    RecordingCampaignPrompt prompt;
};
} // namespace

TEST_F(CampaignFileTest, NewCampaignWithOneMissionIsWrittenExactly) {
    CPelluminDoc doc = OneMission();
    // One filled mission plus the entry row the first commit appended; the saved count takes in
    // both.
    ASSERT_EQ(doc.Campaign().Missions.size(), 2u);
    ASSERT_TRUE(doc.Save(folder.File("New.xr2campaign"), prompt));
    EXPECT_TRUE(prompt.warnings.empty());
    // Lose was not typed, so [Mission0] has no such key, and the empty second row writes Scenario
    // and Map only.
    EXPECT_EQ(folder.Read("New.xr2campaign"), "[INFO]\n"
                                              "Version=2\n"
                                              "Prologue=One|Two|Three\n"
                                              "Epilogue=\n"
                                              "Image=gfx\\Loading\\steps.png\n"
                                              "Icon=\n"
                                              "Title=First Steps\n"
                                              "Missions=2\n"
                                              "\n"
                                              "[Mission0]\n"
                                              "Scenario=Maps\\Landing.xr2scenario\n"
                                              "Map=Landing.xr2map\n"
                                              "Win=-1\n"
                                              "\n"
                                              "[Mission1]\n"
                                              "Scenario=\n"
                                              "Map=\n");

    // The editor reads back what it wrote; the game follows the same missions.
    CPelluminDoc again;
    again.LoadFromPath(folder.File("New.xr2campaign"));
    EXPECT_EQ(again.Campaign().Prologue, "One\r\nTwo\r\nThree");
    ASSERT_EQ(again.Campaign().Missions.size(), 2u);
    EXPECT_EQ(again.Campaign().Missions[0].Scenario, "Maps\\Landing.xr2scenario");

    CCampaign campaign;
    campaign.LoadDefinition(folder.File("New.xr2campaign"));
    EXPECT_EQ(campaign.GetTitle(), "First Steps");
    // The game's reader gives line breaks as LF where the editor holds CR LF.
    EXPECT_EQ(campaign.GetPrologue(), "One\nTwo\nThree");
    ASSERT_EQ(campaign.GetMissionCount(), 2);
    // The game's reader also drops the folder and the extension from the stored scenario path.
    EXPECT_STREQ(campaign.GetMissionScenario(), "Landing");
    EXPECT_STREQ(campaign.GetMissionMap(), "Landing");
    EXPECT_EQ(campaign.GetNextOnWin(0), -1);
}

// A prologue holding lone carriage returns (a file edited by hand, or damaged) reads them as line
// breaks, as "|" is read, so that it is written back and reads again the same.
TEST_F(CampaignFileTest, ALoneLineBreakInThePrologueReadsAsALineBreakAndRoundTrips) {
    // The value holds three breaks: two lone carriage returns, which leave an empty line between
    // One and Two, and the "|" before Three.
    folder.Write("Hand.xr2campaign", "[INFO]\nPrologue=One\r\rTwo|Three\nMissions=0\n");
    const CampaignData read = ReadCampaignFile(folder.File("Hand.xr2campaign"));
    EXPECT_EQ(read.Prologue, "One\r\n\r\nTwo\r\nThree");
    // The CR LF pairs do not make the write fail, since the line break check covers only the texts
    // stored as they are.
    ASSERT_TRUE(WriteCampaignFile(folder.File("Again.xr2campaign"), read));
    EXPECT_EQ(ReadCampaignFile(folder.File("Again.xr2campaign")).Prologue, read.Prologue);
}

TEST_F(CampaignFileTest, ASaveKeepsWhatTheEditorDoesNotWrite) {
    // The count promises three missions but [Mission1] is absent, so the second is read with empty
    // texts.
    folder.Write("Old.xr2campaign", "[INFO]\nMissions=3\nAuthor=kept\n[Mission0]\nScenario=a\nLose=2\n"
                                    "[Mission2]\nScenario=stale\n");
    CPelluminDoc doc;
    doc.LoadFromPath(folder.File("Old.xr2campaign"));
    ASSERT_EQ(doc.Campaign().Missions.size(), 3u);
    // Shrinking the list and emptying Lose are the two changes that leave old data behind in the
    // file.
    doc.Campaign().Missions.resize(1);
    doc.Campaign().Missions[0].Lose.clear();
    ASSERT_TRUE(doc.Save(folder.File("Old.xr2campaign"), prompt));
    const std::string text = folder.Read("Old.xr2campaign");
    EXPECT_NE(text.find("Author=kept"), std::string::npos);
    // A save removes no section, so the dropped mission's text is still there.
    EXPECT_NE(text.find("[Mission2]\nScenario=stale"), std::string::npos);
    // An empty Lose is not written, so the old value remains.
    EXPECT_NE(text.find("Lose=2"), std::string::npos);
    EXPECT_NE(text.find("Missions=1"), std::string::npos);
    // The count of 1 keeps the reader from reaching [Mission2].
    EXPECT_EQ(ReadCampaignFile(folder.File("Old.xr2campaign")).Missions.size(), 1u);
}

TEST_F(CampaignFileTest, MissionCountsAreHeldAndAnEmptyListStillHasARow) {
    struct Case {
        const char* count;
        size_t read;
    };
    // An empty count does not parse and stays 0, -4 is raised to 0, and 99999999 is cut to
    // kMaxCampaignMissions. The rows appear although the file has no mission sections.
    for (const Case& c : {Case{"0", 0}, Case{"", 0}, Case{"-4", 0}, Case{"2", 2}, Case{"99999999", 1000}}) {
        folder.Write("Count.xr2campaign", std::string("[INFO]\nMissions=") + c.count + "\n");
        EXPECT_EQ(ReadCampaignFile(folder.File("Count.xr2campaign")).Missions.size(), c.read) << c.count;
    }
    folder.Write("Count.xr2campaign", "[INFO]\nMissions=0\n");
    CPelluminDoc doc;
    // The reader gives no missions here; LoadFromPath adds the row, so a commit on row 0 is
    // accepted and appends a second.
    doc.LoadFromPath(folder.File("Count.xr2campaign"));
    ASSERT_EQ(doc.Campaign().Missions.size(), 1u);
    EXPECT_TRUE(doc.CommitCell(0, MissionColumn::Map, "m"));
    EXPECT_EQ(doc.Campaign().Missions.size(), 2u);
}

TEST_F(CampaignFileTest, CellCommits) {
    CPelluminDoc doc;
    doc.NewDocument();
    // Three refusals: an empty text, the number column, and a row beyond the single one. None of
    // them may set the modified flag.
    EXPECT_FALSE(doc.CommitCell(0, MissionColumn::Scenario, ""));
    EXPECT_FALSE(doc.CommitCell(0, MissionColumn::Number, "5"));
    EXPECT_FALSE(doc.CommitCell(3, MissionColumn::Map, "x"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.CommitCell(0, MissionColumn::Scenario, "s"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.CommitCell(0, MissionColumn::Map, "m")); // an earlier row appends nothing
    ASSERT_EQ(doc.Campaign().Missions.size(), 2u);
    // The number is worked out from the row, so the entry row shows 2 although nothing was typed
    // there.
    EXPECT_EQ(doc.CellText(1, MissionColumn::Number), "2");
    EXPECT_EQ(doc.CellText(0, MissionColumn::Map), "m");
}

TEST_F(CampaignFileTest, UnknownLinksAreWarnedAndStoredAsTyped) {
    CPelluminDoc doc = OneMission();
    // The campaign has two rows, so the valid links are -1, 1 and 2. Here 7 is out of range and x
    // is no number, while 2 is accepted because the entry row counts as a mission.
    doc.Campaign().Missions[0].Win = "7";
    doc.Campaign().Missions[0].Lose = "x";
    doc.Campaign().Missions[1].Win = "2";
    ASSERT_TRUE(doc.Save(folder.File("Links.xr2campaign"), prompt));
    // Both unknown links are gathered into one warning, Lose before Win within a mission.
    ASSERT_EQ(prompt.warnings.size(), 1u);
    EXPECT_NE(prompt.warnings[0].find("Mission 1: Lose x\nMission 1: Win 7"), std::string::npos);
    EXPECT_EQ(prompt.warnings[0].find("Mission 2"), std::string::npos);
    EXPECT_NE(folder.Read("Links.xr2campaign").find("Win=7"), std::string::npos);
}

// A save killed at several moments of the write leaves the campaign before it or the one saved,
// each whole, and the file opens.
TEST_F(CampaignFileTest, ASaveKilledPartWayLeavesTheOldFileOrTheNewOneWhole) {
    CPelluminDoc doc = OneMission();
    ASSERT_TRUE(doc.Save(folder.File("Killed.xr2campaign"), prompt));
    const std::string previous = folder.Read("Killed.xr2campaign");
    // What a save writes over the old file, made once where no kill comes.
    doc.Campaign().Title = "Second Steps";
    // Next starts as a copy of the previous file, so this save updates the same content as the
    // killed ones and gives the bytes a finished save leaves.
    folder.Write("Next.xr2campaign", previous);
    ASSERT_TRUE(doc.Save(folder.File("Next.xr2campaign"), prompt));
    const std::string next = folder.Read("Next.xr2campaign");
    // Were both texts equal, the check after each kill could not tell the old file from the new
    // one.
    ASSERT_NE(next, previous);
    // A kill may come before or after the new file takes the old one's place, so either text is
    // accepted at each delay.
    KillRepeatedWrites([&] { doc.Save(folder.File("Killed.xr2campaign"), prompt); },
                       [&](int32_t delay) {
                           const std::string left = folder.Read("Killed.xr2campaign");
                           EXPECT_TRUE(left == previous || left == next) << "killed after " << delay << " microseconds";
                       });
    // A separate document shows that the file on disk opens, apart from what doc holds in memory.
    CPelluminDoc reread;
    EXPECT_TRUE(reread.LoadFromPath(folder.File("Killed.xr2campaign"))) << reread.LoadFault();
}

TEST_F(CampaignFileTest, FailedSavesKeepTheFlagAndTheOldFile) {
    CPelluminDoc doc = OneMission();
    // A line break in the title makes WriteCampaignFile refuse before it loads the file. The
    // modified flag is already set by the commits in OneMission.
    doc.Campaign().Title = "Two\nlines";
    folder.Write("Kept.xr2campaign", "[INFO]\nTitle=old\n");
    EXPECT_FALSE(doc.Save(folder.File("Kept.xr2campaign"), prompt));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(folder.Read("Kept.xr2campaign"), "[INFO]\nTitle=old\n");
    // With a title of one line, the next failure comes from the missing folder and not from the
    // text.
    doc.Campaign().Title = "One";
    EXPECT_FALSE(doc.Save(folder.File("no/such/folder/C.xr2campaign"), prompt));
    EXPECT_TRUE(doc.IsModified());
    // The last warning is taken because the first failed save left one too.
    EXPECT_EQ(prompt.warnings.back(), "Pellumin: Failed to save " + folder.File("no/such/folder/C.xr2campaign"));
    // The same document saves once its texts and the path allow it, and only then is the flag
    // cleared.
    EXPECT_TRUE(doc.Save(folder.File("Kept.xr2campaign"), prompt));
    EXPECT_FALSE(doc.IsModified());
}

// A file that names no mission and holds sections no campaign has is refused with why; a campaign
// however sparse (INFO alone, missions without the count) opens.
TEST_F(CampaignFileTest, AFileOfAnotherKindIsRefusedAndSparseCampaignsOpen) {
    struct Case {
        const char* name;
        const char* text;
        const char* refusal; // empty: opens
    };
    // The first two have neither a count nor a mission section but hold foreign ones; [TEAM] and
    // [ACTIVE] select the scenario wording. The others open for different reasons: no foreign
    // section at all, a mission section found in lower case beside [Notes], and a count key that
    // outweighs [TEAM].
    const Case cases[] = {
        {"Scenario", "[INFO]\nVersion=2\nTitle=Gate\nPlayerRace=1\n\n[TEAM]\nVeduza=0\n\n[ACTIVE]\nVeduza=1\n",
         "it is a scenario file, not a campaign: its [INFO] names no missions, and it holds [TEAM], [ACTIVE],"},
        {"Other", "[INFO]\nTitle=x\n[Colours]\nRed=1\n",
         "it is not a campaign file: its [INFO] names no missions, "
         "and it holds [Colours], which no campaign has."},
        {"InfoAlone", "[INFO]\nTitle=Only a title\n", ""},
        {"NoCount", "[INFO]\nTitle=t\n[mission0]\nScenario=a.xr2scenario\n[Notes]\nx=1\n", ""},
        {"Counted", "[INFO]\nMissions=1\n[Mission0]\nMap=a.xr2map\n[TEAM]\nVeduza=1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".xr2campaign");
        folder.Write(std::string(c.name) + ".xr2campaign", c.text);
        CPelluminDoc doc;
        doc.NewDocument();
        // A mark to show that a refused load leaves the campaign in memory as it was.
        doc.Campaign().Title = "Kept";
        const bool opened = doc.LoadFromPath(path);
        EXPECT_EQ(opened, *c.refusal == '\0');
        // Searching backwards from position 0 is a prefix test, so the fault may go on after the
        // given text, as in the scenario case. An empty refusal matches any text, so for files
        // that open the check above decides.
        EXPECT_EQ(doc.LoadFault().rfind(c.refusal, 0), 0u) << doc.LoadFault();
        if (!opened) {
            EXPECT_EQ(doc.Campaign().Title, "Kept");
        }
    }
}
