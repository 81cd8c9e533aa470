// The campaign file as the campaign editor reads and writes it: an INI file with the campaign's
// texts in "INFO" and one "Mission%d" section per mission. Keys the editor does not write stay
// as they were in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The most missions a file is read with, as the game reads it.
constexpr int32_t kMaxCampaignMissions = 1000;

struct CampaignMission {
    std::string Scenario;
    std::string Map;
    std::string Lose; // mission numbers from 1, or -1; stored as typed
    std::string Win;
};

struct CampaignData {
    std::string Title;
    std::string Prologue; // line breaks are CR LF in memory, "|" in the file
    std::string Epilogue;
    std::string Image;
    std::string Icon;
    std::vector<CampaignMission> Missions;
};

// Reads the file; missing keys give empty texts and no missions. "Missions" is held to 0 ..
// kMaxCampaignMissions. Never fails.
CampaignData ReadCampaignFile(const std::string& path);
// Empty when the file reads as a campaign; else why it is a file of another kind, for the open
// dialog. A campaign names its missions ("Missions" in INFO, or "Mission<n>" sections); a file
// that names none and holds sections no campaign has (a scenario's TEAM, ACTIVE, RULES ...) is
// another kind of file, however well it reads as INI. A campaign of INFO alone is still one.
std::string CampaignKindFault(const std::string& path);
// Writes the keys in the editor's order into the file (made when missing) through a temporary
// renamed over it. False, the file left as it was, when it cannot be read or written, or when a
// one-line value holds a line break.
bool WriteCampaignFile(const std::string& path, const CampaignData& campaign);

// The "Lose" and "Win" cells that name no mission of the campaign (not 1 .. count, nor -1, nor
// empty), as "Mission <n>: Win <value>" lines, for a warning before the save.
std::vector<std::string> FindUnknownMissionLinks(const CampaignData& campaign);
