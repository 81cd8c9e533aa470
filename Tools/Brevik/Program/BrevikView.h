// The tech tree editor's window: the tree's names, the list of its technologies and the fields of
// the selected one, edited through the document.
#pragma once

#include "BrevikDoc.h"
#include "EditorMainFrame.h"

#include <wx/panel.h>

#include <string>
#include <vector>

class wxChoice;
class wxListBox;
class wxTextCtrl;

class CBrevikView : public wxPanel, public CEditorView {
public:
    CBrevikView(wxWindow* parent, CBrevikDoc& doc, IEditorPrompt& prompt);

    void NewDocument() override;
    bool LoadFromPath(const std::string& path) override;
    bool SaveToPath(const std::string& path) override;
    bool IsModified() const override { return m_doc.IsModified(); }

    // Selects a technology by its list row, asking first whether to apply unapplied edits.
    void SelectTechnology(int row);
    // Stores the fields into the selected technology.
    void ApplyFields();
    // Adds a technology of that ID (asked for by the "Add New..." button) and shows it.
    bool AddTechnology(const std::string& id);
    // Deletes the selected technology, fixing the ones that require it as the user chooses.
    bool DeleteSelected();
    bool HasUnappliedChanges() const { return m_unapplied; }
    wxListBox* TechList() const { return m_list; }
    wxTextCtrl* FieldControl(size_t index) const { return m_fields[index]; }

private:
    void Refresh();
    void ShowRow(int row);
    void ShowSelected();
    void OnFieldChanged(wxCommandEvent&);

    CBrevikDoc& m_doc;
    IEditorPrompt& m_prompt;
    wxTextCtrl* m_internalName = nullptr;
    wxTextCtrl* m_displayName = nullptr;
    wxListBox* m_list = nullptr;
    wxChoice* m_branch = nullptr;
    wxChoice* m_alignment = nullptr;
    std::vector<wxTextCtrl*> m_fields; // the text fields of TechRecord, by TextField index
    int m_selected = -1;
    bool m_unapplied = false;
    bool m_showing = false;
};
