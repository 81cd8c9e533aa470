// Government, parties and elections, and the alignment with its cost and names.
#include "TestSupport/CivTestSupport.h"
#include "TestSupport/PlanetTestSupport.h"

#include "Civs/Lease.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/CouncilLaws.h"
#include "Rules/PoliticalParty.h"

// Checks how a civilization's government sets its election dates, how an election shares out the
// seats, what a change of alignment costs and grants, and how pending technology effects reach its
// colonies. Government and alignment changes go through their setters, which also update treasury,
// leases, assigned abilities and planets. Elections and technology effects are steps the tests
// call themselves after setting the turn or the pending flag.
TEST_F(CivTest, GovernmentSchedulesElections) {
    Story();
    classCivilization& civ = Civ(3);
    galaxy->turn = 10;
    civ.SetGovernment(2);
    // The new government's first election is due on the next turn, 10 + 1.
    EXPECT_EQ(civ.nextElectionTurn, 11);
    EXPECT_EQ(StoryKinds(), std::vector<int32_t>{14});
    civ.SetGovernment(2);
    EXPECT_EQ(StoryKinds().size(), 1u) << "the same government changes nothing";
    // With the law in force its value, 0, replaces the requested 3. Government 0 holds no
    // elections, which the date -1 stands for.
    galaxy->upLaws[kLawUniformGovernment][kLawStateWord] = 1;
    galaxy->upLaws[kLawUniformGovernment][kLawValueWord] = 0;
    civ.SetGovernment(3);
    EXPECT_EQ(civ.government, 0) << "the council's law sets the government";
    EXPECT_EQ(civ.nextElectionTurn, -1);
}

TEST_F(CivTest, ElectionsComeEveryTwentyFiveTurns) {
    classPoliticalPartyType* own = galaxy->FindOrCreatePoliticalParty("Guild");
    classPoliticalPartyType* rival = galaxy->FindOrCreatePoliticalParty("Crown");
    galaxy->FindOrCreatePoliticalParty("Free Ports");
    galaxy->LinkOpposingParties();
    // The opposing pair is fixed by hand after the general linking, so the test knows which party
    // faces the civilization's own.
    own->opposingId = rival->id;
    rival->opposingId = own->id;
    classCivilization& civ = Civ(4);
    civ.politicalPartyID = own->id;
    civ.InitPoliticalParty();
    Colony(2, 4, 100000);
    galaxy->colonies[2]->approval = 80;
    SeedRuntimeRandom(7);
    // The turns are 25 apart, so each election after the first falls on the very turn the one
    // before it scheduled.
    for (int32_t turn : {30, 55, 80}) {
        galaxy->turn = turn;
        civ.RunElection();
        EXPECT_EQ(civ.nextElectionTurn, turn + 25);
        int32_t seats = 0;
        for (int32_t id = 0; id < 3; ++id) {
            // A negative share counts as no seats, so it cannot lower the sum.
            seats += std::max(civ.governmentRecord.GetShare(id), 0);
        }
        EXPECT_EQ(seats, 100) << "every seat is given out";
        EXPECT_NE(civ.GetPoliticalPartyID(), -1);
    }
}

TEST_F(CivTest, AlignmentCostsAndLeases) {
    // The price depends on how far the score is from the wanted kind. Good is free at 61, costs
    // 2500 at 50 and 10000 at 49; evil runs the other way, free at 39 and 10000 at 51.
    struct Case {
        int32_t score;
        int32_t kind;
        int32_t cost;
    } cases[] = {{61, 0, 0}, {50, 0, 2500}, {49, 0, 10000}, {50, 1, 0},    {61, 1, 2500},
                 {39, 2, 0}, {45, 2, 2500}, {51, 2, 10000}, {20, 0, 10000}};
    classCivilization& civ = Civ(2);
    for (const Case& c : cases) {
        civ.alignmentScore = c.score;
        EXPECT_EQ(civ.GetAlignmentChangeCost(c.kind), c.cost) << c.score << " " << c.kind;
    }
    civ.alignmentScore = 20;
    civ.treasury = 4000;
    // Good costs 10000 at score 20. The treasury pays its 4000 and the missing 6000 becomes a
    // lease of 10 a turn for 600 turns.
    civ.SetAlignment(kAlignmentGood, true);
    EXPECT_EQ(civ.treasury, 0);
    auto* plan = static_cast<classLease*>(civ.GetLeases());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->initialCost, 6000);
    EXPECT_EQ(plan->paymentPerTurn, 10);
    EXPECT_EQ(plan->turnsLeft, 600);
    // The choice also moves the score to the far end of the scale, so the score must be set again
    // before the next case.
    EXPECT_EQ(civ.alignmentScore, 100);
    EXPECT_EQ(civ.alignmentKind, kAlignmentGood);
    EXPECT_EQ(civ.assignedAbilities[kAbilityLoyalty], 10);

    civ.alignmentScore = 50;
    civ.treasury = 100;
    civ.SetAlignment(kAlignmentNeutral, true);
    EXPECT_EQ(civ.treasury, 100) << "neutral at 50 costs nothing";
    EXPECT_EQ(civ.assignedAbilities[kAbilityMorale], 15);
    EXPECT_EQ(civ.assignedAbilities[kAbilityInterestRates], 25);

    civ.SetAlignmentScore(150);
    EXPECT_EQ(civ.alignmentScore, 100);
    // The score is held between 0 and 100: 100 - 130 gives 0, not -30.
    civ.AddAlignmentScore(-130);
    EXPECT_EQ(civ.alignmentScore, 0);
}

