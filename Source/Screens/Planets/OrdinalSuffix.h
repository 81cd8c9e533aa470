// The ordinal suffix of a rank ("st", "nd", "rd", "th" in English) from the string table: by the
// last digit, except that 11 (and only 11) takes its own text. The empire statistics pages use it
// too.
#pragma once

#include <cstdint>

const char* GetOrdinalSuffix(uint32_t n);
