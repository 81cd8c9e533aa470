// The capital, colonisation by class, elimination with its ships and agents, and the searches
// (invasion tactics, squadron size).
#include "TestSupport/CivTestSupport.h"

#include "Planets/Agent.h"
#include "Ships/Fleet.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/InvasionTactic.h"
#include "Rules/ShipTypes.h"

// Exercises a civilization against a small galaxy built by the CivTest fixture: finding the
// capital, opening planet classes, falling or surrendering, choosing invasion tactics and
// searching by distance. The tests place civilizations, planets, ships and stars by hand in
// numbered slots, call one method and read the result back from the objects, the galaxy or the
// recorded interface calls. Set-up order matters, because ability totals, sectors and indexed
// improvements are read from stored state that has to be filled first. Several tests reuse one
// civilization across steps, so a later expectation depends on the values left by the earlier
// ones.
TEST_F(CivTest, CapitalIsFoundByNameInAnyCase) {
    classCivilization& civ = Civ(1);
    // The stored name differs from the planet's in case alone, and a colony with a lower id comes
    // first. Falling back to the first planet would give id 4, so getting id 9 shows that the name
    // was matched.
    civ.homeworld = "VELAR";
    Colony(4, 1, 100, "Outpost");
    classPlanet& velar = Colony(9, 1, 100, "Velar");
    EXPECT_EQ(civ.GetCapitalPlanet(0), &velar);
    EXPECT_EQ(civ.capitalPlanet, &velar);

    // "Lost" matches neither colony, so the planet with the lower id, 6, is taken. The call also
    // rewrites homeworld to that planet's name, which means a later lookup by name finds the same
    // planet.
    classCivilization& other = Civ(2);
    other.homeworld = "Lost";
    classPlanet& first = Colony(6, 2, 100, "First");
    Colony(7, 2, 100, "Second");
    EXPECT_EQ(other.GetCapitalPlanet(0), &first) << "without the name the first planet becomes the capital";
    EXPECT_EQ(other.homeworld, "First");
    EXPECT_EQ(Civ(3).GetCapitalPlanet(0), nullptr);
}

TEST_F(CivTest, ColonisationReadsTheAssignedValuesOnly) {
    classCivilization& civ = Civ(1);
    auto* toxic = new classPlanet;
    toxic->SetType(kPlanetToxic);
    galaxy->planets[1] = toxic;
    // Raises the total for ability 33 through the inherent part and leaves the assigned part at
    // zero. RecalcAbility puts the 5 into the total, so a check reading totals would wrongly open
    // the toxic class.
    civ.inherentAbilities[33] = 5;
    civ.RecalcAbility(33);
    EXPECT_FALSE(civ.CanColonizePlanet(toxic, 0)) << "a total from other parts does not open the class";
    EXPECT_EQ(civ.GetColonizationLevel(kPlanetToxic), 2);
    civ.assignedAbilities[33] = 1;
    EXPECT_TRUE(civ.CanColonizePlanet(toxic, 0));
    // A null planet is refused even though the assigned value has just opened the toxic class. The
    // second argument is 1 here, yet the count of one message box further down shows that this
    // refusal queues none.
    EXPECT_FALSE(civ.CanColonizePlanet(nullptr, 1));

    auto* barren = new classPlanet;
    barren->SetType(kPlanetBarren);
    galaxy->planets[2] = barren;
    // With 1 as the second argument a refusal also tells the player. The toxic checks above passed
    // 0, so the single recorded box belongs to this call.
    EXPECT_FALSE(civ.CanColonizePlanet(barren, 1));
    EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt").size(), 1u) << "the player is told why";
    // The inherent part is written without a RecalcAbility call, so the stored total need not show
    // it when the bonus is read. Barren then gives half, a normal planet gives the full 1.0 and
    // type 0 gives nothing.
    civ.inherentAbilities[34] = 1;
    EXPECT_FLOAT_EQ(civ.GetHabitabilityBonus(kPlanetBarren), 0.5f);
    EXPECT_FLOAT_EQ(civ.GetHabitabilityBonus(kPlanetNormal), 1.0f);
    EXPECT_FLOAT_EQ(civ.GetHabitabilityBonus(0), 0.0f);
}

