// Abilities, ship counters, military might, statistics ranks, ratings and popularity.
#include "TestSupport/CivTestSupport.h"
#include "TestSupport/PlanetTestSupport.h"

#include "Rules/PoliticalParty.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <cmath>
#include <memory>

// Checks the figures a civilization derives from its own state: ability totals, statistic ranks,
// popularity, strength ratings, ship counts, military might and the summary records. The tests
// write the inputs straight into the fields of civilizations, colonies and ships, call the method
// that recalculates, then read the stored or returned result. Several results depend on the other
// living civilizations in the galaxy, so all slots are filled before a result is read. The CivTest
// cases work on bare records, while the PlanetTest cases load improvements and use real planets,
// orbits and starbases.
TEST_F(CivTest, AbilityTotalSumsEveryPart) {
    classPoliticalPartyType* party = galaxy->FindOrCreatePoliticalParty("Guild");
    party->SetBonus(8, 7);
    classCivilization& civ = Civ(1);
    civ.politicalPartyID = party->id;
    civ.InitPoliticalParty();
    civ.inherentAbilities[8] = 10;
    civ.assignedAbilities[8] = 5;
    civ.RegisterTradeGood(3, 8, 4, 0.5f, "Glass Orchids");
    // Apart from its kind, this record looks like a working bonus for ability 8. Kind 0 must keep
    // its amount of 100 out of the sum, which would otherwise be 126.
    civ.bonusRecords[4] = AbilityBonusRecord{10, 1, 8, 100, 0.0f, 0.0f, "not working"};
    civ.bonusRecords[4].kind = 0;
    EXPECT_EQ(civ.RecalcAbility(8), 10 + 5 + 4 + 7) << "inherent, assigned, trade good and ruling party";
    EXPECT_EQ(civ.abilityTotals[8], 26);
    // The galaxy's bonus is added on reading only: the stored total stays 26 and GetAbilityBonus
    // returns 26 + 3.
    galaxy->abilityBonus[8] = 3;
    EXPECT_EQ(civ.GetAbilityBonus(8), 29) << "the galaxy's bonus is added to the total";

    // Losing the good sets the record's kind to -1 and refreshes the stored total without a call
    // to RecalcAbility: 10 + 5 + 7 = 22.
    civ.LoseTradeGood(3, 2);
    EXPECT_EQ(civ.bonusRecords[3].amount, 4) << "the record keeps its values";
    EXPECT_EQ(civ.bonusRecords[3].kind, -1);
    EXPECT_EQ(civ.abilityTotals[8], 22) << "but no longer counts";

    // Indexes outside the table come back as they were given. Slot 37, just below the refused 38,
    // must stay 0, which shows that the index is not clamped into range.
    EXPECT_EQ(civ.AddAbilityBonus(38, 5), 38);
    EXPECT_EQ(civ.AddAbilityBonus(-1, 5), -1);
    EXPECT_EQ(civ.assignedAbilities[37], 0);
}

TEST_F(PlanetTest, ACompletedTradeGoodGivesItsAbilityBonus) {
    LoadImprovements(ImprovementXml("Orchids", "<S_Type>TradeGood</S_Type><AbilityType>8</AbilityType>"
                                               "<AbilityAmount>4</AbilityAmount><F_AbilityFactor>0.5</F_AbilityFactor>"
                                               "<SpecialID>3</SpecialID>") +
                     ImprovementXml("Spire", "<S_Type>SuperProject</S_Type><AbilityType>8</AbilityType>"
                                             "<AbilityAmount>2</AbilityAmount>"));
    classCivilization* civ = AddCiv(1);
    // The total a new civilization starts with is not assumed to be 0, so the later checks measure
    // only what each improvement adds.
    const int32_t before = civ->RecalcAbility(8);
    CoreRef<IPlanetImprovement> orchids = Make("Orchids");
    civ->ApplyImprovementEffects(orchids.Get());
    // The improvement's SpecialID of 3 selects the bonus record that is filled.
    const AbilityBonusRecord& record = civ->bonusRecords[3];
    EXPECT_EQ(record.civilization, 1);
    EXPECT_EQ(record.kind, 10);
    EXPECT_EQ(record.abilityIndex, 8);
    EXPECT_EQ(record.amount, 4);
    EXPECT_FLOAT_EQ(record.abilityFactor, 0.5f);
    EXPECT_EQ(record.name, "Orchids");
    EXPECT_EQ(civ->abilityTotals[8], before + 4);
    // A super project still goes to the assigned abilities.
    CoreRef<IPlanetImprovement> spire = Make("Spire");
    civ->ApplyImprovementEffects(spire.Get());
    EXPECT_EQ(civ->assignedAbilities[8], 2);
    // 4 from the trade good's record plus 2 from the super project's assigned ability.
    EXPECT_EQ(civ->abilityTotals[8], before + 6);
}

