// One planet row of the planets and ships list: the planet's picture, name, class, population,
// morale, its project and shipyard with their progress, and the copies of every figure the list
// sorts by. The row keeps the planet's id and finds the planet again at every refresh.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class classPlanet;

// Reported to the list's parent when a planet row is activated (first parameter the planet id).
constexpr uint32_t kPlanetRowActivatedEvent = 0x042F;
constexpr int32_t kPlanetSortColumns = 19;

class CPlanetListEntry : public CCustomListBoxEntry {
public:
    CPlanetListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CPlanetListEntry() override = default;

    // Stores the planet's id (-1 for null) and refreshes the row.
    void SetPlanet(const classPlanet* planet);
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    void OnActivate() override;

    int32_t GetPlanetId() const { return m_planetId; }
    // The planet of the row's id, or null when the galaxy has none under it.
    const classPlanet* FindPlanet() const;
    const std::string& GetPlanetName() const { return m_planetName; }
    const std::string& GetStarName() const { return m_starName; }
    const std::string& GetShipyardText() const { return m_shipyardText; }
    const std::string& GetProjectText() const { return m_projectText; }
    // The copied figure of a numeric sort column (0 for text columns and column 18).
    int64_t GetFigure(int32_t column) const;
    bool HasPlanet() const { return m_hasPlanet; }
    bool HasColony() const { return m_hasColony; }
    int32_t HasDefenses() const { return m_hasDefenses; }
    int32_t HasStarport() const { return m_hasStarport; }

private:
    void ClearFigures();

    int32_t m_planetId = -1;
    bool m_hasPlanet = false;
    bool m_hasColony = false;
    std::string m_planetName;
    std::string m_starName;
    std::string m_shipyardText;
    std::string m_projectText;
    std::array<int64_t, kPlanetSortColumns> m_figures{};
    int32_t m_hasStarport = 0;
    int32_t m_hasDefenses = 0;
    int32_t m_shipInvested = 0;
    int32_t m_shipCost = 0;
    int32_t m_improvementInvested = 0;
    int32_t m_improvementCost = 0;
};

// Negative, 0 or positive for the list's sort by the planet sort column. Text columns compare
// reversed (ascending runs Z to A); numbers compare three-way, so extreme values cannot overflow.
int32_t ComparePlanetRows(const CPlanetListEntry* first, const CPlanetListEntry* second, int32_t column);
