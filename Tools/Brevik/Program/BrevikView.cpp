#include "BrevikView.h"

#include "EditorText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

namespace {
// The record's fields shown as text boxes (Branch and Alignment have choices of their own).
constexpr size_t kBranchField = 4;
constexpr size_t kAlignmentField = 12;
const char* const kBrevikFieldLabels[TechRecord::kTextFieldCount] = {
    "ID",        "Display Name",  "Description",   "Details",
    "Branch",    "Category",      "Cost",          "AI Value",
    "Group",     "Model",         "Requires",      "Willingness To Trade",
    "Alignment", "Can Be Traded", "Can Be Stolen", "Can Use Creative Ability"};
const char* const kAlignments[] = {"None", "Evil", "Neutral", "Good"};
} // namespace

CBrevikView::CBrevikView(wxWindow* parent, CBrevikDoc& doc, IEditorPrompt& prompt)
    : wxPanel(parent), m_doc(doc), m_prompt(prompt), m_fields(TechRecord::kTextFieldCount, nullptr) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* names = new wxFlexGridSizer(2, 4, 4);
    names->Add(new wxStaticText(this, wxID_ANY, "Internal Name:"));
    m_internalName = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(220, -1));
    names->Add(m_internalName);
    names->Add(new wxStaticText(this, wxID_ANY, "Display Name:"));
    m_displayName = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(220, -1));
    names->Add(m_displayName);
    top->Add(names, 0, wxALL, 6);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 420));
    body->Add(m_list, 0, wxALL, 6);
    auto* grid = new wxFlexGridSizer(2, 3, 4);
    for (size_t i = 0; i < TechRecord::kTextFieldCount; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, kBrevikFieldLabels[i]));
        if (i == kBranchField) {
            m_branch = new wxChoice(this, wxID_ANY);
            for (const std::string& name : TechBranchNames()) {
                m_branch->Append(name);
            }
            grid->Add(m_branch);
        } else if (i == kAlignmentField) {
            m_alignment = new wxChoice(this, wxID_ANY);
            for (const char* name : kAlignments) {
                m_alignment->Append(name);
            }
            grid->Add(m_alignment);
        } else {
            long style = i == 3 ? wxTE_MULTILINE : 0;
            m_fields[i] = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(260, i == 3 ? 60 : -1), style);
            grid->Add(m_fields[i]);
            m_fields[i]->Bind(wxEVT_TEXT, &CBrevikView::OnFieldChanged, this);
        }
    }
    auto* apply = new wxButton(this, wxID_APPLY, "Apply");
    grid->AddSpacer(1);
    grid->Add(apply);
    auto* add = new wxButton(this, wxID_ADD, "Add New...");
    auto* remove = new wxButton(this, wxID_DELETE, "Delete Selected");
    grid->Add(add);
    grid->Add(remove);
    body->Add(grid, 1, wxALL, 6);
    top->Add(body, 1, wxEXPAND);
    SetSizerAndFit(top);

    m_branch->Bind(wxEVT_CHOICE, &CBrevikView::OnFieldChanged, this);
    m_alignment->Bind(wxEVT_CHOICE, &CBrevikView::OnFieldChanged, this);
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyFields(); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_unapplied && m_prompt.Ask("Do you want to apply the changes you've made to the selected Tech?\nThey "
                                        "will be discarded otherwise.",
                                        "Warning", false) == PromptAnswer::Yes) {
            ApplyFields();
        }
        // The dialog stays open while the ID is refused.
        for (;;) {
            wxTextEntryDialog dialog(this, "Tech ID:", "New Technology");
            if (dialog.ShowModal() != wxID_OK) {
                return;
            }
            const std::string id = FromControlText(dialog.GetValue());
            if (CBrevikDoc::IsAcceptableNewTechID(id, m_prompt)) {
                AddTechnology(id);
                return;
            }
        }
    });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { SelectTechnology(event.GetSelection()); });
    m_internalName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_showing) {
            m_doc.Tree().InternalName = FromControlText(m_internalName->GetValue());
            m_doc.SetModifiedFlag();
        }
    });
    m_displayName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_showing) {
            m_doc.Tree().DisplayName = FromControlText(m_displayName->GetValue());
            m_doc.SetModifiedFlag();
        }
    });
}

void CBrevikView::NewDocument() {
    m_doc.NewDocument();
    m_unapplied = false;
    Refresh();
}

bool CBrevikView::LoadFromPath(const std::string& path) {
    bool read = m_doc.LoadFromPath(path, m_prompt);
    m_unapplied = false;
    Refresh();
    return read;
}

bool CBrevikView::SaveToPath(const std::string& path) {
    if (m_unapplied) {
        ApplyFields();
    }
    return m_doc.Save(path, m_prompt);
}

