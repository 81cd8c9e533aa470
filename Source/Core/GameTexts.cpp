// The process-wide display string table.
#include "Core/GameTexts.h"

#include "Foundation/StringTable.h"

#include <cstdio>

namespace {
// Amounts are already in millions, so a thousand of them make a billion and a million of them a
// trillion.
constexpr uint32_t kThousandMillions = 1000, kMillionMillions = 1000000;

// A text longer than 95 characters is cut off by snprintf instead of running past the buffer.
std::string FormatAmountWith(float value, int32_t precision, const char* key) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%0.*f %s", precision, static_cast<double>(value), GameString("Common", key));
    return buffer;
}
} // namespace

StringTable& GameStrings() {
    static StringTable table;
    return table;
}

const char* GameString(const char* table, const char* name) {
    return GameStrings().GetString(table, name, false, true);
}

// The precision counts only up to 999; larger amounts keep three decimals. With precision 0, 999
// gives "999", 1500 gives "1.500" and 2500000 gives "2.500", each followed by its abbreviation.
std::string FormatMillionsPrecision(uint32_t amount, int32_t precision) {
    if (amount <= 999) {
        return FormatAmountWith(static_cast<float>(amount), precision, "MillionAbbreviation");
    }
    if (amount <= 999999) {
        return FormatAmountWith(static_cast<float>(amount) / static_cast<float>(kThousandMillions), 3,
                                "BillionAbbreviation");
    }
    return FormatAmountWith(static_cast<float>(amount) / static_cast<float>(kMillionMillions), 3,
                            "TrillionAbbreviation");
}

std::string FormatMillions(uint32_t amount) {
    return FormatMillionsPrecision(amount, 3);
}
