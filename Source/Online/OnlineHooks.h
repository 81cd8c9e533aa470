// What the online processes need of the interface: the front end's progress box, and the screens
// and prompts that follow a post. The
// shell puts its implementation in the services record; the base hooks show nothing, so the
// client runs headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class IOnlineHooks {
public:
    virtual ~IOnlineHooks() = default;

    // The front end's progress box with a text and a picture, and its hiding. With a cancel, the box
    // offers the player a Cancel button that runs it (on the main thread) while the box shows.
    virtual void ShowProgressBox(const std::string& text, const std::string& picture,
                                 const std::function<void()>& cancel);
    virtual void HideProgressBox();
    // The prompt that tells the player why a post failed (a result code of the client).
    virtual void ShowPostOutcomeError(int32_t result);
    // The popup that asks the player to log in before posting.
    virtual void QueueLogInForPostPopup();
    // After a successful post: the end-of-game screen that offered it closes and the online
    // ranking screen opens on the game-mode record's character.
    virtual void ShowRankingAfterPost();
    // The program's name, which the client's requests carry as their agent name.
    virtual std::string GetAppName();
};

// The hooks in force: those of the services record, or the base hooks.
IOnlineHooks& OnlineHooks();
