// Where the custom race files of the current kind of game live: ranked online and tournament races
// in the user folder's "Larkmoor" subfolder, a running campaign's races in a subfolder named after
// the campaign, all others in the user folder itself.
#pragma once

#include <string>

// Paths longer than this are refused, never cut.
constexpr size_t kMaxRaceConfigPathChars = 260;

// The race file of a name for the current game mode and campaign; empty for a name that is no
// plain file name, without a user folder, or when the path would be too long.
std::string BuildRaceConfigPath(const char* name);
// The same for the readers of race files: a tournament game, or no running campaign, gives the
// user folder itself; it has no online folder.
std::string BuildRaceConfigPathString(const char* name);
// The running campaign's race subfolder: its title when that is a valid file name, else the base
// name of its file; empty outside a campaign.
std::string RunningCampaignRaceFolder();
