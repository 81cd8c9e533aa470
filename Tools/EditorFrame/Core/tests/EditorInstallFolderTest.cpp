#include "EditorInstallFolder.h"

#include "Platform/Os/RegistryStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {
class EditorInstallFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::filesystem::temp_directory_path() / ("install_folder_" + std::to_string(::getpid()) + ".ini");
        os::testing::SetRegistryFile(store.string());
        ResetInstallFolderCache();
    }
    void TearDown() override {
        ResetInstallFolderCache();
        os::testing::SetRegistryFile("");
        std::filesystem::remove(store);
    }
    static bool StorePath(const std::string& path) {
        return os::RegistryCreateKey(os::RegistryRoot::LocalMachine, kEditorInstallKey) &&
               os::RegistryWriteString(os::RegistryRoot::LocalMachine, kEditorInstallKey, "Path", path);
    }
    std::filesystem::path store;
};
} // namespace

// Without a stored path the working folder stands in, and the store is read again on each call;
// once a path was read, a later change of the store is not seen until the cache is reset.
TEST_F(EditorInstallFolderTest, AStoredPathIsReadOnceAndAMissingOneEachTime) {
    EXPECT_EQ(GetInstallFolder(), std::filesystem::current_path().string());
    ASSERT_TRUE(StorePath("/games/first"));
    EXPECT_EQ(GetInstallFolder(), "/games/first");
    ASSERT_TRUE(StorePath("/games/second"));
    EXPECT_EQ(GetInstallFolder(), "/games/first");
    ResetInstallFolderCache();
    EXPECT_EQ(GetInstallFolder(), "/games/second");
}
