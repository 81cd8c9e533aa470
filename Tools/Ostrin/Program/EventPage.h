// The Win/Lose Events page: the list of the scenario's events (each shown by its description, or
// its sentence when it has none) with Add..., Edit... and Remove.
#pragma once

#include "OstrinPage.h"

class CEventDlg;
class wxListBox;

class CEventPage : public COstrinPage {
public:
    CEventPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override;

    // The dialog for a new event (index -1) or for the event at the index, before it is shown.
    CEventDlg* MakeEventDialog(int index);
    // After the dialog: OK appends the new event, or replaces the edited one in its place, and
    // marks the document modified; Cancel changes nothing.
    void FinishEventDialog(int index, const CEventDlg& dialog, int result);
    // Removes the selected event without asking; nothing without a selection.
    void RemoveSelected();
    wxListBox* List() const { return m_list; }

private:
    void RunEventDialog(int index);

    wxListBox* m_list = nullptr;
};
