/*
 * Drives the debug log through its writing functions and compares what arrives in the file, down
 * to prefixes and line ends. A LogCapture comes first in each test and points the log at a
 * debug.err in a folder of its own. The log's file name is shared by the whole process, so a test
 * that redirects it keeps the old name and sets it back before it reads the results. Other tests
 * cover writing from several threads, the report made by SaveState, and a log file that changes on
 * disk between two lines.
 */
#include "Foundation/DebugLog.h"

#include "LogCapture.h"
#include "Platform/Os/DebugOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

TEST(DebugLog, WritesEachLineFormWithItsPrefix) {
    LogCapture log;
    DebugMessage("value %d", 7);
    DebugError("bad %s", "thing");
    RawDebugMessage("raw %u", 3u);
    EchoDebugMessage("echo %s", "text");
    _AssertMsg("x", 12);
    _RunMark("Source/galaxy", 99);
    std::vector<std::string> expected = {
        "Debug Message:  value 7",
        "Debug Error:  bad thing",
        "raw 3",
        "Debug Message:  echo text",
        "ASSERT ERROR in file x at line 12.",
        "Run mark in file Source/galaxy at line 99.",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(DebugLog, EmptyTextsAndNullFormats) {
    LogCapture log;
    EchoDebugMessage("%s", ""); // formats to nothing: no line at all
    DebugMessage("%s", "");     // still writes its prefix and a line end
    DebugMessage(nullptr);      // returns at once
    EXPECT_EQ(log.Text(), "Debug Message:  \n");
}

TEST(DebugLog, SetDebugFileIgnoresEmptyNames) {
    LogCapture log;
    // Held as a string of its own, so the comparison is with the name from before the two calls.
    std::string before = GetDebugFile();
    SetDebugFile("");
    SetDebugFile(nullptr);
    EXPECT_EQ(GetDebugFile(), before);
}

TEST(DebugLog, MissingFolderLosesLinesSilently) {
    LogCapture log;
    std::string kept = GetDebugFile();
    // The log does not create missing folders. Both kinds of line are dropped without an
    // exception, and neither falls back to the captured file.
    SetDebugFile((log.Folder().Path() + "/no/such/folder/debug.err").c_str());
    DebugMessage("lost");
    _AssertMsg("lost", 1);
    SetDebugFile(kept.c_str());
    EXPECT_EQ(log.Text(), "");
}

TEST(DebugLog, BackslashPathsReachTheFile) {
    LogCapture log;
    std::string kept = GetDebugFile();
    std::string windowsStyle = log.Folder().Path() + "\\DEBUG.ERR";
    // The folder exists with lower-case "debug.err" once a line has been written.
    DebugMessage("first");
    SetDebugFile(windowsStyle.c_str());
    // Finding both lines in the captured file shows that the backslash and the upper-case name led
    // to the existing debug.err and not to a second file.
    DebugMessage("second");
    SetDebugFile(kept.c_str());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Debug Message:  first", "Debug Message:  second"}));
}

TEST(DebugLog, LinesFromManyThreadsNeverInterleave) {
    LogCapture log;
    constexpr int kThreads = 6;
    constexpr int kLines = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                if (i % 3 == 0) {
                    // With i below 150, t * 1000 + i gives each assertion a number of its own.
                    // Each thread writes 50 of these and 100 messages.
                    _AssertMsg("Source/thread", static_cast<uint32_t>(t * 1000 + i));
                } else {
                    DebugMessage("thread %d line %d %s", t, i, "..............................................");
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    for (const auto& line : lines) {
        // A message has to keep both its prefix and its 46 closing dots, so a line broken into by
        // another thread fails. The size check comes before substr, whose start would otherwise
        // wrap below zero on a short line.
        bool message = line.rfind("Debug Message:  thread ", 0) == 0 && line.size() > 46 &&
                       line.substr(line.size() - 46) == std::string(46, '.');
        bool assertion = line.rfind("ASSERT ERROR in file Source/thread at line ", 0) == 0 && line.back() == '.';
        EXPECT_TRUE(message || assertion) << line;
    }
}

TEST(DebugLog, SaveStateCopiesTheLogAfterItsHeading) {
    LogCapture log;
    std::vector<std::string> output;
    // The sink writes into the local output, so it is cleared below before that vector goes out of
    // scope.
    os::SetDebugOutputSink([&](std::string_view text) { output.emplace_back(text); });
    DebugMessage("one");
    std::string report = log.Folder().File("report.txt");
    EXPECT_EQ(SaveState(report.c_str()), 1);

    // A missing log still gives the heading.
    std::string kept = GetDebugFile();
    SetDebugFile(log.Folder().File("absent.err").c_str());
    std::string second = log.Folder().File("second.txt");
    EXPECT_EQ(SaveState(second.c_str()), 1);
    SetDebugFile(kept.c_str());
    os::SetDebugOutputSink({});

    EXPECT_EQ(TempFolder::ReadFile(report), "Debug.err info follows\nDebug Message:  one\n");
    EXPECT_EQ(TempFolder::ReadFile(second), "Debug.err info follows\n");
    ASSERT_GE(output.size(), 4u);
    // The sink was already set when "one" was logged, yet the first text it received is from
    // SaveState: DebugMessage writes to the file and not to the debug output.
    EXPECT_EQ(output[0], "SaveState:" + report + "\n");
    EXPECT_EQ(output[3], "SaveState: file opened \n");
}

// The log file stays open between lines; a file removed or emptied behind the log's back still
// gets every later line under its name.
TEST(DebugLog, LinesReachAFileRemovedOrEmptiedBetweenThem) {
    LogCapture log;
    DebugMessage("one");
    std::filesystem::remove(log.Folder().File("debug.err"));
    DebugMessage("two");
    EXPECT_EQ(log.Text(), "Debug Message:  two\n");
    // Emptying the file keeps it in place but makes an old write position invalid. "three" has to
    // start at the beginning, with no gap before it.
    log.Folder().Write("debug.err", "");
    DebugMessage("three");
    EXPECT_EQ(log.Text(), "Debug Message:  three\n");
}
