/*
 * Opens the technologies dialog for a slot and stores its outcome. MakeTechDialog reads the tech
 * files and loads m_choice with the slot's lists, the dialog edits m_choice, and FinishTechDialog
 * accepts it into the document on OK. All slots share the one m_choice, so a dialog has to be
 * finished before the next is made.
 */
#include "TechPage.h"

#include "EditorInstallFolder.h"
#include "TechDialog.h"
#include "TechTreeFile.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CTechPage::CTechPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt) : COstrinPage(parent, doc, prompt) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Starting / Restricted Techs:");
    auto* grid = new wxFlexGridSizer(4, wxSize(16, 6));
    for (int32_t slot = 0; slot <= kScenarioCustomSlot; ++slot) {
        grid->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, std::string(ScenarioRaceKey(slot)) + ":"), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* button = new wxButton(group->GetStaticBox(), wxID_ANY, "...", wxDefaultPosition, wxSize(50, -1));
        grid->Add(button);
        button->Bind(wxEVT_BUTTON, [this, slot](wxCommandEvent&) {
            CTechDialog* dialog = MakeTechDialog(slot);
            const int result = dialog->ShowModal();
            // The dialog can go first, because the moved lists live in m_choice and not in its
            // controls.
            dialog->Destroy();
            FinishTechDialog(slot, result);
        });
    }
    group->Add(grid, 0, wxALL, 8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND | wxALL, 6);
    SetSizer(top);
}

CTechDialog* CTechPage::MakeTechDialog(int32_t slot) {
    const std::string install = GetInstallFolder();
    TechRecordList base;
    TechRecordList race;
    const std::string basePath = BaseTechnologiesPath(install);
    // A file that fails to load is reported, but the dialog still opens.
    if (!ReadTechFile(base, basePath, TechFileKind::Technologies)) {
        m_prompt.Warn("Failed to load " + basePath, "Ostrin");
    }
    const std::string racePath = ScenarioRaceTechTreePath(install, slot);
    // An empty path means there is no race tree to read for the slot, which is no error and gives
    // no warning.
    if (!racePath.empty() && !ReadTechFile(race, racePath, TechFileKind::TechTree)) {
        m_prompt.Warn("Failed to load " + racePath, "Ostrin");
    }
    const ScenarioTechLists none;
    const bool isSlot = slot >= 0 && slot < kScenarioRaceSlots;
    m_choice.Open(slot, isSlot ? m_doc.Data().Techs[static_cast<size_t>(slot)] : none, base, race);
    return new CTechDialog(this, m_choice, [this] { MarkModified(); });
}

void CTechPage::FinishTechDialog(int32_t slot, int result) {
    if (result == wxID_OK && slot >= 0 && slot < kScenarioRaceSlots) {
        m_doc.Data().Techs[static_cast<size_t>(slot)] = m_choice.Accept();
    }
}
