// The foreign affairs pages' shared button dispatch and tint.
#include "Screens/Diplomacy/ForeignButtonPage.h"

#include "Screens/Diplomacy/ForeignPageEvents.h"
#include "Screens/Diplomacy/MetCivilizations.h"
#include "Shell/PlayerTint.h"
#include "Window/WindowEvents.h"

// Shares tinting, click dispatch and the choice of a civilization between pages. A choice is
// stored and reported to the owner first, and only then redrawn, so Refresh already sees the new
// slot. A tint that could not be applied stays pending.
void CForeignButtonPage::ApplyTint() {
    if (TintInPlayerColour(*this)) {
        SetTintPending(0);
    }
}

int32_t CForeignButtonPage::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return m_clicks.AnswerScreen(code);
}

void CForeignButtonPage::SetChosenCivilization(int32_t slot) {
    m_chosen = slot;
    NotifyOwner(EventCode(kEventChosenCivilization), static_cast<EventParam>(slot), 0);
}

void CForeignButtonPage::ChooseCivilization(int32_t slot) {
    SetChosenCivilization(slot);
    Refresh();
}

void CForeignButtonPage::StepChosenCivilization(int32_t step) {
    const int32_t slot = StepMetMajorCivilization(m_chosen, step);
    // With no other civilization to step to, the same slot comes back and the owner hears nothing.
    if (slot != m_chosen) {
        ChooseCivilization(slot);
    }
}
