/*
 * Creates civilizations through the galaxy and then sets their difficulty, with a fake rules link
 * standing in for the civilization module. CreateCivilization picks a slot from the race id and
 * personality, asks the link for an object, and fills in its race data from a stored configuration
 * or from the race id. SetupCivilizationDifficulty then turns the difficulty stored for a slot
 * into intelligence, treasury, personality values and ability bonuses. Both work on the shared
 * galaxy and its civs array, and the difficulty step also draws from the main random stream, so
 * seeds and the order of draws are part of what is tested.
 */
#include "Galaxy/Galaxy.h"

#include "TestSupport/ShipRulesTestSupport.h"
#include "Foundation/RuntimeRandom.h"
#include "Rules/ShipStyle.h"

#include <gtest/gtest.h>

namespace {

class GalaxyCivilizationsFixture : public ShipRulesFixture {
protected:
    // The galaxy knows only classCivilization pointers. This cast is valid only for objects that
    // the fake link or PlaceCivilization made, which are FakeCivilization underneath.
    FakeCivilization* Civ(classCivilization* civ) { return reinterpret_cast<FakeCivilization*>(civ); }

    // Both ends of a range are included: {0, 22} and {24, 35} together fill 35 slots and leave
    // only slot 23 open.
    void FillSlots(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
        for (const auto& [first, last] : ranges) {
            for (int32_t slot = first; slot <= last; ++slot) {
                PlaceCivilization(slot);
            }
        }
    }
};

} // namespace

TEST_F(GalaxyCivilizationsFixture, MajorRacesNeverTakeTheReservedSlot) {
    FillSlots({{0, 22}, {24, 35}});
    // Slot 23 is still empty, yet a major race must be refused rather than given it, and the slot
    // must stay null after the failure.
    EXPECT_EQ(galaxy->CreateCivilization("Vuz Adadevovur", 5, 11, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Debug Error:  DANGER: Ran out of slots."));
    EXPECT_EQ(galaxy->civs[23], nullptr);
}

TEST_F(GalaxyCivilizationsFixture, SlotsFollowTheRaceKind) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> taken;
        int32_t raceId;
        int32_t personality;
        int32_t slot;
    };
    // Each row gives the slots taken, the race id, the personality and the slot expected. Rows
    // with personality 11 take the lowest free slot. With personality 5, race 17 gets slot 17
    // while that is free and otherwise the first free one from 13 on. In the last row slots 0 to
    // 12 and 23 are empty, but race 14 may use none of them, so creation fails.
    const Case cases[] = {
        {{}, 3, 11, 0},
        {{{0, 4}}, 8, 11, 5},
        {{{0, 12}}, 12, 11, 13},
        {{}, 23, 3, 23},
        {{}, 17, 5, 17},
        {{{17, 35}}, 17, 5, 13},
        {{{13, 22}, {24, 35}}, 14, 5, kMaxCivs},
    };
    for (const Case& c : cases) {
        // The same galaxy serves every row, so the civilizations of the previous row must be
        // cleared before this row's slots are filled.
        galaxy->civs.fill(nullptr);
        for (const auto& [first, last] : c.taken) {
            for (int32_t slot = first; slot <= last; ++slot) {
                PlaceCivilization(slot);
            }
        }
        classCivilization* civ = galaxy->CreateCivilization("Anyone", c.raceId, c.personality, nullptr);
        // In this table kMaxCivs, one past the last slot, means that no civilization is expected.
        if (c.slot == kMaxCivs) {
            EXPECT_EQ(civ, nullptr);
            continue;
        }
        ASSERT_NE(civ, nullptr) << c.raceId;
        EXPECT_EQ(Civ(civ)->slot, c.slot) << c.raceId;
        EXPECT_EQ(galaxy->civs[c.slot], civ);
    }
}

