// The editors' texts kept in one line of an INI-style file: "|" stands for a line break.
#pragma once

#include <string>

// "|" and a line break the value holds (CR LF, or a lone CR or LF) become CR LF, the line break in
// memory: what is read is written back as it reads again.
std::string OneLineTextFromFile(const std::string& text);
// Every line break (CR LF, or a lone CR or LF) becomes "|": a value is one line of the file.
std::string OneLineTextToFile(const std::string& text);
