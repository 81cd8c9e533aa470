// A seeded game of computer players on a small galaxy: their colonies order ships, the ships get
// missions, colony ships settle planets. What happened is read from the model.
#include "AI/AICivilizationGeneral.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace {

// The game's texts (the designer names each design after its role) and home planets of quality 10
// at least as the galaxy's own generation gives them (a colony on a planet of quality 0 is given up
// by its owner's census). The computer players design their own ships on their first planning pass.
void PrepareCivilizations(classGalaxy& galaxy) {
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    for (classColony* colony : galaxy.colonies) {
        if (colony != nullptr && colony->planet != nullptr && colony->planet->GetQuality() < 10) {
            colony->planet->SetQuality(10);
        }
    }
}

// A seeded game of computer players made ready to play.
std::unique_ptr<ComputerTestGame> StartGame(uint32_t seed, int32_t galaxySize, int32_t civilizations,
                                            bool generatedMajors = false) {
    ComputerTestGameSetup setup;
    setup.generatedMajors = generatedMajors;
    setup.seed = seed;
    setup.galaxySize = galaxySize;
    setup.civilizations = civilizations;
    auto game = std::make_unique<ComputerTestGame>(setup);
    PrepareCivilizations(game->Galaxy());
    return game;
}

struct Tally {
    int32_t colonies = 0;
    int32_t ships = 0;
};

Tally Count(classGalaxy& galaxy) {
    Tally t;
    for (classColony* colony : galaxy.colonies) {
        t.colonies += colony != nullptr ? 1 : 0;
    }
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        t.ships += ship->IsDestroyed() == 0 && !ship->IsFleet() ? 1 : 0;
    }
    return t;
}

// The technologies a civilization has researched.
int32_t CountKnownTechs(const classCivilization& civ) {
    return static_cast<int32_t>(std::count(civ.techProgress.begin(), civ.techProgress.end(), -1));
}

// With the designs the computer players made themselves, the colonies order and finish ships, and
// every scout a colony launched explores. Territory does not reach past the home systems yet. Every
// civilization researches (once, civilizations 2-4 of this game earned no research for 80 turns).
TEST(ComputerGame, ComputerPlayersBuildShipsAndGiveThemMissions) {
    auto game = StartGame(20261214, 1, 5);
    classGalaxy& galaxy = game->Galaxy();
    const Tally start = Count(galaxy);
    std::array<int32_t, kMaxMajorCivs> knownAtStart{};
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (const classCivilization* civ = galaxy.GetCivilization(slot)) {
            knownAtStart[static_cast<size_t>(slot)] = CountKnownTechs(*civ);
        }
    }
    ASSERT_TRUE(game->PlayUntilTurn(40));
    int32_t researching = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (const classCivilization* civ = galaxy.GetCivilization(slot); civ != nullptr && civ->dead == 0) {
            ++researching;
            EXPECT_GT(CountKnownTechs(*civ), knownAtStart[static_cast<size_t>(slot)]) << "civilization " << slot;
        }
    }
    EXPECT_EQ(researching, 5);
    const Tally later = Count(galaxy);
    EXPECT_GT(later.ships, start.ships);
    EXPECT_GE(later.colonies, start.colonies);
    int32_t launched = 0;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->nOrderMode != 0 && ship->IsDestroyed() == 0 && !ship->IsFleet()) {
            ++launched;
            if (ship->nOrderMode == 17) {
                EXPECT_EQ(ship->nAIAssignment, 14) << ship->GetName(); // a scout explores
            }
        }
    }
    EXPECT_GT(launched, 0);
}

// What a whole game did, sampled every few turns from the model: the most colonies and ships, the
// wars seen, and planets that passed from one civilization to another while the two were at war.
struct GameStory {
    int32_t mostColonies = 0;
    int32_t mostShips = 0;
    int32_t warsSeen = 0;
    int32_t conquests = 0;
    int32_t otherOwnerChanges = 0;
};

