// One ship row of the fleet manager.
#include "Screens/Ships/FleetManagerEntryWnd.h"

#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Shell/InterfaceHelpers.h"
#include "Ships/StarShip.h"
#include "Window/TextureCache.h"

CFleetManagerEntryWnd::CFleetManagerEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    if (LoadLayout("screens\\FleetManagerEntryWnd.dxpack", 0, layoutCache) != 0) {
        DebugMessage("FleetManagerEntryWnd: cannot load screens\\FleetManagerEntryWnd.dxpack");
    }
    SetName("FleetManagerEntryWnd");
    if (MWin* back = FindByName("FleetMan_Entry_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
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
    SetEntryData(ship->GetId());
    SetFieldText(GetObjId("FleetMan_Entry_Name_Title"), ship->GetName().c_str());
    // The rendered ship icon is cached under the ship's key by the map graphics, when they made one.
    if (gfx::Texture* icon = FindCachedTexture(ship->GetUniqueKey().c_str())) {
        SetPictureFrameTexture(GetObjId("FleetMan_Entry_Picture"), ship->GetUniqueKey().c_str(), icon, 0, 0);
    }
    classStarShip* fleet = ship->IsInFleet() ? ship->GetFleet() : nullptr;
    SetFieldText(GetObjId("FleetMan_Entry_Stats_Title"),
                 fleet != nullptr && fleet != ship
                     ? FormatText(GameString("FleetManagerWnd", "InFleet"), fleet->GetName().c_str()).c_str()
                     : "");
    SetFieldText(GetObjId("FleetMan_Entry_Logistic_Title"), FormatText("%ld", ship->GetLogistics()).c_str());
}
