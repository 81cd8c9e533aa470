// The command line: switches as word beginnings in any case, ORed values, the keys some of them
// write, and a line too long for the entry's buffer.
#include "ShellTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Shell/Preferences.h"
#include "Shell/ShellCommandLine.h"

#include <vector>

namespace {

TEST_F(ShellTest, CommandLineSwitchesOverrideThePreferences) {
    struct Case {
        const char* prefs;
        const char* line;
        int32_t fullScreen, introAllowed, vertexProcessing, debug, softwareCursor;
        bool logsUnknown;
    };
    const Case cases[] = {
        {"", "", 0, 1, 0, 0, 1, false},
        // A lone w (or any word beginning with W) selects a window even when the file says full screen.
        {"[Video]\nFullscreen=1\n", "w", 0, 1, 0, 0, 1, false},
        {"[Video]\nFullscreen=1\n", "WINDOWED", 0, 1, 0, 0, 1, false},
        {"[Video]\nFullscreen=1\n", "", 1, 1, 0, 0, 1, false},
        // A leading dash is part of the word: it matches nothing and the intro stays allowed.
        {"", "-NOINTRO", 0, 1, 0, 0, 1, true},
        {"", "nointro", 0, 0, 0, 0, 1, false},
        {"", "HARDWAREVP SOFTWAREVP", 0, 1, 3, 0, 1, false},
        {"", "HARDWAREVP MIXEDVP", 0, 1, 3, 0, 1, false},
        {"", "debug SCREENDATA", 0, 1, 0, 1, 1, false},
        {"", "MOUSE", 0, 1, 0, 0, 0, false},
        {"[Video]\nHardwareMouseCursor=1\n", "", 0, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        RemoveShellServices();
        ResetShellState();
        InstallShellServices();
        m_user.Write("Prefs.ini", c.prefs);
        LogCapture log;
        ParseShellCommandLine(c.line);
        const ShellSwitches& s = Shell().switches;
        EXPECT_EQ(s.fullScreen, c.fullScreen) << c.line;
        EXPECT_EQ(s.introAllowed, c.introAllowed) << c.line;
        EXPECT_EQ(s.vertexProcessing, c.vertexProcessing) << c.line;
        EXPECT_EQ(s.debug, c.debug) << c.line;
        EXPECT_EQ(s.softwareCursor, c.softwareCursor) << c.line;
        EXPECT_EQ(log.Contains("Unknown command line parameter"), c.logsUnknown) << c.line;
    }
}

TEST_F(ShellTest, SwitchesThatPersistWriteTheirKeys) {
    m_user.Write("Prefs.ini", "[Video]\nFullscreen=1\n");
    ParseShellCommandLine("nointro w mouse mods");
    IniSettings fresh(GetPrefsPath());
    EXPECT_EQ(fresh.GetInt("Initialization", "SkipIntro", 0), 1);
    EXPECT_EQ(fresh.GetInt("Video", "HardwareMouseCursor", 0), 1);
    EXPECT_EQ(fresh.GetInt("GameOptions", "EnableMods", 0), 1);
    // The window switch is for this run only.
    EXPECT_EQ(fresh.GetInt("Video", "Fullscreen", 0), 1);
}

TEST_F(ShellTest, ASeedOnTheCommandLineFixesTheGameSeed) {
    ParseShellCommandLine("SEED 4242");
    EXPECT_TRUE(Shell().switches.fixedSeed);
    EXPECT_EQ(Shell().switches.seed, 4242u);
    EXPECT_EQ(NextGameSeed(), 4242u);
}

TEST_F(ShellTest, ACommandLineLongerThanTheBufferIsCutNotOverrun) {
    std::string longWord(600, 'x');
    std::vector<std::string> words = {"Halvane", "W", longWord, "DEBUG"};
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    std::string line = JoinCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.size(), kCommandLineBufferSize - 1);
    EXPECT_EQ(line.substr(0, 2), "W ");
    ParseShellCommandLine(line.c_str());
    EXPECT_EQ(Shell().switches.debug, 0); // cut off with the rest
}

} // namespace
