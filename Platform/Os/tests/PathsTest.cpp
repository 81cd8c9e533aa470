// Paths written the game's way resolved on a case-sensitive disk, and the temporary-file helpers.
#include "Platform/Os/Paths.h"

#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Paths, MixedCaseBackslashPathFindsTheFileOnDisk) {
    testutil::TempDir dir;
    std::string real = dir.Write("Data/Sfx/Click.WAV", "RIFF");
    std::string asWritten = dir.Path() + "\\data\\SFX\\click.wav";
    EXPECT_EQ(os::ResolvePath(asWritten), real);
    EXPECT_TRUE(os::FileExists(asWritten));
    FILE* file = os::OpenFile(asWritten, "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(os::FileSize(asWritten), 4);
    // A missing file keeps the rest of its path as given below the folders that were found.
    EXPECT_EQ(os::ResolvePath(dir.Path() + "\\DATA\\sfx\\New.wav"), dir.Path() + "/Data/Sfx/New.wav");
    EXPECT_EQ(os::FileSize(dir.Path() + "/Data/Sfx/New.wav"), -1);
}

TEST(Paths, FolderOfPath) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"Data\\Sfx\\Click.wav", "Data\\Sfx"}, {"a/b/c.txt", "a/b"}, {"c.txt", "."}, {"/c.txt", "/"}, {"a\\", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::FolderOfPath(c.path), c.folder) << c.path;
    }
}

TEST(Paths, UniqueFilesAreDistinctAndRenameReplaces) {
    testutil::TempDir dir;
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        std::string path = os::CreateUniqueFile(dir.Path(), "tmp-", ".tmp");
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(os::FileExists(path));
        EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_TRUE(os::CreateUniqueFile(dir / "missing", "x", "").empty());

    std::string target = dir.Write("Target.txt", "old");
    std::string source = dir.Write("source.txt", "new");
    EXPECT_TRUE(os::RenameFile(source, dir / "TARGET.TXT"));
    EXPECT_EQ(testutil::TempDir::Read(target), "new");
    EXPECT_FALSE(os::FileExists(source));
}

} // namespace
