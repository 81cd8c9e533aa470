// The creation of the game's screens: every screen once, as a child of the desktop root, in a fixed
// order, with the default key map for those that take it and the screens' own key maps; then the
// rule data is loaded and "XRGameWindowsCreated" signalled.
#pragma once

#include "Window/KeyMapManager.h"

#include <cstdint>

class classEditFieldWin;
class MWin;

// One row of the creation table. A row whose screen factory was not registered (a test program links
// only the screen families it tests) is left out: its pointer stays null.
struct ScreenCreationRow {
    const char* className;
    bool hide;          // hidden right after construction
    bool defaultKeyMap; // given the default key map once every screen exists
    bool englishOnly;   // made only while the language is English
    classEditFieldWin* (*create)(MWin* parent);
};

// Gives a row its screen's factory (the program registers the screens of its libraries before it
// starts); false for an unknown class name.
bool RegisterScreenFactory(const char* className, classEditFieldWin* (*create)(MWin* parent));

// The 70 rows in creation order.
const ScreenCreationRow* ScreenCreationTable(int32_t* count);
// The screen made for a row, or null.
classEditFieldWin* GetCreatedScreen(int32_t row);

// The screen made for a row by its class name; null when none is (yet) or the name is unknown.
classEditFieldWin* FindCreatedScreen(const char* className);
// Puts a screen in the row of its class name (tests put recording screens there); false for an
// unknown name.
bool SetCreatedScreen(const char* className, classEditFieldWin* screen);
// Empties every row that holds this screen. A screen calls it from its destructor, so that the table
// never answers a destroyed window (a test's screen after its teardown, a screen its owner deleted).
void ForgetCreatedScreen(const classEditFieldWin* screen);

// The screens' own binding tables (ended by an entry with flags -1).
const KeyBindingEntry* ShipDesignKeyBindings();
const KeyBindingEntry* PlanetManagerKeyBindings();
const KeyBindingEntry* CivManagerKeyBindings();
const KeyBindingEntry* ResearchKeyBindings();

// Gives a screen's own key map its callback (the program registers those of its libraries before
// it starts): once every screen has its default key map, the ship design screen, the shipyard and
// the starport take "ShipDesignKeyCallback", the planet window and the planet details
// "PlanetManagerKeyCallback", the civilization manager "CivManagerKeyCallback" and the research
// screen "ResearchKeyCallback", each with its callback; false for a screen without an own key map.
bool RegisterScreenKeyCallback(const char* className, KeyCallback callback);

// 0; a second call does nothing.
int32_t CreateMainWindows();
// Forgets the screens and the run-once flag (shutdown, tests).
void ResetScreenCreation();
// Forgets the factories the program's libraries registered, so that the creation makes none of
// those screens (tests that put screens of their own in the table).
void ForgetScreenFactories();
