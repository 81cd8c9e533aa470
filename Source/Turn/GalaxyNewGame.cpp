// Starting a new game: the stamp of the game, the galaxy built from the setup, the workers started
// and the first player turn entered.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Galaxy/NewGameSetup.h"
#include "Turn/StoryGenerator.h"
#include "Turn/TurnPasses.h"

void classGalaxy::NewGame(const NewGameSetup& setup) {
    StampNewGame(setup.galaxyFormat);
    DebugMessage("Creating Galaxy");
    CreateGalaxy(&setup);
    workerPasses = &GameTurnWorkerPasses();
    // Every game keeps its story: the event file and story log are written beside its saves.
    if (storyGenerator == nullptr) {
        storyGenerator = new CStoryGenerator;
    }
    StartWorkerThreads();
    SetTurnPhase(0);
}