TEST_F(CivTest, EqualStatisticsShareTheWorseRank) {
    const int32_t might[] = {50, 80, 80, 20};
    for (int32_t slot = 0; slot < 4; ++slot) {
        Civ(slot).statistics[0] = might[slot];
    }
    Civ(4).dead = 1;
    // A rank is the number of civilizations whose value is at least as high, itself included. For
    // 80 that is 2, so both holders get rank 2 and nobody gets rank 1; for 50 it is 3.
    const int32_t expected[] = {3, 2, 2, 4};
    for (int32_t slot = 0; slot < 4; ++slot) {
        // Each civilization ranks only itself, so the call is needed for every slot before its
        // rank is read.
        galaxy->civs[slot]->RankStatistics();
        EXPECT_EQ(galaxy->civs[slot]->GetStatisticRank(0), expected[slot]) << slot;
    }
    // Statistic 9 is out of range and yields rank 36 and value 0 instead of a read past the table.
    EXPECT_EQ(galaxy->civs[0]->GetStatisticRank(9), 36);
    EXPECT_EQ(galaxy->civs[0]->GetStatistic(9), 0);
    // History table numbers are not row numbers: table 8 is kept in row 9, and an unknown table
    // gives null.
    EXPECT_EQ(galaxy->civs[0]->GetHistoryTable(8), galaxy->civs[0]->history[9].data());
    EXPECT_EQ(galaxy->civs[0]->GetHistoryTable(12), nullptr);
}

TEST_F(CivTest, PopularityReachesOneHundredAndTwentyFive) {
    // The cases sit on the steps of the scale: relation 1 still gives 0, 2 gives 75, 5 gives 100,
    // and 6 or more gives 125.
    struct Case {
        int32_t relation;
        int32_t popularity;
    } cases[] = {{0, 0}, {1, 0}, {2, 75}, {5, 100}, {6, 125}, {9, 125}};
    classCivilization& subject = Civ(0);
    Civ(3);
    Civ(7);
    for (const Case& c : cases) {
        // Popularity reads what the others think of slot 0, not slot 0's own relations. Both hold
        // the same value, and the result is not their sum: two at 125 still give 125.
        galaxy->civs[3]->relations[0] = c.relation;
        galaxy->civs[7]->relations[0] = c.relation;
        EXPECT_EQ(subject.GetPopularity(), c.popularity) << c.relation;
    }
    galaxy->civs[3]->dead = 1;
    galaxy->civs[7]->dead = 1;
    EXPECT_EQ(subject.GetPopularity(), 0) << "nobody left to ask";
}

TEST_F(CivTest, MilitaryRatingIgnoresASmallOwnMight) {
    classCivilization& human = Civ(0);
    human.civType = kCivTypeMajor;
    classCivilization& other = Civ(1);
    other.civType = kCivTypeComputer;
    // 9 is all the might there is, yet it rates 0 because the own might is too small to count.
    human.militaryMight = 9;
    other.militaryMight = 0;
    EXPECT_EQ(human.GetMilitaryStrengthRating(), 0);
    human.militaryMight = 1000;
    // The share is cut to a whole percent before doubling: 99 * 2 = 198 here and 74 * 2 = 148
    // below, just under the full 100 and 75 percent.
    EXPECT_EQ(human.GetMilitaryStrengthRating(), 198) << "all the might, doubled with one human player";
    // A might of tens of millions is a share like any other (100 times it overflowed 32 bits).
    human.militaryMight = 30000000;
    other.militaryMight = 10000000;
    EXPECT_EQ(human.GetMilitaryStrengthRating(), 148);
}

