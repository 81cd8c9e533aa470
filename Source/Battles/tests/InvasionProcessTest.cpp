// The planetary invasion on real planets, colonies, civilizations and ships: the rounds and their
// three outcomes, what each does to the planet, the ship and the messages, the tactic's bonus and
// penalties, the stalemate that ends, and an invasion between computer players run from the
// ship's own order without any screen.
#include "Battles/InvasionProcess.h"
#include "Foundation/RuntimeRandom.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Planets/PlanetSurface.h"
#include "Rules/InvasionTactic.h"
#include "Ships/Fleet.h"
#include "Turn/StoryGenerator.h"

#include <gtest/gtest.h>

namespace {
// Every test starts from one planet of civilization 2, with 40 people and 50 approval, facing
// civilization 1 as the invader. The current player is 1, so a process has a human side and waits
// after its first update; tests use that pause to fix the numbers and then call Kill, which fights
// the rounds and applies the outcome. In each round a side loses 10 times the other side's
// strength.
class InvasionTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        invader = AddCiv(1);
        defenderCiv = AddCiv(2);
        planet = AddSurfacePlanet(0, 9, 2);
        planet->SetName("Oru");
        colony = planet->GetColony();
        colony->population = 40;
        colony->approval = 50;
        galaxy->storyGenerator = new CStoryGenerator();
        g_currentPlayer = 1;
    }
    void TearDown() override {
        // The generator was allocated in SetUp, so it is deleted and its pointer cleared here,
        // before the base class tears down the galaxy that points to it.
        delete galaxy->storyGenerator;
        galaxy->storyGenerator = nullptr;
        PlanetTest::TearDown();
    }

    classStarShip* TroopShip(int32_t troops, int32_t owner = 1) {
        classStarShip* ship = AddShip(owner, 2, 2);
        // The ability bit marks the ship as a troop carrier, and nCargo is then the number of
        // soldiers it lands.
        ship->nAbilities |= kShipAbilityTroops;
        ship->nCargo = troops;
        return ship;
    }

    // A process set up for a human attacker (so it waits), with the strengths and troops given.
    std::unique_ptr<CInvasionProcess> Prepared(classStarShip* ship, int32_t attack, int32_t defense, int32_t attackers,
                                               int32_t defenders, classInvasionTactic* tactic = nullptr) {
        auto process = std::make_unique<CInvasionProcess>(planet, ship, tactic);
        // The first update fills in strengths and troops itself, so the fixed numbers can only be
        // written after it. It also needs a populated planet: an empty one is resolved at once and
        // the check below would fail.
        process->OnUpdate(0);
        EXPECT_FALSE(process->IsDead()) << "a human side waits for the screen";
        process->Attacker().strength = attack;
        process->Defender().strength = defense;
        process->Attacker().troopsAtStart = process->Attacker().troopsNow = attackers;
        process->Defender().troopsAtStart = process->Defender().troopsNow = defenders;
        return process;
    }

    classCivilization* invader = nullptr;
    classCivilization* defenderCiv = nullptr;
    classPlanet* planet = nullptr;
    // This is the colony as it stood at set-up. Tests that change the planet's owner fetch it
    // again through the planet.
    classColony* colony = nullptr;
};
} // namespace

