// Panel mode switches of the planet screens.
#include "Screens/Planets/PlanetPanelModes.h"

#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"

// Brings the main game screen up on a given panel mode, or leaves it alone and answers false when
// no created screen has a game running.
bool SwitchMainPanel(int32_t mode) {
    CGameScreen* screen = GetGameScreen();
    if (screen == nullptr || screen->IsCreated() == 0 || !GameScreenShell().IsGameInProgress()) {
        return false;
    }
    if (screen->IsHiddenInTree() != 0) {
        screen->Show();
    }
    screen->SetPanelMode(mode, false);
    return true;
}
