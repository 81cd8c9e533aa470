// The running campaign's name, which the saves use as their folder.
#include "Galaxy/Galaxy.h"

const char* classGalaxy::GetCampaignName() const {
    return campaign ? GetCampaignNameOf(*campaign) : nullptr;
}
