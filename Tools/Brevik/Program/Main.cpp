// Brevik, the tech tree editor: the shared frame with the tech tree view. The base technologies
// are read before a file named on the command line is opened, so that it is merged with them.
// "--close" ends the program once its window is shown (the start-up test).
#include "BrevikView.h"
#include "EditorApp.h"
#include "EditorInstallFolder.h"

class CBrevikApp : public CEditorApp<CBrevikDoc, CBrevikView> {
protected:
    EditorFrameTexts Texts() const override { return BrevikFrameTexts(); }
    void PrepareDocument(CBrevikDoc& doc, IEditorPrompt& prompt) override {
        doc.LoadBaseTechs(BaseTechnologiesPath(GetInstallFolder()), prompt);
    }
};

wxIMPLEMENT_APP(CBrevikApp);
