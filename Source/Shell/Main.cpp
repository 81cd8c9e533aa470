// The game program.
#include "Shell/ProgramEntry.h"

int main(int argc, char** argv) {
    return ShellMain(argc, argv);
}
