// What the main screen's popup windows add to the shell's turn (the news window and information
// icons live in a library above the shell): the turn's reports at each turn start, End Turn, and a
// game ending or another beginning, and the information icon of a new automatic design. Unset
// handlers do nothing.
#pragma once

#include <string>

class classShipTypes;

struct TurnReportHandlers {
    void (*buildTurnReports)() = nullptr;
    void (*endTurn)() = nullptr;
    void (*gameChange)() = nullptr;
    void (*newDesignIcon)(const std::string& text, classShipTypes* design) = nullptr;
};

void SetTurnReportHandlers(const TurnReportHandlers& handlers);
const TurnReportHandlers& GetTurnReportHandlers();
