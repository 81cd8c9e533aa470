// A seeded game without a human player, saved as a player turn begins and loaded into a fresh
// galaxy: the same game, random streams included, as the one that was never saved, then and for
// the turns that follow. A new game's designs keep their definitions through a save and a load.
#include "SaveGameTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"
#include "TestSupport/ShipRulesTestSupport.h"

#include <cstdlib>
#include <algorithm>
#include <array>
#include <sstream>
#include <typeinfo>

namespace {
constexpr int32_t kSaveTurn = 50;
constexpr int32_t kLastTurn = 100;

ComputerTestGameSetup SeededSetup() {
    ComputerTestGameSetup setup;
    // Seed 20261227: its smallest galaxy has 9 planets a colony can live on, a home for each of the
    // five civilizations (with fewer, those without a home end the game before it starts). Its
    // save at turn 50 holds a ship launched as turn 49 ended, whose role the computer player takes
    // from the build order's mode after the load.
    setup.seed = 20261227;
    setup.civilizations = 5;
    return setup;
}

// The game's model state: civilizations, planets, colonies and the streams (the fixture's digest),
// with every ship's owner, place and moves.
std::string ModelState(ComputerTestGame& game) {
    std::ostringstream out;
    out << game.Fingerprint() << "\n";
    // Each civilization's computer-player class (which plans by its own rules) and its military
    // and technology ranks (which the budgets read before the turn's end counts them again).
    for (const classCivilization* civ : game.Galaxy().civs) {
        if (civ != nullptr) {
            out << civ->slotIndex << " " << typeid(*civ).name() << " ranks " << civ->GetStatisticRank(0) << " "
                << civ->GetStatisticRank(8) << "\n";
        }
    }
    for (const classColony* colony : game.Galaxy().colonies) {
        if (colony != nullptr) {
            out << "C" << colony->planetId << "[";
            for (int32_t v : colony->abilityBonuses)
                out << v << " ";
            out << "s" << colony->hasStarport << "]\n";
        }
    }
    for (const classStarShip* ship = game.Galaxy().GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        out << ship->GetId() << ":" << ship->GetOwner() << "@" << ship->GetTileX() << "," << ship->GetTileY() << " ";
    }
    return out.str();
}

// What a turn leaves: the model's digest and the whole saved image, which holds every object.
struct TurnRecord {
    std::string state;
    std::vector<uint8_t> image;
};

TurnRecord RecordTurn(ComputerTestGame& game) {
    return {ModelState(game), SaveImageOf(game.Galaxy())};
}

// The first line of the model's digest that differs, both ways; empty when the digests are the
// same.
std::string FirstStateDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) {
            return {};
        }
        if (!moreA || !moreB || lineA != lineB) {
            return "expected \"" + (moreA ? lineA : std::string("(end)")) + "\", found \"" +
                   (moreB ? lineB : std::string("(end)")) + "\"";
        }
    }
}

