// The race categories as a generated galaxy gives them and as the computer players read them:
// the minor races of the race data are category 3, the pirates category 5.
#include "AI/AIPlanningSupport.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

namespace {

TEST(Categories, GeneratedMinorRacesAndPiratesMeetThePlanningsCategories) {
    ComputerTestGameSetup setup;
    setup.civilizations = 2;
    setup.generatedMajors = true;
    setup.seed = 41;
    ComputerTestGame game(setup);
    classGalaxy& galaxy = game.Galaxy();
    galaxy.minorRacesEnabled = 1;
    galaxy.CreateMinorRaces(2);
    int32_t minors = 0;
    for (int32_t slot = 13; slot <= 20; ++slot) {
        if (classCivilization* civ = galaxy.civs[static_cast<size_t>(slot)]) {
            ++minors;
            EXPECT_EQ(civ->civType, ai::kCategoryMinorRace) << slot;
            EXPECT_EQ(civ->civType, kCivTypeMinorRace);
            // A minor race is counted by the census; it holds no diplomacy.
            civ->freeResourceCount = 77;
            civ->AssessThreats();
            EXPECT_NE(civ->freeResourceCount, 77u);
        }
    }
    EXPECT_EQ(minors, 2);
    classCivilization* pirates = galaxy.civs[26];
    ASSERT_NE(pirates, nullptr);
    EXPECT_EQ(pirates->civType, ai::kCategoryMonsters);
    EXPECT_EQ(pirates->civType, kCivTypeMonsters);
    // Monsters and pirates keep last turn's counters.
    pirates->freeResourceCount = 77;
    pirates->AssessThreats();
    EXPECT_EQ(pirates->freeResourceCount, 77u);
}

} // namespace
