/*
 * Runs the recent-file store against a settings file in the temporary folder, which the fixture
 * sets before a test and removes after it.
 */
#include "RecentFileStore.h"

#include "Platform/Os/RegistryStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {
class RecentFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from sharing one file.
        store = std::filesystem::temp_directory_path() / ("recent_files_" + std::to_string(::getpid()) + ".ini");
        os::testing::SetRegistryFile(store.string());
    }
    void TearDown() override {
        os::testing::SetRegistryFile("");
        std::filesystem::remove(store);
    }
    std::filesystem::path store;
};
} // namespace

TEST_F(RecentFileStoreTest, TheListComesBackNewestFirstPerProgramAndAShorterOneDropsTheRest) {
    EXPECT_TRUE(LoadRecentFiles("Pellumin").empty());
    // Five files go in, one more than kRecentFileCount, so the last and oldest, a.xr2campaign, is
    // not kept.
    ASSERT_TRUE(SaveRecentFiles("Pellumin", {"/maps/e.xr2campaign", "/maps/d.xr2campaign", "/maps/c.xr2campaign",
                                             "/maps/b.xr2campaign", "/maps/a.xr2campaign"}));
    EXPECT_EQ(LoadRecentFiles("Pellumin"), (std::vector<std::string>{"/maps/e.xr2campaign", "/maps/d.xr2campaign",
                                                                     "/maps/c.xr2campaign", "/maps/b.xr2campaign"}));
    EXPECT_TRUE(LoadRecentFiles("Brevik").empty());
    // One file after four: File2 to File4 must go, or the old paths would load behind the new one.
    ASSERT_TRUE(SaveRecentFiles("Pellumin", {"/maps/f.xr2campaign"}));
    EXPECT_EQ(LoadRecentFiles("Pellumin"), std::vector<std::string>{"/maps/f.xr2campaign"});
}
