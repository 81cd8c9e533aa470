// The start of a game: a new game's stamp and galaxy, and the one step that readies a galaxy just
// made or loaded for play.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/GameProcesses.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Turn/StoryGenerator.h"
#include "Turn/TurnPasses.h"

bool classGalaxy::CreateNewGame(const NewGameSetup& setup) {
    StampNewGame(setup.galaxyFormat);
    DebugMessage("Creating Galaxy");
    return CreateGalaxy(&setup) != 0;
}

bool classGalaxy::NewGame(const NewGameSetup& setup) {
    if (!CreateNewGame(setup)) {
        return false;
    }
    ReadyForPlay(GameStart::NewGame);
    return true;
}

void classGalaxy::ReadyForPlay(GameStart start) {
    // A planet left inactive by the galaxy's making is not on the map, as in a loaded game (whose
    // reader files no inactive planet): ships passing its sector would otherwise mark it explored
    // in the game played on and not in the game loaded.
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        for (classPlanet* planet : planets) {
            if (planet != nullptr && (!planet->IsActive() || planet->IsDestroyed())) {
                mapper->RemovePlanet(planet);
            }
        }
        // A new galaxy's objects answer whether the player's sensors see them from the sensors as
        // they stand (the making of the galaxy left some answered for another player): first
        // contact, the lookups and the map read it from the first turn on, as the map's first
        // picture would make them. A loaded game keeps the answers it saved, which its sensors kept
        // up to date. A galaxy with no human player has no player's fog to work out: its objects
        // keep the answers its making gave (every object would count as hidden, and the computer
        // players, who meet through those answers, would never meet).
        const auto across = static_cast<int32_t>(mapper->GetSectorsAcross());
        const auto down = static_cast<int32_t>(mapper->GetSectorsDown());
        const bool humanPlays =
            g_currentPlayer >= 0 && g_currentPlayer < kMaxCivs && civs[static_cast<size_t>(g_currentPlayer)] != nullptr;
        if (start == GameStart::NewGame && humanPlays && across > 0 && down > 0) {
            mapper->RefreshSectorVisibility(0, 0, across - 1, down - 1);
        }
    }
    // Without the passes the computer players would never plan and the culture never move.
    workerPasses = &GameTurnWorkerPasses();
    // Every game keeps its story: the event file and story log are written beside its saves (a
    // loaded game's event file is read back into it).
    if (storyGenerator == nullptr) {
        storyGenerator = new CStoryGenerator;
    }
    // Passes run inline need no threads (tests and headless games: the same game, the same seed).
    if (synchronousWorkers == 0) {
        StartWorkerThreads();
    }
    // Every game saves (the autosave at the latest): its image's memory is made while the player
    // plays, not when the first save waits for it.
    PrepareSaveImageMemory();
    if (start == GameStart::NewGame) {
        // Relations the setup or a scenario gave are acquaintances made, as a loaded game reads
        // them; only civilizations not met are met by play.
        for (classCivilization* civ : civs) {
            for (int32_t slot = 0; civ != nullptr && slot < kMaxCivs; ++slot) {
                civ->hasMet[static_cast<size_t>(slot)] = slot == civ->slotIndex || civ->GetRelation(slot) != 0 ? 1 : 0;
            }
        }
        // The first player turn begins as every later one does; its end starts the first passes.
        SetTurnPhase(0);
        return;
    }
    // The streams' state is not in the file: they start where the turn's reseeding started them,
    // which is where the game was saved.
    ReseedTurnStreams(*this);
    // A game saved in the player's phase starts the turn's worker passes as the turn's beginning
    // does: the planning they make is not in the file, and a game without a human player waits for
    // the planner's next-turn request.
    if (turnPhase == 0) {
        GameProcesses().QueueWorkerPass();
    }
}