// Checks the plan alone: PlanShipHandout sorts ships into refuge batches, pirates and doomed, and
// the test moves no ship. Five ships give uneven divisions, which shows where the remainder goes.
TEST_F(CivTest, ShipsOfAFallenCivilizationSeekRefuge) {
    classCivilization& civ = Civ(5);
    std::vector<classStarShip*> armed;
    for (int32_t i = 0; i < 5; ++i) {
        armed.push_back(&Ship(5, 10));
    }
    struct Case {
        int32_t alignment;
        std::vector<int32_t> refuges;
        bool pirates;
        std::vector<size_t> batches;
        size_t toPirates;
        size_t doomed;
    } cases[] = {
        {kAlignmentGood, {1, 2}, false, {2, 2, 1}, 0, 0},
        {kAlignmentGood, {}, true, {}, 5, 0},
        {kAlignmentGood, {}, false, {}, 0, 5},
        {kAlignmentNeutral, {1, 2}, true, {1, 1, 1}, 2, 0},
        {kAlignmentNeutral, {}, false, {}, 0, 5},
        {kAlignmentEvil, {1}, true, {}, 5, 0},
    };
    // For a good civilization with two refuges, 5 / 2 gives batches of 2, 2 and a last one of 1. A
    // neutral one first gives 5 / 2 = 2 ships to the pirates, and the other 3 go out in batches of
    // 3 / 2 = 1. An evil one sends all five to the pirates although a refuge exists. With neither
    // refuge nor pirates the ships are doomed.
    for (const Case& c : cases) {
        const ShipHandout plan = civ.PlanShipHandout(armed, c.refuges, c.alignment, c.pirates);
        std::vector<size_t> batches;
        size_t handed = 0;
        // Batches are kept in the order they are dealt, and two refuges can receive three of them,
        // so a slot may appear more than once. Code applying a plan has to add batches up by slot,
        // not expect one for each refuge.
        for (const auto& [slot, ships] : plan.refuges) {
            batches.push_back(ships.size());
            handed += ships.size();
        }
        EXPECT_EQ(batches, c.batches) << c.alignment;
        EXPECT_EQ(plan.pirates.size(), c.toPirates) << c.alignment;
        EXPECT_EQ(plan.doomed.size(), c.doomed) << c.alignment;
        EXPECT_EQ(handed + plan.pirates.size() + plan.doomed.size(), armed.size()) << "no ship is left behind";
    }
    // Integer division gives the pirates 1 / 2 = 0 ships, so the lone ship has to reach the
    // refuge. A batch size rounded down to zero would strand it.
    const ShipHandout one = civ.PlanShipHandout({armed[0]}, {3}, kAlignmentNeutral, true);
    ASSERT_EQ(one.refuges.size(), 1u) << "half of one ship is none for the pirates";
    EXPECT_TRUE(one.pirates.empty());
}

