// Reading the high score files: every record of each file the mask finds goes to the open high
// score screen.
#pragma once

#include <string>

// Nothing is read without a galaxy.
void ReadHighScoreFiles(const std::string& mask);
