// The command line's switches and how they combine with the preferences.
#include "Shell/ShellCommandLine.h"

#include "Foundation/CommandLine.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Shell/Preferences.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellState.h"

#include <cstring>

namespace {
// Holds what the command line said, apart from the preferences, until both can be combined. Zero
// means the switch was not given, which lets the code below fall back to the stored setting.
struct ParsedSwitches {
    int32_t mouse = 0, windowed = 0, screenData = 0, noIntro = 0, debug = 0, cheat = 0, quickStart = 0, aiTest = 0;
    int32_t noPointSprites = 0, mods = 0, noVs = 0, noPs = 0;
    // seedSeen tells "SEED 0" from no seed at all, since seed is 0 in both cases.
    int32_t seed = 0, seedSeen = 0;
};

// Frees the option chain the parser was given.
void FreeOptions(QVLinkedList* head) {
    while (head != nullptr) {
        // The next link has to be read before the node is deleted.
        QVLinkedList* next = head->GetNext();
        delete static_cast<CommandLineOption*>(head);
        head = next;
    }
}
} // namespace

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    // Starts at 1 to leave out the program's name. Arguments are joined without quotes, so one
    // that contains a blank becomes several words.
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) {
            line += ' ';
        }
        line += argv[i];
    }
    // The entry keeps a buffer of this size: what does not fit is dropped, never written past it.
    if (line.size() >= kCommandLineBufferSize) {
        DebugMessage("The command line is longer than %zu characters; the rest is ignored.",
                     kCommandLineBufferSize - 1);
        // One place is kept for the end mark: a line of 259 characters stays whole, one of 260
        // loses its last.
        line.resize(kCommandLineBufferSize - 1);
    }
    return line;
}

// Works in three steps: register each switch with the variable it fills, parse the text, then
// merge the results with the preferences. The merge must come last, because only then is it known
// which switches were given.
void ParseShellCommandLine(const char* commandLine) {
    ShellSwitches& s = Shell().switches;
    ParsedSwitches f;
    QVLinkedList* head = nullptr;
    constexpr uint32_t kOr = CommandLineOption::SetBits;
    AddCommandLineOption("MOUSE", &f.mouse, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("W", &f.windowed, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("FRAMERATE", &s.frameRateDisplay, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("SCREENDATA", &f.screenData, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("NOINTRO", &f.noIntro, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("DEBUG", &f.debug, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("CHEAT", &f.cheat, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("QUICKSTART", &f.quickStart, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("AITEST", &f.aiTest, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("NOPOINTSPRITES", &f.noPointSprites, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("MODS", &f.mods, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("NOVS", &f.noVs, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("NOPS", &f.noPs, 1, 0, kOr, nullptr, head);
    // The three vertex processing switches share one target and write straight to the shell's
    // switches. As values are ORed, HARDWAREVP (1) together with MIXEDVP (2) gives 3, the same as
    // SOFTWAREVP.
    AddCommandLineOption("HARDWAREVP", &s.vertexProcessing, 1, 0, kOr, nullptr, head);
    AddCommandLineOption("MIXEDVP", &s.vertexProcessing, 2, 0, kOr, nullptr, head);
    AddCommandLineOption("SOFTWAREVP", &s.vertexProcessing, 3, 0, kOr, nullptr, head);
    // A fixed seed for the game's random streams: "SEED 1234" makes every new game of the run the same.
    AddCommandLineOption("SEED", &f.seed, 0, 0, CommandLineOption::Integer, &f.seedSeen, head);
    ParseCommandLine(static_cast<CommandLineOption*>(head), commandLine != nullptr ? commandLine : "",
                     kCommandLinePlainWords);
    // The options can go once parsing is over, since the results are in f and s by then.
    FreeOptions(head);

    IniSettings& p = ShellPreferences();
    if (f.mouse != 0) {
        SetSoftwareCursor(0);
        p.SetInt("Video", "HardwareMouseCursor", 1);
    } else {
        // The preference is turned round: a stored 1 for the hardware cursor means software cursor
        // 0. With no entry the default 0 gives the software cursor.
        SetSoftwareCursor(p.GetInt("Video", "HardwareMouseCursor", 0) == 0 ? 1 : 0);
    }
    // W holds for this run only; unlike MOUSE, NOINTRO and MODS it writes no preference.
    s.fullScreen = f.windowed != 0 ? 0 : p.GetInt("Video", "Fullscreen", 0);
    if (f.noIntro != 0) {
        s.introAllowed = 0;
        p.SetInt("Initialization", "SkipIntro", 1);
    } else {
        // Reversed as well: SkipIntro 0 or missing gives introAllowed 1.
        s.introAllowed = p.GetInt("Initialization", "SkipIntro", 0) == 0 ? 1 : 0;
    }
    s.debug = f.debug != 0 ? 1 : 0;
    // Only a stored value of exactly 1 turns this on, while the quick start and AI test settings
    // below take over the stored number as it is.
    s.cheat = f.cheat != 0 || p.GetInt("Initialization", "Cheat", 0) == 1 ? 1 : 0;
    s.quickStart = f.quickStart != 0 ? 1 : p.GetInt("Initialization", "QuickStart", 0);
    s.aiTest = f.aiTest != 0 ? 1 : p.GetInt("Initialization", "AITestMode", 0);
    s.noPointSprites = f.noPointSprites != 0 ? 1 : p.GetInt("Video", "NoPointSprites", 0);
    if (s.noPointSprites != 0) {
        DebugMessage("Ignore caps check for point sprites.");
    }
    // There is no other branch: without MODS the switch keeps the value it had before.
    if (f.mods != 0) {
        s.enableMods = 1;
        p.SetInt("GameOptions", "EnableMods", 1);
    }
    s.noVertexShaderCheck = f.noVs != 0 ? 1 : p.GetInt("Video", "NoVertexShaderVersionCheck", 0);
    if (s.noVertexShaderCheck != 0) {
        DebugMessage("Ignore Vertex Shader Version Check");
    }
    s.noPixelShaderCheck = f.noPs != 0 ? 1 : p.GetInt("Video", "NoPixelShaderVersionCheck", 0);
    if (s.noPixelShaderCheck != 0) {
        DebugMessage("Ignore Pixel Shader Version Check");
    }
    if (f.seedSeen != 0) {
        s.fixedSeed = true;
        // The conversion wraps negative numbers, so -1 becomes 4294967295.
        s.seed = static_cast<uint32_t>(f.seed);
    }
}
