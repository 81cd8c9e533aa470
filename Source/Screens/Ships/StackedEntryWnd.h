// One row of the stacked ships list: a ship, fleet or other map object standing on the tile, with
// its thumbnail and logistics. Only the frame shows hover and selection. A click toggles the row
// (and the ship's selection mark) and tells the panel with event 0x042C, the row's entry data and
// the ship's id; a double click asks the panel for details, or opens a planet's screen.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <string>
#include <vector>

class XRObject;
class classStarShip;

constexpr uint32_t kStackedRowChosenEvent = 0x042C;

class CStackedEntryWnd : public CCustomListBoxEntry {
public:
    CStackedEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CStackedEntryWnd() override = default;

    void SetVisualState(uint32_t state) override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The row shows a ship or fleet (null clears it).
    void ShowShip(classStarShip* ship);
    // The row shows any map object; ships and fleets go to ShowShip.
    void ShowObject(XRObject* object);
    // The row's ship while the galaxy still holds it; null for other objects or a ship let go.
    classStarShip* GetShip() const;
    int32_t GetShipId() const { return m_shipId; }
    XRObject* GetObject() const { return m_object; }

private:
    void ClearRow();
    void SetThumbTip(const std::string& text);

    XRObject* m_object = nullptr;
    classStarShip* m_ship = nullptr;
    int32_t m_shipId = -1;
};
