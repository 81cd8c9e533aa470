// What the main screen's popup windows add to the shell's turn (the news window and information
// icons live in a library above the shell): the turn's reports at each turn start, End Turn, and a
// game ending or another beginning. Unset handlers do nothing.
#pragma once

struct TurnReportHandlers {
    void (*buildTurnReports)() = nullptr;
    void (*endTurn)() = nullptr;
    void (*gameChange)() = nullptr;
};

void SetTurnReportHandlers(const TurnReportHandlers& handlers);
const TurnReportHandlers& GetTurnReportHandlers();
