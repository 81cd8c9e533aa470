/*
 * Builds the sliders in two labelled groups and copies their positions to and from the document's
 * Universe values. m_positions remembers what each slider last showed or gave, and both the
 * modified mark and TakeValues compare against it instead of the document. That way an untouched
 * slider writes nothing back.
 */
#include "UniversePage.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {
// Indexed by slider number, so the order must match the kSlider constants that the groups are
// built from.
constexpr const char* kSliderLabels[kScenarioUniverseSliders] = {
    "Technology Rate:", "Ship Speed:", "Population Growth:", "Morale:", "Ship Costs:", "Starbase Limit:", "Influence:"};
} // namespace

CUniversePage::CUniversePage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt)
    : COstrinPage(parent, doc, prompt) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto group = [&](const char* title, const char* low, const char* high, int32_t first, int32_t last) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, title);
        wxWindow* parentBox = box->GetStaticBox();
        auto* grid = new wxFlexGridSizer(2, wxSize(8, 2));
        grid->AddGrowableCol(1);
        // Fills the label column's cell, so the scale lands above the sliders.
        grid->AddSpacer(0);
        auto* scale = new wxBoxSizer(wxHORIZONTAL);
        // Five captions stand for the ticks at 0, 25, 50, 75 and 100: "Slow" and "Fast" give Very
        // Slow, Slow, (Default), Fast, Very Fast.
        const std::vector<std::string> marks = {std::string("Very\n") + low, low, "(Default)", high,
                                                std::string("Very\n") + high};
        for (size_t i = 0; i < marks.size(); ++i) {
            scale->Add(new wxStaticText(parentBox, wxID_ANY, marks[i], wxDefaultPosition, wxDefaultSize,
                                        wxALIGN_CENTRE_HORIZONTAL),
                       1, wxEXPAND);
        }
        grid->Add(scale, 1, wxEXPAND);
        for (int32_t i = first; i <= last; ++i) {
            grid->Add(new wxStaticText(parentBox, wxID_ANY, kSliderLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
            auto* slider = new wxSlider(parentBox, wxID_ANY, 50, 0, 100, wxDefaultPosition, wxSize(300, -1),
                                        wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_TOP);
            slider->SetTickFreq(25);
            m_sliders[static_cast<size_t>(i)] = slider;
            grid->Add(slider, 1, wxEXPAND);
            // A single drag may raise both this event and the next one; the second call just
            // repeats the same comparison. Skip lets wxWidgets go on handling the event.
            slider->Bind(wxEVT_SCROLL_THUMBRELEASE, [this, i](wxScrollEvent& event) {
                OnSliderReleased(i);
                event.Skip();
            });
            slider->Bind(wxEVT_SCROLL_CHANGED, [this, i](wxScrollEvent& event) {
                OnSliderReleased(i);
                event.Skip();
            });
        }
        box->Add(grid, 1, wxEXPAND | wxALL, 4);
        top->Add(box, 0, wxEXPAND | wxALL, 6);
    };
    group("Speed Settings:", "Slow", "Fast", kSliderTechRate, kSliderPopulationGrowth);
    group("Value Settings:", "Low", "High", kSliderMorale, kSliderInfluence);
    SetSizer(top);
}

void CUniversePage::OnSliderReleased(int32_t index) {
    if (m_sliders[static_cast<size_t>(index)]->GetValue() != m_positions[static_cast<size_t>(index)]) {
        MarkModified();
    }
}

void CUniversePage::ShowValues() {
    m_showing = true;
    for (size_t i = 0; i < m_sliders.size(); ++i) {
        m_sliders[i]->SetValue(m_doc.Data().Universe[i]);
        // Read back from the slider rather than copied from the document: for a stored 130 the
        // slider holds some position within 0 to 100, and recording that position makes the slider
        // count as unmoved.
        m_positions[i] = m_sliders[i]->GetValue();
    }
    m_showing = false;
}

bool CUniversePage::TakeValues(bool) {
    for (size_t i = 0; i < m_sliders.size(); ++i) {
        // For an unmoved slider the stored 130 therefore stays 130, where copying every position
        // would overwrite it.
        if (m_sliders[i]->GetValue() != m_positions[i]) {
            m_positions[i] = m_sliders[i]->GetValue();
            m_doc.Data().Universe[i] = m_positions[i];
        }
    }
    return true;
}
