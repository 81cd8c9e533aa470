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

// Without a stored path, an editor started inside the content folder (as the game is run) takes
// the folder that holds it, so it finds its data below "Content"; a folder holding "Content", or
// one that is not a content folder, is taken as it is.
TEST_F(EditorInstallFolderTest, StartedInsideTheContentFolderItsParentIsTheInstallFolder) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("install_root_" + std::to_string(::getpid()));
    const std::filesystem::path content = root / "Content";
    std::filesystem::create_directories(content / "Data" / "English");
    std::filesystem::create_directories(content / "Gfx");
    std::filesystem::create_directories(root / "Elsewhere" / "Data");
    const std::filesystem::path previous = std::filesystem::current_path();
    const struct {
        std::filesystem::path working;
        std::filesystem::path install;
    } cases[] = {{content, root}, {root, root}, {root / "Elsewhere", root / "Elsewhere"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working.string());
        std::filesystem::current_path(c.working);
        ResetInstallFolderCache();
        EXPECT_EQ(std::filesystem::path(GetInstallFolder()), c.install);
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}
