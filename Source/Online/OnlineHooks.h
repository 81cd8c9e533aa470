// What the online client and its processes need of the interface: the program's name for the
// HTTP agent, the front end's progress box, and the screens and prompts that follow a post. The
// shell installs its implementation; the base hooks show nothing, so the client runs headless.
#pragma once

#include <cstdint>
#include <string>

class IOnlineHooks {
public:
    virtual ~IOnlineHooks() = default;

    // The application's name, sent as the HTTP agent.
    virtual std::string GetAppName();
    // The front end's progress box with a text and a picture, and its hiding.
    virtual void ShowProgressBox(const std::string& text, const std::string& picture);
    virtual void HideProgressBox();
    // The prompt that tells the player why a post failed (a result code of the client).
    virtual void ShowPostOutcomeError(int32_t result);
    // The popup that asks the player to log in before posting.
    virtual void QueueLogInForPostPopup();
    // After a successful post: the end-of-game screen that offered it closes and the online
    // ranking screen opens on the game-mode record's character.
    virtual void ShowRankingAfterPost();
};

// The hooks in force: the installed ones, or the base hooks.
IOnlineHooks& OnlineHooks();
// Installs hooks (null restores the base hooks); the caller keeps ownership.
void SetOnlineHooks(IOnlineHooks* hooks);
