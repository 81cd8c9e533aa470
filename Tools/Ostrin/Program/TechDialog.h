// The Starting / Restricted Technologies dialog of one race slot: the race's technologies
// offered in the available list, moved into the starting and restricted lists (sorted, several
// at once); OK gives the slot's new lists. A move marks the document modified.
#pragma once

#include "ScenarioTechChoice.h"

#include <wx/dialog.h>

#include <functional>

class wxListBox;

class CTechDialog : public wxDialog {
public:
    CTechDialog(wxWindow* parent, ScenarioTechChoice& choice, std::function<void()> markModified);

    // The buttons' moves: the selected items of one list into another.
    void AddStarting() { Move(m_available, m_choice.Available, m_starting, m_choice.Starting); }
    void RemoveStarting() { Move(m_starting, m_choice.Starting, m_available, m_choice.Available); }
    void AddRestricted() { Move(m_available, m_choice.Available, m_restricted, m_choice.Restricted); }
    void RemoveRestricted() { Move(m_restricted, m_choice.Restricted, m_available, m_choice.Available); }

    wxListBox* Available() const { return m_available; }
    wxListBox* Starting() const { return m_starting; }
    wxListBox* Restricted() const { return m_restricted; }

private:
    void Move(wxListBox* fromBox, std::vector<TechListItem>& from, wxListBox* toBox, std::vector<TechListItem>& to);
    static void Fill(wxListBox* box, const std::vector<TechListItem>& items);

    ScenarioTechChoice& m_choice;
    std::function<void()> m_markModified;
    wxListBox* m_available = nullptr;
    wxListBox* m_starting = nullptr;
    wxListBox* m_restricted = nullptr;
};
