// Pellumin, the campaign editor: the shared frame with the campaign view; a new document is made at
// start unless a file is named on the command line.
// "--close" ends the program once its window is shown (the start-up test).
#include "PelluminView.h"
#include "WxEditorPrompt.h"

#include <wx/app.h>

#include <string>
#include <vector>

class CPelluminApp : public wxApp {
public:
    bool OnInit() override {
        m_frame = new CMainFrame(
            EditorFrameTexts{"Pellumin", "Vekran2 Campaign Editor", "XR2Campaign", "Vekran2 Campaign Editor",
                             "Version 2.0", "Vekran2 Campaign Files (*.xr2campaign)|*.xr2campaign", ".xr2campaign"},
            m_prompt);
        m_prompt = WxEditorPrompt(m_frame);
        auto* view = new CPelluminView(m_frame, m_doc, m_prompt);
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.push_back(argv[i].ToStdString());
        }
        m_frame->Start(view, view, arguments);
        return true;
    }

private:
    WxEditorPrompt m_prompt{nullptr};
    CPelluminDoc m_doc;
    CMainFrame* m_frame = nullptr;
};

wxIMPLEMENT_APP(CPelluminApp);