TEST_F(CivTest, ResolvedAlignmentAndItsWords) {
    classCivilization& civ = Civ(2);
    struct Case {
        int32_t score;
        int32_t resolved;
    } cases[] = {{61, kAlignmentGood}, {60, kAlignmentNeutral}, {40, kAlignmentNeutral}, {39, kAlignmentEvil}};
    for (const Case& c : cases) {
        civ.alignmentScore = c.score;
        // With true an undecided civilization is judged by its score: good above 60, evil below
        // 40, neutral between with both ends included. With false only the choice made counts.
        EXPECT_EQ(civ.GetAlignment(true), c.resolved) << c.score;
        EXPECT_EQ(civ.GetAlignment(false), kAlignmentUndecided);
    }
    std::string icon;
    // The score is still 39 from the last case, yet the icon is the undecided one because no
    // choice was made.
    civ.GetEthicsIcon(icon, false);
    EXPECT_EQ(icon, ".\\gfx\\ethics\\Undecided_Large.png");
    civ.alignmentKind = kAlignmentEvil;
    civ.GetEthicsIcon(icon, true);
    EXPECT_EQ(icon, ".\\gfx\\ethics\\ethic_evil_large.png");
}

TEST_F(PlanetTest, ChoosingNeutralReappliesTerraformingToEveryOwnColony) {
    classCivilization* civ = AddCiv(1);
    classPlanet* own = AddSurfacePlanet(0, 9, 1);
    classPlanet* foreign = AddSurfacePlanet(1, 9, 2);
    // Counts the map notifications for one planet; they serve as the visible trace of its surface
    // being terraformed.
    auto notified = [&](const classPlanet* planet) {
        int32_t count = 0;
        for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
            count += call.object == planet ? 1 : 0;
        }
        return count;
    };
    // Building the planets may already have notified the map, so only the increase after each
    // choice is compared.
    const int32_t ownBefore = notified(own);
    const int32_t foreignBefore = notified(foreign);
    civ->SetAlignment(kAlignmentGood, false);
    EXPECT_EQ(notified(own), ownBefore) << "only the neutral choice re-terraforms";
    civ->SetAlignment(kAlignmentNeutral, false);
    EXPECT_EQ(notified(own), ownBefore + 1) << "the own colony's surface took the terraforming level again";
    EXPECT_EQ(notified(foreign), foreignBefore);
}

// The start of the turn's technology step while effects are held back: every enhancing improvement
// whose technology the civilization knows is queued on its own colonies' tiles of that level (a
// colony that enhances on its own); one of an unknown technology is not, another civilization's
// colony is left alone, and a second pass with the flag set again keeps the projects under way.
TEST_F(PlanetTest, HeldBackTechnologyEffectsQueueTheKnownEnhancementsOnOwnColonies) {
    LoadImprovements(ImprovementXml("Soil", "<Cost>20</Cost><EnhanceLevel>1</EnhanceLevel><TechRequirementID>0"
                                            "</TechRequirementID>") +
                     ImprovementXml("Dome", "<Cost>40</Cost><EnhanceLevel>2</EnhanceLevel><TechRequirementID>1"
                                            "</TechRequirementID>"));
    classCivilization* civ = AddCiv(1);
    CTechTree* tree = galaxy->FindOrAddGameTechTree("EnhanceTree");
    civ->techTree = tree;
    // Room for the progress of technologies 0 and 1, the two the improvements require.
    civ->ResizeTechProgress(2);
    classPlanet* own = AddSurfacePlanet(0, 9, 1);
    classPlanet* foreign = AddSurfacePlanet(1, 9, 2);
    for (classPlanet* planet : {own, foreign}) {
        CPlanetSurface* surface = planet->GetSurface();
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                // All tiles are first set to level 0, so the three raised below are the only ones
                // an enhancement can match.
                surface->SetTileLevel({x, y}, 0);
            }
        }
        surface->SetTileLevel({0, 1}, 1);
        surface->SetTileLevel({1, 1}, 1);
        surface->SetTileLevel({2, 1}, 2);
        // The foreign colony enhances on its own too, so its empty queue below can only come from
        // its owner.
        galaxy->colonies[static_cast<size_t>(planet->GetId())]->autoEnhance = 1;
    }
    civ->techsChanged = 0;
    civ->ApplyPendingTechEffects();
    EXPECT_EQ(own->GetSurface()->GetQueueLength(), 0) << "nothing held back";

    civ->techsChanged = 1;
    civ->ApplyPendingTechEffects();
    EXPECT_EQ(civ->techsChanged, 0);
    CPlanetSurface* surface = own->GetSurface();
    ASSERT_EQ(surface->GetQueueLength(), 2) << "the two level-1 tiles; the dome's technology is unknown";
    EXPECT_EQ(surface->FindQueuedAt({2, 1}), nullptr);
    EXPECT_EQ(foreign->GetSurface()->GetQueueLength(), 0);
    IPlanetImprovement* first = surface->GetCurrentConstruction();
    ASSERT_NE(first, nullptr);
    // 7 of the cost of 20 leaves the project unfinished and marks it: a second pass that rebuilt
    // the queue would lose the progress.
    surface->AddProduction(7);

    civ->techsChanged = 1;
    civ->ApplyPendingTechEffects();
    EXPECT_EQ(surface->GetQueueLength(), 2);
    EXPECT_EQ(surface->GetCurrentConstruction(), first);
    EXPECT_EQ(first->GetProgress(), 7);
}
