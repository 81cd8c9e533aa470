// The game program.
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Shell/ProgramEntry.h"

int main(int argc, char** argv) {
    RegisterFrontEndScreens();
    RegisterPlanetScreens();
    return ShellMain(argc, argv);
}
