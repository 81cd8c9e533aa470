// The Rules page: the minor-race, range, espionage and starting-funds settings and the victory
// conditions allowed.
#pragma once

#include "OstrinPage.h"

class wxCheckBox;
class wxTextCtrl;

// The page is the wx ancestor of the controls below, and wxWidgets deletes them with it, so the
// pointers do not own anything. They are set once in the constructor and are valid from then on.
class CRulesPage : public COstrinPage {
public:
    CRulesPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override;
    bool TakeValues(bool checkRanges) override;
    wxCheckBox* DisableMinor() const { return m_disableMinor; }
    wxCheckBox* MinorColonize() const { return m_minorColonize; }
    wxCheckBox* FundsGiven() const { return m_fundsGiven; }
    wxTextCtrl* Funds() const { return m_funds; }

private:
    // Must run after any change to m_disableMinor or m_fundsGiven made in code, since SetValue on
    // a check box sends no event.
    void ApplyEnabling();

    wxCheckBox* m_disableMinor = nullptr;
    wxCheckBox* m_minorColonize = nullptr;
    wxCheckBox* m_minorInvade = nullptr;
    wxCheckBox* m_disableRange = nullptr;
    wxCheckBox* m_disableEspionage = nullptr;
    wxCheckBox* m_fundsGiven = nullptr;
    wxTextCtrl* m_funds = nullptr;
    wxCheckBox* m_alliance = nullptr;
    wxCheckBox* m_ascension = nullptr;
    wxCheckBox* m_cultural = nullptr;
    wxCheckBox* m_research = nullptr;
    wxCheckBox* m_aiTech = nullptr;
};