TEST_F(InvasionTest, ThePlanetIsTakenWithTheWinnersOvershoot) {
    classStarShip* ship = TroopShip(50);
    auto process = Prepared(ship, 3, 2, 50, 40);
    process->Kill();
    // Two rounds: attackers 50 - 20 - 20 = 10, defenders 40 - 30 - 30 = -20; 10 + 20 land.
    EXPECT_EQ(process->GetAttacker().troopsNow, 30);
    EXPECT_EQ(process->GetDefender().troopsNow, 0);
    EXPECT_EQ(process->GetStoryCode(), kStoryInvasionSucceeded);
    EXPECT_EQ(planet->GetOwner(), 1);
    EXPECT_EQ(planet->GetPopulation(), 30);
    // A successful invasion leaves no invasion turn on the colony, unlike a tie, which records the
    // current turn.
    EXPECT_EQ(planet->GetColony()->lastInvasionTurn, -1);
    EXPECT_TRUE(ship->IsDestroyed()) << "a lone troop ship lands and is gone";
    ASSERT_FALSE(invader->messageHistory.Empty());
    EXPECT_EQ(invader->messageHistory.Back().type, 37) << "the current player took it";
    ASSERT_FALSE(defenderCiv->messageHistory.Empty());
    EXPECT_EQ(defenderCiv->messageHistory.Back().objectId, planet->GetId());
    ASSERT_GT(galaxy->storyGenerator->GetEventCount(), 0);
    const CStoryEvent* story = galaxy->storyGenerator->GetLastEvent();
    EXPECT_EQ(story->GetStoryId(), kStoryInvasionSucceeded);
    EXPECT_EQ(story->GetPlayer(0), 1);
    EXPECT_EQ(story->GetPlayer(1), 2);
    // The first four numbers are the troops before and after: 50 attackers of whom 30 remain, then
    // 40 defenders of whom none do.
    EXPECT_EQ(story->GetNumbers(), (std::vector<int32_t>{50, 30, 40, 0, 50}));
    EXPECT_EQ(story->GetText(0), "Oru");
    bool noticed = false;
    for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
        noticed = noticed || (call.code == 1039 && call.object == planet);
    }
    EXPECT_TRUE(noticed) << "the map redraws the captured planet";

    // A second Kill on the finished process must not fight or land again, or the population would
    // move away from 30.
    process->Kill();
    EXPECT_EQ(planet->GetPopulation(), 30) << "the outcome is applied once";
}

TEST_F(InvasionTest, ATieKeepsTheOwnerAndRefillsAnEmptiedPlanet) {
    classStarShip* ship = TroopShip(20);
    auto process = Prepared(ship, 1, 1, 20, 40);
    // Prepared ran with 40 people, and now both sides are set to 20. At strength 1 each round
    // costs 10 a side, so 20 - 10 - 10 = 0 for both in the second round, and a tie goes to the
    // owner.
    colony->population = 20;
    process->Defender().troopsAtStart = process->Defender().troopsNow = 20;
    process->Kill();
    EXPECT_EQ(process->GetStoryCode(), kStoryInvasionTied);
    EXPECT_EQ(process->GetAttacker().troopsNow, 0);
    EXPECT_EQ(process->GetDefender().troopsNow, 0);
    EXPECT_EQ(planet->GetOwner(), 2);
    EXPECT_EQ(planet->GetPopulation(), 10) << "an emptied planet keeps 10";
    EXPECT_EQ(colony->lastInvader, 1);
    EXPECT_EQ(colony->lastInvasionTurn, galaxy->turn);
    EXPECT_TRUE(ship->IsDestroyed()) << "lost or not, a lone troop ship is spent";
}

TEST_F(InvasionTest, RepelledInvadersCostTheDefendersTheirDead) {
    classStarShip* ship = TroopShip(10);
    auto process = Prepared(ship, 1, 3, 10, 40);
    process->Kill();
    // One round: attackers 10 - 30 = -20, defenders 40 - 10 = 30; 30 + 20 capped at 40.
    EXPECT_EQ(process->GetStoryCode(), kStoryInvasionFailed);
    EXPECT_EQ(process->GetDefender().troopsNow, 40);
    EXPECT_EQ(planet->GetOwner(), 2);
    // The planet loses only the difference between the defenders' start and end. Here the added
    // overshoot makes up all 10 dead, so 40 - (40 - 40) leaves the population as it was.
    EXPECT_EQ(planet->GetPopulation(), 40);
    EXPECT_EQ(invader->messageHistory.Back().type, 36);
}

TEST_F(InvasionTest, SidesThatCannotHurtEachOtherEndWithTheDefendersHolding) {
    classStarShip* ship = TroopShip(50);
    // With strength 0 on both sides each round costs 10 x 0 = 0, so the troop numbers can never
    // end the fight. Kill must still return, and it does so with the attackers set to 0 although
    // no volley hit them.
    auto process = Prepared(ship, 0, 0, 50, 40);
    process->Kill();
    EXPECT_EQ(process->GetStoryCode(), kStoryInvasionFailed);
    EXPECT_EQ(planet->GetOwner(), 2);
    EXPECT_EQ(process->GetAttacker().troopsNow, 0);
}

