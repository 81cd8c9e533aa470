// The save-file manager: saves by name that replace the old one only whole, the autosave that
// keeps the previous one, a failed save that keeps the old one, a save killed part-way, and the
// listing.
#include "SaveGameTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "Saves/SaveGameManager.h"
#include "Turn/StoryGenerator.h"

#include "KilledWrites.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

namespace {
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A whole saved game: its checksum seals every byte before it.
bool IsWholeSave(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 28) {
        return false;
    }
    const size_t end = bytes.size() - 4;
    return std::memcmp(bytes.data() + end - savegame::kNameBytes, NameField(savegame::kEnd).data(),
                       savegame::kNameBytes) == 0 &&
           ValueAt<uint32_t>(bytes, end) == savegame::ChecksumOf(bytes.data(), static_cast<uint32_t>(end));
}

class SaveGameManagerTest : public SaveGameTest {
protected:
    void SetUp() override {
        SaveGameTest::SetUp();
        GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
        MakeGame(0, 5);
    }
    std::string SavePath(const std::string& name) const { return folder.File(name + ".sav"); }
};
} // namespace

TEST_F(SaveGameManagerTest, ASaveByNameReplacesTheOldOneAndLeavesNoTemporaryFile) {
    CSaveGameManager manager(folder.Path());
    ASSERT_EQ(manager.SaveGame("First"), 1);
    const std::vector<uint8_t> first = FileBytes(SavePath("First"));
    EXPECT_TRUE(IsWholeSave(first));
    EXPECT_EQ(first, SaveImageOf(*galaxy));

    // A leftover temporary file of the name is replaced, then gone.
    folder.Write("First.tmp", "left over");
    galaxy->turn = 51;
    ASSERT_EQ(manager.SaveGame("First"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("First.tmp")));
    EXPECT_NE(FileBytes(SavePath("First")), first);
    ASSERT_EQ(manager.LoadGame("First"), 1);
    EXPECT_EQ(galaxy->turn, 51);
}

TEST_F(SaveGameManagerTest, TheAutosaveKeepsThePreviousOne) {
    CSaveGameManager manager(folder.Path());
    IniSettings& prefs = hooks.Preferences();
    prefs.SetInt("GameOptions", "AutoSave", 1);
    prefs.SetInt("GameOptions", "KeepPreviousAutoSave", 1);
    ASSERT_EQ(manager.AutoSave(), 1);
    const std::vector<uint8_t> first = FileBytes(SavePath("AutoSave"));
    galaxy->turn = 60;
    ASSERT_EQ(manager.AutoSave(), 1);
    EXPECT_EQ(FileBytes(SavePath("PreviousAutoSave")), first);
    ASSERT_EQ(manager.LoadGame("AutoSave"), 1);
    EXPECT_EQ(galaxy->turn, 60);

    // Without keeping, the previous autosave is left as it was; with autosaving off nothing is
    // written at all.
    prefs.SetInt("GameOptions", "KeepPreviousAutoSave", 0);
    galaxy->turn = 61;
    ASSERT_EQ(manager.AutoSave(), 1);
    EXPECT_EQ(FileBytes(SavePath("PreviousAutoSave")), first);
    prefs.SetInt("GameOptions", "AutoSave", 0);
    const std::vector<uint8_t> before = FileBytes(SavePath("AutoSave"));
    galaxy->turn = 62;
    EXPECT_EQ(manager.AutoSave(), 0);
    EXPECT_EQ(FileBytes(SavePath("AutoSave")), before);
}

TEST_F(SaveGameManagerTest, AFailedSaveKeepsTheOldSave) {
    CSaveGameManager manager(folder.Path());
    ASSERT_EQ(manager.SaveGame("Keep"), 1);
    const std::vector<uint8_t> kept = FileBytes(SavePath("Keep"));

    // A ship whose image cannot be written fails the save before the file is touched.
    struct UnwritableShip : classStarShip {
        uint32_t Save(MemBuffer&) const override { return 0; }
    };
    auto* ship = new UnwritableShip;
    ship->AddToList(galaxy->shipList);
    galaxy->turn = 99;
    EXPECT_EQ(manager.SaveGame("Keep"), 0);
    EXPECT_EQ(FileBytes(SavePath("Keep")), kept);
    EXPECT_FALSE(std::filesystem::exists(folder.File("Keep.tmp")));
    ship->RemoveFromList(galaxy->shipList);
    delete ship;

    // A temporary file that cannot be created keeps the old save too.
    std::filesystem::create_directory(folder.File("Keep.tmp"));
    EXPECT_EQ(manager.SaveGame("Keep"), 0);
    EXPECT_EQ(FileBytes(SavePath("Keep")), kept);
    EXPECT_TRUE(log.Contains("Failed to create save file."));
}

