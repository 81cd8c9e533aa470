/*
 * Shows the editor's messages and questions as wxWidgets message boxes over m_parent and turns the
 * pressed button into the answer the prompt interface expects. Warn, Inform and Ask need only
 * stock buttons and use wxMessageBox; Choose sets its own labels and so builds a wxMessageDialog.
 */
#include "WxEditorPrompt.h"

#include "EditorText.h"

#include <wx/msgdlg.h>

void WxEditorPrompt::Warn(const std::string& text, const std::string& caption) {
    wxMessageBox(ToControlText(text), ToControlText(caption), wxOK | wxICON_WARNING, m_parent);
}

void WxEditorPrompt::Inform(const std::string& text, const std::string& caption) {
    wxMessageBox(ToControlText(text), ToControlText(caption), wxOK | wxICON_INFORMATION, m_parent);
}

PromptAnswer WxEditorPrompt::Ask(const std::string& text, const std::string& caption, bool withCancel) {
    int answer = wxMessageBox(ToControlText(text), ToControlText(caption),
                              (withCancel ? wxYES_NO | wxCANCEL : wxYES_NO) | wxICON_QUESTION, m_parent);
    // Every result other than yes or no counts as Cancel, even when withCancel is false.
    return answer == wxYES ? PromptAnswer::Yes : answer == wxNO ? PromptAnswer::No : PromptAnswer::Cancel;
}

int WxEditorPrompt::Choose(const std::string& text, const std::string& caption,
                           const std::vector<std::string>& buttons) {
    // The three button layouts below carry one to three labels; other counts show no box and give
    // -1.
    if (buttons.empty() || buttons.size() > 3) {
        return -1;
    }
    long style = buttons.size() == 1 ? wxOK : buttons.size() == 2 ? wxYES_NO : wxYES_NO | wxCANCEL;
    wxMessageDialog dialog(m_parent, ToControlText(text), ToControlText(caption), style | wxICON_WARNING);
    if (buttons.size() == 1) {
        dialog.SetOKLabel(ToControlText(buttons[0]));
    } else if (buttons.size() == 2) {
        dialog.SetYesNoLabels(ToControlText(buttons[0]), ToControlText(buttons[1]));
    } else {
        dialog.SetYesNoCancelLabels(ToControlText(buttons[0]), ToControlText(buttons[1]), ToControlText(buttons[2]));
    }
    switch (dialog.ShowModal()) {
    case wxID_OK:
    case wxID_YES:
        return 0;
    case wxID_NO:
        return 1;
    case wxID_CANCEL:
        // With two buttons there is no third label, so a cancel gives -1 rather than an index past
        // the end of buttons.
        return buttons.size() == 3 ? 2 : -1;
    default:
        return -1;
    }
}