TEST_F(InvasionTest, AFleetBringsItsTroopShipsCargoAndLandsThroughThem) {
    CFleet* fleet = AddShip<CFleet>(1, 2, 2);
    fleet->nAbilities |= kShipAbilityFleet;
    fleet->nFleetID = 9;
    fleet->SetActive(1);
    classShipTypes* transport = MakeDesign(0);
    transport->currentStats.carryingCapacity = 30;
    std::vector<classStarShip*> carriers;
    for (int32_t i = 0; i < 2; ++i) {
        classStarShip* carrier = AddShip(1, 2, 2);
        GiveDesign(carrier, transport);
        carrier->nAbilities |= kShipAbilityTroops;
        carrier->nCargo = 30;
        carriers.push_back(carrier);
    }
    classStarShip* escort = AddShip(1, 2, 2, 5);
    classStarShip* second = AddShip(1, 2, 2, 5);
    // The carriers sit between two unarmed-with-troops escorts, so the landing has to pick members
    // by their troops and not by their place in the fleet.
    for (classStarShip* member : {escort, carriers[0], carriers[1], second}) {
        ASSERT_EQ(fleet->AddShip(member, 1, 1), 1);
    }

    // Prepared is not used here because it would overwrite the attackers' starting troops, and the
    // sum taken from the fleet's members is part of what is tested.
    auto process = std::make_unique<CInvasionProcess>(planet, fleet, nullptr);
    process->OnUpdate(0);
    EXPECT_EQ(process->GetAttacker().troopsAtStart, 60) << "both troop ships' cargo";
    process->Attacker().strength = 3;
    process->Defender().strength = 2;
    process->Defender().troopsAtStart = process->Defender().troopsNow = 40;
    process->Kill();
    // Two rounds: attackers 60 - 20 - 20 = 20, defenders 40 - 30 - 30 = -20, so 40 are left and
    // 20 were lost. The fleet keeps the first carrier (30 of the 60 stay within 60 - 20) and lands
    // the second's 30, less the 20 lost.
    EXPECT_EQ(process->GetAttacker().troopsNow, 40);
    EXPECT_EQ(planet->GetOwner(), 1);
    EXPECT_EQ(planet->GetPopulation(), 10);
    EXPECT_FALSE(fleet->IsDestroyed()) << "a fleet that keeps two members stays";
    EXPECT_FALSE(carriers[0]->IsDestroyed());
    EXPECT_EQ(carriers[0]->nCargo, 30);
    EXPECT_TRUE(carriers[1]->IsDestroyed()) << "the carrier that landed is spent";
    EXPECT_EQ(fleet->GetMemberCount(), 3u);
    EXPECT_EQ(fleet->GetTotalTroops(), 30);
    // The member list is emptied by hand before teardown, so the fleet no longer refers to its
    // ships when the galaxy goes.
    fleet->vecMembers.clear();
}

TEST_F(InvasionTest, ConvertingTacticsTurnDisaffectedDefenders) {
    classInvasionTactic tactic;
    tactic.bonusType = 5;
    tactic.bonusValueMin = 20;
    // No seed is set, yet the value is expected to be exactly 20, so the draw must leave out the
    // maximum of 21.
    tactic.bonusValueMax = 21;
    colony->population = 10;
    // The converted troops are worked out in the first update, so the process is built directly
    // and its own numbers are read: 5 + 1 = 6 attackers against 10 - 1 = 9 defenders.
    CInvasionProcess process(planet, TroopShip(5), &tactic);
    process.OnUpdate(0);
    EXPECT_EQ(process.GetTacticValue(), 20u);
    // 20 percent of 10 x (100 - 50) / 100 = 1.
    EXPECT_EQ(process.GetAttacker().troopsGained, 1);
    EXPECT_EQ(process.GetAttacker().troopsAtStart, 6);
    EXPECT_EQ(process.GetDefender().troopsAtStart, 9);
    // This ends the waiting process while the tactic it was given still exists. The strengths were
    // not fixed, so nothing is checked about who wins.
    process.Kill();
}

TEST_F(InvasionTest, PenaltyMaximaOfZeroOrLessTakeNothing) {
    struct Case {
        int32_t quality;
        int32_t improvements;
        int32_t influence;
    };
    // Zero and negative maxima must both mean no penalty. A negative one must neither reach the
    // random draw as a range nor turn into a gain.
    for (const Case& c : {Case{0, 0, 0}, Case{-3, -1, -7}}) {
        classInvasionTactic tactic;
        tactic.planetQualityPenaltyMax = c.quality;
        tactic.improvementPenaltyMax = c.improvements;
        tactic.influencePenaltyMax = c.influence;
        planet->SetBaseInfluence(40);
        const int32_t quality = planet->GetQuality();
        const int32_t improvements = planet->CountImprovements();
        auto process = Prepared(TroopShip(50), 3, 2, 50, 40, &tactic);
        process->Kill();
        EXPECT_EQ(planet->GetOwner(), 1);
        EXPECT_EQ(planet->GetQuality(), quality);
        EXPECT_EQ(planet->CountImprovements(), improvements);
        EXPECT_EQ(planet->GetBaseInfluence(), 40);
        // The planet goes back to civilization 2 with 40 people, since the next pass needs an
        // enemy owner and a population that keeps the process waiting.
        planet->Conquer(2, 0);
        planet->GetColony()->population = 40;
    }
}

