// The figures the empire screens share.
#include "Screens/Empire/EmpireFigures.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"

// Turns plain model numbers into the texts, colours and graph points the empire screens display;
// the functions share no state and work from their arguments and the game texts. In the population
// text 999 stays in millions, while 1500 is divided down to 1.5 and takes the billion key.
std::string FormatColonyPopulation(uint32_t millions) {
    double amount = millions;
    const char* key = "MillionAbbreviation";
    if (millions > 999999) {
        amount /= 1000000.0;
        key = "TrillionAbbreviation";
    } else if (millions > 999) {
        amount /= 1000.0;
        key = "BillionAbbreviation";
    }
    return FormatText("%0.*f %s", 1, amount, GameString("Common", key));
}

uint32_t ApprovalColour(int32_t approval) {
    if (approval < 45) {
        return 0xFFFF0000u;
    }
    return approval < 70 ? 0xFFFFFF00u : 0xFF00FF00u;
}

std::string FormatTurnDate(int32_t turn) {
    const uint32_t t = turn < 0 ? 0u : static_cast<uint32_t>(turn);
    // Turn 53 gives week 5, so text key Month1, day 8 and year 2228; the month keys count from 0.
    const uint32_t week = t % 48;
    const std::string month = FormatText("Month%lu", week / 4);
    return FormatText("%s %lu, %lu", GameString("Months", month.c_str()), (week % 4) * 7 + 1, t / 48 + 2227);
}

uint32_t HistoryValue(const classCivilization& civ, int32_t type, int32_t turn) {
    const int32_t* table = civ.GetHistoryTable(type);
    // Both bounds are tested before the table is indexed; kHistoryTurns itself is already outside.
    if (table == nullptr || turn < 0 || turn >= kHistoryTurns) {
        return 0;
    }
    return table[turn] < 0 ? 0u : static_cast<uint32_t>(table[turn]);
}