// Where two saved images first differ, named by the section that holds the byte; empty when the
// images are the same.
std::string FirstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual) {
    const size_t common = std::min(expected.size(), actual.size());
    size_t at = 0;
    while (at < common && expected[at] == actual[at]) {
        ++at;
    }
    if (at == common && expected.size() == actual.size()) {
        return {};
    }
    const char* section = "(header)";
    size_t sectionStart = 0;
    using namespace savegame;
    for (const char* name : {kDataDefs,    kGame,      kGalaxy,   kFogOfWar,       kZoc,         kPlanets, kStars,
                             kAnomalies,   kResources, kCrystals, kAsteroidFields, kMiningBases, kCivs,    kColonies,
                             kRallyPoints, kShips,     kFleets,   kTurnEventLog,   kTreaties,    kEnd}) {
        const size_t start = FindName(expected, name);
        if (start != std::string::npos && start <= at && start >= sectionStart) {
            section = name;
            sectionStart = start;
        }
    }
    std::ostringstream out;
    if (std::getenv("HALVANE_DUMP_DIFF") != nullptr) {
        for (const auto* bytes : {&expected, &actual}) {
            for (size_t i = at >= 48 ? at - 48 : 0; i < std::min(at + 24, bytes->size()); ++i) {
                out << std::hex << static_cast<int>((*bytes)[i]) << (i + 1 == at ? "|" : " ");
            }
            out << std::dec << "\n";
        }
    }
    out << "byte " << at << ", " << (at - sectionStart) << " into " << section << " (sizes " << expected.size()
        << " and " << actual.size() << ")";
    // Each section compared on its own, as a later section's size moves the bytes after it: every
    // section that differs, with the first differing byte inside it.
    std::vector<std::pair<const char*, std::array<size_t, 2>>> starts;
    for (const char* name : {kDataDefs,    kGame,      kGalaxy,   kFogOfWar,       kZoc,         kPlanets, kStars,
                             kAnomalies,   kResources, kCrystals, kAsteroidFields, kMiningBases, kCivs,    kColonies,
                             kRallyPoints, kShips,     kFleets,   kTurnEventLog,   kTreaties,    kEnd}) {
        const size_t a = FindName(expected, name);
        const size_t b = FindName(actual, name);
        if (a != std::string::npos && b != std::string::npos) {
            starts.push_back({name, {a, b}});
        }
    }
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const auto [a, b] = starts[i].second;
        const size_t lengthA = starts[i + 1].second[0] - std::min(a, starts[i + 1].second[0]);
        const size_t lengthB = starts[i + 1].second[1] - std::min(b, starts[i + 1].second[1]);
        size_t k = 0;
        while (k < lengthA && k < lengthB && expected[a + k] == actual[b + k]) {
            ++k;
        }
        if (k < lengthA || k < lengthB) {
            out << "; " << starts[i].first << " differs at " << k << " (sizes " << lengthA << " and " << lengthB << ")";
            if (std::getenv("HALVANE_DUMP_DIFF") != nullptr) {
                for (const auto& [bytes, from] : {std::pair{&expected, a}, std::pair{&actual, b}}) {
                    out << "\n ";
                    for (size_t j = from + (k >= 48 ? k - 48 : 0); j < std::min(from + k + 24, bytes->size()); ++j) {
                        out << std::hex << static_cast<int>((*bytes)[j]) << (j + 1 == from + k ? "|" : " ");
                    }
                    out << std::dec;
                }
                out << "\n";
            }
        }
    }
    return out.str();
}

// Plays the game turn by turn to the last turn, recording each turn as it begins.
std::vector<TurnRecord> PlayOn(ComputerTestGame& game, int32_t saveTurn = kSaveTurn, int32_t lastTurn = kLastTurn) {
    std::vector<TurnRecord> turns;
    for (int32_t turn = saveTurn + 1; turn <= lastTurn; ++turn) {
        if (!game.PlayUntilTurn(turn) || game.Galaxy().turn != turn) {
            break;
        }
        turns.push_back(RecordTurn(game));
    }
    return turns;
}
} // namespace

TEST(SavedGamePlaysOn, AGameLoadedAtTurnFiftyPlaysOnAsTheSavedOne) {
    std::vector<uint8_t> image;
    TurnRecord atSave;
    std::vector<TurnRecord> neverSaved;
    int32_t gameId = 0;
    {
        ComputerTestGame game(SeededSetup());
        // The game's id is the seeded stream's first draw, taken before generation.
        gameId = game.Galaxy().gameId;
        EXPECT_EQ(gameId, RuntimeRandom(SeededSetup().seed).Next());
        for (int32_t slot = 0; slot < SeededSetup().civilizations; ++slot) {
            const classCivilization* civ = game.Galaxy().civs[static_cast<size_t>(slot)];
            ASSERT_TRUE(civ != nullptr && civ->capitalPlanet != nullptr) << "civilization " << slot << " has a home";
        }
        ASSERT_TRUE(game.PlayUntilTurn(kSaveTurn));
        ASSERT_EQ(game.Galaxy().turn, kSaveTurn);
        atSave = RecordTurn(game);
        image = atSave.image;
        neverSaved = PlayOn(game);
        ASSERT_EQ(neverSaved.size(), static_cast<size_t>(kLastTurn - kSaveTurn));
    }
    ComputerTestGame game(SeededSetup());
    ResetGameProcessManager();
    classGalaxy& galaxy = game.Galaxy();
    galaxy.gameId = 0;
    ASSERT_EQ(galaxy.LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), false), 1);
    EXPECT_EQ(galaxy.invalidDataFlag, 0);
    EXPECT_EQ(galaxy.gameId, gameId);
    // Civilizations (treasury, research, culture share), planets, colonies, ships and the three
    // random streams, which the load reseeds as the turn's start seeded them.
    EXPECT_EQ(ModelState(game), atSave.state) << FirstDifference(atSave.image, SaveImageOf(galaxy));
    EXPECT_EQ(FirstDifference(image, SaveImageOf(galaxy)), "") << "a load followed by a save gives the same bytes";

    // The turns played after the load: the same digest and the same saved image, turn by turn.
    // The saved images name the first object that differs when the games part. (The planets' free
    // tile counts, once counted afresh by the load, parted them at turn 50; the turns the current
    // research has taken, which the longest research of a civilization's summary is measured by,
    // once made the images part from turn 52.)
    const std::vector<TurnRecord> loaded = PlayOn(game);
    ASSERT_EQ(loaded.size(), neverSaved.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        const int32_t turn = kSaveTurn + 1 + static_cast<int32_t>(i);
        ASSERT_EQ(loaded[i].state, neverSaved[i].state)
            << "turn " << turn << ": " << FirstDifference(neverSaved[i].image, loaded[i].image);
        EXPECT_EQ(FirstDifference(neverSaved[i].image, loaded[i].image), "") << "turn " << turn;
    }
}

