// Campaigns: the campaign file, mission chaining, the image with its tamper mark, and the
// progress file.
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "LogCapture.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Runs campaigns through their whole life on small files written to a temporary folder: reading
// the definition, moving between missions, saving and loading the binary image, and writing the
// progress file. Each test gets its own folder, log capture, service hooks and campaign. The hooks
// are installed before the test body and removed after it, and they are built on the folder's
// path, which is where the progress files end up. Most tests begin with Read, then compare the
// campaign, or a second object loaded from what it saved, with values worked out from the text.
class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override { BeginModelTest(hooks.AsServices()); }
    void TearDown() override { EndModelTest(); }

    // A campaign object read from a file written with these lines.
    CCampaign& Read(const std::string& lines) {
        // Each call uses the same file name and does not reset the campaign, so a test that reads
        // a second definition calls Reset first.
        folder.Write("Test.xr2campaign", lines);
        campaign.LoadDefinition(folder.File("Test.xr2campaign"));
        return campaign;
    }
    std::vector<uint8_t> ImageOf(const CCampaign& from) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        from.Save(buffer, nullptr, false);
        // The length comes from the write position, so only the bytes Save wrote are compared.
        // They are copied because the buffer ends with this function.
        return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    }

    // The folder must stay declared before the hooks: members are built in declaration order, and
    // the hooks' initializer calls folder.Path().
    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    CCampaign campaign;
};

// Winning from the start goes from index 0 to index 2 and then ends; no link from there leads to
// index 1. The first mission gives full paths with extensions, the others bare names, so both
// forms are read.
constexpr const char* kThreeMissions = "[INFO]\nTitle=Long Road\nPrologue=First line|Second line\nMissions=3\n"
                                       "[Mission0]\nMap=Maps\\Start.xr2map\nScenario=C:\\S\\Start.xr2scenario\n"
                                       "Win=3\nLose=0\n"
                                       "[Mission1]\nMap=Middle\nScenario=Middle\nWin=1\n"
                                       "[Mission2]\nMap=End\nScenario=End\n";
} // namespace

TEST_F(CampaignTest, TheFileGivesMissionsAndTheirLinks) {
    Read(kThreeMissions);
    EXPECT_TRUE(campaign.WasDefinitionFound());
    EXPECT_EQ(campaign.GetTitle(), "Long Road");
    EXPECT_EQ(campaign.GetPrologue(), "First line\nSecond line");
    // The file names no image, so this is a default.
    EXPECT_EQ(campaign.GetImage(), "Gfx\\Loading\\Campaign_01.png");
    ASSERT_EQ(campaign.GetMissionCount(), 3);
    // Only base names are kept.
    EXPECT_STREQ(campaign.GetMissionMap(), "Start");
    EXPECT_STREQ(campaign.GetMissionScenario(), "Start");
    // 1-based links: 3 is the third mission, 1 and 0 both the first, a missing one ends.
    struct Link {
        int32_t mission;
        int32_t win;
        int32_t loss;
    };
    for (const Link& link : {Link{0, 2, 0}, Link{1, 0, -1}, Link{2, -1, -1}}) {
        EXPECT_EQ(campaign.GetNextOnWin(link.mission), link.win) << link.mission;
        EXPECT_EQ(campaign.GetNextOnLoss(link.mission), link.loss) << link.mission;
    }
}

TEST_F(CampaignTest, WinsAndLossesChainTheMissions) {
    Read(kThreeMissions);
    // Win=3 in the first mission leads to index 2, passing over index 1.
    ASSERT_TRUE(campaign.AdvanceMission(true, 100));
    EXPECT_EQ(campaign.GetCurrentMission(), 2);
    EXPECT_EQ(campaign.GetScore(), 100);
    EXPECT_TRUE(campaign.IsLastMission(true));
    // The last mission has no Win link, yet the call returns true: the answer says that the result
    // was taken, not that another mission follows. The scores add up, 100 + 50 = 150.
    ASSERT_TRUE(campaign.AdvanceMission(true, 50));
    EXPECT_TRUE(campaign.IsFinished());
    EXPECT_EQ(campaign.IsCompleted(), 1);
    EXPECT_EQ(campaign.GetScore(), 150);
    EXPECT_EQ(campaign.GetMissionMap(), nullptr);
    // Nothing to advance from once it is over.
    EXPECT_FALSE(campaign.AdvanceMission(true, 10));
    campaign.Restart();
    EXPECT_EQ(campaign.GetCurrentMission(), 0);
    EXPECT_EQ(campaign.GetScore(), 0);
    // A loss that ends the campaign does not complete it.
    campaign.Reset();
    Read("[INFO]\nMissions=1\n[Mission0]\nMap=A\nScenario=A\n");
    ASSERT_TRUE(campaign.AdvanceMission(false, 0));
    EXPECT_TRUE(campaign.IsFinished());
}

