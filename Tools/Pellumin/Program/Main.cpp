// Pellumin, the campaign editor: the shared frame with the campaign view; a new document is made at
// start unless a file is named on the command line.
// "--close" ends the program once its window is shown (the start-up test).
#include "PelluminView.h"
#include "WxEditorPrompt.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <memory>

class CPelluminApp : public wxApp {
public:
    bool OnInit() override {
        m_frame = new CMainFrame(
            EditorFrameTexts{"Pellumin", "Vekran2 Campaign Editor", "XR2Campaign", "Vekran2 Campaign Editor",
                             "Version 2.0", "Vekran2 Campaign Files (*.xr2campaign)|*.xr2campaign", ".xr2campaign"},
            m_prompt);
        m_prompt = WxEditorPrompt(m_frame);
        auto* view = new CPelluminView(m_frame, m_doc, m_prompt);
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
    CPelluminDoc m_doc;
    CMainFrame* m_frame = nullptr;
};

wxIMPLEMENT_APP(CPelluminApp);
