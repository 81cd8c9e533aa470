// The foreign affairs pages' shared button dispatch and tint.
#include "Screens/Diplomacy/ForeignButtonPage.h"

#include "Shell/PlayerTint.h"
#include "Window/WindowEvents.h"

void CForeignButtonPage::ApplyTint() {
    if (TintInPlayerColour(*this)) {
        SetTintPending(0);
    }
}

int32_t CForeignButtonPage::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return m_clicks.AnswerScreen(code);
}
