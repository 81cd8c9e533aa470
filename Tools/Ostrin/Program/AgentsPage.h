// The Agents page: each race's number of starting agents, 0 to 1000, in digit-only edits.
#pragma once

#include "OstrinPage.h"

#include <array>

class wxTextCtrl;

class CAgentsPage : public COstrinPage {
public:
    CAgentsPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override;
    bool TakeValues(bool checkRanges) override;
    wxTextCtrl* Edit(int32_t slot) const { return m_edits[static_cast<size_t>(slot)]; }

private:
    std::array<wxTextCtrl*, kScenarioRaceSlots> m_edits{};
};
