/*
 * Edits the document's event vector straight away, so this page has no TakeValues of its own. Row
 * numbers in the list box serve as indexes into that vector, which holds because ShowValues
 * refills the list after each change made here. Adding and editing share one path: RunEventDialog
 * makes the dialog, shows it modally and hands the answer to FinishEventDialog, which writes the
 * record.
 */
#include "EventPage.h"

#include "EditorText.h"
#include "EventDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CEventPage::CEventPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt) : COstrinPage(parent, doc, prompt) {
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(460, 360), 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL);
    auto* add = new wxButton(this, wxID_ANY, "Add...");
    auto* edit = new wxButton(this, wxID_ANY, "Edit...");
    auto* remove = new wxButton(this, wxID_ANY, "Remove");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(add, 0, wxRIGHT, 6);
    buttons->Add(edit, 0, wxRIGHT, 6);
    buttons->Add(remove);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Events Currently Added:"), 0, wxLEFT | wxTOP, 8);
    top->Add(m_list, 1, wxEXPAND | wxALL, 6);
    top->Add(buttons, 0, wxLEFT | wxBOTTOM, 6);
    SetSizer(top);
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunEventDialog(-1); });
    auto editSelected = [this](wxCommandEvent&) {
        if (m_list->GetSelection() != wxNOT_FOUND) {
            RunEventDialog(m_list->GetSelection());
        }
    };
    edit->Bind(wxEVT_BUTTON, editSelected);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, editSelected);
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
}

void CEventPage::ShowValues() {
    m_list->Clear();
    for (const CWinLoseEvent& event : m_doc.Data().Events) {
        m_list->Append(ToControlText(event.ListText()));
    }
}

CEventDlg* CEventPage::MakeEventDialog(int index) {
    const std::vector<CWinLoseEvent>& events = m_doc.Data().Events;
    // An index outside the vector, -1 included, gives a dialog without a record, the same test by
    // which FinishEventDialog appends.
    const bool editing = index >= 0 && static_cast<size_t>(index) < events.size();
    return new CEventDlg(this, m_prompt, editing ? &events[static_cast<size_t>(index)] : nullptr);
}

void CEventPage::RunEventDialog(int index) {
    CEventDlg* dialog = MakeEventDialog(index);
    const int result = dialog->ShowModal();
    FinishEventDialog(index, *dialog, result);
    // Destroyed only now, because FinishEventDialog still reads the record out of the dialog's
    // controls.
    dialog->Destroy();
}

void CEventPage::FinishEventDialog(int index, const CEventDlg& dialog, int result) {
    if (result != wxID_OK) {
        return;
    }
    std::vector<CWinLoseEvent>& events = m_doc.Data().Events;
    MarkModified();
    // With three events, index 1 replaces events[1], while -1 appends events[3] and index becomes
    // 3, the row selected below.
    if (index >= 0 && static_cast<size_t>(index) < events.size()) {
        events[static_cast<size_t>(index)] = dialog.BuildRecord();
    } else {
        events.push_back(dialog.BuildRecord());
        index = static_cast<int>(events.size()) - 1;
    }
    ShowValues();
    // The refill clears the selection, so it has to be set afterwards.
    m_list->SetSelection(index);
}

void CEventPage::RemoveSelected() {
    const int selected = m_list->GetSelection();
    std::vector<CWinLoseEvent>& events = m_doc.Data().Events;
    if (selected == wxNOT_FOUND || static_cast<size_t>(selected) >= events.size()) {
        return;
    }
    events.erase(events.begin() + selected);
    MarkModified();
    // Later events have moved down one index, and the refill brings the rows back in step.
    ShowValues();
}