int32_t CountWars(classGalaxy& galaxy) {
    int32_t wars = 0;
    for (int32_t a = 0; a < kMaxCivs; ++a) {
        for (int32_t b = a + 1; b < kMaxCivs; ++b) {
            const classCivilization* x = galaxy.GetCivilization(a);
            const classCivilization* y = galaxy.GetCivilization(b);
            wars += x != nullptr && y != nullptr && x->GetRelation(b) == 1 && y->GetRelation(a) == 1 ? 1 : 0;
        }
    }
    return wars;
}

GameStory PlayAndWatch(ComputerTestGame& game, int32_t lastTurn, int32_t step,
                       const std::function<void(int32_t, const GameStory&)>& atHundreds = {}) {
    classGalaxy& galaxy = game.Galaxy();
    GameStory story;
    std::vector<int32_t> owners(kMaxPlanets, -1);
    std::vector<std::array<int32_t, kMaxCivs>> warsBefore(kMaxCivs);
    auto sample = [&] {
        const Tally t = Count(galaxy);
        story.mostColonies = std::max(story.mostColonies, t.colonies);
        story.mostShips = std::max(story.mostShips, t.ships);
        story.warsSeen = std::max(story.warsSeen, CountWars(galaxy));
        for (int32_t id = 0; id < std::min(galaxy.planetCount, kMaxPlanets); ++id) {
            const classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
            const int32_t owner = planet != nullptr ? planet->GetOwner() : -1;
            const int32_t before = owners[static_cast<size_t>(id)];
            if (before >= 0 && owner >= 0 && owner != before) {
                const classCivilization* taker = galaxy.GetCivilization(owner);
                const bool atWar =
                    taker != nullptr && warsBefore[static_cast<size_t>(owner)][static_cast<size_t>(before)] == 1;
                (atWar ? story.conquests : story.otherOwnerChanges) += 1;
                (void)taker;
            }
            owners[static_cast<size_t>(id)] = owner;
        }
        for (int32_t a = 0; a < kMaxCivs; ++a) {
            const classCivilization* civ = galaxy.GetCivilization(a);
            for (int32_t b = 0; b < kMaxCivs; ++b) {
                warsBefore[static_cast<size_t>(a)][static_cast<size_t>(b)] = civ != nullptr ? civ->GetRelation(b) : 0;
            }
        }
    };
    sample();
    for (int32_t turn = step; turn <= lastTurn; turn += step) {
        if (!game.PlayUntilTurn(turn)) {
            break;
        }
        sample();
        if (atHundreds && turn % 100 == 0) {
            atHundreds(turn, story);
        }
    }
    return story;
}

} // namespace

// The field work the planner queues for the computer players' space miners starts within the turn
// that queued it: at every turn's start no civilization has work left waiting, and the game has
// had miners at work on asteroid fields.
TEST(ComputerGame, SpaceMinersFieldWorkStartsWithinTheTurn) {
    // The long game's galaxy: the galaxy's own placement gives every major a space miner to start
    // with, and the map has fields to work.
    auto game = StartGame(3, 3, 8, true);
    classGalaxy& galaxy = game->Galaxy();
    size_t mostAtWork = 0;
    for (int32_t turn = 2; turn <= 100; ++turn) {
        ASSERT_TRUE(game->PlayUntilTurn(turn));
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            const classCivilization* civ = galaxy.GetCivilization(slot);
            if (civ != nullptr) {
                EXPECT_TRUE(civ->queuedFieldWork.empty())
                    << "slot " << slot << " at turn " << turn << ": " << civ->queuedFieldWork.size() << " waiting";
            }
        }
        size_t atWork = 0;
        for (const classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
             ship = static_cast<const classStarShip*>(ship->GetNext())) {
            atWork += ship->IsDestroyed() == 0 && ship->nTruckJobTurns > 0 ? 1 : 0;
        }
        mostAtWork = std::max(mostAtWork, atWork);
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_GT(mostAtWork, 0u) << "no miner started work on a field";
}

