// The game program.
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/Research/ResearchScreens.h"
#include "Shell/ProgramEntry.h"

int main(int argc, char** argv) {
    RegisterFrontEndScreens();
    RegisterResearchScreens();
    return ShellMain(argc, argv);
}
