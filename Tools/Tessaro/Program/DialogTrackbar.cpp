/*
 * Keeps a slider and a text box on one number, with the slider holding the value. A slider event
 * runs Derive, which copies the position into the box and calls the owner's function; when the box
 * loses focus, the slider is first set from the typed text and then the same path runs.
 * SetPosition touches neither box nor owner, so code that needs them in step calls Derive after
 * it.
 */
#include "DialogTrackbar.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

// The parent window owns and deletes both controls. Their handlers capture this object, so it must
// live as long as they can send events.
CDialogTrackbar::CDialogTrackbar(wxWindow* parent, int32_t sliderId, int32_t editId, int32_t minimum, int32_t maximum,
                                 int32_t position, bool allowSign, std::function<void(int32_t)> derive)
    : m_min(minimum), m_max(maximum), m_derive(std::move(derive)) {
    m_slider = new wxSlider(parent, sliderId, std::clamp(position, minimum, maximum), minimum, maximum,
                            wxDefaultPosition, wxSize(180, -1));
    wxTextValidator digits(wxFILTER_INCLUDE_CHAR_LIST);
    digits.SetCharIncludes(allowSign ? "0123456789-+" : "0123456789");
    m_edit = new wxTextCtrl(parent, editId, "", wxDefaultPosition, wxSize(56, -1), wxTE_CENTRE, digits);
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { Derive(); });
    m_edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        TakeEditText();
        // Lets the text control finish its own focus handling.
        event.Skip();
    });
}

void CDialogTrackbar::AddTo(wxSizer* sizer, const std::string& label) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(m_slider->GetParent(), wxID_ANY, label, wxDefaultPosition, wxSize(80, -1)), 0,
             wxALIGN_CENTER_VERTICAL);
    row->Add(m_slider, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(m_edit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    sizer->Add(row, 0, wxEXPAND | wxALL, 2);
}

void CDialogTrackbar::SetPosition(int32_t position) {
    m_slider->SetValue(std::clamp(position, m_min, m_max));
}

int32_t CDialogTrackbar::GetPosition() const {
    return m_slider->GetValue();
}

void CDialogTrackbar::Derive() {
    // ChangeValue, unlike SetValue, sends no text event.
    m_edit->ChangeValue(std::to_string(GetPosition()));
    if (m_derive) {
        m_derive(GetPosition());
    }
}

// Reading stops at the first character that does not fit: "12-3" gives 12 and a lone "-" gives 0.
int32_t CDialogTrackbar::LeadingNumber(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.substr(0, 99).c_str(), nullptr, 10));
}

void CDialogTrackbar::TakeEditText() {
    SetPosition(LeadingNumber(m_edit->GetValue().ToStdString()));
    Derive();
}

int32_t CDialogTrackbar::PositionOf(double scaled) const {
    if (!std::isfinite(scaled)) {
        return m_min;
    }
    // Toward zero, after a nudge of a thousandth of a step away from zero: a value stored from a
    // step (a float a hair off it) comes back on that step, a value between steps goes down.
    const double nudged = std::trunc(scaled + std::copysign(1e-3, scaled));
    // Clamped as a double, because converting one beyond the integer's range is undefined.
    return static_cast<int32_t>(std::clamp(nudged, static_cast<double>(m_min), static_cast<double>(m_max)));
}

void CDialogTrackbar::EnableEdit(bool enable) {
    m_edit->Enable(enable);
}