// A whole game on a medium galaxy runs its 300 turns and its colonies build.
TEST(ComputerGame, AMediumGalaxyPlaysThreeHundredTurns) {
    auto game = StartGame(7, 3, 8);
    classGalaxy& galaxy = game->Galaxy();
    const Tally start = Count(galaxy);
    ASSERT_TRUE(game->PlayUntilTurn(300));
    EXPECT_EQ(galaxy.turn, 300);
    const Tally later = Count(galaxy);
    EXPECT_GT(later.ships, start.ships);
}

namespace {

// The galaxy-wide enemy search over the list a mission pass makes answers as the plain walk over
// the galaxy's ships does, with the same draws, for every armed ship of every civilization.
void ExpectEnemyListMatchesPlainWalk(classGalaxy& galaxy) {
    int32_t compared = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = galaxy.GetCivilization(slot);
        if (civ == nullptr) {
            continue;
        }
        for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() != slot || ship->IsDestroyed() != 0 || ship->GetAttack(-1) <= 0) {
                continue;
            }
            auto answers = [&] {
                SeedRandomStream(RandomStream::Main, static_cast<uint32_t>(ship->GetId()) + 1u);
                std::vector<const classStarShip*> found;
                for (uint32_t flags : {0u, 1u, 25u, 257u, 69633u}) {
                    found.push_back(ship->FindEnemyShip(flags));
                }
                const int32_t next = RuntimeRand();
                return std::make_pair(found, next);
            };
            const auto plain = answers();
            civ->BeginEnemyShipCandidates();
            const auto listed = answers();
            civ->EndEnemyShipCandidates();
            EXPECT_EQ(listed, plain) << ship->GetName();
            compared += 1;
        }
    }
    EXPECT_GT(compared, 0);
}

} // namespace

// A whole game of eight computer players on a medium galaxy placed by the galaxy generation, 300
// turns: planets are colonised, ships built, wars fought and planets invaded; the warships' enemy list is checked
// against the plain walk on the game's final state. It runs on its own (label long_game, its own
// time limit); elsewhere it is skipped. The figures of the game are printed.
TEST(ComputerGameLong, AMediumGalaxyPlaysThreeHundredTurnsOfWar) {
    if (std::getenv("HALVANE_LONG_GAME") == nullptr) {
        GTEST_SKIP() << "run through the long_game label";
    }
    // HALVANE_LONG_GAME_SEED plays another galaxy, for looking at how other games go.
    const char* seedText = std::getenv("HALVANE_LONG_GAME_SEED");
    auto game = StartGame(seedText != nullptr ? static_cast<uint32_t>(std::atoi(seedText)) : 3u, 3, 8, true);
    // HALVANE_LONG_GAME_TURNS plays on past turn 300 (printing every hundred turns), for looking at
    // whether and how a longer game ends.
    const char* turnsText = std::getenv("HALVANE_LONG_GAME_TURNS");
    const int32_t lastTurn = std::max(300, turnsText != nullptr ? std::atoi(turnsText) : 300);
    classGalaxy& galaxy = game->Galaxy();
    const Tally start = Count(galaxy);
    // At turns 100, 200 and 300: technologies researched by each major (its own research), the
    // colonies, ships and wars now, the conquests so far, the majors eliminated and the end mode.
    const GameStory story = PlayAndWatch(*game, lastTurn, 5, [&](int32_t turn, const GameStory& sofar) {
        std::string techs;
        int32_t eliminated = 0;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = galaxy.GetCivilization(slot);
            if (civ == nullptr || civ->civType != kCivTypeMajor) {
                continue;
            }
            if (civ->IsDead()) {
                ++eliminated;
                techs += " -";
                continue;
            }
            techs += " " + std::to_string(civ->summaryRecords.techsResearched);
            if (turn == 100) {
                EXPECT_GT(civ->summaryRecords.techsResearched, 0) << "major " << slot << " has researched nothing";
            }
        }
        const Tally now = Count(galaxy);
        std::printf("turn %d: techs per major%s; colonies %d, ships %d, wars %d, conquests %d, eliminated %d, "
                    "end mode %d\n",
                    turn, techs.c_str(), now.colonies, now.ships, CountWars(galaxy), sofar.conquests, eliminated,
                    galaxy.endMode);
    });
    EXPECT_EQ(galaxy.turn, lastTurn);
    std::printf("colonies %d -> most %d, ships %d -> most %d, wars at once %d, conquests %d, other changes %d\n",
                start.colonies, story.mostColonies, start.ships, story.mostShips, story.warsSeen, story.conquests,
                story.otherOwnerChanges);
    EXPECT_GT(story.mostShips, start.ships);
    EXPECT_GT(story.warsSeen, 0);
    EXPECT_GT(story.mostColonies, start.colonies);
    EXPECT_GT(story.conquests, 0) << "troop ships take a planet of a civilization at war with their owner";
    ExpectEnemyListMatchesPlainWalk(galaxy);
}

