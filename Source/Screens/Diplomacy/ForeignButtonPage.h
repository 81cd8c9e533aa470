// A foreign affairs page whose only events are its buttons (the intelligence reports and the
// council page): mouse moves and clicks stop at the page, a button click runs its row of the click
// table, and a pending tint is the player's interface colour.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>

class CForeignButtonPage : public classEditFieldWin {
public:
    using classEditFieldWin::classEditFieldWin;

    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

protected:
    // Filled by the page once its layout is loaded.
    ClickTable m_clicks;
};
