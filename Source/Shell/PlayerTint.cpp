// The screens' tint in the player's colour.
#include "Shell/PlayerTint.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/EditFieldWin.h"

// An interface colour of 0 counts as unset and falls back just like a null civilization.
uint32_t InterfaceColourOf(const classCivilization* civ) {
    return civ != nullptr && civ->Race().interfaceColor != 0 ? civ->Race().interfaceColor : GetInterfaceColor();
}

bool TintInPlayerColour(classEditFieldWin& window, PlayerColour colour) {
    if (window.IsTintPending() == 0) {
        return false;
    }
    window.Create();
    // With no player no tint is set, yet the result is still true.
    if (const classCivilization* human = GameView::Player()) {
        // The OR fills the alpha byte, so 0x00204060 becomes 0xFF204060.
        window.SetTint((colour == PlayerColour::Race ? human->raceColor : InterfaceColourOf(human)) | 0xFF000000u);
    }
    return true;
}
