// The dialog of a selected object by its kind.
#include "MapEditorDialogs.h"
#include "MapEditorFrame.h"
#include "PlanetDialog.h"
#include "ShipDialog.h"
#include "SmallObjectDialogs.h"
#include "StarDialog.h"

#include "MapObjects.h"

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
