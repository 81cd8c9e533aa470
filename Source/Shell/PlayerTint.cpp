// The screens' tint in the player's colour.
#include "Shell/PlayerTint.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Window/EditFieldWin.h"

bool TintInPlayerColour(classEditFieldWin& window, PlayerColour colour) {
    if (window.IsTintPending() == 0) {
        return false;
    }
    window.Create();
    if (const classCivilization* human = GameView::Player()) {
        window.SetTint((colour == PlayerColour::Race ? human->raceColor : human->interfaceColor) | 0xFF000000u);
    }
    return true;
}
