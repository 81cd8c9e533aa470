// A text control that takes the mouse.
#include "Screens/Ships/ClickableText.h"

#include "Window/EditFieldWin.h"
#include "Window/WindowEvents.h"

// Clears the control's mouse-transparent bit, keeping its other flags, before the screen
// recomputes; a name GetField can't resolve changes nothing.
void MakeTextClickable(classEditFieldWin& screen, const char* control) {
    if (MWin* text = screen.GetField(screen.GetObjId(control))) {
        text->SetFlags(text->GetFlags() & ~static_cast<uint32_t>(wflag::MouseTransparent));
        screen.UpdateMouseTransparency();
    }
}
