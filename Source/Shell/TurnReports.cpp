// The main screen windows' turn handlers as the shell keeps them.
#include "Shell/TurnReports.h"

namespace {
TurnReportHandlers& Handlers() {
    static TurnReportHandlers handlers;
    return handlers;
}
} // namespace

void SetTurnReportHandlers(const TurnReportHandlers& handlers) {
    Handlers() = handlers;
}

const TurnReportHandlers& GetTurnReportHandlers() {
    return Handlers();
}
