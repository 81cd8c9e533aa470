#include "WxEditorPrompt.h"

#include "EditorText.h"

#include <wx/msgdlg.h>

void WxEditorPrompt::Warn(const std::string& text, const std::string& caption) {
    wxMessageBox(ToControlText(text), ToControlText(caption), wxOK | wxICON_WARNING, m_parent);
}

PromptAnswer WxEditorPrompt::Ask(const std::string& text, const std::string& caption, bool withCancel) {
    int answer = wxMessageBox(ToControlText(text), ToControlText(caption),
                              (withCancel ? wxYES_NO | wxCANCEL : wxYES_NO) | wxICON_QUESTION, m_parent);
    return answer == wxYES ? PromptAnswer::Yes : answer == wxNO ? PromptAnswer::No : PromptAnswer::Cancel;
}
