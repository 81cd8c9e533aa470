// The popup skeleton.
#include "Shell/LayoutPopup.h"

#include "Shell/InterfaceHelpers.h"

int32_t CLayoutPopup::Create() {
    if (!m_created) {
        // Set before BuildLayout runs, so a Create call made from inside it does not build the
        // layout a second time.
        m_created = true;
        BuildLayout();
    }
    return classEditFieldWin::Create();
}

void CLayoutPopup::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (!m_created) {
        Create();
    }
    SetTint(GetInterfaceColor());
    SetTintPending(0);
}
