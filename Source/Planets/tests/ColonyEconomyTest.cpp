// The colony's figures: the approval terms, growth by approval band, the population floor and the
// food limit, the social carry of a colony with nothing to build, and the turn update.
#include "TestSupport/PlanetTestSupport.h"

#include "Galaxy/CouncilLaws.h"
#include "Rules/SuperAbilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Checks a colony's figures in a small galaxy whose inputs each test sets by hand. The fixture
// ties civilization 1, planet 3 and one colony together, and a test then writes fields such as the
// tax rate, a food bonus or a law's words before it calls the calculation under test. The numbers
// 1 and 3 must stay in step across g_currentPlayer, the owner fields, colonyId, SetPlanet and the
// slot in galaxy->colonies. Later checks in a test often build on the state left by earlier ones,
// so the order of statements matters.
class ColonyEconomy : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        g_currentPlayer = 1;
        civ = AddCiv(1);
        planet = AddPlanet(3, 4, 4);
        planet->SetQuality(6);
        planet->SetOwner(1);
        planet->SetColonised(1);
        colony = new classColony();
        colony->colonyId = 3;
        colony->owner = 1;
        colony->SetPlanet(3);
        galaxy->colonies[3] = colony;
    }

    classCivilization* civ = nullptr;
    classPlanet* planet = nullptr;
    classColony* colony = nullptr;
};
} // namespace

// The rates sit on both sides of two band edges: the exponent changes between 29 and 30, and again
// between 80 and 81. A rate of 29 gives a term of about 30, while 81 gives 81^1.15, about 157.
TEST_F(ColonyEconomy, TaxTermBandsAndPopulationTerm) {
    struct Case {
        int32_t rate;
        float exponent;
    };
    for (const Case& c : {Case{29, 1.01f}, Case{30, 1.02f}, Case{80, 1.1f}, Case{81, 1.15f}}) {
        civ->taxRate = c.rate;
        ApprovalBreakdown parts;
        colony->CalcApproval(&parts);
        EXPECT_FLOAT_EQ(parts.taxes, std::pow(static_cast<float>(c.rate), c.exponent)) << c.rate;
    }
    colony->population = 0;
    ApprovalBreakdown parts;
    civ->taxRate = 0;
    EXPECT_EQ(colony->CalcApproval(&parts), 100);
    EXPECT_FLOAT_EQ(parts.population, 0.0f);
    colony->population = 25000;
    colony->CalcApproval(&parts);
    EXPECT_FLOAT_EQ(parts.population, 90.0f) << "the population term stops at 90";
}

// A range is needed where the draw enters. The bounds fit a g of 6, the quality set by the
// fixture: for 60, sqrt(7) x 31 is about 82, its fourth root about 3.01, and 3.01 percent of 1000
// is 30, plus 0 to 2. For 100, sqrt(7) x 71 leads to about 37, and doubling after the draw yields
// 74 to 78.
TEST_F(ColonyEconomy, GrowthByApprovalBand) {
    colony->population = 1000;
    struct Case {
        int32_t approval;
        int32_t low;
        int32_t high;
    };
    // 19 loses a tenth; 20 grows by the formula (no bonus below 41); above 40 the bonus
    // pow(sqrt(g + 1) x (f - 29), 0.25) percent and a draw of 0-2; 100 doubles.
    const Case cases[] = {{19, -100, -100}, {20, 0, 0}, {60, 30, 32}, {100, 74, 78}};
    for (const Case& c : cases) {
        colony->approval = c.approval;
        const int32_t change = colony->CalcGrowth();
        EXPECT_GE(change, c.low) << c.approval;
        EXPECT_LE(change, c.high) << c.approval;
    }
    // The ability multiplies the doubled growth by four: 4 x 74 = 296 and 4 x 78 = 312.
    civ->superAbility = kSuperAbilityBreeders;
    colony->approval = 100;
    const int32_t breeders = colony->CalcGrowth();
    EXPECT_GE(breeders, 296);
    EXPECT_LE(breeders, 312);
}

TEST_F(ColonyEconomy, PopulationLimitFromFood) {
    struct Case {
        int32_t food;
        uint32_t limit;
    };
    // One point of food supports 1000 inhabitants, so 7 gives 7000, and the cap cuts the 150000 of
    // 150 food to 100000.
    for (const Case& c : {Case{150, 100000u}, Case{0, 0u}, Case{7, 7000u}}) {
        colony->abilityBonuses[kBonusFood] = c.food;
        EXPECT_EQ(colony->GetPopulationLimit(), c.limit) << c.food;
    }
    // The production bonus is a percentage on top of the food: 10 x 1.5 x 1000 = 15000. With the
    // same bonuses, an owner of race 23 gets a limit of 20.
    colony->abilityBonuses[kBonusFoodProduction] = 50;
    colony->abilityBonuses[kBonusFood] = 10;
    EXPECT_EQ(colony->GetPopulationLimit(), 15000u);
    civ->raceID = 23;
    EXPECT_EQ(colony->GetPopulationLimit(), 20u);
}

