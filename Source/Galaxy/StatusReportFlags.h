// What the periodic status report remembers across reports: the first-time reports already shown
// and the case drawn last.
#pragma once

#include <cstdint>

struct StatusReportFlags {
    int32_t standing = 0;
    int32_t trade = 0;
    int32_t influenceA = 0;
    int32_t influenceB = 0;
    int32_t economy = 0;
    int32_t government = 0;
    int32_t researchA = 0;
    int32_t researchB = 0;
    // None before the first report, so that the first one drawn is never taken for a repeat.
    int32_t lastCase = -1;
};

StatusReportFlags& ReportFlags();
