// The base online hooks: nothing is shown.
#include "Online/OnlineHooks.h"

#include "Core/ModelServices.h"

// Reads the services record on each call, so newly installed hooks take effect at once, and
// otherwise falls back on one shared object that only supplies the program's name.
IOnlineHooks& OnlineHooks() {
    static IOnlineHooks baseHooks;
    IOnlineHooks* installed = Services().online;
    return installed ? *installed : baseHooks;
}

void IOnlineHooks::ShowProgressBox(const std::string&, const std::string&, const std::function<void()>&) {}
void IOnlineHooks::HideProgressBox() {}
void IOnlineHooks::ShowPostOutcomeError(int32_t) {}
void IOnlineHooks::QueueLogInForPostPopup() {}
void IOnlineHooks::ShowRankingAfterPost() {}

std::string IOnlineHooks::GetAppName() {
    return "Halvane";
}
