// The colony look-up by planet id and the text accessors of designs and technologies.
#include "Rules/ShipTypes.h"
#include "TestSupport/TurnTestFixture.h"

// Checks two look-ups whose callers may ask for something that is not there. The colony table
// answers null for an empty slot and for an id outside it, and the text getters answer an empty
// string until a text is set.
TEST_F(TurnTest, TheColonyTableAnswersOnlyIdsInsideIt) {
    AddCiv(0, 1);
    auto* last = new classColony;
    galaxy->colonies[kMaxPlanets - 1] = last;
    EXPECT_EQ(galaxy->GetColonyByPlanetID(0), galaxy->colonies[0]);
    EXPECT_EQ(galaxy->GetColonyByPlanetID(kMaxPlanets - 1), last);
    EXPECT_EQ(galaxy->GetColonyByPlanetID(1), nullptr) << "a planet without a colony record";
    // kMaxPlanets is the first id past the table, whose last slot is kMaxPlanets - 1.
    for (int32_t id : {-1, -4999, kMaxPlanets, INT32_MIN}) {
        EXPECT_EQ(galaxy->GetColonyByPlanetID(id), nullptr) << id;
    }
}

TEST_F(TurnTest, DesignAndTechnologyTextsAreNeverNull) {
    classShipTypes design;
    EXPECT_STREQ(design.GetDisplayName(), "");
    EXPECT_STREQ(design.GetDescription(), "");
    design.displayName = "Lancer";
    design.description = "Fast";
    EXPECT_STREQ(design.GetDisplayName(), "Lancer");
    EXPECT_STREQ(design.GetDescription(), "Fast");

    classTech tech;
    EXPECT_STREQ(tech.GetCategoryValue(), "");
    EXPECT_STREQ(tech.GetCategory(), "");
    tech.SetCategory("Logistics");
    // The setters pair up crosswise: GetCategory returns what SetRecordKind stored, while
    // SetCategory's text comes back through GetCategoryValue.
    tech.SetRecordKind("Weapons");
    EXPECT_STREQ(tech.GetCategoryValue(), "Logistics") << "the definition's Category value";
    EXPECT_STREQ(tech.GetCategory(), "Weapons") << "the defining element's name";
}
