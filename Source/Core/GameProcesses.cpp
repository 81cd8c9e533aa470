// The game processes in force.
#include "Core/GameProcesses.h"

#include "Core/ModelServices.h"

IGameProcesses& GameProcesses() {
    static IGameProcesses gameProcesses;
    IGameProcesses* installed = Services().processes;
    return installed ? *installed : gameProcesses;
}