// The end of a mission game: a win advances the campaign and writes its progress file, a loss
// leaves both for the campaign screen; the answer is whether the campaign is over.
TEST_F(CampaignTest, TheEndOfAMissionGameHandsTheMissionOver) {
    Read(kThreeMissions);
    const std::string progress = CCampaign::ProgressFilePath("Long Road");
    ASSERT_FALSE(progress.empty());
    // False here means only that the campaign goes on. The 70 points of the lost game are not
    // added.
    EXPECT_FALSE(campaign.HandOffMission(false, 70));
    EXPECT_EQ(campaign.GetCurrentMission(), 0);
    EXPECT_EQ(campaign.GetScore(), 0);
    EXPECT_FALSE(os::FileExists(progress)) << "a lost mission writes nothing";

    EXPECT_FALSE(campaign.HandOffMission(true, 70));
    EXPECT_EQ(campaign.GetCurrentMission(), 2);
    EXPECT_EQ(campaign.GetScore(), 70);
    ASSERT_TRUE(os::FileExists(progress));
    // A fresh object shows that the position and score come from the file on disk and not from
    // memory.
    CCampaign saved;
    saved.LoadDefinition(folder.File("Test.xr2campaign"));
    ASSERT_TRUE(saved.LoadProgress("Long Road"));
    EXPECT_EQ(saved.GetCurrentMission(), 2);
    EXPECT_EQ(saved.GetScore(), 70);

    EXPECT_TRUE(campaign.HandOffMission(true, 30)) << "the last mission won finishes the campaign";
    EXPECT_EQ(campaign.GetScore(), 100);
}

TEST_F(CampaignTest, DefaultsOfAMissingOrSparseFile) {
    campaign.LoadDefinition(folder.File("Nowhere.xr2campaign"));
    EXPECT_FALSE(campaign.WasDefinitionFound());
    EXPECT_EQ(campaign.GetTitle(), "Nowhere");
    EXPECT_EQ(campaign.GetMissionCount(), 0);
    EXPECT_EQ(campaign.GetMissionMap(), nullptr);
    EXPECT_EQ(campaign.GetMissionScenario(), nullptr);

    campaign.Reset();
    Read("[INFO]\nTitle=Vorn Oriel\nMissions=1\n");
    // No image is named here either, but the default differs from the one for "Long Road", so it
    // is not one fixed picture.
    EXPECT_EQ(campaign.GetImage(), "Gfx\\Loading\\Escape.png");
    // The count is the one declared under INFO, although there is no Mission0 section; the gap
    // only shows up in the log.
    EXPECT_EQ(campaign.GetMissionCount(), 1);
    EXPECT_TRUE(log.Contains("Error loading map name from mission 0"));

    // A bare name is looked for in the campaign folder of the language data.
    CCampaign bare;
    bare.LoadDefinition("Saga");
    EXPECT_EQ(bare.GetDefinitionPath(), os::CurrentFolder() + "\\./Data/English/Campaigns/Saga.xr2campaign");
}