TEST_F(CivTest, EliminationHandsShipsOnAndClearsAgents) {
    galaxy->gameOptions[5] = 1;
    classCivilization& human = Civ(0);
    classCivilization& fallen = Civ(5);
    fallen.raceID = 4;
    fallen.alignmentKind = kAlignmentGood;
    classCivilization& refugeA = Civ(1);
    Civ(2);
    classCivilization& watched = Civ(9);
    // Civilizations 1 and 2 get raised relations and become the refuges. Slot 9 is left without
    // one, and it receives no ship: the 3 and 2 counted at the end already make up all five armed
    // ships.
    fallen.relations[1] = 7;
    fallen.relations[2] = 6;
    std::vector<classStarShip*> armed;
    for (int32_t i = 0; i < 5; ++i) {
        armed.push_back(&Ship(5, 10));
    }
    // Two of the armed ships fly in a fleet, and a ship of another civilization is after one.
    fallen.assignedAbilities[kAbilityLogistics] = 10;
    // The logistics total has to be brought up to date before ships join the fleet. The AddShip
    // results are asserted because the disbanding checks below would prove nothing with an empty
    // fleet.
    fallen.RecalcAbility(kAbilityLogistics);
    CFleet* fleet = galaxy->CreateFleet(Vec3{150.0f, 150.0f, 0.0f}, 5, -1);
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(fleet->AddShip(armed[0], 0, 0), 0);
    ASSERT_NE(fleet->AddShip(armed[1], 0, 0), 0);
    classStarShip& pursuer = Ship(9, 10);
    // The order is set directly and then asserted, so that its absence after the elimination is a
    // real change and not a target that was never accepted.
    pursuer.pTargetShip = armed[0];
    ASSERT_TRUE(pursuer.HasTargetObject(armed[0]));
    // Carries no weapons, so it stays out of the handout and is destroyed with its civilization.
    // That is why the owner counts add up to five and not six.
    classStarShip& colonyShip = Ship(5, 0, 0, kShipAbilityColony);
    // Agents of the fallen civilization on slots before and after its own.
    fallen.agentsOn[1] = 1;
    fallen.agentsOn[9] = 1;
    for (classCivilization* host : {&refugeA, &watched}) {
        auto agent = std::make_unique<classAgent>();
        agent->SetOwnerIndex(5);
        agent->SetTargetIndex(host->slotIndex);
        // An agent on foreign ground exists twice: the owner keeps one in placedAgents and the
        // host keeps its own in hostileAgents. The copy has to be made before the move, since the
        // pointer is empty afterwards. Elimination must clear both lists.
        fallen.AddPlacedAgent(std::make_unique<classAgent>(*agent));
        host->AddHostileAgent(std::move(agent));
    }
    // A mining base of the fallen civilization and one of a refuge.
    auto* fallenBase = new CAsteroidFieldMiningBase;
    fallenBase->SetOwner(5);
    galaxy->miningBases[0] = fallenBase;
    auto* keptBase = new CAsteroidFieldMiningBase;
    keptBase->SetOwner(1);
    galaxy->miningBases[1] = keptBase;
    // The checks after this call still read the destroyed mining base, fleet and colony ship
    // through old pointers. KillCivilization must therefore mark such objects as destroyed and
    // leave them allocated when it returns.
    fallen.KillCivilization();
    EXPECT_TRUE(fallen.IsDead());
    EXPECT_TRUE(fallenBase->IsDestroyed()) << "its mining bases go with it";
    EXPECT_FALSE(keptBase->IsDestroyed());
    int32_t toA = 0;
    int32_t toB = 0;
    for (classStarShip* ship : ships) {
        toA += ship->GetOwner() == 1 ? 1 : 0;
        toB += ship->GetOwner() == 2 ? 1 : 0;
    }
    // The first refuge receives the batches of 2 and 1 and the second the batch of 2, the same 2,
    // 2, 1 split that the plan gives for a good civilization.
    EXPECT_EQ(toA, 3);
    EXPECT_EQ(toB, 2) << "the second refuge, slot 2";
    EXPECT_TRUE(fleet->IsDestroyed()) << "the fleet is disbanded first";
    for (classStarShip* ship : armed) {
        EXPECT_FALSE(ship->IsInFleet()) << "a handed ship stays in no fleet of the dead civilization";
    }
    EXPECT_FALSE(pursuer.HasTargetObject(armed[0])) << "its orders end with the change of owner";
    EXPECT_TRUE(colonyShip.IsDestroyed());
    EXPECT_TRUE(refugeA.hostileAgents.empty());
    EXPECT_TRUE(watched.hostileAgents.empty()) << "whatever its slot";
    EXPECT_TRUE(fallen.placedAgents.empty());
    EXPECT_EQ(human.GetMessageHistoryCount(), 1);
    EXPECT_EQ(hooks.CallsNamed("QueueTitledMessageBox").size(), 1u);
}