TEST_F(GalaxyCivilizationsFixture, ACivilizationTakesItsRaceConfiguration) {
    CShipStyle* style = new CShipStyle();
    CPropertyBucket properties;
    properties.AddProperty("Name", "Zeriru Empire Style");
    style->ReadProperties(properties);
    // The style has to be in the galaxy before the civilization is made, because the race
    // configuration refers to it only by name and creation turns that name into the pointer
    // checked below.
    AddShipStyleToGalaxy(*galaxy, style);
    CPropertyBucket race;
    race.AddProperty("Name", "Zeriru Empire");
    race.AddProperty("DisplayName", "Zeriru Empire");
    race.AddProperty("RaceID", "3");
    race.AddProperty("CivType", "4");
    race.AddProperty("ShipStyle", "Zeriru Empire Style");
    race.AddProperty("AIPersonality", "6");
    StoreRaceConfig(race, true, -1);
    // The technology count set here reaches the new civilization as the argument of
    // ResizeTechProgress.
    galaxy->techCount = 12;

    classCivilization* made = galaxy->CreateCivilization("Zeriru Empire", 3, 8, "Given");
    ASSERT_NE(made, nullptr);
    FakeCivilization* civ = Civ(made);
    // The personality stays the one the object's class was made for, not the race definition's:
    // a loaded game makes each civilization's class again from the personality its image holds.
    EXPECT_EQ(civ->race.aiPersonality, 8);
    EXPECT_EQ(civ->race.shipStyle, style);
    EXPECT_EQ(civ->race.civType, 4);
    // The reset must be the first call, since a later one could wipe what creation has already
    // filled in. The other two calls are only looked for, wherever they fall in the list.
    EXPECT_EQ(civ->calls.front(), "ResetState");
    EXPECT_NE(std::find(civ->calls.begin(), civ->calls.end(), "ResizeTechProgress 12"), civ->calls.end());
    EXPECT_NE(std::find(civ->calls.begin(), civ->calls.end(), "SetTechTree DefaultTechTree"), civ->calls.end());
}

TEST_F(GalaxyCivilizationsFixture, WithoutAConfigurationTheRaceIdGivesTheLook) {
    CShipStyle* style = new CShipStyle();
    CPropertyBucket properties;
    properties.AddProperty("Name", "Dividez Empire Style");
    style->ReadProperties(properties);
    AddShipStyleToGalaxy(*galaxy, style);
    // No configuration is stored under this name, so race id 1 alone decides the colour and the
    // ship style. The display name is cut to its first 31 characters, which is why it ends in
    // "wanderin".
    classCivilization* made = galaxy->CreateCivilization("A very long name for a wandering people", 1, 11, nullptr);
    ASSERT_NE(made, nullptr);
    FakeCivilization* civ = Civ(made);
    EXPECT_EQ(civ->race.displayName, "A very long name for a wanderin");
    EXPECT_EQ(civ->race.raceColor, 0xffff0000u);
    EXPECT_EQ(civ->race.shipStyle, style);
    EXPECT_EQ(civ->race.description, "");
}

TEST_F(GalaxyCivilizationsFixture, MinorRacesComeFromTheMinorList) {
    // This record has no RaceID, unlike the major race's above. The name it shares with the
    // created civilization is what ties the two together.
    CPropertyBucket minor;
    minor.AddProperty("Name", "Quellith");
    minor.AddProperty("CivType", "3");
    minor.AddProperty("Homeworld", "Quell");
    StoreRaceConfig(minor, true, -1);
    classCivilization* made = galaxy->CreateCivilization("Quellith", 13, 5, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Civ(made)->race.homeworld, "Quell");
    EXPECT_EQ(Civ(made)->race.civType, 3);
}

