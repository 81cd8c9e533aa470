/*
 * Shows which race slots take part, their teams and the team names, and opens a Relations dialog
 * for a slot. Active flags, teams and names travel through ShowValues and TakeValues, while
 * relations have no control on the page: FinishRelations writes them straight into the document.
 * The dialog is built from the document and not from the controls, so the page's values have to be
 * taken before it is made.
 */
#include "TeamPage.h"

#include "EditorText.h"
#include "RelationsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CTeamPage::CTeamPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt) : COstrinPage(parent, doc, prompt) {
    auto* setup = new wxStaticBoxSizer(wxVERTICAL, this, "Race Setup:");
    wxWindow* box = setup->GetStaticBox();
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    // The position in the list is the team number, with "-" for no team at 0 and "3" at position
    // 3.
    const std::vector<const char*> teams = {"-", "1", "2", "3", "4", "5", "6", "7", "8"};
    for (int32_t half = 0; half < 2; ++half) {
        auto* grid = new wxFlexGridSizer(3, wxSize(6, 3));
        grid->Add(new wxStaticText(box, wxID_ANY, "Enabled?"));
        grid->Add(new wxStaticText(box, wxID_ANY, "Team"));
        grid->Add(new wxStaticText(box, wxID_ANY, "Relations"));
        // The fourteen slots are split into two grids side by side: half 0 gives slots 0 to 6 and
        // half 1 gives 7 to 13.
        for (int32_t s = half * 7; s < half * 7 + 7; ++s) {
            const size_t at = static_cast<size_t>(s);
            m_enabled[at] = new wxCheckBox(box, wxID_ANY, ScenarioRaceLabel(s));
            m_team[at] = MakeNameChoice(box, teams);
            m_relations[at] = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
            grid->Add(m_enabled[at], 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(m_team[at]);
            grid->Add(m_relations[at]);
            m_enabled[at]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
                MarkModified();
                TakeValues(false);
                ApplyEnabling();
            });
            m_team[at]->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { MarkModified(); });
            m_relations[at]->Bind(wxEVT_BUTTON, [this, s](wxCommandEvent&) {
                // Brings the document's Active flags up to date, as MakeRelationsDialog decides
                // from them which lists can be used.
                TakeValues(false);
                CRelationsDialog* dialog = MakeRelationsDialog(s);
                const int result = dialog->ShowModal();
                FinishRelations(s, *dialog, result);
                // Comes after FinishRelations, which still reads the dialog's lists.
                dialog->Destroy();
            });
        }
        columns->Add(grid, 1, wxALL, 6);
    }
    setup->Add(columns, 0, wxEXPAND);

    auto* namesBox = new wxStaticBoxSizer(wxVERTICAL, this, "In-Game Team Names:");
    auto* names = new wxFlexGridSizer(4, wxSize(6, 4));
    names->AddGrowableCol(1);
    names->AddGrowableCol(3);
    for (int32_t team = 0; team < kScenarioTeamCount; ++team) {
        names->Add(new wxStaticText(namesBox->GetStaticBox(), wxID_ANY, "Team " + std::to_string(team + 1) + ":"), 0,
                   wxALIGN_CENTER_VERTICAL);
        m_names[static_cast<size_t>(team)] = new wxTextCtrl(namesBox->GetStaticBox(), wxID_ANY);
        names->Add(m_names[static_cast<size_t>(team)], 1, wxEXPAND);
        m_names[static_cast<size_t>(team)]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkModified(); });
    }
    namesBox->Add(names, 0, wxEXPAND | wxALL, 4);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(setup, 0, wxEXPAND | wxALL, 6);
    top->Add(namesBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);
}

// A race that takes no part keeps its team selection, merely greyed out, so enabling it again
// brings the old team back.
void CTeamPage::ApplyEnabling() {
    for (size_t s = 0; s < m_enabled.size(); ++s) {
        const bool active = m_enabled[s]->GetValue();
        m_team[s]->Enable(active);
        m_relations[s]->Enable(active);
    }
}

void CTeamPage::ShowValues() {
    m_showing = true;
    const ScenarioTeams& teams = m_doc.Data().Teams;
    for (size_t s = 0; s < m_enabled.size(); ++s) {
        m_enabled[s]->SetValue(teams.Active[s]);
        ShowChoiceValue(m_team[s], teams.Team[s]);
    }
    for (size_t team = 0; team < m_names.size(); ++team) {
        // ChangeValue sends no text event, so showing a name does not count as an edit.
        m_names[team]->ChangeValue(ToControlText(teams.Names[team]));
    }
    ApplyEnabling();
    m_showing = false;
}

// The lists and names have no range to check, so the argument is ignored and leaving the page is
// never refused.
bool CTeamPage::TakeValues(bool) {
    ScenarioTeams& teams = m_doc.Data().Teams;
    for (size_t s = 0; s < m_enabled.size(); ++s) {
        teams.Active[s] = m_enabled[s]->GetValue();
        TakeChoiceValue(m_team[s], teams.Team[s]);
    }
    for (size_t team = 0; team < m_names.size(); ++team) {
        teams.Names[team] = FromControlText(m_names[team]->GetValue());
    }
    return true;
}

// The slot indexes the relation table unchecked and must be valid. The caller has to Destroy the
// dialog.
CRelationsDialog* CTeamPage::MakeRelationsDialog(int32_t slot) {
    const ScenarioTeams& teams = m_doc.Data().Teams;
    return new CRelationsDialog(this, slot, teams.Relation[static_cast<size_t>(slot)], teams.Active);
}

void CTeamPage::FinishRelations(int32_t slot, const CRelationsDialog& dialog, int result) {
    if (result != wxID_OK || slot < 0 || slot >= kScenarioRaceSlots) {
        return;
    }
    ScenarioTeams& teams = m_doc.Data().Teams;
    const SlotValues row = dialog.Row();
    // The row replaces both the slot's row and its column. For slot 0 with row[1] = 3,
    // Relation[0][1] and Relation[1][0] both become 3, and a differing value that stood in the
    // column is lost. The slot's own entry is 0, as the dialog set it.
    for (size_t t = 0; t < row.size(); ++t) {
        teams.Relation[static_cast<size_t>(slot)][t] = row[t];
        teams.Relation[t][static_cast<size_t>(slot)] = row[t];
    }
    // Accepted relations are a change like any other of the page: the save prompt must see it.
    MarkModified();
}
