// Ostrin, the scenario editor: the shared frame with the scenario view; a new document is made at
// start unless a file is named on the command line.
// "--close" ends the program once its window is shown (the start-up test).
#include "EditorApp.h"
#include "OstrinView.h"

class COstrinApp : public CEditorApp<COstrinDoc, COstrinView> {
protected:
    EditorFrameTexts Texts() const override { return OstrinFrameTexts(); }
};

wxIMPLEMENT_APP(COstrinApp);
