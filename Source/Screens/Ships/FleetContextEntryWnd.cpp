// A member row of the fleet side panel.
#include "Screens/Ships/FleetContextEntryWnd.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

CFleetContextEntryWnd::CFleetContextEntryWnd(CCustomListBox* list, MWin* panel, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("FleetContextEntryWnd");
    LoadPackage(*this, "screens\\FleetContextEntryWnd.dxpack", "Fleet_Context_Entry_Back", {.cache = layoutCache});
    SetOwner(panel);
}

void CFleetContextEntryWnd::SetShip(classStarShip* ship, CFleet* fleet) {
    if (ship == nullptr) {
        return;
    }
    m_ship = ship;
    m_shipId = ship != nullptr ? ship->GetId() : -1;
    m_fleet = fleet;
    SetPictureFrame(GetObjId("Fleet_Context_Entry_Overlay"), ship->strOverlayImage.c_str());
    SetFieldText(GetObjId("Fleet_Context_Name_Title"), ship->GetName().c_str());
    SetFieldText(GetObjId("Fleet_Context_HP_Value"), FormatText("%s %ld / %ld", GameString("FleetContextWnd", "HP"),
                                                                ship->UpdateHitPoints(), ship->CalcMaxHitPoints())
                                                         .c_str());
}

int32_t CFleetContextEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    if ((code >> 16) != wevent::ButtonClicked || m_ship == nullptr || m_fleet == nullptr ||
        m_ship->GetOwner() != g_currentPlayer || (code & 0xFFFF) != (GetObjId("Fleet_Context_Checkbox") & 0xFFFF)) {
        return 0;
    }
    KillFocus();
    NotifyOwner(EventCode(kFleetMemberRemovedEvent, 0), static_cast<EventParam>(m_ship->GetId()), 0);
    return 1;
}
