// The turn engine's popups through the shell's popup queue.
#include "Shell/ShellTurnHooks.h"

#include "Galaxy/Planet.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"

void ShellTurnHooks::QueueRandomEventPopup(const classRandomEvent* event, classPlanet* planet) {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr || event == nullptr) {
        return;
    }
    PopupRequest request;
    request.Event = event;
    request.Planet = planet;
    popups->Add(kPopupRandomEvent, request);
}

void ShellTurnHooks::QueueSummaryPopup() {
    QueueSummary();
}

void ShellTurnHooks::OpenDavudiVizuzidAssembly() {
    QueueDavudiVizuzid();
}
