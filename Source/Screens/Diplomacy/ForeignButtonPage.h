// A foreign affairs page whose only events are its buttons (the intelligence reports and the
// council page): mouse moves and clicks stop at the page, a button click runs its row of the click
// table, and a pending tint is the player's interface colour. Both show one chosen major
// civilization the player has met, stepped to with Prev and Next.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>

class CForeignButtonPage : public classEditFieldWin {
public:
    using classEditFieldWin::classEditFieldWin;

    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Stores the chosen civilization and reports it to the owner.
    void SetChosenCivilization(int32_t slot);
    int32_t GetChosenCivilization() const { return m_chosen; }

protected:
    // A race button's or a step's choice: the civilization becomes the chosen one and the page
    // refreshes.
    void ChooseCivilization(int32_t slot);
    // Prev and Next: the next met major civilization, when there is another.
    void StepChosenCivilization(int32_t step);

    int32_t m_chosen = -1;
    // Filled by the page once its layout is loaded.
    ClickTable m_clicks;
};
