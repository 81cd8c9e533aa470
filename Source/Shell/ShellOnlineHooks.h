// What the online processes ask of the shell after a post to the ranking service: a failed post
// asks whether to try again, a refused login opens the login in its posting mode, and a successful
// post shows the ranking screen on the character just played (the title screen when the front end
// has neither screen).
#pragma once

#include "Online/OnlineHooks.h"

class ShellOnlineHooks : public IOnlineHooks {
public:
    void ShowPostOutcomeError(int32_t result) override;
    void QueueLogInForPostPopup() override;
    void ShowRankingAfterPost() override;
};
