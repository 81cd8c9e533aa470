// What the data editors ask and tell the user, behind an interface: the programs answer with
// message boxes, the tests with their own answers.
#pragma once

#include <string>
#include <vector>

enum class PromptAnswer { Yes, No, Cancel, Ok };

class IEditorPrompt {
public:
    virtual ~IEditorPrompt() = default;
    // A warning with an OK button.
    virtual void Warn(const std::string& text, const std::string& caption) = 0;
    // A note with an OK button (an information box); by default shown as a warning.
    virtual void Inform(const std::string& text, const std::string& caption) { Warn(text, caption); }
    // A question answered Yes or No (or Cancel when the caller offers it).
    virtual PromptAnswer Ask(const std::string& text, const std::string& caption, bool withCancel) = 0;
    // A choice among named buttons (at most three): the index of the one chosen, -1 when the
    // window was closed without a choice.
    virtual int Choose(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons) {
        (void)text;
        (void)caption;
        (void)buttons;
        return -1;
    }
};
