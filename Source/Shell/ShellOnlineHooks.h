// What the online processes ask of the shell after a post to the ranking service: a failed post
// asks whether to try again, a refused login says why and asks the same, and a successful post
// leaves the ended game for the title screen (this program has no ranking screen to show).
#pragma once

#include "Online/OnlineHooks.h"

class ShellOnlineHooks : public IOnlineHooks {
public:
    void ShowPostOutcomeError(int32_t result) override;
    void QueueLogInForPostPopup() override;
    void ShowRankingAfterPost() override;
};
