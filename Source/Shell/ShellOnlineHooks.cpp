// The shell's answers to the online processes.
#include "Shell/ShellOnlineHooks.h"

#include "Online/LarkmoorClient.h"
#include "Shell/FrontEndLink.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ScreenRequests.h"

void ShellOnlineHooks::ShowPostOutcomeError(int32_t result) {
    AskRetryPostGameOutcome(result);
}

void ShellOnlineHooks::QueueLogInForPostPopup() {
    // The login in its posting mode; without it the refused credentials are explained and the post
    // may be retried.
    if (!FrontEndScreens().ShowPostingLogin()) {
        AskRetryPostGameOutcome(kLarkmoorLoginRefused);
    }
}

void ShellOnlineHooks::ShowRankingAfterPost() {
    if (!FrontEndScreens().ShowRankingScreen(true)) {
        QueueTitleScreen();
    }
}

void ShellOnlineHooks::ShowProgressBox(const std::string& text, const std::string& picture,
                                       const std::function<void()>& cancel) {
    FrontEndScreens().SetupLoadingScreen(text, picture, false, std::string(), false);
    FrontEndScreens().OfferLoadingScreenCancel(cancel);
    FrontEndScreens().ShowLoadingScreen();
}

void ShellOnlineHooks::HideProgressBox() {
    FrontEndScreens().CloseLoadingScreen();
}
