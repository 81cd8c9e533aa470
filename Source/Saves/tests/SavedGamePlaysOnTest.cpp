// A seeded game without a human player, saved as a player turn begins and loaded into a fresh
// galaxy: the same game, random streams included, as the one that was never saved, then and for
// the turns that follow.
#include "SaveGameTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <sstream>
#include <typeinfo>

namespace {
constexpr int32_t kSaveTurn = 50;
constexpr int32_t kLastTurn = 100;

ComputerTestGameSetup SeededSetup() {
    ComputerTestGameSetup setup;
    setup.seed = 20261214;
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
    out << "byte " << at << ", " << (at - sectionStart) << " into " << section << " (sizes " << expected.size()
        << " and " << actual.size() << ")";
    return out.str();
}

// Plays the game turn by turn to the last turn, recording each turn as it begins.
std::vector<TurnRecord> PlayOn(ComputerTestGame& game) {
    std::vector<TurnRecord> turns;
    for (int32_t turn = kSaveTurn + 1; turn <= kLastTurn; ++turn) {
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

    // The turns played after the load: the same digest, turn by turn. The saved images name the
    // first object that differs when the games part.
    const std::vector<TurnRecord> loaded = PlayOn(game);
    ASSERT_EQ(loaded.size(), neverSaved.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        const int32_t turn = kSaveTurn + 1 + static_cast<int32_t>(i);
        ASSERT_EQ(loaded[i].state, neverSaved[i].state)
            << "turn " << turn << ": " << FirstDifference(neverSaved[i].image, loaded[i].image);
    }
}
