// The design screens' pending tint.
#include "Screens/Research/ResearchScreenTint.h"

#include "Shell/InterfaceHelpers.h"
#include "Window/EditFieldWin.h"

// Builds and tints a screen once per request: the flag is tested first and cleared last, so
// further calls do nothing until it is raised again.
void ApplyResearchScreenTint(classEditFieldWin& screen) {
    if (screen.IsTintPending() == 0) {
        return;
    }
    if (screen.IsCreated() == 0) {
        screen.Create();
    }
    screen.SetTint(GetInterfaceColor());
    screen.classEditFieldWin::SetTintPending(0);
}
