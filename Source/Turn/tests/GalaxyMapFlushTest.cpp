// The held map notices: each flush sends what the objects hold, once, and clears it.
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "TestSupport/TurnTestFixture.h"

// Marks bits on a field, a base and a planet, then flushes through the galaxy and reads the
// recorded hook calls. FlushGraphicUpdates reports 3 here: the field's notice, the base's notice
// and the bonus lines update, while the unmarked field adds nothing. The planet's info bit is left
// to FlushPlanetInfoUpdates, which must run afterwards.
TEST_F(TurnTest, FlushesSendTheHeldNoticesOnce) {
    AddCiv(0, 2);
    auto* field = new CAsteroidField;
    auto* quietField = new CAsteroidField;
    auto* base = new CAsteroidFieldMiningBase;
    galaxy->asteroidFields[4] = field;
    galaxy->asteroidFields[9] = quietField;
    galaxy->miningBases[4] = base;
    field->MarkPending(kObjectInfoPending);
    base->MarkPending(kObjectBonusLinesPending | kObjectGraphicsPending);
    classPlanet* planet = galaxy->planets[1];
    planet->MarkPending(kObjectInfoPending);

    hooks->calls.clear();
    EXPECT_EQ(galaxy->FlushGraphicUpdates(), 3);
    const auto notices = hooks->CallsNamed("NotifyMapViewObject");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].code, 1039);
    EXPECT_EQ(notices[0].object, field);
    EXPECT_EQ(notices[1].code, 1031);
    EXPECT_EQ(notices[1].object, base);
    ASSERT_EQ(hooks->CallsNamed("UpdateMapBonusLines").size(), 1u);
    EXPECT_EQ(galaxy->FlushGraphicUpdates(), 0) << "the flags were cleared";

    // Emptying the log drops the first flush's 1039 notice, so the single one counted below is the
    // planet's.
    hooks->calls.clear();
    galaxy->FlushPlanetInfoUpdates();
    galaxy->FlushPlanetInfoUpdates();
    const auto planetNotices = hooks->CallsNamed("NotifyMapViewObject");
    ASSERT_EQ(planetNotices.size(), 1u);
    EXPECT_EQ(planetNotices[0].code, 1039);
    EXPECT_EQ(planetNotices[0].object, planet);
    EXPECT_TRUE(planet->IsActive()) << "the other flags stay";
}
