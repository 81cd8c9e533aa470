// Pellumin, the campaign editor: the shared frame with the campaign view; a new document is made at
// start unless a file is named on the command line.
// "--close" ends the program once its window is shown (the start-up test).
#include "EditorApp.h"
#include "PelluminView.h"

class CPelluminApp : public CEditorApp<CPelluminDoc, CPelluminView> {
protected:
    EditorFrameTexts Texts() const override {
        return {"Pellumin",    "Vekran2 Campaign Editor",
                "XR2Campaign", "Vekran2 Campaign Editor",
                "Version 2.0", "Vekran2 Campaign Files (*.xr2campaign)|*.xr2campaign",
                ".xr2campaign"};
    }
};

wxIMPLEMENT_APP(CPelluminApp);
