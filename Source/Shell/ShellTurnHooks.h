// What the turn engine asks of the shell that the shell answers: the random event popup, the
// end-of-game summary and the council's yearly assembly (the vote popup) go through the popup
// queue. The other questions keep their defaults.
#pragma once

#include "Core/TurnHooks.h"

class ShellTurnHooks : public ITurnHooks {
public:
    void QueueRandomEventPopup(const classRandomEvent* event, classPlanet* planet) override;
    void QueueSummaryPopup() override;
    void OpenDavudiVizuzidAssembly() override;
};
