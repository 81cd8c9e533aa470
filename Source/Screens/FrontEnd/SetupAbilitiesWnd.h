// The race designer's abilities page: the race buys ability options with customization points
// (the base race's budget, 10 by default), at most one option per ability, and picks its special
// ability. The options come from the program's ability option table.
#pragma once

#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CAbilityOptionEntry;
class CCustomListBox;
class ListBoxWin;
class SpinnerWin;

constexpr int32_t kAbilityRows = 38;
constexpr int32_t kSpeedAbilityIndex = 3;

class CSetupAbilitiesWnd : public classEditFieldWin {
public:
    explicit CSetupAbilitiesWnd(MWin* parent);
    ~CSetupAbilitiesWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Ticks option column of ability row (or unticks it when it is ticked); false when the budget
    // cannot pay for it (the player is told).
    bool ChooseOption(int32_t row, int32_t column);
    void ResetOptions();
    void ShowAbility(int32_t row);
    void RecalcPoints();
    void ApplyToRace();
    bool IsTicked(int32_t row, int32_t column) const;
    // -1 when no option of the row is ticked.
    int32_t TickedColumn(int32_t row) const { return m_ticked[static_cast<size_t>(row)]; }
    int32_t GetBudget() const { return m_budget; }
    int32_t GetSpent() const { return m_spent; }
    int32_t RowCost(int32_t row) const;
    int32_t ShownRow() const { return m_shownRow; }
    // The option entries of a row (made when the row is first shown), null past them.
    CAbilityOptionEntry* OptionEntry(int32_t row, int32_t column) const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void FillAbilityList();
    void FillSpecialSpinner();
    void UpdateSummary();
    void UpdateSpecialText();
    int32_t SpecialAbilityFromSpinner() const;

    bool m_created = false;
    bool m_changed = false;
    int32_t m_budget = 10;
    int32_t m_spent = 0;
    int32_t m_shownRow = -1;
    std::array<int32_t, kAbilityRows> m_ticked{};
    ListBoxWin* m_abilityList = nullptr;
    CCustomListBox* m_optionList = nullptr;
    std::vector<EditFieldDef> m_entryLayout;
    // One row of option entries per ability, owned here (the list shows one row at a time).
    std::array<std::vector<std::unique_ptr<CAbilityOptionEntry>>, kAbilityRows> m_entries;
    SpinnerWin* m_special = nullptr;
};
