// The sort helpers the planet and ship rows of the planets and ships list share.
#pragma once

#include "Galaxy/SectorMapper.h"
#include "Galaxy/XRObject.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

// Negative, 0 or positive; a three-way comparison, so extreme values cannot overflow.
inline int32_t ListRowThreeWay(int64_t a, int64_t b) {
    return (a > b) - (a < b);
}

// Byte-wise, unsigned, reversed: 1 when the first text is smaller.
inline int32_t ListRowReversedText(const std::string& a, const std::string& b) {
    const int result = std::strcmp(a.c_str(), b.c_str());
    return result < 0 ? 1 : (result > 0 ? -1 : 0);
}

// The object's sector numbered row by row; -1 for no object or no sector map.
inline int64_t ListRowSector(const XRObject* object) {
    CSectorMapper* mapper = object != nullptr ? object->GetSectorMapper() : nullptr;
    if (mapper == nullptr) {
        return -1;
    }
    return static_cast<int64_t>(object->GetSectorY()) * mapper->GetSectorsAcross() + object->GetSectorX();
}

// The order of rows that show nothing: a null row first, then a row whose object is gone, then a
// row that shows one. Nothing when both rows show their object and the column decides.
template <class Row>
std::optional<int32_t> CompareMissingListRows(const Row* first, const Row* second, bool (Row::*shows)() const) {
    const auto rank = [shows](const Row* row) { return row == nullptr ? 0 : ((row->*shows)() ? 2 : 1); };
    const int32_t a = rank(first);
    const int32_t b = rank(second);
    if (a == 2 && b == 2) {
        return std::nullopt;
    }
    return ListRowThreeWay(a, b);
}
