/*
 * Shared helpers for pages whose lists stand for numbers: the position of a name in the list is
 * the value kept in the document.
 */
#include "OstrinPage.h"

#include <wx/choice.h>

COstrinPage::COstrinPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt)
    : wxPanel(parent), m_doc(doc), m_prompt(prompt) {}

wxChoice* MakeNameChoice(wxWindow* parent, const std::vector<const char*>& names) {
    auto* choice = new wxChoice(parent, wxID_ANY);
    for (const char* name : names) {
        choice->Append(name);
    }
    return choice;
}

void ShowChoiceValue(wxChoice* choice, int32_t value) {
    // With five names, 4 selects the last, while 5 and -1 select nothing, and TakeChoiceValue then
    // leaves the document's value alone.
    choice->SetSelection(value >= 0 && static_cast<unsigned>(value) < choice->GetCount() ? value : wxNOT_FOUND);
}

void TakeChoiceValue(const wxChoice* choice, int32_t& value) {
    if (choice->GetSelection() != wxNOT_FOUND) {
        value = choice->GetSelection();
    }
}

std::vector<const char*> ScenarioRaceKeys(int32_t count) {
    std::vector<const char*> keys;
    for (int32_t slot = 0; slot < count; ++slot) {
        keys.push_back(ScenarioRaceKey(slot));
    }
    return keys;
}
