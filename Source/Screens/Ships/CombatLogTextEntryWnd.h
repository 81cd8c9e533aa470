// A plain text line of the fleet battle screen's combat log (round summaries and the like).
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <string>
#include <vector>

class CCombatLogTextEntryWnd : public CCustomListBoxEntry {
public:
    CCombatLogTextEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CCombatLogTextEntryWnd() override;

    void SetText(const std::string& text);
    std::string GetText() const;
};
