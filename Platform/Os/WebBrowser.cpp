/*
 * Checks that a text is a plain web address, then hands it to xdg-open as a child process and
 * waits for that child to end.
 */
#include "Platform/Os/WebBrowser.h"

#include "Platform/Os/DebugOutput.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace os {

bool IsOpenableWebAddress(const std::string& address) {
    const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    return web && address.find_first_of(" \t\r\n\"'") == std::string::npos;
}

bool OpenWebAddress(const std::string& address) {
    if (!IsOpenableWebAddress(address)) {
        DebugOutput("OpenWebAddress: refused \"" + address + "\"\n");
        return false;
    }
    // argv needs writable strings, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        DebugOutput("OpenWebAddress: xdg-open could not be started\n");
        return false;
    }
    // The browser outlives the opener; xdg-open itself returns at once and is reaped here.
    int status = 0;
    // The exit status is not looked at: true means started, not shown.
    waitpid(child, &status, 0);
    return true;
}

} // namespace os
