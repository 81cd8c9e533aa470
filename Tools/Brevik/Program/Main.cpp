// Brevik, the tech tree editor: the shared frame with the tech tree view. The base technologies
// are read before a file named on the command line is opened, so that it is merged with them.
// "--close" ends the program once its window is shown (the start-up test).
#include "BrevikView.h"
#include "EditorInstallFolder.h"
#include "WxEditorPrompt.h"

#include <wx/app.h>

#include <string>
#include <vector>

class CBrevikApp : public wxApp {
public:
    bool OnInit() override {
        m_frame = new CMainFrame(EditorFrameTexts{"Brevik", "Vekran2 Tech Tree Editor", "XR2TechTree",
                                                  "Vekran2 Tech Tree Editor", "Version 1.0",
                                                  "Vekran2 Tech Tree Files (*.xml)|*.xml", ".xml"},
                                 m_prompt);
        m_prompt = WxEditorPrompt(m_frame);
        m_doc.LoadBaseTechs(BaseTechnologiesPath(GetInstallFolder()), m_prompt);
        auto* view = new CBrevikView(m_frame, m_doc, m_prompt);
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.push_back(argv[i].ToStdString());
        }
        m_frame->Start(view, view, arguments);
        return true;
    }

private:
    WxEditorPrompt m_prompt{nullptr};
    CBrevikDoc m_doc;
    CMainFrame* m_frame = nullptr;
};

wxIMPLEMENT_APP(CBrevikApp);
