/*
 * Checks which custom races the validation accepts, where 0 means valid and 1 invalid. The fixture
 * stores thirteen races, saves them as the defaults and offers a few priced ability levels and
 * technologies. Tests then copy a default race, change some properties and validate the copy
 * against the default with the same RaceID. Ability costs are held against the race's
 * customization points, and starting technologies against the base race or a budget. The global
 * count of remaining points also enters the result, so it is reset before each test.
 */
#include "Rules/CustomRaceValidation.h"

#include "TestSupport/ShipRulesTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CustomRaceValidationFixture : public ShipRulesFixture {
protected:
    void SetUp() override {
        ShipRulesFixture::SetUp();
        g_remainingCustomizationPoints = 0;
        // Offered levels: economics 10 (cost 2) and 20 (cost 5), speed 1 (cost 3), weapons 10 (cost 4),
        // and defense 5 that gives a point back (cost -1).
        lookups.abilityOptions = {{{0, 10}, 2}, {{0, 20}, 5}, {{3, 1}, 3}, {{1, 10}, 4}, {{2, 5}, -1}};
        // Default races 0-12; race 0 starts with two technologies, the custom race has 15 points.
        for (int32_t id = 0; id <= 12; ++id) {
            CPropertyBucket race;
            race.AddProperty("Name", "Race" + std::to_string(id));
            race.AddInt("RaceID", id);
            race.AddProperty("LOGISTICS", "4");
            if (id == 0) {
                race.AddProperty("Tech", "Optics");
                race.AddProperty("Tech", "Masers");
                race.AddProperty("Ability0", "10");
            }
            // Only races 12 and 2 carry this property. The others are judged by 10 points, which
            // the expected results for race 1 rely on.
            if (id == 12) {
                race.AddProperty("CustomizationPoints", "15");
            }
            if (id == 2) {
                race.AddProperty("CustomizationPoints", "-1");
            }
            StoreRaceConfig(race, false, -1);
        }
        // Makes the races stored so far the defaults that GetDefaultRaceConfig returns, so it must
        // follow the loop.
        SaveDefaultRaceConfigs();
        // The costs are chosen around the technology budget: 120 + 80 = 200 just fits, and one
        // more point does not.
        lookups.AddTech("Cheap", 120);
        lookups.AddTech("Exact", 80);
        lookups.AddTech("Extra", 1);
    }

    // A race derived from a default race, with the given changes.
    static CPropertyBucket Derived(int32_t id, std::initializer_list<std::pair<const char*, const char*>> changes) {
        // Works on a copy, so the changes do not reach the default that the race is compared with.
        CPropertyBucket race = *GetDefaultRaceConfig(id);
        for (const auto& [key, value] : changes) {
            race.SetString(key, value);
        }
        return race;
    }
};

} // namespace

TEST_F(CustomRaceValidationFixture, ABaseRaceIsValidAgainstItself) {
    EXPECT_EQ(ValidateCustomRace(GetDefaultRaceConfig(0)), 0);
    // A negative remainder shows whether the checks run at all: passing the default record itself
    // skips them, while the lookup by name does not.
    g_remainingCustomizationPoints = -1;
    EXPECT_EQ(ValidateCustomRace(GetDefaultRaceConfig(0)), 0) << "the same record needs no further test";
    EXPECT_EQ(ValidateCustomRaceByName("Race0"), 1) << "a copy is checked, and points below zero fail";
    g_remainingCustomizationPoints = 0;
    EXPECT_EQ(ValidateCustomRaceByName("Race0"), 0);
    EXPECT_EQ(ValidateCustomRaceByName("Nobody"), 1);
}

