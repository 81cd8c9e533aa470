// The program's screens: every screen family's factories and hooks registered with the shell
// before it starts, once for the game program and once for a test that starts the same program.
#pragma once

void RegisterProgramScreens();
