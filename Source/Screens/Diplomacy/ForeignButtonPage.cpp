// The foreign affairs pages' shared button dispatch and tint.
#include "Screens/Diplomacy/ForeignButtonPage.h"

#include "Screens/Diplomacy/PlayerTint.h"
#include "Window/WindowEvents.h"

void CForeignButtonPage::ApplyTint() {
    if (TintInPlayerColour(*this)) {
        SetTintPending(0);
    }
}

int32_t CForeignButtonPage::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
        return 1;
    }
    return StopsAtScreen(kind) ? 1 : 0;
}