// A surrender hands every planet over and kills the loser, with or without planets; the winner's
// territory share is counted again at once.
TEST_F(CivTest, ASurrenderKillsTheLoserAndCountsTheWinnersTerritoryAgain) {
    // The human takes no part in the surrender. It is present to receive the news, which is
    // checked both as a popup and as an entry in its message history.
    classCivilization& human = Civ(0);
    classCivilization& winner = Civ(1);
    classCivilization& loser = Civ(2);
    classPlanet& planet = Colony(4, 2, 100, "Kesh");
    winner.territoryShare = 99; // left from an earlier count
    // The winner is passed as a slot index, while surrenderedTo afterwards holds a pointer to that
    // civilization. The stale share of 99 set above must be replaced by a fresh count, here 0.
    loser.SurrenderTo(1);
    EXPECT_TRUE(loser.IsDead());
    EXPECT_EQ(loser.surrenderedTo, &winner);
    EXPECT_EQ(winner.acceptedSurrender, 1);
    EXPECT_EQ(planet.GetOwner(), 1);
    EXPECT_EQ(winner.territoryShare, 0) << "the zones of control give the winner no tile yet";
    EXPECT_EQ(hooks.CallsNamed("QueueCivilizationPopup").size(), 1u) << "the news";
    EXPECT_GE(human.GetMessageHistoryCount(), 1);
}

// Walks ChooseInvasionTactic through its fallbacks by changing one condition at a time. The
// tactics stay in the galaxy between the steps, so the order of the calls is part of the test.
TEST_F(CivTest, InvasionTacticNeedsAChoice) {
    classCivilization& civ = Civ(1);
    civ.treasury = 5000;
    classPlanet& planet = Colony(3, 2);
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 5, 10, 100, &planet), nullptr) << "no tactics at all";
    classInvasionTactic* fallback = galaxy->FindOrAddInvasionTactic("Storm");
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 50, 10, 100, &planet), fallback)
        << "with the default tactic alone there is nothing to draw";
    classInvasionTactic* costly = galaxy->FindOrAddInvasionTactic("Siege");
    // A cost of 4,990 out of 5,000 leaves 10 credits, below the 50 that must remain, so even a
    // strong bonus cannot win. Equal lower and upper bonus values leave a roll nothing to vary,
    // which keeps the outcome fixed.
    costly->cost = 4990;
    costly->bonusType = 1;
    costly->bonusValueMin = 100;
    costly->bonusValueMax = 100;
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 50, 10, 100, &planet), fallback)
        << "a tactic leaving less than 50 credits scores -9999";
    // Now 4,990 credits remain and the same tactic wins. The two steps after this one change just
    // the second argument, then the treasury, so each fallback has one cause.
    costly->cost = 10;
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 50, 10, 100, &planet), costly);
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 0, 10, 100, &planet), fallback) << "an empty planet";
    // Paying 10 from 999 would leave 989, far above the 50 limit. The fallback therefore comes
    // from a separate test of the treasury itself; the next test shows that 1,100 is enough to
    // choose.
    civ.treasury = 999;
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 50, 10, 100, &planet), fallback) << "too poor to choose";
}

