// One ship row of the fleet manager.
#include "Screens/Ships/FleetManagerEntryWnd.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Shell/InterfaceHelpers.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/TextureCache.h"

// Builds and fills one row that stands for a single ship in the fleet manager's lists. The
// constructor loads the row's controls through the list's layout cache and tints them, and SetShip
// then writes the ship's values into them. Texts are copied at that moment, so a later change to
// the ship shows once SetShip runs again.
CFleetManagerEntryWnd::CFleetManagerEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("FleetManagerEntryWnd");
    LoadPackage(*this, "screens\\FleetManagerEntryWnd.dxpack", "FleetMan_Entry_Back", {.cache = layoutCache});
    for (const char* name : {"FleetMan_Entry_Picture", "FleetMan_Entry_Name_Title", "FleetMan_Entry_Stats_Title",
                             "FleetMan_Entry_Logistic_Title"}) {
        GetObjId(name);
    }
    SetTint(GetInterfaceColor());
}

CFleetManagerEntryWnd::~CFleetManagerEntryWnd() = default;

void CFleetManagerEntryWnd::SetShip(classStarShip* ship) {
    m_ship = ship;
    if (ship == nullptr) {
        return;
    }
    // The id is the key by which the manager finds the row again, for removal and for selection
    // events.
    SetEntryData(ship->GetId());
    SetFieldText(GetObjId("FleetMan_Entry_Name_Title"), ship->GetName().c_str());
    // The rendered ship icon is cached under the ship's key by the map graphics, when they made one.
    if (gfx::Texture* icon = FindCachedTexture(ship->GetUniqueKey().c_str())) {
        SetPictureFrameTexture(GetObjId("FleetMan_Entry_Picture"), ship->GetUniqueKey().c_str(), icon, 0, 0);
    }
    // A row for a fleet object itself, or for a ship outside a fleet, gets an empty fleet line.
    classStarShip* fleet = ship->IsInFleet() ? ship->GetFleet() : nullptr;
    SetFieldText(GetObjId("FleetMan_Entry_Stats_Title"),
                 fleet != nullptr && fleet != ship
                     ? FormatText(GameString("FleetManagerWnd", "InFleet"), fleet->GetName().c_str()).c_str()
                     : "");
    SetFieldText(GetObjId("FleetMan_Entry_Logistic_Title"), FormatText("%ld", ship->GetLogistics()).c_str());
}
