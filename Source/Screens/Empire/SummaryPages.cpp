// The summary pages' shared event answer.
#include "Screens/Empire/SummaryPages.h"

#include "Window/WindowEvents.h"

// Sorts an event by its kind alone, giving the overview and table pages one common answer for
// OnEvent.
int32_t SummaryPageSwallows(uint32_t code) {
    switch (EventKind(code)) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::ButtonClicked:
        return 1;
    default:
        return 0;
    }
}
