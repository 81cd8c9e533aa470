// The shell's answers to the online processes.
#include "Shell/ShellOnlineHooks.h"

#include "Online/LarkmoorClient.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ScreenRequests.h"

void ShellOnlineHooks::ShowPostOutcomeError(int32_t result) {
    AskRetryPostGameOutcome(result);
}

void ShellOnlineHooks::QueueLogInForPostPopup() {
    // No login screen here: the refused credentials are explained and the post may be retried.
    AskRetryPostGameOutcome(kLarkmoorLoginRefused);
}

void ShellOnlineHooks::ShowRankingAfterPost() {
    QueueTitleScreen();
}
