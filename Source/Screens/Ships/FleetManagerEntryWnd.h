// One ship row of the fleet manager's lists: the ship's icon, name, fleet and logistics. The row's
// data is the ship's object id.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <vector>

class classStarShip;

class CFleetManagerEntryWnd : public CCustomListBoxEntry {
public:
    // The row's package is parsed once per list into layoutCache.
    CFleetManagerEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CFleetManagerEntryWnd() override;

    void SetShip(classStarShip* ship);
    classStarShip* GetShip() const { return m_ship; }

private:
    classStarShip* m_ship = nullptr;
};
