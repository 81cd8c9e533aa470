// The game program itself, started as a player starts it: without a display it says so and ends
// with an error code instead of running with a window nobody sees.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// How long the program may take to end on its own before the test stops it.
constexpr auto kProgramTimeLimit = std::chrono::seconds(180);

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ProgramRun {
    int exitCode = -1; // -1: stopped after the time limit, or ended by a signal
    std::string errorOutput;
};

// Starts the game program on the content folder with the environment given (each "NAME=value"),
// its output and error output into a file of the folder; waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& environment, const fs::path& folder) {
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    std::string program = HALVANE_PROGRAM_PATH;
    std::vector<std::string> words = {program, "W", "NOINTRO"};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string content = std::string(HALVANE_SOURCE_DIR) + "/Content";
    const std::string output = (folder / "output.txt").string();

    ProgramRun run;
    const pid_t child = fork();
    if (child == 0) {
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || chdir(content.c_str()) != 0) {
            _exit(127);
        }
        dup2(file, STDOUT_FILENO);
        dup2(file, STDERR_FILENO);
        close(file);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (child < 0) {
        ADD_FAILURE() << "the program could not be started";
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + kProgramTimeLimit;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the program was still running after the time limit";
    } else if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.errorOutput = ReadWholeFile(output);
    return run;
}

// This process's environment without the display and video-driver settings, the user folder in
// the test's folder.
std::vector<std::string> EnvironmentWithoutDisplay(const fs::path& userFolder) {
    std::vector<std::string> environment;
    const char* dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "HALVANE_"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool keep = true;
        for (const char* prefix : dropped) {
            keep = keep && std::strncmp(*entry, prefix, std::strlen(prefix)) != 0;
        }
        if (keep) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("HALVANE_USER_DIR=" + userFolder.string());
    // Should a window nobody sees come up all the same, the run still ends (with exit code 0).
    environment.push_back("HALVANE_SCREENSHOT_AFTER=20");
    environment.push_back("HALVANE_SCREENSHOT_PATH=" + (userFolder / "unseen.png").string());
    return environment;
}

TEST(ProgramStart, WithoutADisplayItSaysSoAndEndsWithAnErrorCode) {
    char pattern[] = "/tmp/halvane-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path user = folder / "user";
    fs::create_directories(user);

    const ProgramRun run = RunProgram(EnvironmentWithoutDisplay(user), folder);

    EXPECT_EQ(run.exitCode, 1) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("cannot open its window: no display to show a window on"), std::string::npos)
        << run.errorOutput;
    const std::string log = ReadWholeFile(user / "debug.err");
    EXPECT_NE(log.find("no display to show a window on"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(user / "unseen.png")) << "the program ran with a window nobody could see";
    fs::remove_all(folder);
}

} // namespace
