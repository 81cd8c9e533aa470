// The popup windows' shared layout step.
#include "MapView/MainWindows/PopupLayout.h"

#include "Window/EditFieldWin.h"

void FitWindowToBack(classEditFieldWin& window, const char* backName) {
    MWin* back = window.FindByName(backName);
    if (back == nullptr) {
        return;
    }
    const WindowRect r = back->GetRect();
    window.SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    window.SetPosition(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
    back->SetPosition(0, 0);
}
