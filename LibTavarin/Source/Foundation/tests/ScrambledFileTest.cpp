// Scrambled scenario files written by the tests.
#include "Foundation/ScrambledFile.h"

#include "Platform/Os/Paths.h"
#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace {

// Puts the three header bytes before the complement of each byte, so '[' (0x5B) becomes 0xA4. The
// length 3 has to be given, because the header starts with a zero byte and would otherwise end as
// a C string at once. Complementing twice restores the byte, so one operation serves both
// directions.
std::string Scramble(const std::string& plain) {
    std::string scrambled("\x00\x0B\x0F", 3);
    for (char c : plain) {
        scrambled += static_cast<char>(~static_cast<unsigned char>(c));
    }
    return scrambled;
}

std::string ScenarioText() {
    std::string text = "[INFO]\r\nTitle=The Long Night\r\n[RULES]\r\nGalaxySize=3\r\n";
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int c = 0; c < 256; ++c) {
        text += static_cast<char>(c); // every byte value survives
    }
    return text + std::string(200000, 'x'); // more than one copy chunk
}

TEST(ScrambledFile, RecognisesOnlyTheHeader) {
    testutil::TempDir dir;
    // The three header bytes must all be there and match: two of them are too few, and a wrong
    // third byte is a plain file.
    struct Case {
        const char* name;
        std::string bytes;
        bool scrambled;
    } cases[] = {
        {"header-only.scn", std::string("\x00\x0B\x0F", 3), true},
        {"scrambled.scn", Scramble("[INFO]"), true},
        {"plain.scn", "[INFO]\nTitle=Plain\n", false},
        {"short.scn", std::string("\x00\x0B", 2), false},
        {"empty.scn", "", false},
        {"near-miss.scn", std::string("\x00\x0B\x0E", 3), false},
    };
    for (const Case& c : cases) {
        std::string path = dir.Write(c.name, c.bytes);
        EXPECT_EQ(IsScrambledFile(path), c.scrambled) << c.name;
    }
    EXPECT_FALSE(IsScrambledFile(dir / "missing.scn"));
    // Relies on scrambled.scn written by the loop above; both the backslash and the capitals have
    // to be resolved to reach it.
    EXPECT_TRUE(IsScrambledFile(dir.Path() + "\\SCRAMBLED.SCN")) << "found through the path layer";
}

TEST(ScrambledFile, RoundTripGivesThePlainText) {
    testutil::TempDir dir;
    std::string plain = ScenarioText();
    std::string source = dir.Write("Campaign.scn", Scramble(plain));
    std::string target = dir / "plain.scn";
    ASSERT_TRUE(DescrambleFile(source, target));
    EXPECT_EQ(testutil::TempDir::Read(target), plain);

    // Complementing the plain copy again gives back the scrambled bytes after the header.
    FILE* in = std::fopen(target.c_str(), "rb");
    std::string again = dir / "again.bin";
    FILE* out = std::fopen(again.c_str(), "wb");
    ASSERT_TRUE(in && out);
    EXPECT_TRUE(CopyComplemented(in, out));
    std::fclose(in);
    // Closing flushes what is still buffered, so the file must be closed before it is read back.
    std::fclose(out);
    EXPECT_EQ(testutil::TempDir::Read(again), Scramble(plain).substr(3));

    std::string empty = dir.Write("Empty.scn", std::string("\x00\x0B\x0F", 3));
    // The target still holds the long text from the first run, so the empty result shows that it
    // was replaced as a whole.
    ASSERT_TRUE(DescrambleFile(empty, target));
    EXPECT_EQ(testutil::TempDir::Read(target), "") << "a header alone is an empty scenario";
}

TEST(ScrambledFile, FailuresLeaveTheTargetAlone) {
    testutil::TempDir dir;
    std::string target = dir.Write("target.scn", "previous content");
    std::string plain = dir.Write("plain.scn", "[INFO]\n");
    std::string tooShort = dir.Write("short.scn", std::string("\x00\x0B", 2));
    EXPECT_FALSE(DescrambleFile(plain, target));
    EXPECT_FALSE(DescrambleFile(tooShort, target));
    EXPECT_FALSE(DescrambleFile(dir / "missing.scn", target));
    EXPECT_EQ(testutil::TempDir::Read(target), "previous content");

    std::string scrambled = dir.Write("good.scn", Scramble("content"));
    EXPECT_FALSE(DescrambleFile(scrambled, dir / "no-folder/target.scn"));
    // The four entries are target.scn, plain.scn, short.scn and good.scn. The last attempt aimed
    // at a folder that does not exist.
    EXPECT_EQ(dir.EntryCount(), 4u) << "no temporary file is left behind";
}

TEST(ScrambledFile, ShortCopyIsAFailure) {
    // A device that refuses writes stands for a full disk.
    FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // Without buffering the write fails inside the copy. With it, these 18 bytes could wait in the
    // stream and the error would show at fclose, after the copy had answered.
    std::setvbuf(full, nullptr, _IONBF, 0);
    testutil::TempDir dir;
    std::string source = dir.Write("source.bin", "some bytes to copy");
    FILE* in = std::fopen(source.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(CopyComplemented(in, full));
    std::fclose(in);
    std::fclose(full);
}

TEST(ScrambledFile, CopyCutShortByAFileSizeLimitIsReportedAndUndone) {
    testutil::TempDir dir;
    // The text is over 200000 bytes, well past the 64 KiB limit set below, so the copy fails part
    // of the way through.
    std::string source = dir.Write("Big.scn", Scramble(ScenarioText()));
    std::string target = dir.Write("target.scn", "previous content");

    // Writes past 64 KiB fail for this process, as on a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Just the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
    // copy can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool result = DescrambleFile(source, target);
    // The limit and the handler belong to the whole process, so both are restored before anything
    // is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result) << "a copy that fell short is a failure";
    EXPECT_EQ(testutil::TempDir::Read(target), "previous content");
    EXPECT_EQ(dir.EntryCount(), 2u) << "the partial copy was removed";
}

TEST(ScrambledFile, TemporaryPathsAreUnique) {
    std::string first = GetScrambleTempPath();
    std::string second = GetScrambleTempPath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(os::FileExists(first)) << "the name is taken at once, so no other run can use it";
    EXPECT_NE(first.find("oBfTmP-"), std::string::npos);
    // The call creates the file as well as naming it, so the test has to delete both.
    os::DeleteFile(first);
    os::DeleteFile(second);
}

} // namespace
