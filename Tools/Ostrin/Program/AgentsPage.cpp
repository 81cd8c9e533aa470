/*
 * Shows and collects the number of starting agents for each race slot, with one edit per slot at
 * the same index as the document's Agents array. ShowValues copies the document into the edits and
 * TakeValues parses them back, either refusing a bad value with a warning or storing -1 for it.
 * Typing in an edit marks the document as modified.
 */
#include "AgentsPage.h"

#include "EditorText.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <charconv>

CAgentsPage::CAgentsPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt) : COstrinPage(parent, doc, prompt) {
    // One row per race: the label beside its edit, under the two headings.
    auto* grid = new wxFlexGridSizer(2, wxSize(16, 3));
    grid->Add(new wxStaticText(this, wxID_ANY, "Race:"));
    grid->Add(new wxStaticText(this, wxID_ANY, "# of Starting Agents:"));
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        const size_t at = static_cast<size_t>(s);
        grid->Add(new wxStaticText(this, wxID_ANY, std::string(ScenarioRaceLabel(s)) + ":"), 0,
                  wxALIGN_CENTER_VERTICAL);
        m_edits[at] = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(90, -1), wxTE_CENTRE,
                                     wxTextValidator(wxFILTER_DIGITS));
        grid->Add(m_edits[at], 0, wxALIGN_CENTER_HORIZONTAL);
        m_edits[at]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkModified(); });
    }
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(grid, 0, wxALL, 8);
    SetSizer(top);
}

void CAgentsPage::ShowValues() {
    m_showing = true;
    for (size_t s = 0; s < m_edits.size(); ++s) {
        // ChangeValue sends no text event, unlike SetValue, so filling the page does not run the
        // handler that marks the document as modified.
        m_edits[s]->ChangeValue(std::to_string(m_doc.Data().Agents[s]));
    }
    m_showing = false;
}

bool CAgentsPage::TakeValues(bool checkRanges) {
    for (size_t s = 0; s < m_edits.size(); ++s) {
        const std::string text = FromControlText(m_edits[s]->GetValue());
        int64_t value = -1;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Parsing stops without an error at the first character that is no digit, so the end is
        // compared too: "12x" gives 12 but is refused. Empty text and numbers too large for 64
        // bits report an error.
        const bool number = error == std::errc() && end == text.data() + text.size();
        const bool inRange = number && value >= 0 && value <= kMaxScenarioAgents;
        if (!inRange && checkRanges) {
            m_prompt.Warn(ScenarioRangeMessage(0, kMaxScenarioAgents), "Ostrin");
            m_edits[s]->SetFocus();
            // The rows before this one have already been stored: a refusal at row 2 leaves the new
            // values of rows 0 and 1 in the document.
            return false;
        }
        // Out of range without the check: the save writes the last valid value.
        m_doc.Data().Agents[s] = inRange ? static_cast<int32_t>(value) : -1;
    }
    return true;
}
