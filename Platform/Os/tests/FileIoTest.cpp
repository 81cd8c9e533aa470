// Whole-file writes that replace their target only when complete.
#include "Platform/Os/FileIo.h"

#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The inner block ends the writer's life before the folder is counted, so the single entry shows
// that no temporary file outlasts it.
TEST(AtomicFileWriter, CommitReplacesTheTargetAndLeavesNoTemporary) {
    testutil::TempDir dir;
    std::string path = dir.Write("save.dat", "old content");
    {
        os::AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.IsOpen());
        EXPECT_TRUE(writer.Write("new", 3));
        EXPECT_EQ(testutil::TempDir::Read(path), "old content") << "the target changes only at the commit";
        EXPECT_TRUE(writer.Commit());
    }
    EXPECT_EQ(testutil::TempDir::Read(path), "new");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

// The writer is destroyed without a Commit, which must drop both the partial bytes and its
// temporary file.
TEST(AtomicFileWriter, AWriterGivenUpLeavesTheTargetAsItWas) {
    testutil::TempDir dir;
    std::string path = dir.Write("save.dat", "old content");
    {
        os::AtomicFileWriter writer(path);
        writer.Write("partial", 7);
    }
    EXPECT_EQ(testutil::TempDir::Read(path), "old content");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

// Each call on the unopened writer must fail by returning false, and a count of 0 shows that the
// parent folders were not made either.
TEST(AtomicFileWriter, MissingFolderFailsWithoutCreatingAnything) {
    testutil::TempDir dir;
    os::AtomicFileWriter writer(dir / "no/such/folder/file.txt");
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Write("x", 1));
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(os::WriteFileAtomically(dir / "no/such/folder/file.txt", "x"));
    EXPECT_EQ(dir.EntryCount(), 0u);
}

TEST(ReadWholeFile, ReadsBytesAsTheyAreAndReportsMissingFiles) {
    testutil::TempDir dir;
    // The explicit length 6 keeps the zero byte and what follows; a plain C string would end after
    // "a".
    std::string bytes("a\0b\r\n\xFF", 6);
    std::string path = dir.Write("Bytes.BIN", bytes);
    std::string out = "stale";
    // The file was written as "Bytes.BIN", so this also shows that names are found without regard
    // to case.
    ASSERT_TRUE(os::ReadWholeFile(dir / "bytes.bin", out));
    EXPECT_EQ(out, bytes);
    // A failed read clears the earlier content.
    EXPECT_FALSE(os::ReadWholeFile(dir / "missing.bin", out));
    EXPECT_TRUE(out.empty());
}

} // namespace
