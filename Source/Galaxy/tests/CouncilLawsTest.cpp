// The council laws: the reading of each law's state word and the words of a law record.
#include "Galaxy/CouncilLaws.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

// The table pins a different reading for different laws. kLawNoTerrorStars counts as in force at
// 1, 2 and even -1, while kLawAntiAggression and kLawPrisonPlanet hold at 1 but not at 2, so a
// single test for a nonzero state word would break several rows.
TEST_F(MapTest, EachLawIsInForceUnderItsOwnReading) {
    struct Case {
        int32_t law;
        int32_t state;
        bool inForce;
    };
    const Case cases[] = {
        {kLawNoTerrorStars, 1, true},       {kLawNoTerrorStars, 2, true},   {kLawNoTerrorStars, -1, true},
        {kLawTradeFederation, 2, true},     {kLawNeutralGround, 3, true},   {kLawAntiAggression, 1, true},
        {kLawAntiAggression, 2, false},     {kLawPrisonPlanet, 1, true},    {kLawPrisonPlanet, 2, false},
        {kLawUniformGovernment, -1, false}, {kLawCouncilStipend, 0, false}, {kLawWarTariff, 2, false},
    };
    for (const Case& c : cases) {
        galaxy->upLaws[static_cast<size_t>(c.law)][kLawStateWord] = c.state;
        // Both overloads must agree: the one without a galaxy argument reads the galaxy that the
        // fixture has installed.
        EXPECT_EQ(IsLawInForce(c.law), c.inForce) << c.law << " state " << c.state;
        EXPECT_EQ(IsLawInForce(galaxy.get(), c.law), c.inForce) << c.law << " state " << c.state;
    }
    // An index at either end outside the table, or a null galaxy, reads as not in force, so
    // callers may pass unchecked values.
    EXPECT_FALSE(IsLawInForce(-1));
    EXPECT_FALSE(IsLawInForce(kMaxUpLaws));
    EXPECT_FALSE(IsLawInForce(nullptr, kLawNoTerrorStars));
}

TEST_F(MapTest, LawWordsAndRepeal) {
    UpLawRecord& record = galaxy->upLaws[kLawReparations];
    record[kLawStateWord] = 1;
    // Flags sit one word per major civilization from kLawFirstFlagWord on, so index 12 is the last
    // one, and indexes 13 and -1 must give 0 rather than a neighbouring word of the record.
    record[kLawFirstFlagWord + 4] = 1;
    record[kLawFirstFlagWord + 12] = 2;
    record[kLawExpiryWord] = 2240;
    record[kLawValueWord] = 15;
    EXPECT_EQ(GetLawFlag(kLawReparations, 4), 1);
    EXPECT_EQ(GetLawFlag(kLawReparations, 12), 2) << "the last major civilization's flag";
    EXPECT_EQ(GetLawFlag(kLawReparations, 13), 0) << "no flag beyond the major civilizations";
    EXPECT_EQ(GetLawFlag(kLawReparations, -1), 0);
    EXPECT_EQ(GetLawExpiryYear(kLawReparations), 2240);
    EXPECT_EQ(GetLawValue(kLawReparations), 15);
    EXPECT_EQ(GetLawValue(kMaxUpLaws), 0);

    RepealLaw(galaxy.get(), kLawReparations);
    EXPECT_FALSE(IsLawInForce(kLawReparations));
    EXPECT_EQ(GetLawExpiryYear(kLawReparations), 0);
    EXPECT_EQ(GetLawValue(kLawReparations), 0);
    EXPECT_EQ(GetLawFlag(kLawReparations, 4), 1) << "repeal keeps the flags";
    // Both calls must return without touching any record; there is nothing to check afterwards
    // except that they come back.
    RepealLaw(galaxy.get(), kMaxUpLaws);
    RepealLaw(nullptr, kLawReparations);
}
