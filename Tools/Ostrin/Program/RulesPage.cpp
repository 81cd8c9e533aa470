/*
 * Lays out the rule check boxes and the starting-funds edit, and carries their values between the
 * controls and the Rules of the document. ShowValues copies the document into the controls and
 * TakeValues copies them back, so a change by the user reaches the document only when TakeValues
 * runs; until then it is just marked as modified. ApplyEnabling follows both a fill and a click,
 * because two boxes and the funds edit depend on the state of other boxes.
 */
#include "RulesPage.h"

#include "EditorText.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <charconv>

CRulesPage::CRulesPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt) : COstrinPage(parent, doc, prompt) {
    auto* settings = new wxStaticBoxSizer(wxVERTICAL, this, "Settings:");
    wxWindow* box = settings->GetStaticBox();
    auto check = [](wxWindow* parentBox, wxSizer* sizer, const char* label) {
        auto* made = new wxCheckBox(parentBox, wxID_ANY, label);
        sizer->Add(made, 0, wxALL, 3);
        return made;
    };
    m_disableMinor = check(box, settings, "Disable Minor Races");
    m_minorColonize = check(box, settings, "Allow Minor Races to Aggressively Colonize");
    m_minorInvade = check(box, settings, "Allow Minor Races to Invade");
    m_disableRange = check(box, settings, "Disable Range");
    m_disableEspionage = check(box, settings, "Disable Espionage");
    auto* fundsRow = new wxBoxSizer(wxHORIZONTAL);
    m_fundsGiven = new wxCheckBox(box, wxID_ANY, "Specify Starting Funds");
    // The validator filters typed characters to digits but knows no upper limit, so the range is
    // tested in TakeValues.
    m_funds = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wxSize(90, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    fundsRow->Add(m_fundsGiven, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    fundsRow->Add(m_funds, 0, wxRIGHT, 6);
    fundsRow->Add(new wxStaticText(box, wxID_ANY, "(0 to 30000)"), 0, wxALIGN_CENTER_VERTICAL);
    settings->Add(fundsRow, 0, wxALL, 3);

    auto* victory = new wxStaticBoxSizer(wxVERTICAL, this, "Enabled Victory Conditions:");
    wxWindow* victoryBox = victory->GetStaticBox();
    m_alliance = check(victoryBox, victory, "Allow Alliance Victory");
    m_ascension = check(victoryBox, victory, "Allow Ascension Victory");
    m_cultural = check(victoryBox, victory, "Allow Cultural Victory");
    m_research = check(victoryBox, victory, "Allow Technology Victory");
    m_aiTech = check(victoryBox, victory, "Allow AI Technology Victory");

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(settings, 0, wxEXPAND | wxALL, 6);
    top->Add(victory, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);

    // One handler serves every box: the enabling is worked out afresh from the current states, so
    // it does not matter which box was clicked.
    for (wxCheckBox* each : {m_disableMinor, m_minorColonize, m_minorInvade, m_disableRange, m_disableEspionage,
                             m_fundsGiven, m_alliance, m_ascension, m_cultural, m_research, m_aiTech}) {
        each->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            MarkModified();
            ApplyEnabling();
        });
    }
    m_funds->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkModified(); });
}

// Greying a control out leaves its value alone. TakeValues still reads it, so a setting made
// earlier survives while its master box is switched over and back.
void CRulesPage::ApplyEnabling() {
    m_minorColonize->Enable(!m_disableMinor->GetValue());
    m_minorInvade->Enable(!m_disableMinor->GetValue());
    m_funds->Enable(m_fundsGiven->GetValue());
}

void CRulesPage::ShowValues() {
    m_showing = true;
    const ScenarioRules& rules = m_doc.Data().Rules;
    m_disableMinor->SetValue(rules.DisableMinor);
    m_minorColonize->SetValue(rules.MinorColonize);
    m_minorInvade->SetValue(rules.MinorInvade);
    m_disableRange->SetValue(rules.DisableRange);
    m_disableEspionage->SetValue(rules.DisableEspionage);
    m_fundsGiven->SetValue(rules.FundsGiven);
    // ChangeValue sends no wxEVT_TEXT, unlike SetValue, so filling the edit does not run the
    // handler that marks the document.
    m_funds->ChangeValue(std::to_string(rules.StartingFunds));
    m_alliance->SetValue(rules.AllianceVictory);
    m_ascension->SetValue(rules.AscensionVictory);
    m_cultural->SetValue(rules.CulturalVictory);
    m_research->SetValue(rules.ResearchVictory);
    m_aiTech->SetValue(rules.AITech);
    ApplyEnabling();
    m_showing = false;
}

// The whole text must be one number: "12a" parses as 12 but stops before the end, and an empty
// text gives an error. Parsing into 64 bits lets a number too big for 32 bits still be read and
// then fail the range test. With checkRanges a bad value returns before the first rule is written,
// so the document keeps all its old rules.
bool CRulesPage::TakeValues(bool checkRanges) {
    ScenarioRules& rules = m_doc.Data().Rules;
    const std::string text = FromControlText(m_funds->GetValue());
    int64_t value = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool inRange =
        error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= kMaxScenarioFunds;
    // Checked also while the edit is disabled, as the funds are kept either way.
    if (!inRange && checkRanges) {
        m_prompt.Warn(ScenarioRangeMessage(0, kMaxScenarioFunds), "Ostrin");
        return false;
    }
    // Reached with a bad text only when checkRanges is false; the funds then become -1 and the
    // other rules are stored as usual.
    rules.StartingFunds = inRange ? static_cast<int32_t>(value) : -1;
    rules.DisableMinor = m_disableMinor->GetValue();
    rules.MinorColonize = m_minorColonize->GetValue();
    rules.MinorInvade = m_minorInvade->GetValue();
    rules.DisableRange = m_disableRange->GetValue();
    rules.DisableEspionage = m_disableEspionage->GetValue();
    rules.FundsGiven = m_fundsGiven->GetValue();
    rules.AllianceVictory = m_alliance->GetValue();
    rules.AscensionVictory = m_ascension->GetValue();
    rules.CulturalVictory = m_cultural->GetValue();
    rules.ResearchVictory = m_research->GetValue();
    rules.AITech = m_aiTech->GetValue();
    return true;
}
