// The custom race folders of the kinds of game.
#include "Screens/FrontEnd/RaceConfigPaths.h"

#include "Battles/GameFlowHooks.h"
#include "Core/ModelHooks.h"
#include "Foundation/Helpers.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Saves/Campaign.h"

namespace {
std::string RacePathBelow(const std::string& folder, const char* name) {
    // The name comes from the player, the preferences or a race file: only a plain file name
    // ("*" lists the folder) may name a file.
    if (name == nullptr || *name == '\0' || !IsValidFileName(name)) {
        return {};
    }
    const std::string user = GameFolders().GetUserGameFolder();
    if (user.empty()) {
        return {};
    }
    std::string path = user;
    if (!folder.empty()) {
        path += "\\" + folder;
    }
    path += "\\" + std::string(name) + ".raceconfigxml";
    return path.size() < kMaxRaceConfigPathChars ? path : std::string();
}
} // namespace

std::string RunningCampaignRaceFolder() {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    CCampaign* campaign = setup != nullptr ? setup->campaign : nullptr;
    if (campaign == nullptr) {
        return {};
    }
    // The title comes from the campaign file: only a plain file name may name a folder.
    const std::string& title = campaign->GetTitle();
    if (!title.empty() && IsValidFileName(title.c_str())) {
        return title;
    }
    const std::string& path = campaign->GetDefinitionPath();
    const size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    base = dot == std::string::npos ? base : base.substr(0, dot);
    return IsValidFileName(base.c_str()) ? base : std::string("Campaign");
}

std::string BuildRaceConfigPath(const char* name) {
    const int32_t mode = GameFolders().GetGameMode();
    if (mode == kGameModeTournament || mode == kGameModeRanked) {
        return RacePathBelow("Larkmoor", name);
    }
    return RacePathBelow(RunningCampaignRaceFolder(), name);
}

std::string BuildRaceConfigPathString(const char* name) {
    if (GameFolders().GetGameMode() == kGameModeTournament) {
        return RacePathBelow({}, name);
    }
    return RacePathBelow(RunningCampaignRaceFolder(), name);
}
