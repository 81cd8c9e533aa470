// The ordinal suffix of a rank.
#include "Screens/Planets/OrdinalSuffix.h"

#include "Core/GameTexts.h"

const char* GetOrdinalSuffix(uint32_t n) {
    static const char* const kTenthToNinth[] = {
        "TenthAbbreviation", "FirstAbbreviation", "SecondAbbreviation",  "ThirdAbbreviation",  "FourthAbbreviation",
        "FifthAbbreviation", "SixthAbbreviation", "SeventhAbbreviation", "EighthAbbreviation", "NinthAbbreviation"};
    const uint32_t lastTwo = n % 100;
    if (lastTwo >= 11 && lastTwo <= 13) {
        return GameString("ForeignStatsWnd", "EleventhAbbreviation");
    }
    const uint32_t digit = n % 10;
    if (digit == 1) {
        return GameString("ForeignStatsWnd", "FirstAbbreviation");
    }
    return GameString("CivManagerStatsWnd", kTenthToNinth[digit]);
}
