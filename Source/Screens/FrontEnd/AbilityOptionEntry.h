// One option of an ability on the race designer's abilities page: its check box, its text and what
// it gives for what it costs. A click on the box goes to the page (event 0x1234 with the row and
// the column), which decides whether the option can be afforded.
#pragma once

#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>
#include <vector>

// The kind of the event an option's check box sends to the abilities page (p1 row, p2 column).
constexpr uint32_t kAbilityOptionClicked = 0x1234;

class CAbilityOptionEntry : public CCustomListBoxEntry {
public:
    CAbilityOptionEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CAbilityOptionEntry() override;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The texts: the option's own, and "DescriptionSingular" (cost 1) or "Description" of
    // "AbilityOptionEntry" with the bonus, the units and the cost.
    void Setup(int32_t row, int32_t column, const std::string& text, int32_t bonus, int32_t cost,
               const std::string& units);
    bool IsTicked() const;
    void SetTicked(bool on);
    int32_t GetRow() const { return m_row; }
    int32_t GetColumn() const { return m_column; }
    const std::string& GetDescription() const { return m_description; }

private:
    int32_t m_row = -1;
    int32_t m_column = -1;
    std::string m_description;
};
