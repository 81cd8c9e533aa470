// The weapon focus: the opponent's warships set the defence focus and the military focus flag,
// the own lines and the lasting preference set the weapon focus.
#include "AITestSupport.h"

namespace {

// A ship whose attack and defence per class are set by the test (classes as ships number them:
// weapons 0 mass driver, 1 beam, 2 missile; defences 0 armor, 1 shield, 2 point defence).
class ClassedShip : public classStarShip {
public:
    std::array<int32_t, 3> attack{};
    std::array<int32_t, 3> defence{};
    int32_t GetAttack(int32_t c) const override {
        return c < 0 ? attack[0] + attack[1] + attack[2] : attack[static_cast<size_t>(c)];
    }
    int32_t GetDefense(int32_t c) const override {
        return c < 0 ? defence[0] + defence[1] + defence[2] : defence[static_cast<size_t>(c)];
    }
};

class WeaponFocusTest : public AITest {
protected:
    void TearDown() override {
        galaxy->shipList = nullptr;
        for (auto& ship : classed) {
            ship.reset();
        }
        AITest::TearDown();
    }
    ClassedShip& Warship(int32_t owner, std::array<int32_t, 3> attack, std::array<int32_t, 3> defence = {}) {
        classed.push_back(std::make_unique<ClassedShip>());
        ClassedShip& ship = *classed.back();
        ship.SetOwner(owner);
        ship.attack = attack;
        ship.defence = defence;
        ship.AddToList(galaxy->shipList);
        return ship;
    }
    // Own civilization 1 at war with civilization 2 of comparable might.
    std::pair<classCivilization*, classCivilization*> Opponents() {
        auto& civ = AICiv(1);
        auto& enemy = AICiv(2);
        Meet(civ, enemy, kRelationWar);
        civ.militaryMight = 100;
        enemy.militaryMight = 100;
        civ.planningTriples[0] = {0, 0, 0}; // the preference is already drawn
        return {&civ, &enemy};
    }
    std::vector<std::unique_ptr<ClassedShip>> classed;
};

TEST_F(WeaponFocusTest, TheOpponentsAveragesSetTheDefenceFocusAndTheMilitaryFlag) {
    auto [civ, enemy] = Opponents();
    galaxy->year = 2235;
    // Opponent averages: beam 12, missile 0, mass driver 6 (two ships).
    Warship(2, {4, 10, 0});
    Warship(2, {8, 14, 0});
    // Own: beam average 4, so the figures after +1 are 5, 1, 1: (5 + 1 + 1) x 1.25 = 8.75 < 18.
    Warship(1, {0, 4, 0});
    civ->ChooseWeaponFocus();
    EXPECT_EQ(civ->planningTriples[3], (std::array<uint32_t, 3>{24, 0, 12}));
    EXPECT_EQ(civ->militaryFocus, 1);
}

TEST_F(WeaponFocusTest, EarlyTheFocusIsHalfTheLineValuePlusTwiceThePreference) {
    auto [civ, enemy] = Opponents();
    galaxy->year = 2230;
    civ->planningTriples[0] = {12, 0, 0};
    Warship(1, {0, 9, 0}); // own beam average 9 + 1 = 10: v = 3
    Warship(2, {0, 1, 0});
    civ->ChooseWeaponFocus();
    // Beam: 3 / 2 + 24 = 25; missile and mass driver: own average 1, score above 0, v = 1: 0 + 0.
    EXPECT_EQ(civ->planningTriples[2][0], 25u);
    EXPECT_EQ(civ->militaryFocus, 0);
}

TEST_F(WeaponFocusTest, WhenEveryLineScoresTooLowTheBeamLeadsWithScoreMinusOneThousand) {
    auto [civ, enemy] = Opponents();
    galaxy->year = 2240;
    // Opponent defences far above any own score: shield, point defence, armor all 5000.
    Warship(2, {1, 1, 1}, {5000, 5000, 5000});
    civ->ChooseWeaponFocus();
    EXPECT_EQ(civ->planningTriples[2][0], 3006u);
    EXPECT_EQ(civ->planningTriples[2][1], 0u);
    EXPECT_EQ(civ->planningTriples[2][2], 0u);
}

TEST_F(WeaponFocusTest, WithoutAnOpponentNothingChanges) {
    auto& civ = AICiv(1);
    civ.planningTriples[0] = {0, 0, 0};
    civ.planningTriples[2] = {7, 8, 9};
    civ.ChooseWeaponFocus();
    EXPECT_EQ(civ.planningTriples[2], (std::array<uint32_t, 3>{7, 8, 9}));
}

TEST_F(WeaponFocusTest, TheFirstPreferenceComesFromTheGameAndTheSlotNotTheClock) {
    galaxy->gameId = 4242;
    std::vector<std::array<uint32_t, 3>> seen;
    for (uint32_t streamSeed : {1u, 777u}) {
        auto& civ = AICiv(3);
        SeedRandomStream(RandomStream::Planner, streamSeed);
        civ.ChooseWeaponFocus();
        seen.push_back(civ.planningTriples[0]);
        uint32_t sum = 0;
        for (uint32_t v : civ.planningTriples[0]) {
            sum += v;
        }
        // No tree: neither mass drivers nor missiles are open, so the beam preference is 50.
        EXPECT_EQ(civ.planningTriples[0][0], 50u);
        EXPECT_TRUE(sum == 50u || sum == 62u);
        galaxy->civs[3] = nullptr;
        delete &civ;
    }
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(WeaponFocusTest, TheFirstPreferenceLeavesTheCallingThreadsStreamAlone) {
    galaxy->gameId = 4242;
    // On the main thread (event warships) as on the planner's: the stream goes on as before.
    for (RandomStream stream : {RandomStream::Main, RandomStream::Planner}) {
        ScopedRandomStream scoped(stream);
        SeedRandomStream(stream, 99);
        auto& civ = AICiv(3);
        civ.ChooseWeaponFocus();
        EXPECT_EQ(RuntimeRand(), ExpectedDraws(1, 99)[0]);
        galaxy->civs[3] = nullptr;
        delete &civ;
    }
}

} // namespace
