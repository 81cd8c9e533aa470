// The empire family's part of the program: its screens' factories in the shell's creation table.
#pragma once

// Registers the civilization manager; the program calls it once before it starts.
void RegisterEmpireScreens();
