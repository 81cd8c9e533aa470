// Writes the saved_game fuzz target's seeds of real games: computer players on galaxies of the
// default content, small, medium and large, saved early and late in play (with the ships and fleets
// play made), and one with a campaign and a scenario running. Run it from the source root after
// the saved-game writer changes: fuzz_saved_game_seed_maker (built on demand from the test build)
// rewrites these files of fuzz/corpus/saved_game/.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Galaxy.h"
#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "TestSupport/ComputerTestGame.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// One row of the seed table. The name becomes the file name in the corpus folder, and the size and
// civilization count go straight into the game setup. The turn is used twice: as the point to play
// to and as part of the random seed.
struct GameSeed {
    const char* name;
    int32_t galaxySize;
    int32_t civilizations;
    int32_t turn;
    bool campaign;
};

// The turns differ from row to row, which also keeps the random seeds apart. Renaming a row leaves
// its old file in the corpus, since main doesn't delete anything there.
constexpr GameSeed kGameSeeds[] = {
    {"game_small_turn1.sav", 0, 3, 1, false},     {"game_small_turn60.sav", 0, 5, 60, false},
    {"game_medium_turn25.sav", 2, 5, 25, false},  {"game_large_turn2.sav", 4, 6, 2, false},
    {"game_campaign_turn10.sav", 0, 4, 10, true},
};

// Missions has to match the number of [MissionN] sections, which count from 0.
constexpr const char* kSeedCampaign = "[INFO]\nTitle=Seed Saga\nPrologue=One|Two\nMissions=2\n"
                                      "[Mission0]\nMap=Start\nScenario=Start\nWin=1\nLose=1\n"
                                      "[Mission1]\nMap=End\nScenario=End\n";
constexpr const char* kSeedScenario = "[INFO]\nVersion=2\nTitle=New\n[RULES]\nConquest=0\nDisableRange=1\n"
                                      "[EVENT]\ncount=1\n[EVENT0]\ntype=2\nrace=1\nrelation=5\nop=1\n";

// Returns an empty vector when the galaxy can't be saved, which main takes as failure. The
// capacity is 8 MiB, twice what the fuzz target reserves for its own images.
std::vector<uint8_t> SavedImage(classGalaxy& galaxy) {
    constexpr uint32_t kCapacity = 8u << 20;
    MemBuffer buffer(kCapacity, kCapacity, &GetMemPool(MemPool::UIGame));
    if (!galaxy.BuildSaveImage(buffer)) {
        return {};
    }
    // The copy ends at the write position, not at the capacity, and is needed because the buffer
    // dies on return.
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}
} // namespace

// Stops with exit code 1 at the first row that fails; files of earlier rows have been rewritten by
// then.
int main() {
    const fs::path folder = fs::path("fuzz") / "corpus" / "saved_game";
    fs::create_directories(folder);
    const fs::path scratch = fs::temp_directory_path();
    for (const GameSeed& seed : kGameSeeds) {
        ComputerTestGameSetup setup;
        setup.galaxySize = seed.galaxySize;
        setup.civilizations = seed.civilizations;
        // Turn 60 gives seed 4360. The value depends on the row alone, so a rerun sets up the same
        // game.
        setup.seed = 4300 + static_cast<uint32_t>(seed.turn);
        ComputerTestGame game(setup);
        if (!game.PlayUntilTurn(seed.turn)) {
            std::fprintf(stderr, "%s: the game did not reach turn %d\n", seed.name, seed.turn);
            return 1;
        }
        classGalaxy& galaxy = game.Galaxy();
        CCampaign* campaign = nullptr;
        CScenario* scenario = nullptr;
        // Attached after the turns are played, so the scenario's rules have no part in how the
        // game got here.
        if (seed.campaign) {
            const std::string campaignPath = (scratch / "SeedSaga.xr2campaign").string();
            // The unnamed stream closes at the end of the statement, so the text is on disk before
            // LoadDefinition opens the file.
            std::ofstream(campaignPath) << kSeedCampaign;
            const std::string scenarioPath = (scratch / "seedScenario.xr2scenario").string();
            std::ofstream(scenarioPath) << kSeedScenario;
            campaign = new CCampaign;
            campaign->AddRef();
            campaign->LoadDefinition(campaignPath);
            scenario = new CScenario;
            scenario->AddRef();
            scenario->LoadDefinition(scenarioPath);
            galaxy.campaign = campaign;
            galaxy.scenario = scenario;
            fs::remove(campaignPath);
            fs::remove(scenarioPath);
        }
        const std::vector<uint8_t> image = SavedImage(galaxy);
        // Cleared before the references below are released, so the galaxy isn't left pointing at
        // them when the game is torn down at the end of this pass.
        galaxy.campaign = nullptr;
        galaxy.scenario = nullptr;
        // One test covers both objects, as they are created in the same branch.
        if (campaign != nullptr) {
            campaign->Release();
            scenario->Release();
        }
        if (image.empty()) {
            std::fprintf(stderr, "%s: the game could not be saved\n", seed.name);
            return 1;
        }
        std::ofstream(folder / seed.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        std::printf("%s: %zu bytes\n", seed.name, image.size());
    }
    return 0;
}
