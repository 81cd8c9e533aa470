// The small combat list screen: a list and a Back button. The shell makes it hidden at start-up;
// nothing shows it or fills its list yet.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;

class CCombatWnd : public classEditFieldWin {
public:
    explicit CCombatWnd(MWin* parent);
    ~CCombatWnd() override;

    int32_t Create() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    CCustomListBox* GetList() const { return m_list; }

private:
    bool m_created = false;
    CCustomListBox* m_list = nullptr;
};