// A civilization owning a working no-mercy invasion centre invades with every tactic for nothing;
// an agent on the centre's tile, or the centre in other hands, restores the costs.
TEST_F(CivTest, NoMercyCentreMakesEveryTacticFreeUnlessAnAgentStandsOnIt) {
    galaxy->improvementDb = new CPlanetImpDatabase();
    galaxy->improvementDb->LoadFromText("<PlanetImprovements><Improvement>"
                                        "<S_InternalName>NoMercyInvasionCenter</S_InternalName>"
                                        "<S_Type>GalacticAchievement</S_Type><CanHaveAgents>1</CanHaveAgents>"
                                        "</Improvement></PlanetImprovements>",
                                        false);
    classCivilization& civ = Civ(1);
    classCivilization& spy = Civ(2);
    // Chosen so that the cost alone decides: 1,100 passes the treasury test, but paying 1,090
    // leaves 10, while a free tactic leaves everything.
    civ.treasury = 1100;
    classPlanet& planet = Colony(3, 1);
    planet.SetQuality(8);
    CPlanetSurface* surface = planet.GetSurface();
    ASSERT_NE(surface, nullptr);
    IPlanetImprovement* made = nullptr;
    CPlanetImpDBRecord* record = galaxy->improvementDb->FindRecord("NoMercyInvasionCenter");
    // The null test comes first, so a record that was not found fails the assertion without being
    // called through.
    ASSERT_TRUE(record != nullptr && record->CreateImprovement(&made));
    const SurfacePos pos = surface->FindBestTile(record);
    ASSERT_GE(pos.x, 0);
    surface->SetImprovementAt(pos, made, kImprovementBuilt);
    // Gives up the test's own reference once the improvement is on the surface. From here the
    // surface keeps it alive, and made must not be used again.
    made->Release();

    classInvasionTactic* fallback = galaxy->FindOrAddInvasionTactic("Storm");
    classInvasionTactic* costly = galaxy->FindOrAddInvasionTactic("Siege");
    costly->cost = 1090;
    costly->bonusType = 1;
    costly->bonusValueMin = 100;
    costly->bonusValueMax = 100;
    EXPECT_EQ(costly->GetCost(&civ), 1090) << "a centre the galaxy has not indexed is not owned";
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 50, 10, 100, &planet), fallback) << "1,090 leaves less than 50";

    // Ownership is looked up through the galaxy's index, not by scanning surfaces, so a built
    // centre counts for nothing until it is recorded here.
    galaxy->RecordImprovementLocation("NoMercyInvasionCenter", &planet, pos.x, pos.y, galaxy->wondersByName);
    struct Case {
        classCivilization* civ;
        int32_t cost;
    };
    // The owner pays nothing, another civilization pays the full 1,090, and a null civilization is
    // accepted and treated as owning no centre.
    for (const Case& c : {Case{&civ, 0}, Case{&spy, 1090}, Case{nullptr, 1090}}) {
        EXPECT_EQ(costly->GetCost(c.civ), c.cost) << (c.civ ? c.civ->slotIndex : -1);
    }
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 50, 10, 100, &planet), costly) << "free, the siege is affordable";

    // The spy needs an agent in hand before one can be placed, and the 2 passed below is its slot.
    // The placement is asserted because the restored cost depends on it.
    spy.agentsAvailable = 1;
    ASSERT_TRUE(surface->PlaceAgent(pos.x, pos.y, 2));
    EXPECT_EQ(costly->GetCost(&civ), 1090) << "an agent on the tile stops the centre";
    EXPECT_EQ(civ.ChooseInvasionTactic(10, 50, 10, 100, &planet), fallback);
}

TEST_F(CivTest, SquadronSizeIsBoundedAndNeverDividesByNothing) {
    classShipTypes design;
    design.currentStats.hitPoints = 40;
    struct Case {
        uint32_t might;
        int32_t size;
    } cases[] = {{0, 2}, {100, 2}, {1000, 20}, {1000000, 100}};
    // With 40 hit points, a might of 1,000 gives 20 ships. No might at all still gives 2, and a
    // million is held at 100.
    for (const Case& c : cases) {
        EXPECT_EQ(classCivilization::DominatorSquadronSize(c.might, design), c.size) << c.might;
    }
    // Zero hit points must be caught before the division. The result is then 0 and not the lower
    // bound of 2, so callers have to cope with an empty squadron.
    design.currentStats.hitPoints = 0;
    EXPECT_EQ(classCivilization::DominatorSquadronSize(1000, design), 0) << "a design of no strength makes none";
}

