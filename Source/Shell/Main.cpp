// The game program.
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Shell/GameScreenLink.h"
#include "Shell/ProgramEntry.h"

int main(int argc, char** argv) {
    RegisterFrontEndScreens();
    RegisterGameScreen();
    return ShellMain(argc, argv);
}