TEST_F(InvasionTest, ATakenPlanetPaysTheTacticsPenaltiesAndTheInvaderItsCost) {
    classInvasionTactic tactic;
    tactic.cost = 300;
    tactic.planetQualityPenaltyMax = 100;
    tactic.influencePenaltyMax = 1000;
    invader->treasury = 1000;
    planet->SetBaseInfluence(50);
    auto process = Prepared(TroopShip(50), 3, 2, 50, 40, &tactic);
    process->Kill();
    EXPECT_EQ(invader->treasury, 700);
    // Even a maximum penalty of 100 must leave a quality of at least 1.
    EXPECT_GE(planet->GetQuality(), 1);
    // The loss is a percentage held to 99, whatever the tactic's maximum. At 99 the integer
    // division gives 50 - 50 x 99 / 100 = 50 - 49 = 1, so some influence remains.
    EXPECT_LE(process->GetInfluenceLost(), 99);
    EXPECT_EQ(planet->GetBaseInfluence(), 50 - 50 * process->GetInfluenceLost() / 100);
}

TEST_F(InvasionTest, TheTilesOfTheImprovementsATacticDestroysAreReported) {
    LoadImprovements(ImprovementXml("Farm"));
    CPlanetSurface* surface = planet->GetSurface();
    ASSERT_NE(surface, nullptr);
    classInvasionTactic tactic;
    tactic.improvementPenaltyMax = 100;
    int32_t destroyedAtAll = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        for (int32_t x = 0; x < 4; ++x) {
            // Only tiles razed in an earlier pass are built again, so each invasion starts with
            // all four tiles of the row occupied.
            if (surface->GetImprovement(x, 0) == nullptr) {
                CoreRef<IPlanetImprovement> farm = Make("Farm");
                surface->SetImprovementAt({x, 0}, farm.Get(), kImprovementBuilt);
            }
        }
        // Seeding right before the invasion makes each of the six passes repeatable. A single pass
        // may raze nothing, so only the total over all of them is required to be above zero.
        SeedRuntimeRandom(seed);
        auto process = Prepared(TroopShip(50), 3, 2, 50, 40, &tactic);
        process->Kill();
        const auto& tiles = process->GetDestroyedTiles();
        EXPECT_EQ(static_cast<int32_t>(tiles.size()), process->GetImprovementsDestroyed()) << seed;
        EXPECT_EQ(tiles.size(), process->GetDestroyedImprovements().size());
        for (const auto& [x, y] : tiles) {
            EXPECT_EQ(y, 0) << "only built tiles are listed";
            EXPECT_LT(x, 4);
            EXPECT_EQ(surface->GetImprovement(x, y), nullptr) << "the tile is empty now";
        }
        destroyedAtAll += static_cast<int32_t>(tiles.size());
        planet->Conquer(2, 0);
        planet->GetColony()->population = 40;
    }
    EXPECT_GT(destroyedAtAll, 0) << "some of six invasions razed a farm";
}

TEST_F(InvasionTest, ComputerPlayersInvadeThroughTheShipsOwnOrder) {
    // This value lies outside the civilization slots, so neither side is the current player and
    // the invasion runs to its end inside InvadePlanet.
    g_currentPlayer = kMaxCivs;
    SeedRuntimeRandom(77);
    classStarShip* ship = TroopShip(500);
    ship->InvadePlanet(planet);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(planet->GetOwner(), 1) << "500 troops against 40";
    EXPECT_EQ(galaxy->storyGenerator->GetLastEvent()->GetStoryId(), kStoryInvasionSucceeded);

    // The same seed draws the same invasion.
    const int32_t population = planet->GetPopulation();
    // Owner and population are put back and the seed is set again before the second order, because
    // the draws must start from the same state to give the same result.
    planet->Conquer(2, 0);
    planet->GetColony()->population = 40;
    SeedRuntimeRandom(77);
    classStarShip* again = TroopShip(500);
    again->InvadePlanet(planet);
    EXPECT_EQ(planet->GetPopulation(), population);
}