TEST_F(GalaxyCivilizationsFixture, NoCivilizationModuleMeansNoCivilization) {
    // With the link refusing, creation must give null and log the name, not store an empty object
    // in a slot.
    link.canMakeCivilizations = false;
    EXPECT_EQ(galaxy->CreateCivilization("Anyone", 2, 11, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("No civilization object could be made for Anyone."));
}

TEST_F(GalaxyCivilizationsFixture, SmartCivilizationsGetALargerBudget) {
    link.made.clear();
    classCivilization* made = nullptr;
    // The fake starts every civilization at intelligence 0; raise it through the link's object.
    made = galaxy->CreateCivilization("Anyone", 2, 11, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Civ(made)->budget, 0);
    galaxy->civs.fill(nullptr);
    // Raises intelligence and budget the moment the object exists, before CreateCivilization goes
    // on to look at them. Inside this struct, made is the link's own list of fakes and not the
    // local pointer of the same name.
    struct SmartLink : FakeModelLink {
        classCivilization* NewCivilization(int32_t personality, int32_t raceId, int32_t slot) override {
            classCivilization* civ = FakeModelLink::NewCivilization(personality, raceId, slot);
            made.back()->intelligence = 6;
            made.back()->budget = 101;
            return civ;
        }
    } smartLink;
    // A copy of the fixture's services with only the rules link exchanged. The scoped object below
    // puts it in force for the inner block alone.
    ModelServices services = Services();
    services.rulesLink = &smartLink;
    {
        ScopedModelServices withSmartLink{services};
        made = galaxy->CreateCivilization("Anyone", 2, 11, nullptr);
        ASSERT_NE(made, nullptr);
        // The budget grows by half, with the fraction dropped: 101 + 50 = 151. The odd starting
        // value makes that rounding visible.
        EXPECT_EQ(Civ(made)->budget, 151);
        // The slot is emptied while smartLink still exists, so that no pointer to a civilization
        // made by this local link is left in the galaxy for the teardown.
        galaxy->civs.fill(nullptr);
    }
}

// ------------------------------------------------------------------------------------------------
// Difficulty

namespace {

class DifficultyFixture : public GalaxyCivilizationsFixture {
protected:
    // Places a fake with known starting values, so a test can tell what the difficulty step
    // overwrites from what it leaves alone. The slot also selects the entry of difficulties that
    // applies.
    FakeCivilization& Computer(int32_t slot, int32_t raceId) {
        FakeCivilization& civ = PlaceCivilization(slot);
        civ.race.raceID = raceId;
        civ.race.name = "Civ";
        civ.race.aiAbilities = 50;
        civ.race.financialResources = 100;
        return civ;
    }
    // Indexed by slot, for slots 0 to 12. The braces set every entry to 0, so a test that sets
    // none runs at the lowest difficulty.
    std::array<int32_t, 13> difficulties{};
};

} // namespace

TEST_F(DifficultyFixture, TheHighestDifficultyGivesTheLargestTreasuryAndBonuses) {
    FakeCivilization& civ = Computer(3, 2);
    difficulties[3] = 11;
    SeedRandomStream(RandomStream::Main, 5);
    galaxy->SetupCivilizationDifficulty(difficulties.data(), 3, FakeModelLink::AsCivilization(&civ));
    EXPECT_EQ(civ.intelligence, 150);
    EXPECT_EQ(civ.treasury, 6750);
    // Computer starts these two values at 50 and 100, yet both end at 170: the result comes from
    // the intelligence and does not add to what was there.
    EXPECT_EQ(civ.race.aiAbilities, 170) << "the personality values follow the intelligence";
    EXPECT_EQ(civ.race.financialResources, 170);
    const auto& a = civ.race.assignedAbilities;
    EXPECT_EQ(a[22], 20) << "range";
    EXPECT_EQ(a[19], 1) << "trade routes";
    EXPECT_EQ(a[28], 3) << "logistics";
    // Economics: the choice bonus (150 / 4 = 37), then 150 - 80 = 70 for the highest levels.
    EXPECT_EQ(a[0], 37 + 70);
    EXPECT_TRUE(log.Contains("Debug Message:  Civ: Intellence -> 150"));
}

TEST_F(DifficultyFixture, AMiddleDifficultyGivesOnlyTheBasics) {
    FakeCivilization& civ = Computer(4, 2);
    difficulties[4] = 5;
    galaxy->SetupCivilizationDifficulty(difficulties.data(), 4, FakeModelLink::AsCivilization(&civ));
    EXPECT_EQ(civ.intelligence, 65);
    EXPECT_EQ(civ.treasury, 3000);
    EXPECT_EQ(civ.race.assignedAbilities[22], 0);
    EXPECT_EQ(civ.race.assignedAbilities[28], 0);
    EXPECT_EQ(civ.race.aiAbilities, 85) << "level of 55 is below 65's";
    // No seed is set here, so only the limits are checked. Each tendency lies from 0 to 9, and the
    // one at index 1 may carry a bonus of up to 3 more, giving 12.
    for (int32_t t = 0; t < 7; ++t) {
        EXPECT_GE(civ.tendencies[t], 0);
        EXPECT_LE(civ.tendencies[t], 9 + (t == 1 ? 3 : 0));
    }
}

// The difficulty stays 0 for this slot, whose level is 15, so the spread of ten either way allows
// 5 to 25. A single seed could hit the range by luck, hence the loop over 39 of them.
TEST_F(DifficultyFixture, RandomisedIntelligenceStaysWithinTenOfTheLevel) {
    hooks.randomizeIntelligence = true;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SeedRandomStream(RandomStream::Main, seed);
        FakeCivilization& civ = Computer(5, 2);
        galaxy->SetupCivilizationDifficulty(difficulties.data(), 5, FakeModelLink::AsCivilization(&civ));
        EXPECT_GE(civ.intelligence, 5);
        EXPECT_LE(civ.intelligence, 25);
        // Frees the slot so that the next seed starts with a fresh civilization.
        galaxy->civs[5] = nullptr;
    }
}

