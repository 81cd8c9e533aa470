// The Relations dialog: one race slot's relation towards each of the fourteen slots, each list
// enabled for the races that take part; the slot's own list and the Custom race's are disabled.
#pragma once

#include "ScenarioData.h"

#include <wx/dialog.h>

#include <array>

class wxChoice;

class CRelationsDialog : public wxDialog {
public:
    CRelationsDialog(wxWindow* parent, int32_t slot, const SlotValues& row,
                     const std::array<bool, kScenarioRaceSlots>& active);
    // The lists' relation indexes (a list without a selection keeps the value it was given).
    SlotValues Row() const;
    wxChoice* List(int32_t slot) const { return m_lists[static_cast<size_t>(slot)]; }

private:
    SlotValues m_row{};
    std::array<wxChoice*, kScenarioRaceSlots> m_lists{};
};
