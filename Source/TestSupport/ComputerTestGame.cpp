// A seeded game without a human player, built on the default content.
#include "TestSupport/ComputerTestGame.h"

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/RaceConfig.h"
#include "Rules/RulesLoader.h"
#include "Rules/Tech.h"
#include "TestSupport/ModelTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {
constexpr int32_t kGeneralPersonality = 11;
constexpr int32_t kMinorPersonality = 5;
constexpr int32_t kStartPopulation = 5000;
// Race ids a minor civilization of the fixture may take (those of fixed roles are left out).
constexpr int32_t kMinorRaceIds[] = {13, 14, 15, 16, 17, 18, 19, 20, 31, 32, 33, 34, 35};
constexpr int32_t kFrameMs = 16;

// A free planet that can hold a colony: the computer players give up a colony of quality 0 at
// once, and the start queue's planets are only made homes by the generation's own placement.
classPlanet* TakeHomePlanet(classGalaxy& galaxy) {
    while (!galaxy.startPlanetQueue.empty()) {
        auto* planet = static_cast<classPlanet*>(galaxy.startPlanetQueue.front());
        galaxy.startPlanetQueue.pop_front();
        if (planet != nullptr && planet->GetOwner() < 0 && planet->GetQuality() > 0) {
            return planet;
        }
    }
    return galaxy.PickRandomFreePlanet(1, 100);
}

void PlaceCivilization(classGalaxy& galaxy, const char* raceName, int32_t raceId, int32_t personality) {
    classCivilization* civ = galaxy.CreateCivilization(raceName, raceId, personality, nullptr);
    if (civ == nullptr) {
        return;
    }
    civ->intelligence = 60;
    civ->treasury = 1000;
    civ->SetTechTree(civ->GetTechTreeName().empty() ? "Default" : civ->GetTechTreeName().c_str());
    for (int32_t other = 0; other < kMaxCivs; ++other) {
        civ->relations[static_cast<size_t>(other)] = other == civ->slotIndex ? 5 : 0;
    }
    if (classPlanet* home = TakeHomePlanet(galaxy)) {
        galaxy.ColonizePlanet(home, civ->slotIndex, kStartPopulation);
        civ->SetCapitalPlanet(home, 0);
    }
}
} // namespace

int32_t RecordingTurnHooks::Count(const std::string& call) const {
    return static_cast<int32_t>(std::count(calls.begin(), calls.end(), call));
}

ComputerTestGame::ComputerTestGame(const ComputerTestGameSetup& setup) {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvane-aitest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        m_root = pattern;
    }
    SetDebugFile((m_root + "/debug.err").c_str());
    m_hooks = std::make_unique<TurnTestModelHooks>(m_root, m_turnHooks);
    m_hooks->baseGamePath = m_root + "/nobase";
    m_hooks->modFolder = m_root + "/mod";
    ModelServices services = m_hooks->AsServices();
    services.turn = &m_turnHooks;
    BeginModelTest(services);
    RegisterDefaultAbilityTags();
    if (!setup.textFiles.empty()) {
        GameStrings().LoadFiles(setup.textFiles.c_str());
    }

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    // The galaxy module as the program starts it: its galaxy, and the program-wide tables the
    // ships need to move (the pool of path steps, the direction tables).
    InitGalaxyModule();
    m_galaxy.reset(GetGalaxy());
    m_galaxy->LoadGameData(kDataNormal);
    std::filesystem::current_path(previous);

    const bool humanPlays = setup.generatedMajors && setup.humanSlot >= 0 && setup.humanSlot < kMaxMajorCivs;
    g_computerTestGame = !humanPlays;
    SeedRuntimeRandom(setup.seed);
    NewGameSetup newGame;
    newGame.galaxySize = setup.galaxySize;
    const int32_t majors = std::min(setup.civilizations, kMaxMajorCivs);
    if (setup.generatedMajors) {
        // Without a human player the generation makes every major a computer player.
        newGame.humanSlot = humanPlays ? setup.humanSlot : kMaxCivs;
        g_currentPlayer = newGame.humanSlot;
        for (int32_t i = 0; i < kMaxMajorCivs; ++i) {
            const bool active = i < majors && GetRaceConfigCount() > 0;
            newGame.slotActive[static_cast<size_t>(i)] = active ? 1 : 0;
            if (active) {
                newGame.slotRaceName[static_cast<size_t>(i)] =
                    GetRaceConfig(i % GetRaceConfigCount())->GetString("Name", "");
            }
        }
    }
    // The fixture's choices are the galaxy's, read as the game is readied: the passes inline or on
    // their threads, and the turn the game ends on.
    m_galaxy->computerTestTurnLimit = setup.turnLimit;
    m_galaxy->synchronousWorkers = setup.synchronous ? 1 : 0;
    // As the program's new game: the game id is drawn first, then the galaxy is made (and readied
    // below, once the fixture's own civilizations stand, as the program readies it on the main
    // thread once its creation thread has built it).
    m_galaxy->CreateNewGame(newGame);
    // The generation made the human player's civilization the current player.
    if (!humanPlays) {
        g_currentPlayer = kMaxCivs;
    }
    g_observedPlayer = humanPlays ? g_currentPlayer : 0;

    for (int32_t i = 0; i < majors && !setup.generatedMajors && GetRaceConfigCount() > 0; ++i) {
        const CPropertyBucket* config = GetRaceConfig(i % GetRaceConfigCount());
        PlaceCivilization(*m_galaxy, config->GetString("Name", ""), i, kGeneralPersonality);
    }
    const int32_t minors =
        std::min<int32_t>(setup.civilizations - majors, static_cast<int32_t>(std::size(kMinorRaceIds)));
    for (int32_t i = 0; i < minors && GetMinorRaceConfigCount() > 0; ++i) {
        const CPropertyBucket* config = GetMinorRaceConfig(i % GetMinorRaceConfigCount());
        PlaceCivilization(*m_galaxy, config->GetString("Name", ""), kMinorRaceIds[i], kMinorPersonality);
    }
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->RebuildOccupiedTiles(-1, 0, -1);
    }

    m_galaxy->ReadyForPlay(GameStart::NewGame);
}

