// The game's command line: switches as bare words matched by their beginning, without regard to
// case (a lone "w" selects W); values are ORed into their targets. Switches override the
// preferences for the run, and a few also write their key so that the choice persists.
#pragma once

#include <string>

// The longest command line the entry keeps.
constexpr size_t kCommandLineBufferSize = 260;

// Parses the text (after the program's name) and applies it to the shell's switches.
void ParseShellCommandLine(const char* commandLine);
// The words of argv joined with blanks, cut to fit the command-line buffer.
std::string JoinCommandLine(int argc, char** argv);
