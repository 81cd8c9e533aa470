// The shell's side of the main game screen: the screen's factory in the creation table, the
// commands its console gives (End Turn, Find, the game menu, the cursor modes), the map built for
// a new galaxy and the screen's step in each game frame.
#pragma once

class classGalaxy;

// Registers the main game screen's factory and installs the shell's side of it; the program calls
// it once before it starts.
void RegisterGameScreen();

// End Turn: the glow goes; the next turn is asked for only in the human player's phase with no
// request pending. False when nothing was asked.
bool EndTurnCommand();

// The map of a galaxy just created or loaded: the main screen's map view and minimap start over.
void BuildGameScreenMap(classGalaxy* galaxy);

// The main screen's step in a game frame (the map view's update, requested refreshes, the
// resources' glows).
void UpdateGameScreenFrame(float mapSeconds);
// Every resource's glow on the galaxy map takes its size and pulse from the camera's zoom.
void UpdateResourceMarkers();
