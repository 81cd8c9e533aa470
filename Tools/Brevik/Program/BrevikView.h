// The tech tree editor's window: the tree's names, the sorted list of its technologies and the
// fields of the selected one (choices for branch, category, requirement and alignment, the model
// movie, trading, stealing and the creative ability), its abilities edited through pending edits,
// all copied into the technology only when applied.
#pragma once

#include "AbilityEdits.h"
#include "BrevikDoc.h"
#include "EditorMainFrame.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

// The choices' name lists: eight branches (in this order), 40 categories and 38 abilities.
const std::vector<std::string>& BrevikCategoryNames();
const std::vector<std::string>& BrevikAbilityNames();

// "Help": where the game expects the file the model field names.
class CHelpDialog : public wxDialog {
public:
    CHelpDialog(wxWindow* parent, const std::string& text);
    wxTextCtrl* TextCtrl() const { return m_text; }

private:
    wxTextCtrl* m_text = nullptr;
};

// "New Technology": the new technology's ID. OK keeps the dialog open, with the text as typed,
// while the ID is refused (empty, or one of the reserved requirement values).
class CNewTechDialog : public wxDialog {
public:
    CNewTechDialog(wxWindow* parent, IEditorPrompt& prompt);
    // The accepted ID, as typed; valid after the dialog ended with OK.
    const std::string& TechID() const { return m_id; }
    wxTextCtrl* IdCtrl() const { return m_edit; }

private:
    IEditorPrompt& m_prompt;
    wxTextCtrl* m_edit = nullptr;
    std::string m_id;
};

// The main frame's texts of the tech tree editor.
EditorFrameTexts BrevikFrameTexts();

class CBrevikView : public wxPanel, public CEditorView {
public:
    CBrevikView(wxWindow* parent, CBrevikDoc& doc, IEditorPrompt& prompt);

    void NewDocument() override;
    bool LoadFromPath(const std::string& path) override;
    bool SaveToPath(const std::string& path) override;
    bool IsModified() const override { return m_doc.IsModified(); }

    // Selects the technology of that list row as a click would (asking first whether to apply
    // unapplied edits); -1 clears the selection.
    void SelectTechnology(int row);
    // Selects the list entry of that ID (exact); false when it is not listed.
    bool SelectTechnologyByID(const std::string& id);
    // Stores the fields and the pending ability edits into the technology of that list row.
    void ApplyToTech(int row);
    void ApplyFields() { ApplyToTech(m_selected); }
    // Adds a technology of that ID (as "Add New..." does after its dialog) and shows it.
    bool AddTechnology(const std::string& id);
    // Deletes the selected technology, fixing the ones that require it as the user chooses.
    bool DeleteSelected();
    // The ability buttons and the ability list's selection.
    void OnAddAbility();
    void OnDeleteAbility();
    void OnApplyAbility();
    void ShowSelectedAbility();
    // The "?" button's text.
    static const char* ModelHelpText() { return "/movies/techs/"; }

    bool HasUnappliedChanges() const { return m_unapplied; }
    // The record shown, or null.
    TechRecord* SelectedRecord();

    wxListBox* TechList() const { return m_list; }
    wxTextCtrl* InternalNameCtrl() const { return m_internalName; }
    wxTextCtrl* TreeDisplayNameCtrl() const { return m_treeDisplayName; }
    wxTextCtrl* TechIdCtrl() const { return m_techId; }
    wxTextCtrl* DisplayNameCtrl() const { return m_displayName; }
    wxTextCtrl* CostCtrl() const { return m_cost; }
    wxTextCtrl* AIValueCtrl() const { return m_aiValue; }
    wxTextCtrl* GroupCtrl() const { return m_group; }
    wxTextCtrl* ModelCtrl() const { return m_model; }
    wxTextCtrl* DescriptionCtrl() const { return m_description; }
    wxTextCtrl* DetailsCtrl() const { return m_details; }
    wxChoice* BranchChoice() const { return m_branch; }
    wxChoice* CategoryChoice() const { return m_category; }
    wxChoice* RequiresChoice() const { return m_requires; }
    wxChoice* AlignmentChoice() const { return m_alignment; }
    wxListBox* AbilityList() const { return m_abilities; }
    wxChoice* AbilityNameChoice() const { return m_abilityName; }
    wxTextCtrl* AbilityValueCtrl() const { return m_abilityValue; }
    wxCheckBox* TradedBox() const { return m_canBeTraded; }
    wxCheckBox* StolenBox() const { return m_canBeStolen; }
    wxCheckBox* CreativeBox() const { return m_creative; }
    wxSlider* WillingnessSlider() const { return m_willingness; }
    wxButton* ApplyButton() const { return m_apply; }
    wxButton* AddTechButton() const { return m_addTech; }

private:
    void BuildControls();
    void BindControls();
    void EnableTechControls(bool enable);
    void EnableTradeControls();
    void ShowSelectedTech();
    void RefreshFromList();
    void ClearTechFields();
    void ClearTreeFields();
    void FillAbilityList(int selectId);
    void FillRequiresChoice(const std::string& exceptId);
    void OnAddNewTech();
    void OnBrowseModel();
    void OnFieldChanged();
    void OnTreeNameLeft(wxTextCtrl* control, std::string& stored);
    void AskToApplyUnapplied();
    int SelectedAbilityId() const;

    CBrevikDoc& m_doc;
    IEditorPrompt& m_prompt;
    CAbilityEdits m_edits;

    wxTextCtrl* m_internalName = nullptr;
    wxTextCtrl* m_treeDisplayName = nullptr;
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_techId = nullptr;
    wxTextCtrl* m_displayName = nullptr;
    wxButton* m_help = nullptr;
    wxTextCtrl* m_model = nullptr;
    wxButton* m_browseModel = nullptr;
    wxChoice* m_requires = nullptr;
    wxTextCtrl* m_group = nullptr;
    wxChoice* m_branch = nullptr;
    wxChoice* m_alignment = nullptr;
    wxTextCtrl* m_cost = nullptr;
    wxTextCtrl* m_aiValue = nullptr;
    wxChoice* m_category = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxTextCtrl* m_details = nullptr;
    wxListBox* m_abilities = nullptr;
    wxChoice* m_abilityName = nullptr;
    wxTextCtrl* m_abilityValue = nullptr;
    wxButton* m_addAbility = nullptr;
    wxButton* m_deleteAbility = nullptr;
    wxButton* m_applyAbility = nullptr;
    wxCheckBox* m_canBeTraded = nullptr;
    wxStaticText* m_tradeLabels[3] = {};
    wxSlider* m_willingness = nullptr;
    wxCheckBox* m_canBeStolen = nullptr;
    wxCheckBox* m_creative = nullptr;
    wxButton* m_apply = nullptr;
    wxButton* m_deleteTech = nullptr;
    wxButton* m_addTech = nullptr;

    int m_selected = -1; // the list row whose fields are shown
    bool m_unapplied = false;
    bool m_showing = false; // set while the view fills its controls, so no change is counted
};
