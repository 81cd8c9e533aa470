// The random event's amounts and the effects of each answer, without a window.
#include "Rules/RandomEvent.h"
#include "TestSupport/TurnTestFixture.h"
#include "Turn/RandomEventChoice.h"
#include "Turn/StoryGenerator.h"

#include <vector>

namespace {
// A draw that repeats a list of numbers.
std::function<int32_t()> Draws(std::vector<int32_t> values) {
    // A std::function can be copied, and the shared counter makes every copy go on from the same
    // place in the list. The list wraps round, so {0, 6, 4} gives 0 again on the fourth draw; it
    // must not be empty, since the size is the divisor.
    auto index = std::make_shared<size_t>(0);
    return [values, index] { return values[(*index)++ % values.size()]; };
}

// Fixture with one human civilization, one populated planet and an event whose three answers each
// reach a different kind of figure: money, a planet value and a civilization ability.
class RandomEventChoiceTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        human = AddCiv(0, 1);
        human->treasury = 1000;
        human->alignmentScore = 50;
        // The human player sits in slot 0, and the current player is set to match.
        g_currentPlayer = 0;
        planet = galaxy->GetPlanet(0);
        ASSERT_NE(planet, nullptr);
        planet->SetNameAndBase("Oressa");
        planet->SetColonised(1);
        galaxy->colonies[0]->population = 5000;
        // The fixture creates the story generator after the base setup has made the galaxy, and
        // deletes it before the base teardown, clearing the pointer so that nothing reaches the
        // freed object.
        galaxy->storyGenerator = new CStoryGenerator;
        galaxy->turn = 40;
        event.internalName = "Refugees";
        event.goodAttribute = 200;
        event.goodValue = 120;
        event.goodPopChange = 1000;
        event.neutralAttribute = 3;
        event.neutralValue = 0;
        event.neutralPopChange = -500;
        // 107 stands for ability 7, as the evil answer's test shows: the ability's index is the
        // attribute less 100.
        event.evilAttribute = 107;
        event.evilValue = 30;
        // Larger than the planet's whole population, so the evil answer tests the floor at 0.
        event.evilPopChange = -8000;
        event.moralityWeight = 2;
    }
    void TearDown() override {
        delete galaxy->storyGenerator;
        galaxy->storyGenerator = nullptr;
        TurnTest::TearDown();
    }
    // Gives the newest entry, or null when nothing has been recorded; the index count - 1 would be
    // -1 on an empty list.
    const CStoryEvent* LastStory() const {
        const int32_t count = galaxy->storyGenerator->GetEventCount();
        return count > 0 ? galaxy->storyGenerator->GetEvent(count - 1) : nullptr;
    }

    classCivilization* human = nullptr;
    classPlanet* planet = nullptr;
    classRandomEvent event;
};

TEST_F(RandomEventChoiceTest, TheGoodAmountIsNegativeAndTheEvilOnePositiveOverManyDraws) {
    for (int32_t seed = 0; seed < 200; ++seed) {
        // The amounts run from 1 up to the event's range, with the good one negated: -1 to -120
        // and 1 to 30. The two draws differ for each seed and stay positive, the largest being 199
        // x 104729 + 3, which fits in an int32_t.
        const RandomEventAmounts amounts = DrawRandomEventAmounts(event, Draws({seed * 7919, seed * 104729 + 3}));
        EXPECT_LE(amounts.good, -1);
        EXPECT_GE(amounts.good, -120);
        EXPECT_GE(amounts.evil, 1);
        EXPECT_LE(amounts.evil, 30);
        EXPECT_EQ(amounts.neutral, 0) << "a neutral range of 0 draws nothing";
    }
}

