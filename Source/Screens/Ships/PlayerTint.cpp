// The ship screens' colours.
#include "Screens/Ships/PlayerTint.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"
#include "Shell/PlayerTint.h"
#include "Window/EditFieldWin.h"

// Looks up the current player's civilization and, if there is one, sets the window's tint to that
// civilization's interface colour.
void TintShipScreen(classEditFieldWin& window) {
    if (const classCivilization* civ = GameView::Civ(g_currentPlayer)) {
        window.SetTint(InterfaceColourOf(civ));
    }
}
