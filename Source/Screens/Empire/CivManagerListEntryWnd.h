// One colony row of the civilization manager's colony list: the planet's name, class, the three
// productions with their focus buttons, approval, construction, starport, population and income.
// Its list data is the planet's object id; a row keeps its planet only while the planet is a
// colony of the human player.
#pragma once

#include "Window/CustomListBox.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class classPlanet;

class CCivManagerListEntryWnd : public CCustomListBoxEntry {
public:
    static constexpr int32_t kColumns = 10;
    using ChangeFlags = std::array<bool, kColumns>;

    CCivManagerListEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CCivManagerListEntryWnd() override = default;

    // Fills the row from the planet; with flags, marks each column whose shown text changed.
    void Fill(const classPlanet* planet, ChangeFlags* changed);
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    const classPlanet* GetPlanet() const { return m_planet; }
    // The text a column shows.
    std::string GetColumnText(int32_t column) const;
    // Column c's comparison of two rows: negative when a comes first ascending. Rows without a
    // colony compare equal here; the page's sort puts them last.
    static int32_t CompareColumn(int32_t column, const CCivManagerListEntryWnd& a, const CCivManagerListEntryWnd& b);
    // Whether a column compares by one number per row; NumericKey gives it (0 without a colony).
    static bool IsNumericColumn(int32_t column);
    int64_t NumericKey(int32_t column) const;
    // Works out what a sort by the column compares, once before the sort.
    void PrepareSortKey(int32_t column);
    bool SortHasColony() const { return m_sortHasColony; }
    int64_t SortKey() const { return m_sortKey; }
    // The colony of the row's planet when the planet is still the human player's; else null.
    const class classColony* OwnColony() const;
    // The same colony changeable, for the model's figure passes (which store what they sum) and the
    // row's actions; null as OwnColony is.
    class classColony* ActedColony() const;

private:
    void SetColumn(int32_t column, const std::string& text, ChangeFlags* changed);

    const classPlanet* m_planet = nullptr;
    bool m_sortHasColony = false;
    int64_t m_sortKey = 0;
};

// The row controls of the ten columns, in column order.
extern const char* const kCivManagerListColumns[CCivManagerListEntryWnd::kColumns];
