// Pellumin, the campaign editor: the shared frame with the campaign view; a new document is made at
// start unless a file is named on the command line.
// "--close" ends the program once its window is shown (the start-up test).
#include "EditorApp.h"
#include "PelluminView.h"

class CPelluminApp : public CEditorApp<CPelluminDoc, CPelluminView> {
protected:
    EditorFrameTexts Texts() const override { return PelluminFrameTexts(); }
};

wxIMPLEMENT_APP(CPelluminApp);
