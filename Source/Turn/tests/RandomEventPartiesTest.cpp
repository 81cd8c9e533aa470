// Who the random events pick: the two parties of an alien war, and the fleets forerunner
// corvettes gather into.
#include "Foundation/RuntimeRandom.h"
#include "TestSupport/TurnTestFixture.h"

#include <functional>

namespace {
class RandomEventPartiesTest : public TurnTest {
protected:
    // A living major civilization strong enough to start a war.
    classCivilization* ArmedCiv(int32_t slot) {
        classCivilization* civ = AddCiv(slot, 1);
        civ->civType = kCivTypeMajor;
        civ->militaryMight = 1000;
        return civ;
    }

    // The first seed whose next draws pass the test, in order.
    static uint32_t SeedWhoseDraws(const std::vector<std::function<bool(int32_t)>>& wanted) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            RuntimeRandom draws(seed);
            bool all = true;
            for (const auto& test : wanted) {
                all = all && test(draws.Next());
            }
            if (all) {
                return seed;
            }
        }
        return 0;
    }
};

TEST_F(RandomEventPartiesTest, ACivilizationWhoseDrawForTheAggressorFailsMayStillBeTheVictim) {
    ArmedCiv(0);
    classCivilization* first = ArmedCiv(1);
    classCivilization* second = ArmedCiv(2);
    ASSERT_GT(first->GetMilitaryStrengthRating(), 100);
    // Slot 1 misses the aggressor's draw and hits the victim's; slot 2 then hits the aggressor's.
    const auto hit = [](int32_t draw) { return draw % 3 == 0; };
    const auto miss = [](int32_t draw) { return draw % 3 != 0; };
    const uint32_t seed = SeedWhoseDraws({miss, hit, hit});
    ASSERT_NE(seed, 0u);
    SeedRuntimeRandom(seed);
    ASSERT_EQ(galaxy->RunAlienInsultEvent(), 1);
    EXPECT_EQ(second->GetRelation(1), 1) << "the later slot declares war on the earlier one";
    EXPECT_EQ(first->GetRelation(2), 1);
}
} // namespace
