// The scenario file (".xr2scenario") as the scenario editor reads and writes it: an INI file of
// INFO, TEAM, ACTIVE, the fourteen relations sections, AGENTS, MORALITY, INTELLIGENCE, UNIVERSE,
// RULES, TECHNOLOGY and the EVENT sections, with the readings of version-1 files. A save changes
// only the keys it writes; sections and keys it does not write stay as they were.
#pragma once

#include "ScenarioData.h"

#include <string>
#include <string_view>
#include <vector>

// Reads the file (a missing file reads as every key missing). Damaged values are kept or read
// as defaults, each noted in the warnings when given. Never fails.
ScenarioData ReadScenarioFile(const std::string& path, std::vector<std::string>* warnings = nullptr);
ScenarioData ReadScenarioText(std::string_view text, std::vector<std::string>* warnings = nullptr);

// The file's text after writing the scenario over the existing text (empty for a new file).
// False when a one-line value holds a line break (it would break the file).
bool BuildScenarioText(std::string_view existing, const ScenarioData& data, std::string& text);
// Writes the scenario into the file (made when missing) through a temporary file renamed over
// it. False, the file left whole, when the existing file cannot be read, a value cannot be
// written or the file cannot be written.
bool WriteScenarioFile(const std::string& path, const ScenarioData& data);