TEST_F(CivTest, StrengthScoresAreTheRatingsOfEachCivilization) {
    // Besides ordinary civilizations the cases hold a might of 9, which has no military rating, a
    // monster slot and a dead civilization, which must score 0 whatever their might and income.
    // Slot 5 is left out on purpose.
    struct Case {
        int32_t slot;
        int32_t type;
        int32_t might;
        int32_t income;
        bool dead;
    } cases[] = {{0, kCivTypeMajor, 400, 120, false},  {1, kCivTypeComputer, 9, 300, false},
                 {2, kCivTypeMajor, 1500, 0, false},   {3, kCivTypeMonsters, 900, 900, false},
                 {4, kCivTypeComputer, 250, 75, true}, {6, kCivTypeComputer, 10, 40, false}};
    for (const Case& c : cases) {
        classCivilization& civ = Civ(c.slot);
        civ.civType = c.type;
        civ.militaryMight = c.might;
        civ.grossIncome = c.income;
        civ.dead = c.dead ? 1 : 0;
    }
    // One static call scores all slots at once, so it must run after every civilization has its
    // values, because ratings compare them with each other.
    const std::array<int32_t, kMaxCivs> scores = classCivilization::GetStrengthScores();
    for (const Case& c : cases) {
        const classCivilization& civ = *galaxy->civs[static_cast<size_t>(c.slot)];
        const bool rated = !c.dead && c.type != kCivTypeMonsters;
        EXPECT_EQ(scores[static_cast<size_t>(c.slot)],
                  rated ? 2 * civ.GetMilitaryStrengthRating() + civ.GetEconomicStrengthRating() : 0)
            << c.slot;
    }
    // Without this check the comparison above would also pass if every rating were 0.
    EXPECT_GT(scores[2], 0);
    EXPECT_EQ(scores[5], 0) << "an empty slot";
}

TEST_F(CivTest, ShipCountersAndMight) {
    classCivilization& civ = Civ(2);
    Ship(2, 10, 5);                                        // attacker
    Ship(2, 2, 8);                                         // defender
    Ship(2, 5, 0, kShipAbilityTrade | kShipAbilityTroops); // a freighter first
    Ship(2, 0, 0, kShipAbilitySurvey);                     // special
    Ship(2, 9, 9, kShipAbilityStarbase);                   // starbase
    Ship(3, 50, 50);                                       // someone else's
    classStarShip& lost = Ship(2, 40, 40);
    lost.Destroy(0);
    // Counting twice shows that the counters start from zero on each call instead of adding up.
    for (int32_t round = 0; round < 2; ++round) {
        civ.CountShipsByRole();
        // The attacker, the defender, the freighter and the special ship. Starbases have a counter
        // of their own, and the destroyed ship and the other owner's ship are left out.
        EXPECT_EQ(civ.GetNumTotalShips(), 4);
        EXPECT_EQ(civ.GetNumStarbases(-1), 1);
        EXPECT_EQ(civ.GetNumAttackers(), 1);
        EXPECT_EQ(civ.GetNumDefenders(), 1);
        EXPECT_EQ(civ.GetNumFreighters(), 1) << "trade wins over troops";
        EXPECT_EQ(civ.GetNumTransports(), 0);
        EXPECT_EQ(civ.GetNumSpecialShips(), 1);
    }
    // 8 hit points give each ship 8 / 4 = 2, the first term in the sums below.
    for (classStarShip* ship : ships) {
        ship->nHitPoints = 8;
    }
    // Two attack ships count: (2 + 10 + 5) + (2 + 8 + 2) = 29, over 3^0.25, times 2.5.
    EXPECT_EQ(civ.CalcMilitaryMight(), static_cast<int32_t>(29.0 / std::pow(3.0, 0.25) * 2.5));
    EXPECT_EQ(Civ(9).CalcMilitaryMight(), 0);
}