TEST_F(ColonyEconomy, TheTurnKeepsAtLeastFiveInhabitants) {
    // Four inhabitants start below the floor, so the turn has to lift them to five even under a
    // tax rate of 100 and a debtTurns of 500.
    colony->population = 4;
    colony->abilityBonuses[kBonusFood] = 0; // a limit of 0 never cuts the population
    civ->taxRate = 100;
    civ->debtTurns = 500;
    colony->ProcessTurn();
    EXPECT_EQ(colony->population, 5u);
    EXPECT_EQ(colony->remarkDirty, 1);
    EXPECT_EQ(colony->turnFlag, 0);
}

TEST_F(ColonyEconomy, NothingToBuildCarriesTheSocialSpendingToTheMilitary) {
    colony->industry = 100;
    civ->socialShare = 40;
    civ->militaryShare = 40;
    civ->researchShare = 20;
    // The social call must come before the military one, because it stores the carry that the
    // other picks up. With no project it returns 0 and keeps 40 percent of 100 industry; the
    // military then gets its own 40 plus that 40.
    EXPECT_EQ(colony->CalcSocialSpending(0), 0);
    EXPECT_EQ(colony->socialCarry, 40);
    EXPECT_EQ(colony->CalcMilitarySpending(0), 80);
    // Without a ship order the military spending waits as carry.
    EXPECT_EQ(colony->militaryCarry, 80);
    EXPECT_EQ(colony->militaryBuildSpending, 0);
    // A treasury of -501 counts as bankrupt. The repeated call has to wipe the 40 carried from
    // before, not merely add nothing to it.
    civ->treasury = -501;
    colony->CalcSocialSpending(0);
    EXPECT_EQ(colony->socialCarry, 0) << "a bankrupt owner carries nothing";
}

TEST_F(ColonyEconomy, IndustryAndTaxNeedAnOwner) {
    // The manufacture bonus is a percentage on the industry bonus: 10 x 1.5 = 15.
    colony->abilityBonuses[kBonusIndustry] = 10;
    colony->abilityBonuses[kBonusManufacture] = 50;
    EXPECT_EQ(colony->CalcIndustry(), 15);
    civ->treasury = -501;
    EXPECT_EQ(colony->CalcIndustry(), 0);
    // The debt is cleared first so that the next 0 comes from the planet type alone.
    civ->treasury = 0;
    planet->SetType(kPlanetToxic);
    EXPECT_EQ(colony->CalcIndustry(), 0) << "a toxic world without the colonisation ability";
    colony->owner = -1;
    EXPECT_EQ(colony->CalcIndustry(), 0);
    EXPECT_EQ(colony->CalcTaxRevenue(), 0);
    EXPECT_EQ(colony->CalcGrowth(), 0);
}

// The turn's economy reads a colony's improvements, queue and construction; a planet whose surface
// has not been made has none, so those reads give the same figures without generating a surface
// (each generation makes a height field of 512 x 256 samples), and read a made one as it stands.
TEST_F(ColonyEconomy, EconomyReadsNeverGenerateASurface) {
    LoadImprovements(ImprovementXml("Depot", "<Maintenance>3</Maintenance>"));
    planet->SetActive(1);
    colony->population = 4000;
    colony->approval = 60;
    // Taken before RecalcAll, so this is the first economy read on a colony whose planet has no
    // surface yet.
    const int32_t maintenanceBefore = colony->CalcImprovementMaintenance();
    colony->RecalcAll();
    // The breakdown is optional: null is accepted when its terms are not wanted.
    colony->CalcApproval(nullptr);
    civ->CalcTotalExpenses();
    EXPECT_TRUE(colony->GetConstructionName().empty());
    EXPECT_EQ(maintenanceBefore, 0);
    // Checked after the whole run of reads, so a surface made by one of them would show in the
    // count.
    EXPECT_EQ(planet->GetSurfaceBuildCount(), 0) << "reading the economy generated a surface";
    EXPECT_EQ(planet->IsSurfaceGenerated(), 0);

    // GetSurface makes the surface on demand, unlike the reads above, which moves the count from 0
    // to 1.
    CPlanetSurface* surface = colony->GetSurface();
    ASSERT_NE(surface, nullptr) << "a caller that needs the tiles still gets them made";
    EXPECT_EQ(planet->GetSurfaceBuildCount(), 1);
    CoreRef<IPlanetImprovement> depot = Make("Depot");
    surface->SetImprovementAt(surface->FindBestTile(Record("Depot")), depot.Get(), kImprovementBuilt);
    CoreRef<IPlanetImprovement> queued = Make("Depot");
    surface->QueueImprovement(surface->FindBestTile(Record("Depot")), queued.Get());
    // The built depot alone costs maintenance; counting the queued one too would give 6. The
    // construction name comes from the queued depot.
    EXPECT_EQ(colony->CalcImprovementMaintenance(), 3);
    EXPECT_EQ(colony->GetConstructionName(), "Depot Name");
    colony->RecalcAll();
    civ->CalcTotalExpenses();
    EXPECT_EQ(planet->GetSurfaceBuildCount(), 1) << "a generated surface is read, not made again";
}