TEST_F(SaveGameManagerTest, ASaveWaitsForTheWorkersPassToEnd) {
    CSaveGameManager manager(folder.Path());
    galaxy->aiDone = 0;
    // The pass changes the game, then ends; the save must hold the game as the pass left it.
    std::thread worker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        galaxy->turn = 77;
        galaxy->aiDone = 1;
    });
    ASSERT_EQ(manager.SaveGame("Waited"), 1);
    worker.join();
    ASSERT_EQ(manager.LoadGame("Waited"), 1);
    EXPECT_EQ(galaxy->turn, 77);
}

TEST_F(SaveGameManagerTest, ASaveKilledPartWayLeavesThePreviousSaveWhole) {
    CSaveGameManager manager(folder.Path());
    ASSERT_EQ(manager.SaveGame("Kill"), 1);
    const std::vector<uint8_t> previous = FileBytes(SavePath("Kill"));
    // The child saves again and again; it is killed at several moments of a save.
    int32_t turn = 100;
    KillRepeatedWrites(
        [&] {
            galaxy->turn = ++turn;
            manager.SaveGame("Kill");
        },
        [&](int32_t delay) {
            const std::vector<uint8_t> after = FileBytes(SavePath("Kill"));
            EXPECT_TRUE(after == previous || IsWholeSave(after)) << "killed after " << delay << " microseconds";
        });
    ASSERT_EQ(manager.LoadGame("Kill"), 1);
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
}

// An autosave that keeps the previous one, killed at any moment: a whole game stays under the
// autosave's name (the old or the new one) and under the previous one.
TEST_F(SaveGameManagerTest, AnAutosaveKilledPartWayKeepsBothSavesWhole) {
    CSaveGameManager manager(folder.Path());
    IniSettings& prefs = hooks.Preferences();
    prefs.SetInt("GameOptions", "AutoSave", 1);
    prefs.SetInt("GameOptions", "KeepPreviousAutoSave", 1);
    ASSERT_EQ(manager.AutoSave(), 1);
    galaxy->turn = 2;
    ASSERT_EQ(manager.AutoSave(), 1);
    std::vector<int32_t> delays;
    for (int32_t round = 0; round < 24; ++round) {
        delays.push_back(round * 3000);
    }
    int32_t turn = 100;
    KillRepeatedWrites(
        [&] {
            galaxy->turn = ++turn;
            manager.AutoSave();
        },
        [&](int32_t delay) {
            EXPECT_TRUE(IsWholeSave(FileBytes(SavePath("AutoSave")))) << "killed after " << delay << " microseconds";
            EXPECT_TRUE(IsWholeSave(FileBytes(SavePath("PreviousAutoSave"))))
                << "killed after " << delay << " microseconds";
        },
        delays);
    ASSERT_EQ(manager.LoadGame("AutoSave"), 1);
    const int32_t newest = galaxy->turn;
    galaxy->turn = newest + 1;
    ASSERT_EQ(manager.AutoSave(), 1);
    ASSERT_EQ(manager.LoadGame("PreviousAutoSave"), 1);
    EXPECT_EQ(galaxy->turn, newest) << "the next autosave keeps the newest complete game";
    EXPECT_FALSE(std::filesystem::exists(folder.File("PreviousAutoSave.tmp")));
}

