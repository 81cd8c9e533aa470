// A page of the scenario editor's notebook: it shows the document's values in its controls,
// takes them back (with the range checks of its edits) and marks the document modified on the
// user's changes.
#pragma once

#include "EditorPrompt.h"
#include "OstrinDoc.h"

#include <wx/panel.h>

#include <cstdint>
#include <vector>

class wxChoice;

class COstrinPage : public wxPanel {
public:
    COstrinPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);

    // The document's values into the controls; changes made by this mark nothing.
    virtual void ShowValues() = 0;
    // The controls' values into the document. With the range checks on, a value out of range
    // shows the range message and answers false (the tab then stays); without them the value is
    // taken as typed and the save writes the last valid one.
    virtual bool TakeValues(bool checkRanges) {
        (void)checkRanges;
        return true;
    }

protected:
    void MarkModified() {
        if (!m_showing) {
            m_doc.SetModifiedFlag();
        }
    }

    COstrinDoc& m_doc;
    IEditorPrompt& m_prompt;
    bool m_showing = false;
};

// A drop-down list of the names; a value outside them shows no selection.
wxChoice* MakeNameChoice(wxWindow* parent, const std::vector<const char*>& names);
void ShowChoiceValue(wxChoice* choice, int32_t value);
// The selection into the value; a list without a selection keeps the value it was shown.
void TakeChoiceValue(const wxChoice* choice, int32_t& value);
// The race keys of the slots 0 .. count - 1.
std::vector<const char*> ScenarioRaceKeys(int32_t count);
