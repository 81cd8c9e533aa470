// The Win/Lose Event dialog: the kind of event by radio, the parameters of the selected kind
// (one group of controls per kind, only that group shown) and the in-game description.
#pragma once

#include "EditorPrompt.h"
#include "WinLoseEvent.h"

#include <wx/dialog.h>

#include <array>
#include <optional>

class wxChoice;
class wxPanel;
class wxRadioBox;
class wxStaticBoxSizer;
class wxTextCtrl;

class CEventDlg : public wxDialog {
public:
    // Empty (the first radio, every list at its first entry) without a record; else filled from it.
    CEventDlg(wxWindow* parent, IEditorPrompt& prompt, const CWinLoseEvent* record);

    // The record of the selected kind from its group's controls and the description. A list
    // without a selection (a value from a file outside the list) keeps the record's value.
    CWinLoseEvent BuildRecord() const;
    // Selects a radio (as a click does) and shows its group.
    void SelectRadio(int radio);
    // OK's check: the shown X and Y edits must hold integers (a message otherwise).
    bool CheckValues();

    struct Group {
        wxPanel* panel = nullptr;
        wxChoice* race = nullptr;
        wxTextCtrl* planet = nullptr;
        wxChoice* outcome = nullptr;
        wxChoice* count = nullptr;
        wxChoice* comparison = nullptr;
        wxChoice* level = nullptr;
        wxChoice* team = nullptr;
        wxTextCtrl* x = nullptr;
        wxTextCtrl* y = nullptr;
    };
    const Group& GroupOf(int radio) const { return m_groups[static_cast<size_t>(radio)]; }
    wxTextCtrl* Description() const { return m_description; }
    wxRadioBox* Kinds() const { return m_kinds; }

private:
    void MakeGroup(int radio, wxStaticBoxSizer* sizer);
    void Fill(const CWinLoseEvent& record);

    IEditorPrompt& m_prompt;
    std::optional<CWinLoseEvent> m_record;
    wxRadioBox* m_kinds = nullptr;
    std::array<Group, kWinLoseKindCount> m_groups{};
    wxTextCtrl* m_description = nullptr;
};

// The kind each radio creates, in radio order, and the radio of a kind (-1 outside).
int32_t EventKindOfRadio(int radio);
int EventRadioOfKind(int32_t kind);
