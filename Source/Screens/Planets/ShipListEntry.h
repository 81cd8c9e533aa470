// One ship row of the planets and ships list: the ship's thumbnail, name, a one-line strength
// summary and a button that sends it to the centre of the map, with the copies of every figure
// the list sorts by. The row keeps the ship's id, never its address: a ship destroyed between two
// refreshes is looked up again and shows as missing instead of being read.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class classStarShip;

// Reported to the list's parent when a ship row is activated (first parameter the ship id).
constexpr uint32_t kShipRowActivatedEvent = 0x0430;
constexpr int32_t kShipSortColumns = 27;

class CShipListEntry : public CCustomListBoxEntry {
public:
    CShipListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CShipListEntry() override = default;

    // Stores the ship's id (-1 for null) and refreshes the row.
    void SetShip(const classStarShip* ship);
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    void OnActivate() override;

    int32_t GetShipId() const { return m_shipId; }
    // The living ship of the row's id, or null when it has left the galaxy's list.
    const classStarShip* FindShip() const;
    bool HasShip() const { return m_hasShip; }
    const std::string& GetShipName() const { return m_shipName; }
    const std::string& GetClassText() const { return m_classText; }
    int64_t GetFigure(int32_t column) const;
    int32_t IsStarbaseRow() const { return m_isStarbase; }
    int32_t IsMining() const { return m_mining; }
    int32_t IsMobile() const { return m_mobile; }

private:
    void ClearFigures();

    int32_t m_shipId = -1;
    bool m_hasShip = false;
    std::string m_shipName;
    // Nothing fills the class text: ships sorted by class all compare equal.
    std::string m_classText;
    std::array<int64_t, kShipSortColumns> m_figures{};
    int32_t m_isStarbase = 0;
    int32_t m_mining = 0;
    int32_t m_mobile = 0;
};

int32_t CompareShipRows(const CShipListEntry* first, const CShipListEntry* second, int32_t column);
