/*
 * Shows a morality list and an intelligence list for each race slot, with the slot number as the
 * index both into the control arrays and into the document's arrays. A changed selection only
 * marks the document modified; the value itself is copied by the next TakeValues.
 */
#include "RacePage.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CRacePage::CRacePage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt) : COstrinPage(parent, doc, prompt) {
    auto* grid = new wxFlexGridSizer(3, wxSize(10, 3));
    // Fills the empty corner above the label column, so that the two headings stand over their
    // lists.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Morality"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Intelligence"));
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        const size_t at = static_cast<size_t>(s);
        grid->Add(new wxStaticText(this, wxID_ANY, std::string(ScenarioRaceLabel(s)) + ":"), 0,
                  wxALIGN_CENTER_VERTICAL);
        m_morality[at] = MakeNameChoice(this, MoralityNames());
        m_intelligence[at] = MakeNameChoice(this, IntelligenceNames());
        grid->Add(m_morality[at], 0, wxEXPAND);
        grid->Add(m_intelligence[at], 0, wxEXPAND);
        for (wxChoice* choice : {m_morality[at], m_intelligence[at]}) {
            choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { MarkModified(); });
        }
    }
    // The custom slot's row is shown but cannot be changed by the user; its values still pass
    // through ShowValues and TakeValues like the others.
    m_morality[kScenarioCustomSlot]->Disable();
    m_intelligence[kScenarioCustomSlot]->Disable();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 8);
    SetSizer(top);
}

void CRacePage::ShowValues() {
    m_showing = true;
    for (size_t s = 0; s < m_morality.size(); ++s) {
        ShowChoiceValue(m_morality[s], m_doc.Data().Morality[s]);
        ShowChoiceValue(m_intelligence[s], m_doc.Data().Intelligence[s]);
    }
    m_showing = false;
}

bool CRacePage::TakeValues(bool) {
    for (size_t s = 0; s < m_morality.size(); ++s) {
        // A stored value outside the names has no selection and so survives this copy unchanged.
        TakeChoiceValue(m_morality[s], m_doc.Data().Morality[s]);
        TakeChoiceValue(m_intelligence[s], m_doc.Data().Intelligence[s]);
    }
    return true;
}
