// The base online hooks: nothing is shown.
#include "Online/OnlineHooks.h"

namespace {
IOnlineHooks* g_installedOnlineHooks = nullptr;
} // namespace

IOnlineHooks& OnlineHooks() {
    static IOnlineHooks baseHooks;
    return g_installedOnlineHooks ? *g_installedOnlineHooks : baseHooks;
}

void SetOnlineHooks(IOnlineHooks* hooks) {
    g_installedOnlineHooks = hooks;
}

std::string IOnlineHooks::GetAppName() {
    return "Halvane";
}
void IOnlineHooks::ShowProgressBox(const std::string&, const std::string&) {}
void IOnlineHooks::HideProgressBox() {}
void IOnlineHooks::ShowPostOutcomeError(int32_t) {}
void IOnlineHooks::QueueLogInForPostPopup() {}
void IOnlineHooks::ShowRankingAfterPost() {}
