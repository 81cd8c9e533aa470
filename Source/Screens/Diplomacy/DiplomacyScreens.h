// The diplomacy family's part of the program: its screens' factories in the shell's creation table.
#pragma once

// Registers the trade window and the message window of other civilizations; the program calls it
// once before it starts.
void RegisterDiplomacyScreens();
