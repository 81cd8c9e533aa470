// The ordinal suffix of a rank.
#include "Screens/Planets/OrdinalSuffix.h"

#include "Core/GameTexts.h"

const char* GetOrdinalSuffix(uint32_t n) {
    static const char* const kTenthToNinth[] = {"TenthAbbreviation",   "FirstAbbreviation",  "SecondAbbreviation",
                                                "ThirdAbbreviation",   "FourthAbbreviation", "FifthAbbreviation",
                                                "SixthAbbreviation",   "SeventhAbbreviation", "EighthAbbreviation",
                                                "NinthAbbreviation"};
    const uint32_t digit = n % 10;
    if (digit == 1) {
        return GameString("ForeignStatsWnd", n == 11 ? "EleventhAbbreviation" : "FirstAbbreviation");
    }
    return GameString("CivManagerStatsWnd", kTenthToNinth[digit]);
}
