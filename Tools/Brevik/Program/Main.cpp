// Brevik, the tech tree editor: the shared frame with the tech tree view. The base technologies
// are read before a file named on the command line is opened, so that it is merged with them.
// "--close" ends the program once its window is shown (the start-up test).
#include "BrevikView.h"
#include "EditorInstallFolder.h"
#include "WxEditorPrompt.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <memory>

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
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        m_frame->SetSizerAndFit(sizer);
        m_frame->SetEditorView(view);
        bool close = false;
        std::string file;
        for (int i = 1; i < argc; ++i) {
            if (argv[i] == "--close") {
                close = true;
            } else {
                file = argv[i].ToStdString();
            }
        }
        if (file.empty()) {
            m_frame->NewFile();
        } else {
            m_frame->OpenFile(file);
        }
        m_frame->Show();
        if (close) {
            CallAfter([this] { m_frame->Close(true); });
        }
        return true;
    }

private:
    WxEditorPrompt m_prompt{nullptr};
    CBrevikDoc m_doc;
    CMainFrame* m_frame = nullptr;
};

wxIMPLEMENT_APP(CBrevikApp);
