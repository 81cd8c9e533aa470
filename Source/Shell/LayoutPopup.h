// The skeleton of the popups that build their layout once, on first creation, and take a pending
// tint in the interface colour (improvement summary, troop loading, purchase, quick project, fleet
// report).
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class CLayoutPopup : public classEditFieldWin {
public:
    using classEditFieldWin::classEditFieldWin;

    // The first call builds the layout.
    int32_t Create() override;
    // A pending tint: the popup is built first, then tinted in the interface colour.
    void ApplyTint() override;

protected:
    virtual void BuildLayout() = 0;

    bool m_created = false;
};
