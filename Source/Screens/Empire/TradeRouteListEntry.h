// One of the trade page's twelve route rows: the slot's rank, its two planets in their owners'
// colours and the route's value, or "Open" for a free slot the civilization may fill.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <vector>

class classTradeRoute;

class CTradeRouteListEntry : public CCustomListBoxEntry {
public:
    CTradeRouteListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CTradeRouteListEntry() override = default;

    // Fills the row from the route (null or not established: an open or a blank slot).
    void SetRoute(const classTradeRoute* route);
};
