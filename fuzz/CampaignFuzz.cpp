// The campaign readers: the campaign image of progress files and saved games (last byte 0) and the
// campaign file (last byte 1). An image that loads saves to an image that loads to the same bytes;
// a file gives mission lists of one length each, whose links lead nowhere outside them.
#include "FuzzSupport.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Saves/Campaign.h"

#include <vector>

namespace {
std::vector<uint8_t> Image(const CCampaign& campaign) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    campaign.Save(buffer, nullptr, false);
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const bool file = input.Flag();
    const std::vector<uint8_t> bytes = input.RestBytes();
    CCampaign campaign;
    if (file) {
        const std::string path = fuzz::ScratchPath("Fuzz.xr2campaign");
        FUZZ_CHECK(fuzz::WriteScratchFile(path, bytes.data(), bytes.size()));
        campaign.LoadDefinition(path);
        // A campaign without missions has none to play or to advance from.
        FUZZ_CHECK((campaign.GetMissionMap() != nullptr) == (campaign.GetMissionCount() > 0));
        for (int32_t step = 0; step < 8 && !campaign.IsFinished() && campaign.GetMissionCount() > 0; ++step) {
            FUZZ_CHECK(campaign.GetMissionMap() != nullptr);
            FUZZ_CHECK(campaign.AdvanceMission(step % 2 == 0, 10));
            FUZZ_CHECK(campaign.GetCurrentMission() >= -1 && campaign.GetCurrentMission() < campaign.GetMissionCount());
        }
        return 0;
    }
    uint32_t used = 0;
    if (!campaign.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &used, 72)) {
        return 0;
    }
    FUZZ_CHECK(used <= bytes.size());
    const std::vector<uint8_t> first = Image(campaign);
    CCampaign copy;
    FUZZ_CHECK(copy.Load(first.data(), static_cast<uint32_t>(first.size()), &used, 72));
    FUZZ_CHECK(Image(copy) == first);
    return 0;
}
