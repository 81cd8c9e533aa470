// The ordinal suffix of a rank.
#include "Screens/Planets/OrdinalSuffix.h"

#include "Core/GameTexts.h"

const char* GetOrdinalSuffix(uint32_t n) {
    static const char* const kTenthToNinth[] = {
        "TenthAbbreviation", "FirstAbbreviation", "SecondAbbreviation",  "ThirdAbbreviation",  "FourthAbbreviation",
        "FifthAbbreviation", "SixthAbbreviation", "SeventhAbbreviation", "EighthAbbreviation", "NinthAbbreviation"};
    // 11th, 12th and 13th (also 111th-113th) take the "th" form: by the last digit alone they would
    // read 12nd and 13rd.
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
