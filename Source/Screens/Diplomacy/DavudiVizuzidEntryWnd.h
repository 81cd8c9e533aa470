// One option row of the council vote: its letter, its text and a check box; a click on a row not
// yet checked tells the vote window which option the player picks.
#pragma once

#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>
#include <vector>

// The row tells its list's owner the option picked (p1: the option index, p2: the row).
constexpr uint32_t kEventCouncilOptionPicked = 0x1234;

class CDavudiVizuzidEntryWnd : public CCustomListBoxEntry {
public:
    CDavudiVizuzidEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CDavudiVizuzidEntryWnd() override = default;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void Fill(const std::string& text, int32_t option);
    void SetChecked(bool checked);
    int32_t GetOption() const { return m_option; }
    bool IsChecked() const { return m_checked; }

private:
    int32_t m_option = -1;
    bool m_checked = false;
};