TEST_F(CivTest, SearchesByDistanceFromTheCapital) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    // Puts an object in the middle of a sector 100 units wide on the first row: column 6 becomes x
    // = 650. With the capital in column 0, the column number is also the distance. The mapper has
    // to be set before UpdateSector can work out the sector.
    auto place = [&](XRObject& object, int32_t column) {
        object.SetSectorMapper(mapper);
        object.SetPosition(Vec3{static_cast<float>(column * 100 + 50), 50.0f, 0.0f});
        object.UpdateSector();
    };
    classCivilization& civ = Civ(3);
    civ.civType = kCivTypeComputer; // measured from its capital
    classPlanet& capital = Colony(0, 3);
    place(capital, 0);
    civ.capitalPlanet = &capital;
    // Stars at distances 6, 10 and 8, in that index order.
    const int32_t columns[] = {6, 10, 8};
    for (int32_t i = 0; i < 3; ++i) {
        auto* star = new classStar;
        star->SetId(i);
        place(*star, columns[i]);
        galaxy->stars[static_cast<size_t>(i)] = star;
        galaxy->starCount = i + 1;
    }
    // The limit itself is outside the band, since the star at 10 is passed over, and so is the
    // star at 6, which is too near. With a limit of 5 all three stars lie too far away.
    EXPECT_EQ(civ.FindStarInDistanceBand(10), galaxy->stars[2]) << "8 lies in the band; 6 and 10 do not";
    EXPECT_EQ(civ.FindStarInDistanceBand(5), nullptr);

    Civ(4);
    Civ(5);
    civ.relations[5] = kRelationWar;
    place(Colony(1, 4), 5);
    place(Colony(2, 5), 3);
    // Colony 1 stands at distance 5 and colony 2 at distance 3. Within 6 both qualify and the
    // lower id wins although it is farther off; within 4 just colony 2 is left, and it belongs to
    // the enemy.
    EXPECT_EQ(civ.FindForeignColonyWithin(6), galaxy->colonies[1]) << "the first in planet-id order";
    EXPECT_EQ(civ.FindForeignColonyWithin(4), galaxy->colonies[2]);
    EXPECT_EQ(civ.FindForeignColonyWithin(4, 1), nullptr) << "an enemy's colony is left out";
    EXPECT_EQ(civ.FindForeignColonyWithin(3), nullptr) << "the distance itself is too far";
    EXPECT_EQ(Civ(6).PickColonyOutsideZone(), nullptr) << "no colonies, no choice";
}

TEST_F(CivTest, HomeworldFromThePoolWithAndWithoutASuitablePlanet) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // A star at (20, 20) with one free planet of quality 4.
    auto* star = new classStar;
    star->SetId(0);
    star->SetSectorMapper(mapper);
    star->SetPosition(Vec3{2050.0f, 2050.0f, 0.0f});
    galaxy->stars[0] = star;
    galaxy->starCount = 1;
    auto* planet = new classPlanet;
    planet->SetId(7);
    planet->SetSectorMapper(mapper);
    planet->SetPosition(Vec3{2150.0f, 2050.0f, 0.0f});
    planet->SetActive(1);
    planet->SetQuality(4);
    planet->SetStarId(0);
    star->AddPlanetId(7);
    galaxy->planets[7] = planet;
    // The planet sits at index 7, so the count must be 8 for a walk over the planets to reach it.
    galaxy->planetCount = 8;
    galaxy->turn = 5;
    struct Case {
        const char* what;
        int32_t civType;
        bool suitable;
        bool placed;
    } cases[] = {
        {"a minor race without a free planet", 5, false, false},
        {"a major without a free planet", kCivTypeMajor, false, false},
        {"a minor race with a free planet", 5, true, true},
    };
    classCivilization& civ = Civ(2);
    // The cases share one planet and one civilization. The successful case has to come last,
    // because it settles the planet and takes it out of the pool.
    for (const Case& c : cases) {
        civ.civType = c.civType;
        planet->SetActive(c.suitable ? 1 : 0);
        // Set to toxic before each attempt, so that finding a normal planet afterwards shows that
        // PlaceHomeworld changed the type.
        planet->SetType(kPlanetToxic);
        classPlanet* home = civ.PlaceHomeworld(15, 1);
        EXPECT_EQ(home, c.placed ? planet : nullptr) << c.what;
        if (home == nullptr) {
            continue;
        }
        EXPECT_EQ(home->GetQuality(), 15) << "raised to the minimum";
        EXPECT_EQ(home->GetType(), kPlanetNormal) << "a home is an ordinary planet";
        EXPECT_EQ(home->GetOwner(), 2);
        ASSERT_NE(galaxy->colonies[7], nullptr);
        EXPECT_EQ(galaxy->colonies[7]->owner, 2);
        EXPECT_EQ(star->GetStarType(), 2) << "a star with no taken orbit entry becomes type 2";
        EXPECT_EQ(civ.PlaceHomeworld(15, 1), nullptr) << "a settled planet leaves the pool";
    }
}