// Whether the ship's abilities allow the assignment (the check a ship's commands make before they
// run); assignments without a required ability always fit.
bool AssignmentFits(const classStarShip& ship) {
    switch (ship.nAIAssignment) {
    case 1:
        return ship.CanInvade();
    case 2:
        return ship.CanColonize();
    case 3:
    case 4:
        return const_cast<classStarShip&>(ship).GetAttack(-1) > 0;
    case 5:
    case 8:
        return ship.HasAbility(kShipAbilitySurvey) != 0;
    case 6:
        return ship.CanTrade();
    case 7:
        // A constructor that founded its starbase is that starbase and keeps the assignment; the
        // missions pass over starbases, so nothing resets it or gives it again.
        return ship.CanConstructStarbase() || ship.IsStarbase();
    case 15:
    case 16:
        return ship.IsSpaceTruck();
    case -1:
    case 11:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

// The starting colony ship, survey ship and space miner carry their roles, not assignments: the
// first planning pass gives each the mission of its role, and no computer player's ship is ever
// left with an assignment its abilities refuse (which would be reset and given again every turn).
TEST(ComputerGame, StartingShipsTakeTheMissionsOfTheirRoles) {
    auto game = StartGame(7, 3, 8, true);
    classGalaxy& galaxy = game->Galaxy();
    std::array<int32_t, 20> startingRoles{};
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        EXPECT_EQ(ship->nAIAssignment, -1) << ship->GetName();
        if (ship->nRole >= 0 && ship->nRole < 20) {
            startingRoles[static_cast<size_t>(ship->nRole)] += 1;
        }
    }
    for (int32_t role : {7, 6, 18}) {
        EXPECT_GT(startingRoles[static_cast<size_t>(role)], 0) << role;
    }
    int32_t miners = 0;
    for (int32_t turn = 2; turn <= 30; turn += 4) {
        ASSERT_TRUE(game->PlayUntilTurn(turn));
        for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->IsDestroyed() == 0) {
                EXPECT_TRUE(AssignmentFits(*ship))
                    << ship->GetName() << " on turn " << turn << " holds assignment " << ship->nAIAssignment;
                miners += turn == 2 && ship->nRole == 18 && ship->nAIAssignment == 16 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(miners, 0) << "space miners improve asteroid fields";
}

// Ship ranges are measured from each civilization's territory: the distance layers are built with
// the galaxy and follow the territory as it changes, so home tiles lie in reach at once and the
// scouts find planets to explore within their range.
TEST(ComputerGame, TerritoryDistancesReachTheScoutsTargets) {
    auto game = StartGame(7, 3, 8, true);
    classGalaxy& galaxy = game->Galaxy();
    auto exploredBy = [&](int32_t slot) {
        int32_t explored = 0;
        for (int32_t id = 0; id < std::min(galaxy.planetCount, kMaxPlanets); ++id) {
            const classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
            explored += planet != nullptr && planet->GetExploredBy(slot) != 0 ? 1 : 0;
        }
        return explored;
    };
    std::vector<int32_t> before(kMaxCivs, 0);
    int32_t majors = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = galaxy.GetCivilization(slot);
        if (civ == nullptr || civ->civType != kCivTypeMajor || civ->capitalPlanet == nullptr) {
            continue;
        }
        ++majors;
        const classPlanet* home = civ->capitalPlanet;
        EXPECT_EQ(galaxy.GetDistanceFromCivilization(slot, home->GetTileX(), home->GetTileY()), 0) << slot;
        EXPECT_LE(galaxy.GetDistanceFromCivilization(slot, std::max(home->GetTileX() - 3, 0), home->GetTileY()), 3)
            << slot;
        before[static_cast<size_t>(slot)] = exploredBy(slot);
    }
    ASSERT_GT(majors, 0);
    ASSERT_TRUE(game->PlayUntilTurn(30));
    int32_t explorers = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        explorers += exploredBy(slot) > before[static_cast<size_t>(slot)] ? 1 : 0;
    }
    EXPECT_GT(explorers, 0);
}

