// One member row of the fleet side panel: the ship's thumbnail, name, hit points and a checkbox
// that takes the ship out of the fleet (the panel is told with event 0x042E and the ship's id).
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <vector>

class CFleet;
class classStarShip;

constexpr uint32_t kFleetMemberRemovedEvent = 0x042E;

class CFleetContextEntryWnd : public CCustomListBoxEntry {
public:
    CFleetContextEntryWnd(CCustomListBox* list, MWin* panel, std::vector<EditFieldDef>* layoutCache);
    ~CFleetContextEntryWnd() override = default;

    void SetShip(classStarShip* ship, CFleet* fleet);
    classStarShip* GetShip() const { return m_ship; }
    int32_t GetShipId() const { return m_shipId; }
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    classStarShip* m_ship = nullptr;
    int32_t m_shipId = -1;
    CFleet* m_fleet = nullptr;
};
