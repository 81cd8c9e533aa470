// The ability list readers and the string utilities of the definition readers.
#include "Foundation/PropertyBucket.h"
#include "Saves/DefinitionUtilities.h"

#include <gtest/gtest.h>

// Pins down the ability readers, the text hash and the case-blind ordering through their results
// on small hand-made inputs. Both readers take a property bucket and fill a vector with one number
// per ability: one finds its values under numbered keys, the other under ability names, and slot 5
// is reached both ways. The hash and ordering cases stand alone and share no state.
TEST(DefinitionUtilities, AbilityListsReadByNumberAndByName) {
    CPropertyBucket record;
    std::vector<int32_t> numbered;
    // Starts with a stale element, so the check for 38 zeros also shows that the reader discards
    // what the vector held.
    std::vector<int32_t> named = {7};
    ReadNumberedAbilities(record, numbered);
    ReadNamedAbilities(record, named);
    EXPECT_EQ(numbered, std::vector<int32_t>(38, 0));
    EXPECT_EQ(named, std::vector<int32_t>(38, 0));

    record.AddProperty("Ability5", "2");
    record.AddProperty("POPULATIONGROWTH", "3");
    ReadNumberedAbilities(record, numbered);
    ReadNamedAbilities(record, named);
    EXPECT_EQ(numbered[5], 2);
    EXPECT_EQ(named[5], 3);
    EXPECT_EQ(std::count(named.begin(), named.end(), 0), 37);
    EXPECT_STREQ(RacialAbilityName(37), "PERSISTENTTRADEROUTES");
    // 37 is the last valid index; one past it gives an empty string, not a null pointer.
    EXPECT_STREQ(RacialAbilityName(38), "");
}

TEST(DefinitionUtilities, SampledHash) {
    EXPECT_EQ(HashSampledText(""), 0xDEADBEEFu);
    // 15 characters: every one; 32 characters: every third, at 0, 3, ... 27... up to n - step.
    const std::string fifteen(15, 'a');
    EXPECT_EQ(HashSampledText(fifteen), 0xDEADBEEFu + 15u * 'a');
    std::string thirtyTwo(32, '\0');
    for (size_t i = 0; i < thirtyTwo.size(); ++i) {
        thirtyTwo[i] = static_cast<char>(i + 1);
    }
    uint32_t expected = 0xDEADBEEFu;
    // The last sample is at 27, since 30 + 3 exceeds 32. The ten sampled values 1, 4, ... 28 add
    // 145 to the seed.
    for (size_t i = 0; i + 3 <= 32; i += 3) {
        expected += static_cast<uint32_t>(i + 1);
    }
    EXPECT_EQ(HashSampledText(thirtyTwo), expected);
    // Characters count as signed bytes.
    EXPECT_EQ(HashSampledText(std::string(1, '\xFF')), 0xDEADBEEFu - 1u);
}

TEST(DefinitionUtilities, CaseInsensitiveOrder) {
    EXPECT_TRUE(CaseInsensitiveLess("alpha", "BETA"));
    // A plain byte comparison would say true here, as 'B' (66) comes before 'a' (97).
    EXPECT_FALSE(CaseInsensitiveLess("Beta", "alpha"));
    // Texts differing only in case are equivalent, so neither is less, as a strict ordering for
    // sorting or map keys requires.
    EXPECT_FALSE(CaseInsensitiveLess("Same", "sAME"));
    EXPECT_TRUE(CaseInsensitiveLess("abc", "ABCD"));
}
