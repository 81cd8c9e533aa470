// One volley of the fleet battle screen's combat log: who fired at whom with which weapon classes,
// which of the target's defence classes met it, the damage and whether the target was destroyed.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <vector>

class classStarShip;

class CCombatLogEntryWnd : public CCustomListBoxEntry {
public:
    // The entry's package is parsed once per list into layoutCache.
    CCombatLogEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CCombatLogEntryWnd() override;

    void SetEntry(classStarShip* attacker, classStarShip* target, int32_t damage, bool killed, bool beam, bool mass,
                  bool missile);
};