TEST_F(ColonyEconomy, ColonyLawsReadTheLawsValueNotItsExpiryYear) {
    galaxy->year = 2230;
    civ->taxRate = 50;
    colony->population = 5000;
    const int32_t plainTax = colony->CalcTaxRevenue();
    // The prison, headquarters and commerce-capital laws name planet 3 until 2240; the festival
    // adds 5 approval.
    for (const int32_t law : {kLawPrisonPlanet, kLawCouncilHeadquarters, kLawCommerceCapital, kLawFestival}) {
        // A state word of 1 puts the law in force, and 2240 lies after the year 2230. The value
        // word holds a planet number or an amount, so mixing it up with the expiry word would
        // compare planet 3 with 2240, or add 2240 approval.
        galaxy->upLaws[static_cast<size_t>(law)][kLawStateWord] = 1;
        galaxy->upLaws[static_cast<size_t>(law)][kLawExpiryWord] = 2240;
        galaxy->upLaws[static_cast<size_t>(law)][kLawValueWord] = law == kLawFestival ? 5 : 3;
    }
    EXPECT_TRUE(colony->IsDavudiVizuzidPrison());
    EXPECT_TRUE(colony->IsDavudiVizuzidHeadquarters());
    ApprovalBreakdown parts;
    colony->CalcApproval(&parts);
    EXPECT_FLOAT_EQ(parts.misc, 5.0f);
    EXPECT_GT(colony->CalcTaxRevenue(), plainTax) << "the capital of commerce triples its tax";

    galaxy->upLaws[kLawPrisonPlanet][kLawValueWord] = 4;
    // The value word still names planet 3 here, so the state word alone switches the headquarters
    // off.
    galaxy->upLaws[kLawCouncilHeadquarters][kLawStateWord] = 2;
    EXPECT_FALSE(colony->IsDavudiVizuzidPrison()) << "the law names another planet";
    EXPECT_FALSE(colony->IsDavudiVizuzidHeadquarters()) << "a state word of 2 is not in force";
}

TEST_F(ColonyEconomy, TheCommerceCapitalLawTriplesTheTaxOfTheColonyItNamesAndNoOther) {
    // Two colonies founded the way the game founds them, one of them on planet 0.
    classPlanet* fifth = AddPlanet(5, 6, 6);
    classPlanet* first = AddPlanet(0, 2, 2);
    fifth->SetQuality(6);
    first->SetQuality(6);
    classColony* onFifth = galaxy->ColonizePlanet(fifth, 1, 5000);
    classColony* onFirst = galaxy->ColonizePlanet(first, 1, 5000);
    ASSERT_NE(onFifth, nullptr);
    ASSERT_NE(onFirst, nullptr);
    civ->taxRate = 50;
    // Both baselines are taken after the tax rate is set and before the law exists, so a later
    // difference comes from the law.
    const int32_t fifthTax = onFifth->CalcTaxRevenue();
    const int32_t firstTax = onFirst->CalcTaxRevenue();
    // Three times zero is still zero, so a colony without revenue could not show the effect.
    ASSERT_GT(fifthTax, 0);
    galaxy->year = 2230;
    galaxy->upLaws[kLawCommerceCapital][kLawStateWord] = 1;
    galaxy->upLaws[kLawCommerceCapital][kLawExpiryWord] = 2240;
    // The law moves from planet 5 to planet 0, and each colony is compared with its own baseline
    // both times. This also shows that 0 is a valid planet number and not a sign for no planet.
    for (const int32_t named : {5, 0}) {
        SCOPED_TRACE(named);
        galaxy->upLaws[kLawCommerceCapital][kLawValueWord] = named;
        EXPECT_EQ(onFifth->CalcTaxRevenue() > fifthTax, named == 5);
        EXPECT_EQ(onFirst->CalcTaxRevenue() > firstTax, named == 0);
    }
}