namespace {
// Whether the game holds a living fleet with members and the monsters' civilization.
bool HasFleetsAndMonsters(classGalaxy& galaxy) {
    bool fleet = false;
    for (const classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        fleet = fleet || ship->IsFleet();
    }
    bool monsters = false;
    for (const classCivilization* civ : galaxy.civs) {
        monsters = monsters || (civ != nullptr && civ->civType == kCivTypeMonsters);
    }
    return fleet && monsters;
}

// One game played on: at each save turn it is saved (saving must change nothing, and a second save
// gives the same bytes) and the turns after it recorded. Each image is then loaded into a fresh
// galaxy: it holds the same game, a save of it gives the same bytes, and it plays on as many turns
// exactly as the never-saved game did.
void ExpectSavedGamesPlayOn(const ComputerTestGameSetup& setup, const std::vector<int32_t>& saveTurns,
                            int32_t turnsAfter) {
    struct Saved {
        int32_t turn = 0;
        std::string state;
        std::vector<uint8_t> image;
        std::vector<TurnRecord> after;
    };
    std::vector<Saved> saves;
    {
        ComputerTestGame game(setup);
        for (int32_t saveTurn : saveTurns) {
            ASSERT_TRUE(game.PlayUntilTurn(saveTurn));
            ASSERT_EQ(game.Galaxy().turn, saveTurn);
            ASSERT_TRUE(HasFleetsAndMonsters(game.Galaxy())) << "turn " << saveTurn << " shows no fleet or no monsters";
            Saved saved;
            saved.turn = saveTurn;
            // Every ship's moves left too, fleet members included: a fleet's save must not hand its
            // moves to its members.
            const auto movesOf = [&] {
                std::string moves;
                for (const classStarShip* ship = game.Galaxy().GetFirstShip(); ship != nullptr;
                     ship = static_cast<const classStarShip*>(ship->GetNext())) {
                    moves += std::to_string(ship->GetId()) + ":" + std::to_string(ship->nMovesLeft) + " ";
                }
                return moves;
            };
            const std::string before = ModelState(game) + movesOf();
            saved.state = ModelState(game);
            saved.image = SaveImageOf(game.Galaxy());
            EXPECT_EQ(ModelState(game) + movesOf(), before) << "saving changed the game at turn " << saveTurn;
            EXPECT_EQ(FirstDifference(saved.image, SaveImageOf(game.Galaxy())), "") << "a second save differs";
            saved.after = PlayOn(game, saveTurn, saveTurn + turnsAfter);
            ASSERT_EQ(saved.after.size(), static_cast<size_t>(turnsAfter));
            saves.push_back(std::move(saved));
        }
    }
    for (const Saved& saved : saves) {
        ComputerTestGame game(setup);
        ResetGameProcessManager();
        classGalaxy& galaxy = game.Galaxy();
        ASSERT_EQ(galaxy.LoadGameImage(saved.image.data(), static_cast<uint32_t>(saved.image.size()), false), 1);
        EXPECT_EQ(galaxy.invalidDataFlag, 0);
        // The loaded game is the saved one: its digest, and a load followed by a save gives the same
        // bytes in every section.
        EXPECT_EQ(FirstStateDifference(saved.state, ModelState(game)), "") << "loaded at turn " << saved.turn;
        EXPECT_EQ(FirstDifference(saved.image, SaveImageOf(galaxy)), "")
            << "saved at turn " << saved.turn << ", a load followed by a save differs";
        // And it plays on as the saved one: the digest turn by turn, the saved images naming the first
        // section that differs when the games part.
        const std::vector<TurnRecord> loaded = PlayOn(game, saved.turn, saved.turn + turnsAfter);
        ASSERT_EQ(loaded.size(), saved.after.size());
        for (size_t i = 0; i < loaded.size(); ++i) {
            const int32_t turn = saved.turn + 1 + static_cast<int32_t>(i);
            ASSERT_EQ(FirstStateDifference(saved.after[i].state, loaded[i].state), "")
                << "saved at turn " << saved.turn << ", turn " << turn
                << " played differently: " << FirstDifference(saved.after[i].image, loaded[i].image);
            // The whole image too: what the digest does not show (orders, plans, designs).
            EXPECT_EQ(FirstDifference(saved.after[i].image, loaded[i].image), "")
                << "saved at turn " << saved.turn << ", turn " << turn;
        }
    }
}

ComputerTestGameSetup GeneratedSetup(uint32_t seed, int32_t galaxySize, int32_t civilizations) {
    // The computer players name their designs from the game's texts.
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    ComputerTestGameSetup setup;
    setup.seed = seed;
    setup.galaxySize = galaxySize;
    setup.civilizations = civilizations;
    setup.generatedMajors = true;
    return setup;
}

// A new game of generated majors whose first slot is the human player's.
ComputerTestGameSetup HumanPlayerSetup(int32_t civilizations) {
    ComputerTestGameSetup setup;
    setup.generatedMajors = true;
    setup.humanSlot = 0;
    setup.civilizations = civilizations;
    setup.seed = 11;
    return setup;
}
} // namespace