TEST_F(CustomRaceValidationFixture, AbilityLevelsMustBeOfferedAndFitThePoints) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> changes;
        int32_t expected;
        const char* what;
    };
    // Race 1 has 10 points. A stored speed of "10" is divided to level 1, which is offered for 3
    // points, while "1" for ability 1 stays 1 and matches no option. All three abilities together
    // cost 5 + 4 + 3 = 12, which is too much.
    const Case cases[] = {
        {{{"Ability0", "20"}}, 0, "an offered level within the points"},
        {{{"Ability0", "15"}}, 1, "a level nobody offers"},
        {{{"Ability3", "10"}}, 0, "speed is stored as ten times its level"},
        {{{"Ability1", "1"}}, 1, "another ability is not divided"},
        {{{"Ability0", "20"}, {"Ability1", "10"}, {"Ability3", "10"}}, 1, "5 + 4 + 3 points exceed 10"},
        {{{"Ability0", "20"}, {"Ability1", "10"}}, 0, "5 + 4 points fit 10"},
        {{{"LOGISTICS", "5"}}, 1, "inherent values must be the base's"},
        {{{"Ability5", "-1"}}, 1, "a negative level is no option"},
    };
    for (const Case& c : cases) {
        CPropertyBucket race = Derived(1, c.changes);
        EXPECT_EQ(ValidateCustomRace(&race), c.expected) << c.what;
    }
}

TEST_F(CustomRaceValidationFixture, PointsAndTotalsCompareAsSignedNumbers) {
    struct Case {
        int32_t base;
        std::initializer_list<std::pair<const char*, const char*>> changes;
        int32_t expected;
        const char* what;
    };
    // Ability 2 at level 5 costs -1. That total fits both 10 and -1 points, while totals of 0 and
    // 2 are above -1. An unsigned comparison would turn -1 into a huge number and reverse such
    // results.
    const Case cases[] = {
        {1, {{"Ability2", "5"}}, 0, "options costing less than nothing make a total below zero, which fits"},
        {2, {}, 1, "negative points let no total pass, not even 0"},
        {2, {{"Ability2", "5"}}, 0, "a total of -1 fits points of -1"},
        {2, {{"Ability0", "10"}}, 1, "a total of 2 does not fit points of -1"},
    };
    for (const Case& c : cases) {
        CPropertyBucket race = Derived(c.base, c.changes);
        EXPECT_EQ(ValidateCustomRace(&race), c.expected) << c.what;
    }
}

TEST_F(CustomRaceValidationFixture, StartingTechnologiesMatchTheBaseOrFitTheBudget) {
    CPropertyBucket reordered;
    // The record is rebuilt without its technologies so that they can be added again in the
    // opposite order.
    for (const auto& [key, value] : GetDefaultRaceConfig(0)->GetProperties()) {
        if (key != "Tech") {
            reordered.AddProperty(key, value);
        }
    }
    reordered.AddProperty("Tech", "Masers");
    reordered.AddProperty("Tech", "Optics");
    EXPECT_EQ(ValidateCustomRace(&reordered), 0) << "the order does not matter";
    // For race 0 the technologies must be those of the base. Exact would fit the budget of 200,
    // but the budget does not apply here.
    CPropertyBucket changed = Derived(0, {{"Tech", "Exact"}});
    EXPECT_EQ(ValidateCustomRace(&changed), 1);

    struct Case {
        std::vector<const char*> techs;
        int32_t expected;
    };
    // Race 12 may choose freely within the budget: 120 + 80 passes, and 201 with Extra fails. A
    // technology that the lookup does not know adds no cost and does not make the race invalid.
    const Case cases[] = {
        {{}, 0},
        {{"Cheap", "Exact"}, 0},
        {{"Cheap", "Exact", "Extra"}, 1},
        {{"Cheap", "Unknown", "Exact"}, 0},
    };
    for (const Case& c : cases) {
        CPropertyBucket custom = *GetDefaultRaceConfig(12);
        custom.SetString("Name", "Mine");
        for (const char* tech : c.techs) {
            custom.AddProperty("Tech", tech);
        }
        EXPECT_EQ(ValidateCustomRace(&custom), c.expected) << c.techs.size();
    }
}

TEST_F(CustomRaceValidationFixture, ARaceOfAnUnknownBaseIsInvalid) {
    // The defaults end at RaceID 12, so 30 has no base to compare with. A null race is likewise
    // reported as invalid.
    CPropertyBucket stray;
    stray.AddProperty("RaceID", "30");
    EXPECT_EQ(ValidateCustomRace(&stray), 1);
    EXPECT_EQ(ValidateCustomRace(nullptr), 1);
}
