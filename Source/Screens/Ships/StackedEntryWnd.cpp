// A row of the stacked ships list.
#include "Screens/Ships/StackedEntryWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Screens/Ships/ListedShip.h"
#include "Shell/ScreenRequests.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// Shows one map object as a list row and turns mouse clicks on it into selection changes and
// messages to the owning panel. ShowObject passes ships on to ShowShip, which stores the ship's id
// beside its address; GetShip checks that pair before any later use, since a row can outlive its
// ship. OnEvent keeps three things in step: the list's selection, the ship's own mark and the
// galaxy's picked ship. Rows are reused for other objects, so showing one has to overwrite what
// the last one left.
constexpr uint32_t kStackedRowClick = wevent::LeftClick;
constexpr uint32_t kStackedRowDoubleClick = wevent::LeftDoubleClick;
} // namespace

CStackedEntryWnd::CStackedEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("StackedEntryWnd");
    // Rows of one panel are handed the same cache, so the layout can be shared among them.
    LoadPackage(*this, "screens\\StackedEntryWnd.dxpack", "Stacked_Entry_Back", {.cache = layoutCache});
    // The frame spans the row and takes its clicks: the list hands a click to the window under the
    // pointer, which passes it to the row (a click the list kept would only select the entry, and
    // the row's ship would be neither marked nor chosen).
    SetFieldTransparent(GetObjId("Stacked_Entry_Ship_Frame_1"), 0, 1);
}

void CStackedEntryWnd::SetVisualState(uint32_t state) {
    // The frame alone shows hover and selection.
    if (MWin* frame = GetField(GetObjId("Stacked_Entry_Ship_Frame_1"))) {
        frame->SetVisualState(state);
    }
}

classStarShip* CStackedEntryWnd::GetShip() const {
    // The order matters: the ship is first confirmed by address and id among the listed ships, and
    // only then is it read. Asking IsDestroyed first could read freed memory.
    return m_ship != nullptr && IsListedShip(m_ship, m_shipId) && m_ship->IsDestroyed() == 0 ? m_ship : nullptr;
}

void CStackedEntryWnd::ClearRow() {
    SetPictureFrame(GetObjId("Stacked_Entry_Ship_Thumb_1"), nullptr);
    SetFieldText(GetObjId("Stacked_Entry_Logistics_Value_1"), "");
    SetFieldText(GetObjId("Stacked_Entry_Name_1"), "");
}

void CStackedEntryWnd::SetThumbTip(const std::string& text) {
    if (MWin* thumb = GetField(GetObjId("Stacked_Entry_Ship_Thumb_1"))) {
        thumb->SetToolTip(text.c_str());
    }
}

void CStackedEntryWnd::ShowShip(classStarShip* ship) {
    m_ship = ship;
    // The id is copied now because it cannot be read from the ship once that is freed. -1 marks a
    // row without a ship.
    m_shipId = ship != nullptr ? ship->GetId() : -1;
    m_object = ship;
    // A fleet has no design of its own and is still shown; a single ship without one gets an empty
    // row.
    if (ship == nullptr || (ship->GetDesign() == nullptr && !ship->IsFleet())) {
        ClearRow();
        return;
    }
    const std::string& thumb = !ship->GetThumbnailPath().empty() ? ship->GetThumbnailPath() : ship->strOverlayImage;
    // An empty path becomes null, which clears the picture left by the row's previous object.
    SetPictureFrame(GetObjId("Stacked_Entry_Ship_Thumb_1"), thumb.empty() ? nullptr : thumb.c_str());
    SetFieldNumber(GetObjId("Stacked_Entry_Logistics_Value_1"), ship->GetLogistics(), 0, nullptr);
    SetFieldText(GetObjId("Stacked_Entry_Name_1"), ship->GetName().c_str());
    SetThumbTip(ship->GetName());
    if (const classCivilization* owner = GameView::Civ(ship->GetOwner());
        owner != nullptr && owner->Race().interfaceColor != 0) {
        SetTint(owner->Race().interfaceColor);
    }
}

void CStackedEntryWnd::ShowObject(XRObject* object) {
    if (object != nullptr && object->GetKind() == kKindShip) {
        ShowShip(dynamic_cast<classStarShip*>(object));
        return;
    }
    m_object = object;
    m_ship = nullptr;
    // Resets the id of a reused row; OnEvent takes a negative id as proof that the object is no
    // ship.
    m_shipId = -1;
    if (object == nullptr) {
        ClearRow();
        return;
    }
    const std::string& thumb =
        !object->GetThumbnailPath().empty() ? object->GetThumbnailPath() : object->GetUniqueKey();
    SetPictureFrame(GetObjId("Stacked_Entry_Ship_Thumb_1"), thumb.empty() ? nullptr : thumb.c_str());
    SetFieldText(GetObjId("Stacked_Entry_Logistics_Value_1"), "0");
    SetFieldText(GetObjId("Stacked_Entry_Name_1"), object->GetName().c_str());
    SetThumbTip(object->GetName());
    const classCivilization* owner = GameView::Civ(object->GetOwner());
    // Without an owner's colour the tint goes back to full white, so a reused row does not keep
    // the last owner's colour.
    SetTint(owner != nullptr && owner->Race().interfaceColor != 0 ? owner->Race().interfaceColor : 0xFFFFFFFFu);
}

int32_t CStackedEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    // The high half of the code is the event kind and the low half the control: 0x042C0005 is kind
    // 0x042C from control 5.
    const uint32_t kind = code >> 16;
    if (kind == wevent::Wheel) {
        return 0; // the list scrolls: a tile may hold more objects than the list shows at once
    }
    classStarShip* ship = GetShip();
    classGalaxy* galaxy = GameActions::Galaxy();
    if (kind == kStackedRowClick) {
        CCustomListBox* list = GetList();
        if (IsSelected() != 0) {
            if (list != nullptr) {
                list->DeselectEntry(this);
            }
            if (ship != nullptr) {
                ship->SetSelected(0);
                // Only this row's ship is withdrawn as the map's picked ship; if another one is
                // picked, deselecting this row leaves it alone.
                if (galaxy != nullptr && galaxy->selectedShip == ship) {
                    galaxy->SetSelectedShipKeepingMarks(nullptr);
                }
            }
        } else {
            if (list != nullptr) {
                list->SelectEntry(this, 1);
            }
            if (ship != nullptr) {
                ship->SetSelected(1);
                if (galaxy != nullptr) {
                    galaxy->SetSelectedShipKeepingMarks(ship);
                }
            }
        }
        if (ship != nullptr) {
            // Sent after selecting and deselecting alike, so the panel counts the logistics of the
            // selection again in both cases. The entry data is the index the panel gave the row.
            NotifyOwner(EventCode(kStackedRowChosenEvent, GetId() & 0xFFFF), static_cast<EventParam>(GetEntryData()),
                        static_cast<EventParam>(ship->GetId()));
        }
        return 1;
    }
    if (kind == kStackedRowDoubleClick) {
        if (ship != nullptr) {
            NotifyOwner(EventCode(kStackedRowDoubleClick, GetId() & 0xFFFF), static_cast<EventParam>(GetEntryData()),
                        static_cast<EventParam>(ship->GetId()));
        } else if (m_shipId < 0 && m_object != nullptr && m_object->GetKind() == kKindPlanet) {
            // Only a row that never held a ship looks at its object: a ship row's may be freed.
            if (auto* planet = dynamic_cast<classPlanet*>(m_object)) {
                ShowPlanetScreen(planet, false);
            }
        }
        return 1;
    }
    // Other events count as handled and end here.
    return 1;
}
