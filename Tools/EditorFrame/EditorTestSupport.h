// For the editors' window tests: a prompt that answers from a script and records what it was
// shown, the framework started without a program object, and a picture of a shown window.
#pragma once

#include "EditorPrompt.h"

#include <deque>
#include <string>
#include <vector>

class CMainFrame;
class wxWindow;

class ScriptedPrompt : public IEditorPrompt {
public:
    void Warn(const std::string& text, const std::string& caption) override { shown.push_back(caption + ": " + text); }
    PromptAnswer Ask(const std::string& text, const std::string& caption, bool) override {
        shown.push_back(caption + ": " + text);
        if (answers.empty()) {
            return PromptAnswer::Cancel;
        }
        PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<PromptAnswer> answers;
    std::vector<std::string> shown;
};

// A damaged copy of a sound file of an editor's kind, and a piece of the reason the editor's
// dialog gives for it.
struct DamagedFileCase {
    std::string name;
    std::string bytes;
    std::string why;
};
// The sound file's text cut short inside a line, garbage (a picture's first bytes) and nothing.
std::vector<DamagedFileCase> DamagedCopiesOf(const std::string& sound, bool xml);
// Writes the damaged copy at the path and opens it through the frame, as File > Open does: empty
// when the open was refused with one dialog that names the file and the reason, else what
// happened instead.
std::string OpenDamagedCopy(CMainFrame& frame, ScriptedPrompt& prompt, const DamagedFileCase& damaged,
                            const std::string& path);
// The file's bytes ("" when it cannot be read).
std::string FileBytes(const std::string& path);

// Starts the window framework for a test program (once); false without a display.
bool StartEditorTestFramework(int& argc, char** argv);
void StopEditorTestFramework();
// Lets the framework process its pending events.
void PumpEditorEvents();
// Saves what the screen shows of the window as a PNG; false when it could not be taken.
bool SaveWindowPicture(wxWindow* window, const std::string& path);
// Saves the window as the toolkit draws it into an image of its own (not read back from the
// screen, which under a virtual display can keep showing a notebook's first page after a tab
// change); falls back to SaveWindowPicture when the toolkit's drawing functions are not found.
bool SaveDrawnWindowPicture(wxWindow* window, const std::string& path);