TEST_F(RandomEventChoiceTest, TheNeutralAmountFollowsItsRules) {
    struct Case {
        int32_t neutralAttribute, neutralValue, evilValue;
        std::vector<int32_t> draws;
        int32_t neutral, evil;
    };
    // The draws are used in the order good, evil, neutral. The evil attribute stays at 107 from
    // the setup, so the first three cases share it with the neutral answer and the last two do
    // not. In the fourth, evil is 1 + 0 % 30 = 1 and neutral is -(1 + 3 % 8) = -4.
    const Case cases[] = {
        // Same attribute as the evil answer: 1 .. evil - 1 (evil 7 from draw 6, neutral 1 + 4 % 6).
        {107, 10, 30, {0, 6, 4}, 5, 7},
        // Evil amount 1: the neutral one becomes 1 and the evil one 2 (its range allows it).
        {107, 10, 30, {0, 0, 0}, 1, 2},
        // Evil range 1: the evil amount stays 1.
        {107, 10, 1, {0, 0, 0}, 1, 1},
        // Another attribute: 1 .. the range, negated for a negative range.
        {5, -8, 30, {0, 0, 3}, -4, 1},
        {5, 8, 30, {0, 0, 3}, 4, 1},
    };
    for (const Case& c : cases) {
        event.neutralAttribute = c.neutralAttribute;
        event.neutralValue = c.neutralValue;
        event.evilValue = c.evilValue;
        // Each case builds a new source, so its list starts from the first number.
        const RandomEventAmounts amounts = DrawRandomEventAmounts(event, Draws(c.draws));
        EXPECT_EQ(amounts.neutral, c.neutral) << c.neutralAttribute << " " << c.neutralValue;
        EXPECT_EQ(amounts.evil, c.evil) << c.neutralAttribute << " " << c.neutralValue;
    }
}

TEST_F(RandomEventChoiceTest, EachAnswerChangesItsOwnFigureTheAlignmentAndTheStory) {
    // Fixed amounts in the order good, neutral, evil take the draws out of the test. The three
    // answers are applied one after another to the same civilization and planet, so each expected
    // figure builds on the one before.
    const RandomEventAmounts amounts{-45, 3, 25};
    // Good: money (attribute 200) by -45, population +1000, shift |(-45 / 10) x 2| + 1 = 9.
    EXPECT_EQ(ApplyRandomEventChoice(*galaxy, event, planet, kEventChoiceGood, amounts), 9);
    EXPECT_EQ(human->treasury, 955);
    EXPECT_EQ(galaxy->colonies[0]->population, 6000u);
    EXPECT_EQ(human->alignmentScore, 59);
    const CStoryEvent* story = LastStory();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->GetStoryId(), kStoryRandomEventOnPlanet);
    EXPECT_EQ(story->GetTurn(), 40);
    EXPECT_EQ(story->GetPlayer(0), 0);
    EXPECT_EQ(story->GetNumber(0), kEventChoiceGood);
    EXPECT_EQ(story->GetNumber(1), 9);
    EXPECT_EQ(story->GetText(0), "Refugees");
    EXPECT_EQ(story->GetText(1), "Oressa");

    // Neutral: planet value 3 (production) by 3, population -500, no shift.
    EXPECT_EQ(ApplyRandomEventChoice(*galaxy, event, planet, kEventChoiceNeutral, amounts), 0);
    EXPECT_EQ(planet->GetBonus(kPlanetBonusProduction), 3);
    EXPECT_EQ(galaxy->colonies[0]->population, 5500u);
    // A neutral answer leaves the alignment at the 59 reached by the good one, and the treasury is
    // untouched because the neutral attribute is a planet value.
    EXPECT_EQ(human->alignmentScore, 59);
    EXPECT_EQ(human->treasury, 955);

    // Evil: ability 7 by 25, population never below 0, shift -1 - |(25 / 10) x 2| = -5.
    const int32_t ability = human->GetAssignedAbility(7);
    EXPECT_EQ(ApplyRandomEventChoice(*galaxy, event, planet, kEventChoiceEvil, amounts), -5);
    EXPECT_EQ(human->GetAssignedAbility(7), ability + 25);
    // 5500 - 8000 would be -2500, so the population is held at 0.
    EXPECT_EQ(galaxy->colonies[0]->population, 0u);
    // 59 - 5 = 54: the shift is added to the current score.
    EXPECT_EQ(human->alignmentScore, 54);
    EXPECT_EQ(LastStory()->GetNumber(0), kEventChoiceEvil);
    EXPECT_EQ(LastStory()->GetNumber(1), -5);
    EXPECT_EQ(galaxy->storyGenerator->GetEventCount(), 3);
}