// A game placed by the galaxy generation, with fleets and the monsters' civilization: saving it
// changes nothing in it, two saves give the same bytes, and the loaded game saves to the same bytes
// and plays on as the saved one (a fleet that has moved, the ship list's order and the explorers'
// claims each parted them once; a colony's last built design, which follows its build name, parted
// their images). (Seed 12: a game that has formed fleets by turn 70; first at turn 68 once changes
// of owner, the territory share and held-back upgrades changed its play. Fleets are formed less
// often since the starting ships no longer gather on their own. Seed 8 formed none by turn 60 once
// the start of the turn queued held-back enhancements again and ships built into orbit kept their
// orders when leaving it.)
// Seed 12's first fleet forms at turn 108 (its empires know each other from the first turn, as a
// loaded game has them).
TEST(SavedGamePlaysOn, SavingAGameWithFleetsAndMonstersChangesNothing) {
    ExpectSavedGamesPlayOn(GeneratedSetup(12, 1, 5), {110}, 10);
}

// The long game's kind (seed 3, medium galaxy, eight generated majors and the monsters) saved at
// turns 150 and 299: saving changes nothing, each loaded game is the saved one and saves to the same
// bytes, and plays on as the saved one (statistic ranks, expenses and might, fleet members' work
// marks, designs sharing a name and the planning record each parted them once). It runs through the
// long_game label only.
TEST(SavedGamePlaysOnLong, TheLongGameSavedAtTurns150And299PlaysOn) {
    if (std::getenv("HALVANE_LONG_GAME") == nullptr) {
        GTEST_SKIP() << "run through the long_game label";
    }
    ExpectSavedGamesPlayOn(GeneratedSetup(3, 3, 8), {150, 299}, 3);
}

TEST(SavedGamePlaysOn, ANewGamesDesignsStayLinkedToTheirDefinitionsThroughASaveAndALoad) {
    ComputerTestGame game(HumanPlayerSetup(3));
    classGalaxy& galaxy = game.Galaxy();
    const size_t linked = ExpectDesignsLinkedToTheirDefinitions(galaxy);
    EXPECT_GT(linked, 20u) << "the standard designs and templates";
    const std::vector<uint8_t> image = SaveImageOf(galaxy);
    ASSERT_EQ(galaxy.LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), false), 1);
    EXPECT_EQ(ExpectDesignsLinkedToTheirDefinitions(galaxy), linked);
}