// A campaign's saved game, once loaded, writes the campaign's progress file from the game.
// A load the file refuses leaves the game in play as it was, its story included: a file cut short
// or missing is refused before it is read, and one refused half-way (a count in it that lies, its
// end and checksum as written) gives the game back from the image kept while it was read.
TEST_F(SaveGameManagerTest, ARefusedLoadLeavesTheGameInPlayAsItWas) {
    CSaveGameManager manager(folder.Path());
    ASSERT_EQ(manager.SaveGame("Good"), 1);
    const std::vector<uint8_t> good = FileBytes(SavePath("Good"));
    std::vector<uint8_t> lying = good;
    const int32_t count = 0x7FFFFFFF;
    std::memcpy(lying.data() + FindName(lying, savegame::kStars) + savegame::kNameBytes, &count, sizeof count);
    folder.Write("Lying.sav", std::string(lying.begin(), lying.end()));
    folder.Write("Cut.sav", std::string(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));

    mode.SetInGame(true);
    galaxy->turn = 77;
    galaxy->storyGenerator = new CStoryGenerator;
    CStoryGenerator* story = galaxy->storyGenerator;
    const std::vector<uint8_t> inPlay = SaveImageOf(*galaxy);
    struct Case {
        const char* name;
        const char* failure;
        bool restored;
    };
    for (const Case& c : {Case{"Cut", "LoadFailedCut", false}, Case{"Lying", "LoadFailedDamaged", true},
                          Case{"Missing", "LoadFailedUnread", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.LoadGame(c.name), 0);
        EXPECT_EQ(manager.LoadFailure(), c.failure);
        EXPECT_EQ(manager.RestoredGameInPlay(), c.restored);
        EXPECT_TRUE(mode.IsInGame());
        EXPECT_EQ(galaxy->storyGenerator, story);
        EXPECT_EQ(SaveImageOf(*galaxy), inPlay);
    }
    // A whole file still loads, over the game in play.
    ASSERT_EQ(manager.LoadGame("Good"), 1);
    EXPECT_NE(galaxy->turn, 77);
    EXPECT_TRUE(manager.LoadFailure().empty());
}

TEST_F(SaveGameManagerTest, LoadingACampaignGameWritesTheCampaignsProgress) {
    CSaveGameManager manager(folder.Path());
    galaxy->campaign = new CCampaign;
    galaxy->campaign->AddRef();
    galaxy->campaign->LoadDefinition("Saga");
    ASSERT_EQ(galaxy->campaign->GetTitle(), "Saga");
    ASSERT_EQ(manager.SaveGameInFolder("Saga", "Mission"), 1);
    const std::string progress = CCampaign::ProgressFilePath("Saga");
    ASSERT_FALSE(progress.empty());
    os::DeleteFile(progress);
    ASSERT_FALSE(os::FileExists(progress));
    ASSERT_EQ(manager.LoadGameFromFolder("Saga", "Mission"), 1);
    ASSERT_NE(galaxy->campaign, nullptr);
    EXPECT_TRUE(os::FileExists(progress));
}

TEST_F(SaveGameManagerTest, TheListingSkipsWhatIsNoSaveAndDeletesNothing) {
    CSaveGameManager manager(folder.Path());
    folder.Write("Big.sav", std::string(1000, 'x'));
    folder.Write("Small.sav", std::string(999, 'x'));
    ASSERT_EQ(manager.SaveGameInFolder("My Campaign", "Mission"), 1);
    std::vector<SaveListing> listed;
    manager.ScanSaveGameFolder([&](const SaveListing& entry) { listed.push_back(entry); });
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "Big");
    EXPECT_EQ(listed[0].subfolder, "");
    EXPECT_EQ(listed[0].timeText.rfind("Saved: ", 0), 0u);
    EXPECT_GT(listed[0].time.year, 2000);
    EXPECT_EQ(listed[1].name, "Mission");
    EXPECT_EQ(listed[1].subfolder, "My Campaign");
    // The small file is left alone.
    EXPECT_TRUE(std::filesystem::exists(folder.File("Small.sav")));
    EXPECT_TRUE(manager.HasSavesInFolder("C:\\Campaigns\\My Campaign.xr2campaign"));
    EXPECT_FALSE(manager.HasSavesInFolder("Other.xr2campaign"));
}

TEST_F(SaveGameManagerTest, SaveNamesStayInsideTheSaveFolder) {
    CSaveGameManager manager(folder.Path());
    EXPECT_EQ(manager.BuildSavePath("", "..\\..\\escape"), folder.Path() + "\\______escape.sav");
    EXPECT_EQ(manager.BuildSavePath("../up", "a/b"), folder.Path() + "\\___up\\a_b.sav");
    ASSERT_EQ(manager.SaveGame("../outside"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.File("___outside.sav")));
}

TEST_F(SaveGameManagerTest, StoryEventsAreWrittenBesideTheSavesAndReadIntoTheLoadedGame) {
    CSaveGameManager manager(folder.Path());
    delete galaxy->storyGenerator;
    galaxy->storyGenerator = nullptr;
    EXPECT_EQ(manager.SaveStoryEvents("Tale"), 0) << "no story, nothing written";
    EXPECT_EQ(manager.LoadStoryEvents("Tale"), 0);
    const std::string path = folder.Path() + "/Story Logs/Tale.eventlog";
    EXPECT_FALSE(std::filesystem::exists(path));

    galaxy->storyGenerator = new CStoryGenerator;
    auto* event = new CStoryEvent(12, 40, 3, 4);
    event->AddPlayer(2, -1);
    event->AddText("", 0);
    event->AddText("Home & <Hearth>", 0);
    event->AddNumber(-5, -1);
    galaxy->storyGenerator->AddEvent(event);
    galaxy->storyGenerator->AddEvent(new CStoryEvent(3, 41, -1, -1));
    const std::string written = galaxy->storyGenerator->FormatEvents();
    ASSERT_EQ(manager.SaveStoryEvents("Tale"), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(manager.SaveGame("Tale"), 1);

    ASSERT_EQ(manager.LoadGame("Tale"), 1);
    ASSERT_NE(galaxy->storyGenerator, nullptr) << "a loaded game keeps a story as a new one does";
    EXPECT_EQ(galaxy->storyGenerator->GetEventCount(), 0);
    ASSERT_EQ(manager.LoadStoryEvents("Tale"), 1);
    EXPECT_EQ(galaxy->storyGenerator->FormatEvents(), written);
    EXPECT_EQ(manager.BuildStoryEventPath("../x"), folder.Path() + "\\Story Logs\\___x.eventlog");
}
