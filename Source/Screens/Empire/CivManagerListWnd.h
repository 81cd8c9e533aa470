// The civilization manager's colony list: one sortable row per planet of the human player. The
// shell keeps the rows current through the row updates while the page shows.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <vector>

class CCustomListBox;
class CCivManagerListEntryWnd;
class classPlanet;

class CCivManagerListWnd : public classEditFieldWin {
public:
    static constexpr int32_t kColumns = 10;

    explicit CCivManagerListWnd(MWin* parent);
    // The list, a child window, deletes its own rows.
    ~CCivManagerListWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Refills the row of one planet id; re-sorts when the sorted column's text changed. A planet
    // no longer the player's loses its row.
    void UpdatePlanet(int32_t planetId);
    // Refills the rows of the ids (ids without a row are skipped), then re-sorts as above.
    void UpdatePlanets(const std::vector<int32_t>& planetIds);
    const classPlanet* GetSelectedPlanet() const;
    // Flips the column's direction, then sorts by it (a header click).
    void ClickHeader(int32_t column);
    void SortBy(int32_t column);

    CCustomListBox* GetList() const { return m_list; }
    CCivManagerListEntryWnd* GetRow(int32_t index) const;
    int32_t GetSortColumn() const { return m_sortColumn; }
    bool IsAscending(int32_t column) const { return m_ascending[static_cast<size_t>(column)] != 0; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadPageLayout();
    // Refills one row; false when its planet is no longer the player's and the row went.
    bool RefillRow(CCivManagerListEntryWnd* row, const classPlanet* planet, bool* sortedChanged);

    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_rowLayoutCache;
    std::array<uint8_t, kColumns> m_ascending{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t m_sortColumn = 0;
    bool m_layoutLoaded = false;
};