TEST_F(CivTest, SummaryPlanetsAndThePowerfulShip) {
    classCivilization& civ = Civ(1);
    Colony(3, 1, 5000);
    Colony(8, 1, 9000);
    galaxy->colonies[3]->approval = 70;
    galaxy->colonies[3]->turnApproval = 70;
    galaxy->colonies[8]->turnApproval = 60;
    galaxy->colonies[8]->researchTotal = 4;
    civ.UpdateSummaryPlanets(-1, 0);
    EXPECT_EQ(civ.summaryRecords.mostPopulousPlanet, 8);
    EXPECT_EQ(civ.summaryRecords.happiestPlanet, 3);
    EXPECT_EQ(civ.summaryRecords.mostProductivePlanet, 8);
    civ.UpdateSummaryPlanets(3, 1);
    EXPECT_EQ(civ.summaryRecords.mostPopulousPlanet, 8) << "skipped";

    // The first attack ship is taken even at value 0, so a record must not depend on beating an
    // initial 0.
    classStarShip& unarmed = Ship(1, 0, 0, kShipAbilityAttack);
    civ.OfferPowerfulShip(unarmed);
    EXPECT_EQ(civ.summaryRecords.mostPowerfulShipName, unarmed.GetName()) << "an attack ship of value 0 starts it";
    classStarShip& strong = Ship(1, 30, 10);
    civ.OfferPowerfulShip(strong);
    civ.OfferPowerfulShip(Ship(1, 10, 10));
    // 35 is attack 30 plus half of defence 10. The later 10/10 ship comes to 15 and must not
    // replace it.
    EXPECT_EQ(civ.summaryRecords.mostPowerfulShipRating, 35);
    EXPECT_EQ(civ.summaryRecords.mostPowerfulShipName, strong.GetName());
}

TEST_F(PlanetTest, MightCountsMobileStarbasesAndTheSpinControlCentresOrbit) {
    LoadContentImprovements();
    classCivilization* civ = AddCiv(1);
    civ->techTree = galaxy->FindOrAddGameTechTree("Tree_Test");
    civ->planetCount = 1;
    classColony* colony = SettledColony(11, 9, 1);
    classPlanet* home = colony->planet;

    // A warship in orbit of the colony: 10 hit points / 4 + attack 10 (13 in orbit) = 15.
    classStarShip* warship = AddShip(1, home->GetTileX(), home->GetTileY(), 10);
    home->AddOrbitingShip(warship, -1);
    // A starbase made mobile by its modules counts 25 and is no warship.
    classStarShip* mobile = AddShip(1, 20, 20);
    mobile->nAbilities |= kShipAbilityStarbase;
    mobile->pStarbase = std::make_unique<classStarbase>(1);
    mobile->pStarbase->SetOwner(1);
    mobile->pStarbase->anAbilityValues[kStarbaseAbilityTerrorStar] = 100;
    for (classStarShip* ship : ships) {
        // The ships are commissioned and chained into the galaxy's list by hand, so that the might
        // calculation finds them there.
        ship->bCommissioned = 1;
        ship->AddToList(galaxy->shipList);
    }
    // The divisor is the fourth root of 2, one more than the single warship, as 3 stood for two
    // warships in the counter test. The starbase adds to the sum but not to the divisor. For 15 +
    // 25 the result is 84.
    const auto might = [](double sum) { return static_cast<int32_t>(sum / std::pow(2.0, 0.25) * 2.5); };
    EXPECT_EQ(civ->CalcMilitaryMight(), might(15 + 25));
    // The centre multiplies the might of the ships orbiting its planet by its factor 1.5, truncated.
    ASSERT_NO_FATAL_FAILURE(BuyImprovement(colony, "SpinControlCenter"));
    // 15 * 1.5 = 22.5, cut to 22. The starbase is not in orbit there and keeps its 25.
    EXPECT_EQ(civ->CalcMilitaryMight(), might(22 + 25));
    // Away from the planet the warship counts as before.
    home->RemoveOrbitingShip(warship);
    warship->pOrbitPlanet = nullptr;
    // Leaving orbit costs both the factor and the 3 extra attack: 10 / 4 + 10 = 12.
    EXPECT_EQ(civ->CalcMilitaryMight(), might(12 + 25));

    // The list was linked by hand, so its head and every next link are cleared before teardown;
    // otherwise the galaxy would still point at the fixture's ships.
    galaxy->shipList = nullptr;
    for (classStarShip* ship : ships) {
        ship->SetNext(nullptr);
    }
}
