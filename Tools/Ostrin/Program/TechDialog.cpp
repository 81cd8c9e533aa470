/*
 * Shows the three technology lists of a ScenarioTechChoice and moves selected items between them.
 * The choice, which the dialog holds by reference, is the real state; the list boxes merely mirror
 * its vectors. Each move changes the vectors first and then redraws the two boxes concerned, which
 * keeps box positions usable as vector indexes. Nothing is stored in the scenario here, so the
 * caller decides after the dialog closes whether the choice is accepted.
 */
#include "TechDialog.h"

#include "EditorText.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The choice must outlive the dialog, since the button handlers work on it directly.
CTechDialog::CTechDialog(wxWindow* parent, ScenarioTechChoice& choice, std::function<void()> markModified)
    : wxDialog(parent, wxID_ANY, "Starting / Restricted Technologies"), m_choice(choice),
      m_markModified(std::move(markModified)) {
    auto* title = new wxTextCtrl(this, wxID_ANY, ToControlText(choice.RaceTitle()), wxDefaultPosition, wxSize(300, -1),
                                 wxTE_READONLY | wxTE_CENTRE);
    // The lists keep the choice's order (sorted there), so an item's position is its index.
    const long style = wxLB_EXTENDED | wxLB_NEEDED_SB;
    m_available = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 320), 0, nullptr, style);
    m_starting = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 140), 0, nullptr, style);
    m_restricted = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 140), 0, nullptr, style);
    // Takes a pointer to the member to call, so the four buttons share one way of binding.
    auto button = [this](const char* label, void (CTechDialog::*move)()) {
        auto* made = new wxButton(this, wxID_ANY, label);
        made->Bind(wxEVT_BUTTON, [this, move](wxCommandEvent&) { (this->*move)(); });
        return made;
    };
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Available Techs:"));
    left->Add(m_available, 1, wxEXPAND);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    middle->Add(button("Add >>", &CTechDialog::AddStarting), 0, wxEXPAND | wxBOTTOM, 4);
    middle->Add(button("<< Remove", &CTechDialog::RemoveStarting), 0, wxEXPAND);
    middle->AddStretchSpacer();
    middle->Add(button("Add >>", &CTechDialog::AddRestricted), 0, wxEXPAND | wxBOTTOM, 4);
    middle->Add(button("<< Remove", &CTechDialog::RemoveRestricted), 0, wxEXPAND);
    middle->AddStretchSpacer();
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Starting Techs:"));
    right->Add(m_starting, 1, wxEXPAND | wxBOTTOM, 6);
    right->Add(new wxStaticText(this, wxID_ANY, "Restricted Techs:"));
    right->Add(m_restricted, 1, wxEXPAND);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(left, 1, wxEXPAND | wxRIGHT, 6);
    lists->Add(middle, 0, wxEXPAND | wxRIGHT, 6);
    lists->Add(right, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(title, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    top->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Fill(m_available, m_choice.Available);
    Fill(m_starting, m_choice.Starting);
    Fill(m_restricted, m_choice.Restricted);
}

// Rebuilds the box from scratch, which also drops its selection.
void CTechDialog::Fill(wxListBox* box, const std::vector<TechListItem>& items) {
    box->Clear();
    for (const TechListItem& item : items) {
        box->Append(ToControlText(item.Text));
    }
}

// Box positions go to MoveItems unchanged as vector indexes. If it reports false, the boxes stay
// as they are and the document is not marked.
void CTechDialog::Move(wxListBox* fromBox, std::vector<TechListItem>& from, wxListBox* toBox,
                       std::vector<TechListItem>& to) {
    wxArrayInt selections;
    fromBox->GetSelections(selections);
    std::vector<size_t> selected;
    for (int position : selections) {
        selected.push_back(static_cast<size_t>(position));
    }
    if (!ScenarioTechChoice::MoveItems(from, to, selected)) {
        return;
    }
    // Both boxes are refilled rather than patched: the moved items take sorted places in the
    // target, so appending them to the box would break the match between position and index.
    Fill(fromBox, from);
    Fill(toBox, to);
    m_markModified();
}
