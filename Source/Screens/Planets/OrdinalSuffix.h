// The ordinal suffix of a rank ("st", "nd", "rd", "th" in English) from the string table: by the
// last digit, except that a rank whose last two digits are 11, 12 or 13 takes the eleventh's text
// (11th, 12th, 13th, 111th, 112th). The planet, empire and foreign statistics pages use it.
#pragma once

#include <cstdint>

const char* GetOrdinalSuffix(uint32_t n);
