// The popup windows' shared layout step.
#include "MapView/MainWindows/PopupLayout.h"

#include "Window/LayoutPackage.h"

void FitWindowToBack(classEditFieldWin& window, const char* backName) {
    SizeToBack(window, backName, BackFit::AtBack);
}