TEST_F(InvasionTest, AnEmptyPlanetIsResolvedAtOnceEvenWithAHumanSide) {
    colony->population = 0;
    CInvasionProcess process(planet, TroopShip(5), nullptr);
    process.OnUpdate(0);
    EXPECT_TRUE(process.IsDead());
    // One round is fought even against nobody: 5 - 10 x defence against 0 - 10 x attack.
    const int32_t attackersLeft = 5 - 10 * process.GetDefender().strength;
    const int32_t defendersLeft = -10 * process.GetAttacker().strength;
    // The comparison is strict because equal remainders are a tie, which leaves the owner in place
    // with the refill of 10.
    if (attackersLeft > defendersLeft) {
        EXPECT_EQ(planet->GetOwner(), 1);
        EXPECT_EQ(planet->GetPopulation(), std::min(attackersLeft - defendersLeft, 5));
    } else {
        EXPECT_EQ(planet->GetOwner(), 2);
        EXPECT_EQ(planet->GetPopulation(), 10);
    }
}

TEST_F(InvasionTest, TheFirstRoundIsFoughtEvenWhenOneSideHasNobody) {
    struct Case {
        const char* what;
        int32_t attack, defense, attackers, defenders;
        int32_t storyCode, owner, population;
    };
    const Case cases[] = {
        // 10 - 30 = -20 against 0 - 10 = -10: the defenders win the volley and keep an emptied planet.
        {"an empty planet repels a weak landing", 1, 3, 10, 0, kStoryInvasionFailed, 2, 10},
        // 15 - 20 = -5 against 0 - 30 = -30: taken, the winner's 25 capped at the 15 that came.
        {"an empty planet falls to a strong one", 3, 2, 15, 0, kStoryInvasionSucceeded, 1, 15},
        // 0 - 20 = -20 against 40 - 30 = 10: the empty hold still costs the defenders 30 - 40 = 10.
        {"an empty troop hold still fires once", 3, 2, 0, 40, kStoryInvasionFailed, 2, 30},
    };
    // The fixture's planet already has id 0, so the added planets count from 1.
    int32_t planetId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        planet = AddSurfacePlanet(planetId++, 9, 2);
        // The planet is populated while Prepared runs, as an empty one would be resolved before
        // the numbers could be fixed. The case's own population is set afterwards.
        planet->GetColony()->population = 40;
        auto process = Prepared(TroopShip(c.attackers), c.attack, c.defense, c.attackers, c.defenders);
        planet->GetColony()->population = c.defenders;
        process->Kill();
        EXPECT_EQ(process->GetStoryCode(), c.storyCode);
        EXPECT_EQ(planet->GetOwner(), c.owner);
        EXPECT_EQ(planet->GetPopulation(), c.population);
    }
}

TEST_F(InvasionTest, ATakenStarportIsRefreshedInTheListWhenTheCurrentPlayerWinsOrLosesIt) {
    // The planet's own change of owner refreshes its entry as well; the starport adds one refresh.
    auto refreshesOfInvasion = [&](int32_t currentPlayer, int32_t starport) {
        // Every call after the first finds the planet taken by the one before, so it is handed
        // back first.
        if (planet->GetOwner() != 2) {
            planet->Conquer(2, 0);
        }
        colony = planet->GetColony();
        colony->population = 40;
        colony->hasStarport = starport;
        g_currentPlayer = currentPlayer;
        // The recorded calls are cleared after the planet is handed back, so refreshes caused by
        // that change are not counted.
        hooks.calls.clear();
        auto process = Prepared(TroopShip(50), 3, 2, 50, 40);
        process->Kill();
        EXPECT_EQ(planet->GetOwner(), 1);
        return hooks.CallsNamed("UpdatePlanetInPlanetShipList").size();
    };
    // Player 1 wins the planet and player 2 loses it. The count without a starport is the
    // baseline, so the test does not depend on how many refreshes the change of owner makes.
    for (int32_t currentPlayer : {1, 2}) {
        const size_t without = refreshesOfInvasion(currentPlayer, 0);
        EXPECT_EQ(refreshesOfInvasion(currentPlayer, 1), without + 1) << currentPlayer;
    }
}
