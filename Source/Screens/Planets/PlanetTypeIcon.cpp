// The planet type's icon of the planet screens.
#include "Screens/Planets/PlanetTypeIcon.h"

#include "Civs/Civilization.h"
#include "Window/EditFieldWin.h"

#include <string>

// Asks the civilization for the planet type's overlay and tooltip; without an image it clears and
// hides the icon, otherwise it sets the picture and any tooltip before showing the icon.
void ShowPlanetTypeIcon(classEditFieldWin& screen, uint32_t icon, const classCivilization& civ, int32_t planetType) {
    std::string image;
    std::string tooltip;
    civ.GetPlanetClassOverlay(planetType, image, tooltip);
    if (image.empty()) {
        screen.SetPictureFrame(icon, nullptr);
        screen.SetFieldHidden(icon, 1, 0);
        return;
    }
    screen.SetPictureFrame(icon, image.c_str());
    if (!tooltip.empty()) {
        screen.SetFieldToolTip(icon, tooltip.c_str());
    }
    screen.SetFieldHidden(icon, 0, 0);
}