TEST_F(RandomEventChoiceTest, TheShiftIsHeldToTenEitherWay) {
    // With weight 9 the good shift would be |(-120 / 10) x 9| + 1 = 109 and the evil one -1 - |(30
    // / 10) x 9| = -28. Both are cut to 10 and -10, so the score goes from 50 to 60 and back.
    event.moralityWeight = 9;
    const RandomEventAmounts amounts{-120, 0, 30};
    EXPECT_EQ(ApplyRandomEventChoice(*galaxy, event, planet, kEventChoiceGood, amounts), 10);
    EXPECT_EQ(human->alignmentScore, 60);
    EXPECT_EQ(ApplyRandomEventChoice(*galaxy, event, planet, kEventChoiceEvil, amounts), -10);
    EXPECT_EQ(human->alignmentScore, 50);
}

TEST_F(RandomEventChoiceTest, AnEventWithoutAPlanetChangesNoPlanetAndIsTheHumansStory) {
    // Attributes 4 and 9 both map to planet values, so with a null planet there is nothing for
    // these answers to raise.
    event.goodAttribute = 4;
    event.neutralAttribute = 9;
    const RandomEventAmounts amounts{-5, 6, 7};
    std::vector<int32_t> before;
    for (int32_t i = 0; i < kPlanetBonusCount; ++i) {
        before.push_back(planet->GetBonus(i));
    }
    ApplyRandomEventChoice(*galaxy, event, nullptr, kEventChoiceGood, amounts);
    ApplyRandomEventChoice(*galaxy, event, nullptr, kEventChoiceNeutral, amounts);
    for (int32_t i = 0; i < kPlanetBonusCount; ++i) {
        EXPECT_EQ(planet->GetBonus(i), before[static_cast<size_t>(i)]) << i;
    }
    // The division is whole: -5 / 10 is 0, so the good shift is only its fixed 1, and the neutral
    // answer adds none.
    EXPECT_EQ(human->alignmentScore, 51) << "the shift still applies to the human player";
    const CStoryEvent* story = LastStory();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->GetStoryId(), kStoryRandomEvent);
    // Without a planet the entry uses the other story id, an x of -1 and an empty second text in
    // place of the planet's name.
    EXPECT_EQ(story->GetX(), -1);
    EXPECT_EQ(story->GetPlayer(0), 0);
    EXPECT_EQ(story->GetText(0), "Refugees");
    EXPECT_EQ(story->GetText(1), "");
}

TEST_F(RandomEventChoiceTest, TheAttributesMapToThePlanetsEventValues) {
    // Attributes 1 to 10 sit one above the planet value they name, as 10 giving 9 shows. The
    // neighbours 0 and 11, and the money attribute 200, give -1 for "no planet value".
    EXPECT_EQ(PlanetBonusOfEventAttribute(0), -1);
    EXPECT_EQ(PlanetBonusOfEventAttribute(1), kPlanetBonusMorale);
    EXPECT_EQ(PlanetBonusOfEventAttribute(4), kBonusUsableTiles);
    EXPECT_EQ(PlanetBonusOfEventAttribute(9), kPlanetBonusResearch);
    EXPECT_EQ(PlanetBonusOfEventAttribute(10), 9);
    EXPECT_EQ(PlanetBonusOfEventAttribute(11), -1);
    EXPECT_EQ(PlanetBonusOfEventAttribute(200), -1);
    // An answer outside 0-2 changes nothing.
    EXPECT_EQ(ApplyRandomEventChoice(*galaxy, event, planet, 3, {-5, 6, 7}), 0);
    EXPECT_EQ(human->treasury, 1000);
    // An unknown answer also leaves no story entry, so the count stays at 0.
    EXPECT_EQ(galaxy->storyGenerator->GetEventCount(), 0);
}
} // namespace
