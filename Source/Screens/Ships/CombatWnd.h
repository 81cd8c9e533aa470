// The small combat list screen: a list and a Back button. The shell makes it hidden at start-up;
// nothing shows it or fills its list yet.
#pragma once

#include "Shell/LayoutPopup.h"
#include "Window/LayoutPackage.h"

#include <cstdint>

class CCustomListBox;

class CCombatWnd : public CLayoutPopup {
public:
    explicit CCombatWnd(MWin* parent);
    ~CCombatWnd() override;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    CCustomListBox* GetList() const { return m_list; }

private:
    void BuildLayout() override;

    CCustomListBox* m_list = nullptr;
    ClickTable m_clicks;
};
