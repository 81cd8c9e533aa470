// Ostrin, the scenario editor: the shared frame with the scenario view; a new document is made at
// start unless a file is named on the command line.
// "--close" ends the program once its window is shown (the start-up test).
#include "OstrinView.h"
#include "WxEditorPrompt.h"

#include <wx/app.h>

#include <string>
#include <vector>

class COstrinApp : public wxApp {
public:
    bool OnInit() override {
        m_frame = new CMainFrame(
            EditorFrameTexts{"Ostrin", "Vekran2 Scenario Editor", "XR2Scenario", "Vekran2 Scenario Editor",
                             "Version 2.0", "Vekran2 Scenario Files (*.xr2scenario)|*.xr2scenario", ".xr2scenario"},
            m_prompt);
        m_prompt = WxEditorPrompt(m_frame);
        auto* view = new COstrinView(m_frame, m_doc, m_prompt);
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.push_back(argv[i].ToStdString());
        }
        m_frame->Start(view, view, arguments);
        return true;
    }

private:
    WxEditorPrompt m_prompt{nullptr};
    COstrinDoc m_doc;
    CMainFrame* m_frame = nullptr;
};

wxIMPLEMENT_APP(COstrinApp);
