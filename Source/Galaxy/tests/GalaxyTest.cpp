/*
 * Checks both ends of a galaxy's life: the values a newly built one starts with, and what
 * KillGalaxy logs, resets and releases. The fixture starts the model with recording hooks that
 * point at a temporary folder, so a preferences file must be written there before the galaxy is
 * built. Log lines and hook calls are captured and compared afterwards.
 */
#include "Galaxy/Galaxy.h"

#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {
// A user folder with a preferences file, and the hooks that point at it.
class GalaxyFixture : public ::testing::Test {
protected:
    void SetUp() override { BeginModelTest(hooks.AsServices()); }
    void TearDown() override { EndModelTest(); }

    TempFolder folder;
    LogCapture log;
    // Initialised from the folder's path, so it has to be declared after the folder.
    RecordingModelHooks hooks{folder.Path()};
};
} // namespace

TEST_F(GalaxyFixture, AFreshGalaxyHoldsNothingAndReadsItsOptions) {
    folder.Write("Prefs.ini", "[GameOptions]\nAutoFocus=0\nMinDefendersInOrbit=5\n[GalaxySetup]\nMegaEvents=0\n");
    auto galaxy = std::make_unique<classGalaxy>();
    EXPECT_EQ(galaxy->turnPhase, 0);
    EXPECT_EQ(galaxy->endMode, 0);
    EXPECT_EQ(galaxy->starCount, 0);
    EXPECT_EQ(galaxy->loadedDataType, 5);
    EXPECT_EQ(galaxy->autoFocus, 0);
    // The file does not name this option, so it shows the default, while autoFocus and
    // minDefendersInOrbit show values read from the file.
    EXPECT_EQ(galaxy->designShipsForPlayer, 1);
    EXPECT_EQ(galaxy->minDefendersInOrbit, 5);
    EXPECT_EQ(galaxy->gameOptions, (std::array<int32_t, kGameOptionCount>{0, 0, 0, 1, 1, 1, 1}));
    EXPECT_STREQ(galaxy->scenarioName, "Not Set");
    EXPECT_EQ(galaxy->specialTechIds[13], -1);
    EXPECT_EQ(galaxy->raceSlot[35], -1);
    EXPECT_EQ(galaxy->eventState[5], -1);
    EXPECT_EQ(galaxy->eventState[6], 0);
    for (auto* star : galaxy->stars) {
        ASSERT_EQ(star, nullptr);
    }
    galaxy->KillGalaxy();
}

TEST_F(GalaxyFixture, KillGalaxyLogsEveryStepAndReleasesTheGraphics) {
    auto galaxy = std::make_unique<classGalaxy>();
    // Any value other than -1 would do; it makes the reset visible.
    g_currentPlayer = 3;
    galaxy->KillGalaxy();
    EXPECT_EQ(g_currentPlayer, -1);
    auto lines = log.Lines();
    // Compares whole lines, so "Killing Galaxy" is not mistaken for "Killing Galaxy: Completed";
    // gives the first matching index, or -1 if there is none.
    auto position = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == "Debug Message:  " + text) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    EXPECT_LT(position("Killing Galaxy"), position("Killing threads."));
    EXPECT_LT(position("Killing threads."), position("Killing colonies and planets."));
    EXPECT_LT(position("Killing colonies and planets."), position("Killing Galaxy: Completed"));
    EXPECT_EQ(hooks.CallsNamed("ReleaseGameGraphics").size(), 1u);
}
