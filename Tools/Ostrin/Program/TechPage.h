// The Technologies page: a "..." button per race slot 0 to 12 opening the Starting / Restricted
// Technologies dialog with the slot's lists, read against the game's tech tree files.
#pragma once

#include "OstrinPage.h"
#include "ScenarioTechChoice.h"

#include <memory>

class CTechDialog;

class CTechPage : public COstrinPage {
public:
    CTechPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override {}

    // The dialog of a slot (the tech trees read, a file that cannot be read reported), before it
    // is shown; the choice lives until FinishTechDialog.
    CTechDialog* MakeTechDialog(int32_t slot);
    // OK replaces the slot's lists with the dialog's; Cancel leaves them.
    void FinishTechDialog(int32_t slot, int result);

private:
    ScenarioTechChoice m_choice;
};
