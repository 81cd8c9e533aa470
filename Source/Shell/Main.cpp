// The game program.
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Shell/ProgramEntry.h"

int main(int argc, char** argv) {
    RegisterFrontEndScreens();
    return ShellMain(argc, argv);
}