void CBrevikView::Refresh() {
    m_showing = true;
    m_internalName->ChangeValue(ToControlText(m_doc.Tree().InternalName));
    m_displayName->ChangeValue(ToControlText(m_doc.Tree().DisplayName));
    m_list->Clear();
    for (const TechRecord& record : m_doc.Tree().Records) {
        m_list->Append(ToControlText(record.ID));
    }
    m_showing = false;
    m_selected = m_doc.Tree().Records.empty() ? -1 : 0;
    if (m_selected >= 0) {
        m_list->SetSelection(0);
    }
    ShowSelected();
}

void CBrevikView::ShowSelected() {
    m_showing = true;
    const TechRecord* record = m_selected >= 0 ? &m_doc.Tree().Records[static_cast<size_t>(m_selected)] : nullptr;
    for (size_t i = 0; i < TechRecord::kTextFieldCount; ++i) {
        if (m_fields[i]) {
            std::string text = record ? *record->TextField(i) : std::string();
            m_fields[i]->ChangeValue(ToControlText(text));
            m_fields[i]->Enable(record != nullptr);
        }
    }
    // A branch or alignment that is not offered shows as nothing chosen ("None"); the record keeps it.
    m_branch->SetStringSelection(record ? ToControlText(record->Branch) : wxString());
    if (!record || m_branch->GetStringSelection() != ToControlText(record->Branch)) {
        m_branch->SetSelection(wxNOT_FOUND);
    }
    if (!record || !m_alignment->SetStringSelection(ToControlText(record->Alignment))) {
        m_alignment->SetSelection(0);
    }
    m_branch->Enable(record != nullptr);
    m_alignment->Enable(record != nullptr);
    m_unapplied = false;
    m_showing = false;
}

void CBrevikView::ApplyFields() {
    if (m_selected < 0) {
        return;
    }
    TechRecord& record = m_doc.Tree().Records[static_cast<size_t>(m_selected)];
    for (size_t i = 0; i < TechRecord::kTextFieldCount; ++i) {
        if (m_fields[i]) {
            *record.TextField(i) = FromControlText(m_fields[i]->GetValue());
        }
    }
    if (m_branch->GetSelection() != wxNOT_FOUND) {
        record.Branch = FromControlText(m_branch->GetStringSelection());
    }
    // An alignment the list does not offer shows as "None" and stays as read unless another is chosen.
    const std::string alignment = FromControlText(m_alignment->GetStringSelection());
    bool offered = record.Alignment.empty();
    for (const char* name : kAlignments) {
        offered = offered || record.Alignment == name;
    }
    if (offered || alignment != "None") {
        record.Alignment = alignment;
    }
    m_list->SetString(static_cast<unsigned>(m_selected), ToControlText(record.ID));
    m_unapplied = false;
    m_doc.SetModifiedFlag();
}

bool CBrevikView::AddTechnology(const std::string& id) {
    const std::string branch = m_branch->GetSelection() == wxNOT_FOUND
                                   ? TechBranchNames().front()
                                   : FromControlText(m_branch->GetStringSelection());
    const std::string category = FromControlText(m_fields[5]->GetValue());
    const int index = m_doc.AddTechnology(id, branch, category, m_prompt);
    if (index < 0) {
        return false;
    }
    Refresh();
    ShowRow(index);
    return true;
}

bool CBrevikView::DeleteSelected() {
    if (m_selected < 0) {
        return false;
    }
    const int row = m_selected;
    const std::string id = m_doc.Tree().Records[static_cast<size_t>(row)].ID;
    if (!m_doc.DeleteTechnology(id, m_prompt)) {
        return false;
    }
    m_unapplied = false;
    Refresh();
    const int count = static_cast<int>(m_doc.Tree().Records.size());
    ShowRow(row < count ? row : count - 1);
    return true;
}

void CBrevikView::ShowRow(int row) {
    m_selected = row >= 0 && static_cast<size_t>(row) < m_doc.Tree().Records.size() ? row : -1;
    if (m_selected >= 0) {
        m_list->SetSelection(m_selected);
    }
    ShowSelected();
}

void CBrevikView::SelectTechnology(int row) {
    if (row == m_selected) {
        return;
    }
    if (m_unapplied && m_prompt.Ask("Apply the changes to the technology?", "Brevik", false) == PromptAnswer::Yes) {
        ApplyFields();
    }
    m_selected = row >= 0 && static_cast<size_t>(row) < m_doc.Tree().Records.size() ? row : -1;
    if (m_selected >= 0) {
        m_list->SetSelection(m_selected);
    }
    ShowSelected();
}

void CBrevikView::OnFieldChanged(wxCommandEvent&) {
    if (!m_showing) {
        m_unapplied = true;
    }
}
