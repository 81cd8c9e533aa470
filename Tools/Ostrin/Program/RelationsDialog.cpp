/*
 * Builds one choice list per race slot from a private copy of the slot's relation row, and reads
 * the lists back into such a row on request. The document is not touched here: the caller fetches
 * Row() after the dialog ends and stores it, so a cancelled dialog leaves nothing to undo.
 */
#include "RelationsDialog.h"

#include "OstrinPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CRelationsDialog::CRelationsDialog(wxWindow* parent, int32_t slot, const SlotValues& row,
                                   const std::array<bool, kScenarioRaceSlots>& active)
    : wxDialog(parent, wxID_ANY, " Relations "), m_row(row) {
    // A slot holds no relation to itself, so its own entry becomes 0 whatever the caller passed;
    // the test also keeps a bad slot from indexing the array.
    if (slot >= 0 && slot < kScenarioRaceSlots) {
        m_row[static_cast<size_t>(slot)] = 0;
    }
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 4));
    for (int32_t t = 0; t < kScenarioRaceSlots; ++t) {
        const size_t at = static_cast<size_t>(t);
        grid->Add(new wxStaticText(this, wxID_ANY, std::string(ScenarioRaceLabel(t)) + ":"), 0,
                  wxALIGN_CENTER_VERTICAL);
        m_lists[at] = MakeNameChoice(this, RelationIndexNames());
        ShowChoiceValue(m_lists[at], m_row[at]);
        m_lists[at]->Enable(active[at] && t != slot && t != kScenarioCustomSlot);
        grid->Add(m_lists[at], 1, wxEXPAND);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 8);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

SlotValues CRelationsDialog::Row() const {
    SlotValues row = m_row;
    for (size_t t = 0; t < m_lists.size(); ++t) {
        TakeChoiceValue(m_lists[t], row[t]);
    }
    return row;
}
