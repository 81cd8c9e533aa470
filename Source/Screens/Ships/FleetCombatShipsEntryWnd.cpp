// A ship of the fleet battle screen's side lists.
#include "Screens/Ships/FleetCombatShipsEntryWnd.h"

#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Builds a ship's list entry and turns its damage percent into the height of a bar over the
// picture. SetShip, AddDamage and SetDamage change m_damage and then call UpdateDamageBar, which
// sizes the bar with BarHeight. The bar is placed from the rectangle read in the constructor, not
// from its present one.
constexpr uint32_t kDamageBarColour = 0xFFD90000u;
} // namespace

CFleetCombatShipsEntryWnd::CFleetCombatShipsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("FleetCombatShipsEntryWnd");
    LoadPackage(*this, "screens\\FleetCombatShipsEntry.dxpack", "FleetCombat_Ships_Entry_Back", {.cache = layoutCache});
    SetTint(GetInterfaceColor());
    SetFieldDisabled(GetObjId("FleetCombat_Ships_Entry_Picture"), 1, 1);
    const uint32_t status = GetObjId("FleetCombat_Ships_Entry_Status");
    SetFieldDisabled(status, 1, 1);
    m_status = GetField(status);
    if (m_status != nullptr) {
        m_status->AddFlags(wflag::MouseTransparent);
        UpdateMouseTransparency();
        m_status->SetTint(kDamageBarColour);
        // Kept before the first resize: UpdateDamageBar moves and shrinks the control, so its
        // later rectangle no longer tells the full height.
        m_statusRect = m_status->GetRect();
    }
    SetFieldValue(status, 100, 100);
    m_damage = 0;
}

CFleetCombatShipsEntryWnd::~CFleetCombatShipsEntryWnd() = default;

void CFleetCombatShipsEntryWnd::SetShip(const std::string& thumbnail, int32_t damagePercent) {
    SetPictureFrameTexture(GetObjId("FleetCombat_Ships_Entry_Picture"), thumbnail.c_str(), nullptr, 1, 1);
    m_damage = damagePercent;
    UpdateDamageBar();
}

void CFleetCombatShipsEntryWnd::SetToolTipText(const std::string& text) {
    SetFieldToolTip(GetObjId("FleetCombat_Ships_Entry_Picture"), text.c_str());
    SetFieldToolTip(GetObjId("FleetCombat_Ships_Entry_Back"), text.c_str());
}

void CFleetCombatShipsEntryWnd::AddDamage(int32_t percent) {
    m_damage = std::min(m_damage + percent, 100);
    UpdateDamageBar();
}

void CFleetCombatShipsEntryWnd::SetDamage(int32_t percent) {
    m_damage = percent;
    UpdateDamageBar();
}

// On a height of 64, damage 30 gives a quarter, 16 pixels. On a height of 40 it gives 10, which is
// under kSmallestBar and becomes 0. The full height needs 100, so 99 still draws three quarters.
int32_t CFleetCombatShipsEntryWnd::BarHeight(int32_t damage, int32_t height) {
    const float fraction = damage < 25 ? 0.0f : damage < 50 ? 0.25f : damage < 75 ? 0.5f : damage < 100 ? 0.75f : 1.0f;
    const auto bar = static_cast<int16_t>(static_cast<float>(static_cast<int16_t>(height)) * fraction);
    return bar < kSmallestBar ? 0 : bar;
}

void CFleetCombatShipsEntryWnd::UpdateDamageBar() {
    if (m_status == nullptr) {
        return;
    }
    const int32_t w = m_statusRect.right - m_statusRect.left;
    const int32_t h = m_statusRect.bottom - m_statusRect.top;
    const int32_t bar = BarHeight(m_damage, h);
    if (bar == 0) {
        m_status->Hide(1);
        return;
    }
    // The bar grows upward from the bottom of its place.
    m_status->Show();
    // With top 10, height 64 and bar 16 the control starts at 58 and still ends at 74.
    m_status->SetPosition(static_cast<int16_t>(m_statusRect.left), static_cast<int16_t>(m_statusRect.top + h - bar));
    m_status->SetSize(static_cast<int16_t>(w), static_cast<int16_t>(bar));
}