TEST_F(DifficultyFixture, TheDrawsHappenInTheirOrder) {
    // Alignment below 50 draws a second tendency bonus; computer players draw the choice and the
    // research share; the human player stops after the tendencies.
    FakeCivilization& human = Computer(0, 2);
    human.race.alignmentScore = 30;
    human.treasury = 77;
    // This makes slot 0 the human player. Slot 1, set up further down, counts as a computer player
    // for the same reason.
    g_currentPlayer = 0;
    difficulties[0] = 11;
    SeedRandomStream(RandomStream::Main, 9);
    galaxy->SetupCivilizationDifficulty(difficulties.data(), 0, FakeModelLink::AsCivilization(&human));
    // The state left by the setup has to be saved before the stream is seeded again. Eight plain
    // draws from the same seed must then reach the same state, so one draw more or less in the
    // setup fails the test.
    RuntimeRandom expected(GetRandomStreamState(RandomStream::Main));
    SeedRandomStream(RandomStream::Main, 9);
    for (int32_t i = 0; i < 8; ++i) {
        RuntimeRand();
    }
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), expected.GetState()) << "seven tendencies and one bonus";
    EXPECT_EQ(human.treasury, 77) << "the human player keeps its treasury";
    EXPECT_EQ(human.race.assignedAbilities[0], 0) << "and its abilities";
    EXPECT_EQ(human.intelligence, 150);

    FakeCivilization& computer = Computer(1, 2);
    // An alignment of 60 draws no tendency bonus, so the count here is 7 + 1 + 1 = 9, against 7 +
    // 1 = 8 for the human player.
    computer.race.alignmentScore = 60;
    difficulties[1] = 11;
    SeedRandomStream(RandomStream::Main, 9);
    galaxy->SetupCivilizationDifficulty(difficulties.data(), 1, FakeModelLink::AsCivilization(&computer));
    uint32_t after = GetRandomStreamState(RandomStream::Main);
    SeedRandomStream(RandomStream::Main, 9);
    for (int32_t i = 0; i < 9; ++i) {
        RuntimeRand();
    }
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), after) << "seven tendencies, the choice and the research share";
}

TEST_F(DifficultyFixture, RaceBonusesFixTheChoice) {
    struct Case {
        int32_t raceId;
        int32_t economics;
        int32_t expectEconomics;
        int32_t expectDiplomacy;
    };
    // Intelligence 65 (index 5): race 7 always takes choice 1 (economics +16, diplomacy +8 +8).
    const Case cases[] = {{7, 0, 16, 16}, {7, 30, 30, 8}, {0, 0, 8 + 16, 16 + 16}, {4, 0, -1, -1}};
    for (const Case& c : cases) {
        FakeCivilization& civ = Computer(6, c.raceId);
        civ.race.assignedAbilities[0] = c.economics;
        difficulties[6] = 5;
        galaxy->SetupCivilizationDifficulty(difficulties.data(), 6, FakeModelLink::AsCivilization(&civ));
        if (c.expectEconomics >= 0) {
            EXPECT_EQ(civ.race.assignedAbilities[0], c.expectEconomics) << c.raceId;
            EXPECT_EQ(civ.race.assignedAbilities[11], c.expectDiplomacy) << c.raceId;
        } else {
            // Race 4 keeps 70 percent of its economics bonus, whatever the choice (16 x 0.7).
            EXPECT_EQ(civ.race.assignedAbilities[0], 11);
        }
        galaxy->civs[6] = nullptr;
    }
}

// Either argument missing must stop the setup before it changes anything, so the fake keeps its
// starting zeros.
TEST_F(DifficultyFixture, NothingHappensWithoutSetupOrCivilization) {
    FakeCivilization& civ = Computer(2, 2);
    galaxy->SetupCivilizationDifficulty(nullptr, 2, FakeModelLink::AsCivilization(&civ));
    galaxy->SetupCivilizationDifficulty(difficulties.data(), 2, nullptr);
    EXPECT_EQ(civ.intelligence, 0);
    EXPECT_EQ(civ.treasury, 0);
}

TEST_F(DifficultyFixture, TheCustomRaceRowIsNeutral) {
    FakeCivilization& civ = Computer(12, 12);
    civ.race.alignmentScore = 90;
    galaxy->SetupCivilizationDifficulty(difficulties.data(), 12, FakeModelLink::AsCivilization(&civ));
    // The score of 90 is replaced and not averaged in. 50 is also the lowest score that is not
    // below the limit for the extra tendency draw.
    EXPECT_EQ(civ.race.alignmentScore, 50);
}