// Constructors of the computer players found starbases and come back to fit them with modules.
// Besides those its colonies order, each civilization is given four at the start and four more
// at turn 40: every module needs a technology, so a constructor can only choose to fit one once a
// starbase with an open module stands, and the first four have usually all gone to new sites by then.
// (A constructor founding a mining base on a resource once left the tile walk on a dead entry.)
TEST(ComputerGame, ConstructorsFoundStarbasesAndFitThemWithModules) {
    auto game = StartGame(20261214, 1, 5);
    classGalaxy& galaxy = game->Galaxy();
    ASSERT_TRUE(game->PlayUntilTurn(2)); // the computer players design their ships
    int32_t given = 0;
    auto giveConstructors = [&](int32_t each) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            classCivilization* civ = galaxy.GetCivilization(slot);
            classPlanet* capital = civ != nullptr ? civ->capitalPlanet : nullptr;
            const classShipTypes* design = civ != nullptr ? civ->GetRoleDesign(kRoleConstructor) : nullptr;
            for (int32_t i = 0; i < each && capital != nullptr && design != nullptr; ++i) {
                classStarShip* ship = galaxy.CreateShip(design, slot, nullptr);
                ASSERT_NE(ship, nullptr);
                ship->SetSectorMapper(capital->GetSectorMapper());
                galaxy.PlaceShipNearPlanet(ship, capital, i);
                ship->SetActive(1);
                ship->nRole = kRoleConstructor;
                ship->SetAIAssignment(7);
                ++given;
            }
        }
    };
    giveConstructors(4);
    ASSERT_GT(given, 0);
    int32_t mostStarbases = 0;
    int32_t mostModules = 0;
    for (int32_t turn = 10; turn <= 80 && (mostStarbases == 0 || mostModules == 0); turn += 10) {
        if (turn == 40) {
            giveConstructors(4); // a second batch, once starbases stand and research has opened modules
        }
        ASSERT_TRUE(game->PlayUntilTurn(turn));
        int32_t starbases = 0;
        int32_t modules = 0;
        for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->IsDestroyed() == 0 && ship->GetStarbase() != nullptr) {
                ++starbases;
                modules += ship->GetStarbase()->CountModules();
            }
        }
        mostStarbases = std::max(mostStarbases, starbases);
        mostModules = std::max(mostModules, modules);
    }
    EXPECT_GT(mostStarbases, 0);
    EXPECT_GT(mostModules, 0);
    bool needsFilled = false;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = galaxy.GetCivilization(slot);
        needsFilled = needsFilled || (civ != nullptr && civ->starbaseSiteWeights[0] > 0);
    }
    EXPECT_TRUE(needsFilled) << "the census weighs the sites of new starbases";
}
