// What the online processes ask of the shell: the loading screen with their caption while they talk
// to the ranking service, and after a post a failed post asks whether to try again, a refused login
// opens the login in its posting mode, and a successful post shows the ranking screen on the
// character just played (the title screen when the front end has neither screen).
#pragma once

#include "Online/OnlineHooks.h"

class ShellOnlineHooks : public IOnlineHooks {
public:
    void ShowPostOutcomeError(int32_t result) override;
    void QueueLogInForPostPopup() override;
    void ShowRankingAfterPost() override;
    // The loading screen with the caption over the picture, without a hint; hidden again after.
    void ShowProgressBox(const std::string& text, const std::string& picture,
                         const std::function<void()>& cancel) override;
    void HideProgressBox() override;
};
