// A member row of the fleet side panel.
#include "Screens/Ships/FleetContextEntryWnd.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Shell/ObjectThumbnails.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

// Shows one ship of a fleet and turns a click on its checkbox into a request to the panel. SetShip
// fills the row and can be called again for another ship, since the panel reuses its rows. OnEvent
// leaves the fleet unchanged and sends the ship's id to the panel, which does the removal.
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
    // The id is kept beside the pointer so the panel can check that the ship is still listed
    // before using it.
    m_shipId = ship != nullptr ? ship->GetId() : -1;
    m_fleet = fleet;
    // The ship's thumbnail, drawn and cached under its name when none is cached yet.
    const std::string thumbnail = EnsureShipThumbnail(ship);
    SetPictureFrameTexture(GetObjId("Fleet_Context_Entry_Overlay"), thumbnail.empty() ? nullptr : thumbnail.c_str(),
                           nullptr, 1, 0);
    SetFieldText(GetObjId("Fleet_Context_Name_Title"), ship->GetName().c_str());
    SetFieldText(GetObjId("Fleet_Context_HP_Value"), FormatText("%s %ld / %ld", GameString("FleetContextWnd", "HP"),
                                                                ship->UpdateHitPoints(), ship->CalcMaxHitPoints())
                                                         .c_str());
}

int32_t CFleetContextEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    // The high 16 bits of the code are the event kind and the low 16 the control, so the field id
    // is masked before comparing. Rows of other players' ships ignore the checkbox.
    if ((code >> 16) != wevent::ButtonClicked || m_ship == nullptr || m_fleet == nullptr ||
        m_ship->GetOwner() != g_currentPlayer || (code & 0xFFFF) != (GetObjId("Fleet_Context_Checkbox") & 0xFFFF)) {
        return 0;
    }
    KillFocus();
    NotifyOwner(EventCode(kFleetMemberRemovedEvent, 0), static_cast<EventParam>(m_ship->GetId()), 0);
    return 1;
}
