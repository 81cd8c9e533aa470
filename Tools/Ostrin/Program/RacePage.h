// The Races page: each race's morality and intelligence. The Custom race's lists cannot be
// changed; its values are still read and written.
#pragma once

#include "OstrinPage.h"

#include <array>

class wxChoice;

class CRacePage : public COstrinPage {
public:
    CRacePage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override;
    bool TakeValues(bool checkRanges) override;
    wxChoice* Morality(int32_t slot) const { return m_morality[static_cast<size_t>(slot)]; }
    wxChoice* Intelligence(int32_t slot) const { return m_intelligence[static_cast<size_t>(slot)]; }

private:
    std::array<wxChoice*, kScenarioRaceSlots> m_morality{};
    std::array<wxChoice*, kScenarioRaceSlots> m_intelligence{};
};
