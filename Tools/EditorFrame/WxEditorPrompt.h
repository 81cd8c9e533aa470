// The prompt interface answered by message boxes.
#pragma once

#include "EditorPrompt.h"

class wxWindow;

class WxEditorPrompt : public IEditorPrompt {
public:
    explicit WxEditorPrompt(wxWindow* parent) : m_parent(parent) {}
    void Warn(const std::string& text, const std::string& caption) override;
    void Inform(const std::string& text, const std::string& caption) override;
    PromptAnswer Ask(const std::string& text, const std::string& caption, bool withCancel) override;
    int Choose(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons) override;

private:
    // The window the boxes are shown over. It is held as a plain pointer and not deleted here, so
    // it has to be valid whenever a prompt is shown.
    wxWindow* m_parent;
};
