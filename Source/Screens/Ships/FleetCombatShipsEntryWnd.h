// One ship of a side's list on the fleet battle screen: its thumbnail and a red bar that rises in
// quarters as the ship takes damage. The entry's data is the ship's object id.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CFleetCombatShipsEntryWnd : public CCustomListBoxEntry {
public:
    // A bar lower than this many pixels is not shown.
    static constexpr int32_t kSmallestBar = 12;

    CFleetCombatShipsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CFleetCombatShipsEntryWnd() override;

    void SetShip(const std::string& thumbnail, int32_t damagePercent);
    void SetToolTipText(const std::string& text);
    // Damage grows to at most 100 (destroyed).
    void AddDamage(int32_t percent);
    void SetDamage(int32_t percent);
    int32_t GetDamage() const { return m_damage; }
    // The bar's height in pixels for a damage on a picture of the height: quarters, hidden under 12.
    static int32_t BarHeight(int32_t damage, int32_t height);
    MWin* GetStatusBar() const { return m_status; }

private:
    void UpdateDamageBar();

    MWin* m_status = nullptr;
    WindowRect m_statusRect{};
    int32_t m_damage = 0;
};
