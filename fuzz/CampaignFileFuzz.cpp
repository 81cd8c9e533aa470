// The campaign editor's reader over a whole file: the mission count stays capped, and a campaign
// the writer accepts reads back with the same missions.
#include "FuzzSupport.h"

#include "CampaignFile.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::ScratchPath("input.xr2campaign");
    if (!fuzz::WriteScratchFile(path, data, size)) {
        return 0;
    }
    const CampaignData campaign = ReadCampaignFile(path);
    FUZZ_CHECK(campaign.Missions.size() <= static_cast<size_t>(kMaxCampaignMissions));
    const std::string out = fuzz::ScratchPath("written.xr2campaign");
    std::remove(out.c_str());
    if (!WriteCampaignFile(out, campaign)) {
        return 0;
    }
    const CampaignData again = ReadCampaignFile(out);
    FUZZ_CHECK(again.Missions.size() == campaign.Missions.size());
    for (size_t i = 0; i < campaign.Missions.size(); ++i) {
        FUZZ_CHECK(again.Missions[i].Scenario == campaign.Missions[i].Scenario);
        FUZZ_CHECK(again.Missions[i].Map == campaign.Missions[i].Map);
        FUZZ_CHECK(again.Missions[i].Lose == campaign.Missions[i].Lose);
        FUZZ_CHECK(again.Missions[i].Win == campaign.Missions[i].Win);
    }
    FUZZ_CHECK(again.Title == campaign.Title);
    FUZZ_CHECK(again.Prologue == campaign.Prologue);
    return 0;
}
