// The diplomacy family's part of the program: its screens' factories in the shell's creation table.
#pragma once

// Registers the trade window, the message window of other civilizations, the foreign affairs
// screen and the council vote; the program calls it once before it starts.
void RegisterDiplomacyScreens();
