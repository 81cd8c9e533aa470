// The Teams page: which race slots take part, their teams (none or 1 to 8), the names of teams 1
// to 8, and the Relations dialog of each race.
#pragma once

#include "OstrinPage.h"

#include <array>

class CRelationsDialog;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class CTeamPage : public COstrinPage {
public:
    CTeamPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override;
    bool TakeValues(bool checkRanges) override;

    // The Relations dialog of a slot, before it is shown.
    CRelationsDialog* MakeRelationsDialog(int32_t slot);
    // After the dialog: OK writes its row both ways (relation[s][t] and relation[t][s]) and marks
    // the document modified; Cancel changes nothing.
    void FinishRelations(int32_t slot, const CRelationsDialog& dialog, int result);

    wxCheckBox* Enabled(int32_t slot) const { return m_enabled[static_cast<size_t>(slot)]; }
    wxChoice* Team(int32_t slot) const { return m_team[static_cast<size_t>(slot)]; }
    wxButton* Relations(int32_t slot) const { return m_relations[static_cast<size_t>(slot)]; }

private:
    void ApplyEnabling();

    std::array<wxCheckBox*, kScenarioRaceSlots> m_enabled{};
    std::array<wxChoice*, kScenarioRaceSlots> m_team{};
    std::array<wxButton*, kScenarioRaceSlots> m_relations{};
    std::array<wxTextCtrl*, kScenarioTeamCount> m_names{};
};
