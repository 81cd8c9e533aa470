// The Universe page: seven sliders from 0 to 100 (50 the default setting) for the speed and value
// settings. Releasing a slider marks the document modified only when it moved off its stored
// value.
#pragma once

#include "OstrinPage.h"

#include <array>

class wxSlider;

class CUniversePage : public COstrinPage {
public:
    CUniversePage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override;
    bool TakeValues(bool checkRanges) override;
    wxSlider* Slider(int32_t index) const { return m_sliders[static_cast<size_t>(index)]; }
    // What the mouse's release does (the sliders' release events call it).
    void OnSliderReleased(int32_t index);

private:
    std::array<wxSlider*, kScenarioUniverseSliders> m_sliders{};
    // The positions last shown or taken: a slider left there keeps the document's value, even one
    // outside 0 .. 100 that the slider cannot show.
    std::array<int32_t, kScenarioUniverseSliders> m_positions{};
};