ComputerTestGame::~ComputerTestGame() {
    m_galaxy->StopWorkerThreads();
    ResetGameProcessManager();
    // The module kills and frees its galaxy.
    static_cast<void>(m_galaxy.release());
    ShutdownGalaxyModule();
    EndModelTest();
    SetDebugFile(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void ComputerTestGame::Frame() {
    // What the program's frame loop does besides: the territory is rebuilt when it changed.
    m_galaxy->UpdateTerritoryIfDue();
    GameProcessManager().UpdateProcesses(kFrameMs);
    m_galaxy->UpdateTurn(kFrameMs / 1000.0f);
    ++m_frames;
}

void ComputerTestGame::StepFrame() {
    const int32_t before = m_galaxy->turnPhase;
    Frame();
    // The main thread sleeps until the worker's pass is done instead of spinning through empty
    // frames (a game plays the same whether the passes run on their threads or inline, so the
    // skipped frames change nothing).
    if (m_galaxy->turnPhase == before) {
        if (m_galaxy->aiDone.load() == 0) {
            m_galaxy->aiDone.wait(0);
        } else if (m_galaxy->cultureDone.load() == 0) {
            m_galaxy->cultureDone.wait(0);
        }
    }
}

bool ComputerTestGame::PlayUntilTurn(int32_t turn, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (m_galaxy->turn >= turn || m_galaxy->IsGameOver()) {
            return true;
        }
        StepFrame();
    }
    return false;
}

bool ComputerTestGame::EndTurn(int64_t maxFrames) {
    auto playersPhase = [this, &maxFrames] {
        for (; maxFrames > 0 && m_galaxy->turnPhase != 0 && !m_galaxy->IsGameOver(); --maxFrames) {
            StepFrame();
        }
        return m_galaxy->turnPhase == 0;
    };
    if (!playersPhase()) {
        return false;
    }
    const int32_t turn = m_galaxy->turn;
    m_galaxy->RequestNextTurn();
    return PlayUntilTurn(turn + 1, maxFrames) && m_galaxy->turn == turn + 1 && playersPhase();
}

std::string ComputerTestGame::Fingerprint() const {
    std::ostringstream out;
    const classGalaxy& galaxy = *m_galaxy;
    out << "turn " << galaxy.turn << " year " << galaxy.year << " end " << galaxy.endMode << "\n";
    for (const classCivilization* civ : galaxy.civs) {
        if (civ == nullptr) {
            continue;
        }
        out << civ->slotIndex << ":" << civ->dead << " t" << civ->treasury << " r" << civ->currentResearch << " k"
            << civ->techCount << " c" << civ->territoryShare << " i" << civ->accumulatedInfluence << " n"
            << civ->influenceTotal << " a" << civ->ascensionPoints << " d" << civ->debtTurns << "\n";
    }
    for (int32_t id = 0; id < galaxy.planetCount; ++id) {
        if (const classPlanet* planet = galaxy.planets[static_cast<size_t>(id)]) {
            out << planet->GetOwner() << (planet->GetDefectionWarning() ? "w" : "") << ",";
        }
    }
    for (const classColony* colony : galaxy.colonies) {
        if (colony != nullptr) {
            out << colony->population << ";";
        }
    }
    out << "\nstreams " << GetRandomStreamState(RandomStream::Main) << " "
        << GetRandomStreamState(RandomStream::Planner) << " " << GetRandomStreamState(RandomStream::Culture);
    return out.str();
}
