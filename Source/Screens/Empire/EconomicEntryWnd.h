// One row of the economic page's income or expense list: a label and an amount of money.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CEconomicEntryWnd : public CCustomListBoxEntry {
public:
    // The row loads its layout under the list (the page passes one parsed layout for all rows).
    CEconomicEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CEconomicEntryWnd() override = default;

    void SetLine(const char* text, int32_t amount);
    void SetAmount(int32_t amount);
    const std::string& GetLabel() const { return m_label; }
    int32_t GetAmount() const { return m_amount; }

private:
    void WriteAmount();

    std::string m_label;
    int32_t m_amount = 0;
};