TEST_F(CampaignTest, TheImageRoundTripsAndKeepsItsTamperMark) {
    Read(kThreeMissions);
    // Advancing first puts a mission index and a score other than zero into the image, so a field
    // lost on the way would show.
    campaign.AdvanceMission(true, 40);
    const std::vector<uint8_t> image = ImageOf(campaign);
    CCampaign copy;
    uint32_t used = 0;
    ASSERT_TRUE(copy.Load(image.data(), static_cast<uint32_t>(image.size()), &used, 72));
    EXPECT_EQ(used, image.size());
    EXPECT_EQ(ImageOf(copy), image);
    EXPECT_EQ(copy.GetTamperMark(), 0);

    // A changed score leaves the checksum wrong: the campaign loads, marked, and stays marked.
    std::vector<uint8_t> changed = image;
    // Offset of the score: the version, the title's length and text, the path's length and text,
    // then one more integer. With the nine letters of "Long Road" that is 25 plus the path's
    // length. A field added before the score must be added here too.
    const size_t score = 4 + 4 + campaign.GetTitle().size() + 4 + campaign.GetDefinitionPath().size() + 4;
    changed[score] ^= 0x40;
    ASSERT_TRUE(copy.Load(changed.data(), static_cast<uint32_t>(changed.size()), &used, 72));
    EXPECT_EQ(copy.GetTamperMark(), 1);
    CCampaign again;
    // Loading the saved copy into a new object shows that the mark travels in the image itself.
    const std::vector<uint8_t> resaved = ImageOf(copy);
    ASSERT_TRUE(again.Load(resaved.data(), static_cast<uint32_t>(resaved.size()), &used, 72));
    EXPECT_EQ(again.GetTamperMark(), 1);

    // Cut short: refused, the object unchanged.
    ASSERT_FALSE(again.Load(image.data(), static_cast<uint32_t>(image.size() - 3), &used, 72));
    // The cut image came from an unmarked campaign, so a partly applied load could have cleared
    // the mark; the 1 still there shows that it did not.
    EXPECT_EQ(again.GetTamperMark(), 1);
}

TEST_F(CampaignTest, AnImageOfVersion47FindsItsFileByTitle) {
    std::filesystem::create_directories(folder.File("Data/English/Campaigns"));
    folder.Write("Data/English/Campaigns/Saga.xr2Campaign", "[INFO]\nTitle=The Saga\n");
    const std::string previous = os::CurrentFolder();
    // The campaign folder is looked up relative to the current folder, so this must come before
    // Load.
    std::filesystem::current_path(folder.Path());
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    ImageWriter out(buffer);
    out.Int(47);
    // This layout has no definition path after the title. The title differs from the file's in
    // case and from the file's name, so the match ignores case and uses the Title line.
    out.Text("the saga");
    for (int32_t value : {0, 0, 0}) {
        out.Int(value);
    }
    out.Text("");
    out.Text("");
    out.UInt(0);
    out.Int(0);
    out.Text("");
    out.Int(0);
    out.Text("");
    uint32_t used = 0;
    ASSERT_TRUE(campaign.Load(buffer.GetDataPointer(), buffer.GetPosition(), &used, 0));
    std::filesystem::current_path(previous);
    EXPECT_EQ(campaign.GetDefinitionPath(), "./Data/English/Campaigns/Saga.xr2Campaign");
}

TEST_F(CampaignTest, TheProgressFileStaysInsideTheUserFolder) {
    // The six characters of "..\..\" and the colon each become an underscore in the file name,
    // while spaces stay.
    Read("[INFO]\nTitle=..\\..\\Escape: Part 1\nMissions=1\n[Mission0]\nMap=A\nScenario=A\n");
    ASSERT_TRUE(campaign.SaveProgress());
    const std::string expected = CCampaign::ProgressFilePath(campaign.GetTitle());
    EXPECT_EQ(expected, folder.Path() + "\\______Escape_ Part 1.campaignsav");
    EXPECT_TRUE(std::filesystem::exists(folder.File("______Escape_ Part 1.campaignsav")));
    CCampaign loaded;
    // No definition is loaded first: the progress file alone brings back the title, unaltered by
    // the file name's replacements.
    ASSERT_TRUE(loaded.LoadProgress(campaign.GetTitle()));
    EXPECT_EQ(loaded.GetTitle(), campaign.GetTitle());
    EXPECT_FALSE(loaded.LoadProgress("Never Played"));
    // A progress file that cannot be written is reported.
    std::filesystem::create_directory(folder.File("Blocked.campaignsav"));
    // The directory just made has the name of this campaign's progress file, so the file cannot be
    // opened for writing.
    CCampaign blocked;
    folder.Write("Blocked.xr2campaign", "[INFO]\nTitle=Blocked\n");
    blocked.LoadDefinition(folder.File("Blocked.xr2campaign"));
    EXPECT_FALSE(blocked.SaveProgress());
}
