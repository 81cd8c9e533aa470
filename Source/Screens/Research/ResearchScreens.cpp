// The research family's registration with the shell.
#include "Screens/Research/ResearchScreens.h"

#include "Screens/Research/ResearchWnd.h"
#include "Screens/Research/TechDetailsWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"

namespace {
classEditFieldWin* MakeResearchScreen(MWin* parent) {
    return new CResearchWnd(parent);
}
classEditFieldWin* MakeTechDetailsPopup(MWin* parent) {
    return new CTechDetailsWnd(parent);
}
// A technology completed, adopted or made obtainable: the list and the chart are rebuilt at the
// screen's next showing.
void MarkResearchScreenStale() {
    if (CResearchWnd* screen = GetResearchScreen()) {
        screen->MarkListRebuild();
        screen->MarkTreeRebuild();
    }
}
} // namespace

void RegisterResearchScreens() {
    RegisterScreenFactory("CResearchWnd", &MakeResearchScreen);
    RegisterScreenFactory("CTechDetailsWnd", &MakeTechDetailsPopup);
    SetResearchStaleHandler(&MarkResearchScreenStale);
}

void ShowTechDetailsPopup(CTechTreeEntry* tech) {
    auto* popup = dynamic_cast<CTechDetailsWnd*>(FindCreatedScreen("CTechDetailsWnd"));
    if (popup == nullptr || tech == nullptr) {
        return;
    }
    popup->SetTechnology(tech);
    popup->SetPopup(1);
    popup->Show();
}
