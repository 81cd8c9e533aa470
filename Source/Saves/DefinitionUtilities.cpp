// The ability list readers and string utilities of the rule-definition readers.
#include "Saves/DefinitionUtilities.h"

#include "Foundation/PropertyBucket.h"
#include "Rules/RaceConfig.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
// Copies a race record's ability values into lists ordered by ability index, and supplies a
// caseless ordering and a cheap text hash. Both list readers go through Fill and differ only in
// the function that turns an index into the key to look up.
constexpr uint32_t kHashSeed = 0xDEADBEEFu;

void Fill(std::vector<int32_t>& list, const CPropertyBucket& bucket, std::string (*key)(int32_t)) {
    // A shorter list is reset to 38 zeros; a longer one keeps its size and its entries past the
    // 38th.
    if (list.size() < kRacialAbilityCount) {
        list.assign(kRacialAbilityCount, 0);
    }
    for (int32_t i = 0; i < kRacialAbilityCount; ++i) {
        list[static_cast<size_t>(i)] = bucket.GetInt(key(i), 0);
    }
}
} // namespace

const char* RacialAbilityName(int32_t index) {
    return GetAbilityKey(index);
}

void ReadNumberedAbilities(const CPropertyBucket& bucket, std::vector<int32_t>& list) {
    Fill(list, bucket, [](int32_t i) { return "Ability" + std::to_string(i); });
}

void ReadNamedAbilities(const CPropertyBucket& bucket, std::vector<int32_t>& list) {
    Fill(list, bucket, [](int32_t i) { return std::string(GetAbilityKey(i)); });
}

bool CaseInsensitiveLess(std::string_view a, std::string_view b) {
    // "Abc" and "abc" each fail to sort before the other, so an ordered container treats them as
    // one key.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

uint32_t HashSampledText(std::string_view text) {
    uint32_t hash = kHashSeed;
    const size_t n = text.size();
    if (n == 0) {
        return hash;
    }
    // At most 15 characters are sampled: length 40 gives step 3 and reads positions 0 to 36, 13 in
    // all.
    const size_t step = n / 16 + 1;
    for (size_t position = 0; position + step <= n; position += step) {
        // Going through signed char makes bytes above 127 count as negative on every platform; the
        // sum wraps modulo 2^32.
        hash += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[position])));
    }
    return hash;
}
