// Tessaro, the map editor: the main frame on the install folder of the settings store, shown, its
// 3D view started, then the New Map question. "--close" ends the program once its window is shown
// (the start-up test); "--size=N" answers the New Map question with size N instead of asking.
#include "MapEditorFrame.h"

#include "EditorInstallFolder.h"
#include "WxEditorPrompt.h"

#include <wx/app.h>

#include <string>

class CTessaroApp : public wxApp {
public:
    bool OnInit() override {
        bool close = false;
        int32_t size = -1;
        std::string file;
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i].ToStdString();
            if (argument == "--close") {
                close = true;
            } else if (argument.rfind("--size=", 0) == 0) {
                size = static_cast<int32_t>(std::strtol(argument.c_str() + 7, nullptr, 10));
            } else {
                file = argument;
            }
        }
        m_frame = new CMapEditorFrame(m_prompt, GetInstallFolder());
        m_prompt = WxEditorPrompt(m_frame);
        if (size >= 0 || close) {
            m_frame->askNewMapSize = [size] { return size; };
        }
        m_frame->Maximize(true);
        m_frame->Show();
        m_frame->CallAfter([this, close, file] {
            // Without its 3D view the editor has nothing to show: the frame goes and the program
            // ends with exit code 0.
            if (!m_frame->InitScene()) {
                m_frame->Destroy();
                ExitMainLoop();
                return;
            }
            if (!file.empty()) {
                m_frame->OpenMap(file);
            } else {
                // The New Map question as soon as the loop runs.
                m_frame->RunCommand(mapcmd::New);
            }
            if (close) {
                m_frame->CallAfter([this] { m_frame->Close(true); });
            }
        });
        return true;
    }

private:
    WxEditorPrompt m_prompt{nullptr};
    CMapEditorFrame* m_frame = nullptr;
};

wxIMPLEMENT_APP(CTessaroApp);
