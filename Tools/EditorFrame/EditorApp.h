// The start-up the document editors share: the main frame with the editor's texts, the prompt on
// it, the editor's view on its document, and the command line handed to the frame (a file named on
// it is opened, and the program ends when it cannot be; "--close" ends the program once its window
// is shown) and the recent-file list kept between runs. An editor names its texts and may prepare
// its document before the view is made.
#pragma once

#include "EditorMainFrame.h"
#include "WxEditorPrompt.h"

#include <wx/app.h>

#include <string>
#include <vector>

template <class Doc, class View> class CEditorApp : public wxApp {
public:
    bool OnInit() override {
        m_frame = new CMainFrame(Texts(), m_prompt);
        m_prompt = WxEditorPrompt(m_frame);
        m_frame->KeepRecentFiles();
        PrepareDocument(m_doc, m_prompt);
        auto* view = new View(m_frame, m_doc, m_prompt);
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.push_back(argv[i].ToStdString());
        }
        // A file named on the command line that cannot be opened ends the start-up.
        return m_frame->Start(view, view, arguments);
    }

protected:
    virtual EditorFrameTexts Texts() const = 0;
    virtual void PrepareDocument(Doc&, IEditorPrompt&) {}

private:
    WxEditorPrompt m_prompt{nullptr};
    Doc m_doc;
    CMainFrame* m_frame = nullptr;
};
