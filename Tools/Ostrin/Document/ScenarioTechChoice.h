// The choice of one race slot's starting and restricted technologies, without a window: the
// technologies of the race's tech tree offered by display name, moved between the available,
// starting and restricted lists (each kept sorted), and the slot's lists built from the choice.
#pragma once

#include "ScenarioData.h"
#include "TechRecord.h"

#include <string>
#include <vector>

// An item of the three lists: the text shown and the index of its technology in the race's tree.
struct TechListItem {
    std::string Text;
    size_t Index = 0;
};

// The race's tech tree file below the install folder ("MinorRace" for the Custom slot); "" for a
// slot outside 0 .. 13.
std::string ScenarioRaceTechTreePath(const std::string& installFolder, int32_t slot);

class ScenarioTechChoice {
public:
    // Offers the race tree's technologies and places the slot's lists among them. A slot outside
    // 0 .. 13 offers nothing and the title says so.
    void Open(int32_t slot, const ScenarioTechLists& lists, const TechRecordList& base, const TechRecordList& race);
    // Moves the items at the selected positions of one list into another at their sorted places;
    // false when nothing was selected.
    static bool MoveItems(std::vector<TechListItem>& from, std::vector<TechListItem>& to,
                          const std::vector<size_t>& selected);
    // The slot's lists from the starting and restricted items in their sorted order, each item's
    // technology taken by its index in the race's tree.
    ScenarioTechLists Accept() const;

    int32_t Slot() const { return m_slot; }
    const std::string& RaceTitle() const { return m_title; }

    std::vector<TechListItem> Available;
    std::vector<TechListItem> Starting;
    std::vector<TechListItem> Restricted;

private:
    void Place(const std::vector<ScenarioTech>& entries, const TechRecordList& base, const TechRecordList& race,
               std::vector<TechListItem>& target);

    int32_t m_slot = -1;
    std::string m_title;
    std::vector<std::string> m_raceIDs;
};
