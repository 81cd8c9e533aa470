// The start-up's warnings: the earlier games' installed versions against those this program needs,
// read from a settings store of the test's own, and the desktop's mode.
#include "LogCapture.h"

#include "Platform/Gfx/GlContext.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/RegistryStore.h"
#include "Rules/RegistryGameFolders.h"
#include "Shell/StartupChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the start-up warnings by replacing their two outside contacts: the registry becomes a
// file in the test's own folder, and message boxes go to a presenter that collects their texts. A
// test puts versions, a desktop mode or a driver description in place, calls the check, and
// compares its return value with the texts shown and the lines logged. The collected texts pile up
// until a test clears them, so loops over cases clear them before each check.
class StartupChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::testing::SetRegistryFile(log.Folder().File("Registry.ini"));
        os::SetMessageBoxPresenter([this](std::string_view text, std::string_view caption, os::MessageBoxIcon) {
            // Runs for each box shown, so a wrong caption fails whichever test raised it.
            EXPECT_EQ(caption, "Vekran2");
            shown.emplace_back(text);
        });
    }
    void TearDown() override {
        // The presenter holds this, so it is removed before the fixture is destroyed.
        os::SetMessageBoxPresenter(nullptr);
        os::testing::SetRegistryFile("");
    }
    // Installs an earlier game with its version text (the base game, or the first expansion).
    static void Install(bool expansion, const char* version) {
        // The expansion's record lies in a subkey of the base game's key. Writing again replaces
        // the version, which lets a test install a different one over the last.
        std::string key = RegistryGameFolders::GetRegistryKey();
        if (expansion) {
            key += "\\VornOriel";
        }
        ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::LocalMachine, key));
        ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::LocalMachine, key, "Version", version));
    }

    LogCapture log;
    // The texts in the order shown; the base game's warning comes before the expansion's.
    std::vector<std::string> shown;
};

TEST_F(StartupChecksTest, BothEarlierGamesMissingGiveTwoWarningsThatAreAlsoLogged) {
    EXPECT_TRUE(CheckPrerequisiteGames());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Vekranis 2: Kesh Varins was not detected and may need to be re-installed. Please download the "
                        "latest version from Quillon Central. ( https://central.quillon.example/downloads )");
    // rfind with position 0 can match at the very start alone, so a result of 0 means "begins
    // with". The rest of the text is left unchecked and printed on failure.
    EXPECT_EQ(shown[1].rfind("Vekranis 2: Vorn Oriel was not detected", 0), 0u) << shown[1];
    EXPECT_TRUE(log.Contains(shown[0]));
    EXPECT_TRUE(log.Contains(shown[1]));
}

// A whole install records the games it ships where nothing is recorded, and then starts without a
// warning; a version already recorded stays, so an older one still warns.
TEST_F(StartupChecksTest, TheBundledGamesAreRecordedOnceAndAnOlderRecordStillWarns) {
    // The first call finds nothing recorded and writes, so it returns true; the second finds both
    // records and returns false.
    EXPECT_TRUE(RecordBundledGames());
    EXPECT_FALSE(RecordBundledGames());
    EXPECT_FALSE(CheckPrerequisiteGames());
    EXPECT_TRUE(shown.empty());
    // Replaces the base game's record with one below the needed 1.50.128. The expansion's record
    // is still the bundled one, so exactly one warning follows.
    Install(false, "1.49.900");
    EXPECT_FALSE(RecordBundledGames());
    EXPECT_TRUE(CheckPrerequisiteGames());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Vekranis 2: Kesh Varins needs to be updated", 0), 0u) << shown[0];
}

TEST_F(StartupChecksTest, InstalledVersionsAreComparedPartByPart) {
    // A later part counts only when the earlier ones are equal: 1.49.900 is too old because 49 <
    // 50, although 900 > 128, and 1.80b.200 is too old because b comes before c, although 200 >
    // 96.
    const struct {
        const char* base;
        const char* expansion;
        std::vector<std::string> warnings; // the start of each warning shown
    } cases[] = {
        {"1.50.128", "1.80c.096", {}},
        {"1.51.001", "1.81", {}}, // 51 > 50 decides
        {"1.49.900", "1.80c.096", {"Vekranis 2: Kesh Varins needs to be updated to version 1.50.128 or higher"}},
        {"1.50.128", "1.80b.200", {"Vekranis 2: Vorn Oriel needs to be updated to version 1.80c.096 or higher"}},
    };
    for (const auto& c : cases) {
        shown.clear();
        Install(false, c.base);
        Install(true, c.expansion);
        // The check returns true when it has warned, not when the games are in order.
        EXPECT_EQ(CheckPrerequisiteGames(), !c.warnings.empty()) << c.base << " " << c.expansion;
        ASSERT_EQ(shown.size(), c.warnings.size()) << c.base << " " << c.expansion;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].rfind(c.warnings[i], 0), 0u) << shown[i];
            EXPECT_NE(shown[i].find("in order to run Velmora of the Ossen."), std::string::npos) << shown[i];
        }
    }
}

