// The set-up options' round trip through the preferences.
#include "Shell/GalaxySetupOptions.h"

#include "LogCapture.h"

#include "Foundation/IniSettings.h"
#include "Galaxy/NewGameSetup.h"

#include <gtest/gtest.h>

namespace {

// Saves a NewGameSetup through SaveGalaxySetupOptions into an ini file in a temporary folder and
// reads it back with LoadGalaxySetupOptions. The first test compares a filled record with its
// copy, the second loads from a file without keys to see the defaults, and the third checks what a
// save leaves out while a campaign or a scenario is set. Each test has its own folder, so no keys
// carry over between them.
TEST(GalaxySetupOptions, ARecordComesBackAsItWasSaved) {
    TempFolder folder;
    NewGameSetup saved;
    saved.galaxySize = 4;
    saved.habitableSetting = 1;
    saved.starDensity = 2;
    saved.anomalySetting = 0;
    saved.asteroidSetting = 1;
    saved.minorRaces = 1;
    saved.techRate = 3;
    saved.starSetting = 2;
    saved.planetSetting = 1;
    saved.gameOptions = {1, 0, 1, 0, 1, 0, 1};
    saved.victorySwitches = {0, 1, 0, 1, 0, 1};
    // The folder and the extension are dropped on the way: this path is stored, and later loaded,
    // as just Spiral Arms.
    saved.customMapPath = "C:\\maps\\Spiral Arms.xr2map";
    saved.humanSlot = 2;
    saved.humanParty = 3;
    saved.aiLevel = 45;
    saved.aiLevel2 = 5;
    // The remainders give neighbouring slots different values, so a mix-up of slots shows: slot 4
    // is active with difficulty 4 and relation 0, slot 5 is active with 0 and 1.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        auto s = static_cast<size_t>(slot);
        saved.slotRaceName[s] = "Empire" + std::to_string(slot);
        saved.slotActive[s] = slot % 3 != 0 ? 1 : 0;
        saved.slotDifficulty[s] = slot % 5;
        saved.slotRelation[s] = slot % 2;
    }
    {
        // The block ends this object before the file is opened again, so the checks read the
        // stored file and not values held in memory.
        IniSettings prefs(folder.File("Prefs.ini"));
        SaveGalaxySetupOptions(saved, prefs);
    }
    IniSettings prefs(folder.File("Prefs.ini"));
    EXPECT_EQ(prefs.GetString("GalaxySetup", "CustomMap", ""), "Spiral Arms");
    // Slots 0, 3, 6, 9 and 12 are off; slot 2 is the player's.
    EXPECT_EQ(prefs.GetInt("OpponentSetup", "NumOpponents", -1), 7);
    NewGameSetup loaded;
    LoadGalaxySetupOptions(loaded, prefs);
    EXPECT_EQ(loaded.galaxySize, 4);
    EXPECT_EQ(loaded.habitableSetting, 1);
    EXPECT_EQ(loaded.planetSetting, 1);
    EXPECT_EQ(loaded.minorRaces, 1);
    EXPECT_EQ(loaded.gameOptions, saved.gameOptions);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded.victorySwitches[i], saved.victorySwitches[i]) << i;
    }
    EXPECT_EQ(loaded.customMapPath, "Spiral Arms");
    EXPECT_EQ(loaded.humanSlot, 2);
    EXPECT_EQ(loaded.humanParty, 3);
    EXPECT_EQ(loaded.slotRaceName[2], "Empire2");
    EXPECT_EQ(loaded.aiLevel, 45);
    EXPECT_EQ(loaded.aiLevel2, 5);
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        auto s = static_cast<size_t>(slot);
        // The player's slot is no opponent: the count of 7 above comes from slots 1, 4, 5, 7, 8,
        // 10 and 11, and its race name is checked on its own.
        if (slot == 2) {
            continue;
        }
        EXPECT_EQ(loaded.slotActive[s], saved.slotActive[s]) << slot;
        if (saved.slotActive[s] != 0) {
            EXPECT_EQ(loaded.slotRaceName[s], saved.slotRaceName[s]) << slot;
            EXPECT_EQ(loaded.slotDifficulty[s], saved.slotDifficulty[s]) << slot;
            EXPECT_EQ(loaded.slotRelation[s], saved.slotRelation[s]) << slot;
        }
    }
}

TEST(GalaxySetupOptions, WithoutOpponentKeysTheFirstTenAreEnabled) {
    TempFolder folder;
    IniSettings prefs(folder.File("Prefs.ini"));
    NewGameSetup loaded;
    // Starts with every slot off, so a slot found on was switched on by the load.
    loaded.slotActive.fill(0);
    LoadGalaxySetupOptions(loaded, prefs);
    int32_t enabled = 0;
    for (int32_t slot = 1; slot < kMaxMajorCivs; ++slot) {
        auto s = static_cast<size_t>(slot);
        EXPECT_EQ(loaded.slotActive[s], slot <= kMaxEnabledOpponents ? 1 : 0) << slot;
        if (loaded.slotActive[s] != 0) {
            EXPECT_EQ(loaded.slotDifficulty[s], 3);
            ++enabled;
        }
    }
    EXPECT_EQ(enabled, kMaxEnabledOpponents);
}

TEST(GalaxySetupOptions, NothingIsWrittenWhileACampaignRunsNorRelationsWithAScenario) {
    TempFolder folder;
    NewGameSetup setup;
    setup.campaign = reinterpret_cast<CCampaign*>(&setup); // only its presence counts
    {
        IniSettings prefs(folder.File("Prefs.ini"));
        SaveGalaxySetupOptions(setup, prefs);
    }
    EXPECT_EQ(folder.Read("Prefs.ini"), "");
    setup.campaign = nullptr;
    setup.scenario = reinterpret_cast<CScenario*>(&setup);
    {
        IniSettings prefs(folder.File("Prefs.ini"));
        // A value put in the file beforehand shows that the save leaves relations alone;
        // Race1Enabled, read below, shows that other opponent keys are still written.
        prefs.SetInt("OpponentSetup", "Race0Relations", 7);
        SaveGalaxySetupOptions(setup, prefs);
    }
    IniSettings prefs(folder.File("Prefs.ini"));
    EXPECT_EQ(prefs.GetInt("OpponentSetup", "Race0Relations", 0), 7);
    EXPECT_EQ(prefs.GetInt("OpponentSetup", "Race1Enabled", -1), 1);
}

} // namespace