// The ships' images keep their selection marks but the galaxy does not keep its selection: the
// loaded game has no ship marked, so the next move order the player gives sends no ship the player
// did not select.
TEST(SavedGamePlaysOn, ALoadedGameHasNoShipMarkedAsSelected) {
    ComputerTestGame game(HumanPlayerSetup(2));
    classGalaxy& galaxy = game.Galaxy();
    classStarShip* ship = galaxy.GetFirstShip();
    ASSERT_NE(ship, nullptr);
    ship->SetSelected(1);
    const std::vector<uint8_t> image = SaveImageOf(galaxy);
    ASSERT_EQ(galaxy.LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), false), 1);
    for (classStarShip* loaded = galaxy.GetFirstShip(); loaded != nullptr;
         loaded = static_cast<classStarShip*>(loaded->GetNext())) {
        EXPECT_FALSE(loaded->IsSelected() && loaded != galaxy.selectedShip) << loaded->GetName() << " is marked";
    }
}

// A planet the galaxy's making leaves inactive (a home system defining fewer planets than its star
// has places) is off the map in a new game as in a loaded one: a ship marking its sector explored
// marks it in neither, and the loaded game plays on as the saved one.
TEST(SavedGamePlaysOn, ANewGameKeepsNoInactivePlanetOnTheMapAsALoadedOneDoes) {
    ComputerTestGame game(GeneratedSetup(3, 3, 8));
    classGalaxy& galaxy = game.Galaxy();
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    const auto filed = [&] {
        std::vector<int32_t> ids;
        for (const classPlanet* planet : galaxy.planets) {
            if (planet == nullptr || planet->IsActive()) {
                continue;
            }
            const int32_t key = mapper->GetSectorKeyOfTile(planet->GetTileX(), planet->GetTileY());
            for (auto [it, end] = mapper->GetPlanetsInSector(key); it != end; ++it) {
                if (it->second == planet) {
                    ids.push_back(planet->GetId());
                }
            }
        }
        return ids;
    };
    int32_t inactive = 0;
    for (const classPlanet* planet : galaxy.planets) {
        inactive += planet != nullptr && !planet->IsActive() ? 1 : 0;
    }
    ASSERT_GT(inactive, 0) << "the galaxy has no inactive planet to look at";
    EXPECT_EQ(filed(), std::vector<int32_t>{}) << "in the new game";
    const std::vector<uint8_t> image = SaveImageOf(galaxy);
    ASSERT_EQ(galaxy.LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), false), 1);
    EXPECT_EQ(filed(), std::vector<int32_t>{}) << "in the loaded game";
}

// The saved game holds its zones' sources only: the loaded game has the borders and the outlines
// the map draws of the zones it was saved with, and the map view is told of them.
TEST(SavedGamePlaysOn, ALoadedGameHasTheBordersOfTheZonesItWasSavedWith) {
    ComputerTestGame game(HumanPlayerSetup(3));
    classGalaxy& galaxy = game.Galaxy();
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    const auto borders = [&] {
        const CZocMap& zones = mapper->GetZocMap();
        std::ostringstream out;
        for (int32_t layer = 0; layer < kZocLayers; ++layer) {
            for (const Polyline& outline : zones.GetOutlines(layer)) {
                out << "L" << layer << ":";
                for (const PolylinePoint& point : outline) {
                    out << " " << point.x << "," << point.y;
                }
                out << "\n";
            }
        }
        for (int32_t column = 0; column < zones.GetTilesAcross(); ++column) {
            for (int32_t row = 0; row < zones.GetTilesDown(); ++row) {
                out << zones.GetBorderBits(column, row);
            }
        }
        return out.str();
    };
    const std::string saved = borders();
    ASSERT_NE(saved.find("L0:"), std::string::npos) << "the player's capital draws no border";
    const std::vector<uint8_t> image = SaveImageOf(galaxy);
    RecordingModelHooks& hooks = game.ModelHooksRecord();
    hooks.calls.clear();
    ASSERT_EQ(galaxy.LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), false), 1);
    EXPECT_EQ(borders(), saved);
    bool told = false;
    for (const RecordingModelHooks::Call& call : hooks.CallsNamed("SendMapViewEvent")) {
        told = told || (call.code == 1054 && call.object == &mapper->GetZocMap());
    }
    EXPECT_TRUE(told) << "the map view never heard of the loaded zones";
}
