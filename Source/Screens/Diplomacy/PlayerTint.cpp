// The diplomacy pages' tint.
#include "Screens/Diplomacy/PlayerTint.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"
#include "Window/EditFieldWin.h"

// Builds a page whose tint is pending, then colours it for the player; with no player it still
// returns true, built but untinted.
bool TintInPlayerColour(classEditFieldWin& window) {
    if (window.IsTintPending() == 0) {
        return false;
    }
    window.Create();
    if (const classCivilization* human = GameView::Player()) {
        window.SetTint(human->interfaceColor | 0xFF000000u);
    }
    return true;
}
