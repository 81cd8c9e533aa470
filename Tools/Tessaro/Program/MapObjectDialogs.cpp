// The dialog of a selected object by its kind.
#include "MapEditorDialogs.h"
#include "MapEditorFrame.h"
#include "PlanetDialog.h"
#include "ShipDialog.h"
#include "SmallObjectDialogs.h"
#include "StarDialog.h"

#include "MapObjects.h"

// Each dialog redraws the node of the object it edits itself: with the working values while the
// player changes them, and with the kept values on OK or Cancel. A dialog opens from the Select
// mode, so a notice to the placement mode of its kind would reach no active mode; a placement
// mode's preview takes the template's values each time the mode is entered.
void ShowMapObjectDialog(CMapEditorFrame* frame, CXRMapObject* object) {
    if (auto* star = dynamic_cast<CXRStar*>(object)) {
        CStarDlg dialog(frame, frame, star);
        dialog.ShowModal();
    } else if (auto* planet = dynamic_cast<CXRPlanet*>(object)) {
        CPlanetDlg dialog(frame, frame, planet);
        dialog.ShowModal();
    } else if (auto* ship = dynamic_cast<CXRShip*>(object)) {
        CShipDlg dialog(frame, frame, ship);
        dialog.ShowModal();
    } else if (auto* resource = dynamic_cast<CXRResource*>(object)) {
        CResourceDlg dialog(frame, frame, resource);
        dialog.ShowModal();
    } else if (auto* field = dynamic_cast<CXRAsteroidField*>(object)) {
        CAsteroidFieldDlg dialog(frame, frame, field);
        dialog.ShowModal();
    } else if (auto* crystal = dynamic_cast<CXRAscensionCrystal*>(object)) {
        CAscensionCrystalDlg dialog(frame, frame, crystal);
        dialog.ShowModal();
    }
}