TEST_F(StartupChecksTest, ASmallDesktopOrOneNotIn32BitColourIsWarnedAbout) {
    // Width and height share one warning and the depth has its own: 1280 x 720 falls short in
    // height (720 < 768), 800 x 600 at 16 bits fails both checks yet gives two warnings and not
    // three, and 1280 x 1024 at 24 bits fails on depth alone.
    const struct {
        int32_t width, height, depth;
        size_t warnings;
    } cases[] = {{1024, 768, 32, 0}, {1920, 1080, 32, 0}, {1280, 720, 32, 1}, {800, 600, 16, 2}, {1280, 1024, 24, 1}};
    for (const auto& c : cases) {
        shown.clear();
        EXPECT_EQ(WarnAboutDesktopMode(c.width, c.height, c.depth), c.warnings != 0) << c.width << "x" << c.height;
        EXPECT_EQ(shown.size(), c.warnings) << c.width << "x" << c.height << "x" << c.depth;
    }
    shown.clear();
    // Both limits are missed at once to fix the order of the texts: resolution first, then colour
    // depth.
    WarnAboutDesktopMode(1280, 720, 16);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("Your desktop resolution is currently set to 1280 x 720.  The minimum supported "
                             "resolution for Vekranis II is 1024 x 768.",
                             0),
              0u)
        << shown[0];
    EXPECT_EQ(shown[1].rfind("Your desktop color depth is currently set to 16 bit.  Vekranis II runs best in 32 bit "
                             "color.",
                             0),
              0u)
        << shown[1];
    EXPECT_FALSE(log.Contains("Your desktop")) << "the desktop warnings are not logged";
}

// The graphics driver's report: its texts logged; a software renderer warned about at every start, a
// card of less than 32 MB once while the installation's key keeps the mark, at every start without
// it; a card that does not tell its memory is not judged by it.
TEST_F(StartupChecksTest, ASoftwareRendererOrACardWithLittleMemoryIsWarnedAbout) {
    // Each number in the last column is one start with the same settings store. {1, 0} is a
    // warning given once and then remembered, {1, 1} one that returns at the next start, and a
    // memory of -1 means the card does not tell.
    const struct {
        const char* renderer;
        int32_t memoryMb;
        bool withKey;
        std::vector<size_t> warningsPerStart;
    } cases[] = {
        {"GeForce GTX 1060", 6144, true, {0, 0}},
        {"GeForce GTX 1060", -1, true, {0, 0}},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", -1, true, {1, 1}},
        {"Old Card", 16, true, {1, 0}},
        {"Old Card", 16, false, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + " " + std::to_string(c.memoryMb));
        // The index of the case names its store, so a mark kept by one case cannot silence the
        // next. The last two cases share a card and differ only in whether the key exists.
        os::testing::SetRegistryFile(log.Folder().File("Registry" + std::to_string(&c - cases) + ".ini"));
        if (c.withKey) {
            // The key is created without any values; the check itself has to leave its mark there
            // after the first warning.
            ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::LocalMachine, RegistryGameFolders::GetRegistryKey()));
        }
        gfx::GlDriverInfo info;
        info.vendor = "Maker";
        info.renderer = c.renderer;
        info.version = "4.5 (Core Profile) Mesa 22.3.6";
        // Derived from the renderer's name, so the llvmpipe case is reported as not accelerated.
        info.accelerated = !gfx::IsSoftwareRenderer(c.renderer);
        info.videoMemoryMb = c.memoryMb;
        for (size_t warnings : c.warningsPerStart) {
            shown.clear();
            // The same description is reported again for the next start; only what the store kept
            // can change the outcome.
            EXPECT_EQ(ReportGraphicsDriver(info), warnings != 0);
            EXPECT_EQ(shown.size(), warnings);
        }
    }
    // The log is not cleared between cases, so these lines may come from any of them.
    EXPECT_TRUE(log.Contains("Card Name: Old Card"));
    EXPECT_TRUE(log.Contains("Driver Version: 4.5 (Core Profile) Mesa 22.3.6"));
    EXPECT_TRUE(log.Contains("Display Memory: 16 MB"));
    EXPECT_TRUE(log.Contains("WARNING: OpenGL Acceleration is not enabled."));
    shown.clear();
    // The reason given goes to the log as the OpenGL version, while the box shows a fixed text
    // about the version needed.
    ReportMissingGraphics("no 4.5 core context");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Vekranis 2 requires OpenGL 4.5 to run. Please go to ", 0), 0u) << shown[0];
    EXPECT_TRUE(log.Contains("OpenGL version: no 4.5 core context"));
    EXPECT_TRUE(log.Contains("exiting."));
}

} // namespace
