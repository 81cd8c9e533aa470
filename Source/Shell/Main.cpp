// The game program.
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"

int main(int argc, char** argv) {
    // The screens must be registered before ShellMain runs the program.
    RegisterProgramScreens();
    return ShellMain(argc, argv);
}
